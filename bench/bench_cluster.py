"""DBSCAN and k-means against scikit-learn, and the cluster chart pages against
scikit-learn's clustering plus a plotly Scattergl page of the same points,
all on the same data in the same run. Case names carry the result checks:
labels that differ after renumbering, inertia ratio, page sizes."""

import time

import numpy as np

from run import best_of


def _settled(fn, repeat):
    time.sleep(0.3)  # let the other side's pool threads go quiet
    return best_of(fn, repeat=repeat)


def _blobs_with_noise(n, seed):
    """Twelve 2-D Gaussian blobs at random places plus 5% uniform noise; eps 0.1
    gives about 20 neighbours a blob point."""
    rng = np.random.default_rng(seed)
    centres = rng.uniform(0, 100, (12, 2))
    m = int(n * 0.95)
    pts = centres[rng.integers(0, len(centres), m)] + rng.normal(0, 1.0, (m, 2))
    return np.vstack([pts, rng.uniform(-10, 110, (n - m, 2))])


def _renumbered(labels):
    out, seen = np.empty_like(labels), {}
    for i, l in enumerate(labels.tolist()):
        out[i] = -1 if l < 0 else seen.setdefault(l, len(seen))
    return out


def cases():
    import plotly.graph_objects as go
    from sklearn import cluster

    import vororo as zq
    import zavaroza as zc

    x = _blobs_with_noise(100_000, 0)
    ours = zq.DBSCAN(eps=0.1, min_samples=10)
    theirs = cluster.DBSCAN(eps=0.1, min_samples=10, n_jobs=-1)
    t_ours = _settled(lambda: ours.fit_predict(x), 3)
    t_theirs = _settled(lambda: theirs.fit_predict(x), 1)
    diff = int(np.sum(_renumbered(ours.fit_predict(x)) != _renumbered(theirs.fit_predict(x))))
    yield f"DBSCAN 1e5x2 ({diff} labels differ)", t_ours, "scikit-learn (all cores)", t_theirs

    rng = np.random.default_rng(1)
    big = rng.normal(0, 1, (1_000_000, 10)) + rng.integers(0, 8, (1_000_000, 1)) * 3.0
    km = zq.KMeans(k=8, n_init=10)
    skm = cluster.KMeans(n_clusters=8, n_init=10)
    t_ours = _settled(lambda: km.fit(big), 1)
    t_theirs = _settled(lambda: skm.fit(big), 1)
    yield f"KMeans k=8 1e6x10 (inertia x{km.inertia_ / skm.inertia_:.4f})", t_ours, "scikit-learn", t_theirs

    pts = _blobs_with_noise(100_000, 2)
    xs, ys = pts[:, 0].tolist(), pts[:, 1].tolist()

    def plotly_page(labels):
        fig = go.Figure(go.Scattergl(x=pts[:, 0], y=pts[:, 1], mode="markers", marker={"color": labels}))
        return fig.to_html(include_plotlyjs=True)

    page = str(zc.build_kmeans_chart("k-means", x=xs, y=ys, k=8))
    peer = plotly_page(cluster.KMeans(n_clusters=8, n_init=1).fit_predict(pts))
    t_ours = _settled(lambda: zc.build_kmeans_chart("k-means", x=xs, y=ys, k=8), 3)
    t_theirs = _settled(lambda: plotly_page(cluster.KMeans(n_clusters=8, n_init=1).fit_predict(pts)), 3)
    yield (f"build_kmeans_chart 1e5 ({len(page) // 1024} KB vs {len(peer) // 1024} KB)", t_ours,
           "sklearn + plotly Scattergl", t_theirs)

    page = str(zc.build_dbscan_chart("dbscan", x=xs, y=ys, eps=0.1, min_samples=10))
    peer = plotly_page(cluster.DBSCAN(eps=0.1, min_samples=10, n_jobs=-1).fit_predict(pts))
    t_ours = _settled(lambda: zc.build_dbscan_chart("dbscan", x=xs, y=ys, eps=0.1, min_samples=10), 3)
    t_theirs = _settled(lambda: plotly_page(cluster.DBSCAN(eps=0.1, min_samples=10, n_jobs=-1).fit_predict(pts)), 1)
    yield (f"build_dbscan_chart 1e5 ({len(page) // 1024} KB vs {len(peer) // 1024} KB)", t_ours,
           "sklearn + plotly Scattergl", t_theirs)
