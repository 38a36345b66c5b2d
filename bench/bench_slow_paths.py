"""The last slow paths against their peers, one row per case with a result
check in the case name: median absolute error (selection), k-means predict
and PCA transform (pooled row-block products), PCA fit with both solvers
(1e5 x 100 and 1e6 x 20, interleaved with the peer),
LTTB from an array, the small predicts of SGDRegressor and a depth-10 tree,
and the LinearSVR fit.

Threads: both sides use what the process may use (the case names say how
many CPUs that is); run under `taskset -c 0` for the one-thread figures (the
peers' BLAS is then held to one thread by threadpoolctl as well).
"""

import os
import warnings

import numpy as np
from run import interleaved_medians, median_of


def _threads():
    return len(os.sched_getaffinity(0))


def _limits():
    from threadpoolctl import threadpool_limits
    return threadpool_limits(limits=_threads())


def _pca_check(ours, theirs):
    """Largest angle gap between matching components (1 - |cos|) and largest
    relative gap of the explained variances."""
    a, b = np.asarray(ours.components_), theirs.components_
    cos = np.abs(np.sum(a * b, axis=1)) / (np.linalg.norm(a, axis=1) * np.linalg.norm(b, axis=1))
    ev_a, ev_b = np.asarray(ours.explained_variance_), theirs.explained_variance_
    return float(np.max(1.0 - cos)), float(np.max(np.abs(ev_a - ev_b) / ev_b))


def _pca_fits(zq, decomposition, rng, t):
    """PCA(10).fit with the covariance and the randomized solver, ours and
    scikit-learn's called in turn, medians; the load average is in the row.
    The two sides link different OpenBLAS builds whose threads spin after a
    call, so each call waits for the other side's threads to go idle."""
    shapes = ((10**5, 100), (10**6, 20))
    for n, d in shapes:
        x = rng.normal(size=(n, d)) @ rng.normal(size=(d, d))
        for solver in ("covariance_eigh", "randomized"):
            ours = zq.PCA(n_components=10, svd_solver=solver)
            theirs = decomposition.PCA(10, svd_solver=solver, random_state=0)
            ours.fit(x)
            theirs.fit(x)
            angle, ev = _pca_check(ours, theirs)
            t_ours, t_theirs = interleaved_medians(
                lambda: zq.PCA(n_components=10, svd_solver=solver).fit(x),
                lambda: decomposition.PCA(10, svd_solver=solver, random_state=0).fit(x), repeat=7,
                pause=0.3)
            yield (f"PCA(10, {solver}).fit {n:.0e}x{d}, 1-|cos| {angle:.0e}, variance gap {ev:.0e}, "
                   f"load {os.getloadavg()[0]:.1f}, {t} cpu", t_ours, "scikit-learn", t_theirs)


def cases():
    import vororo as zq
    import zavaroza
    from sklearn import cluster, decomposition, linear_model, metrics, svm, tree
    from tsdownsample import LTTBDownsampler

    warnings.filterwarnings("ignore")  # convergence notices of the peers
    t = _threads()
    rng = np.random.default_rng(0)
    with _limits():
        a, b = rng.normal(size=10**6), rng.normal(size=10**6)
        same = zq.median_absolute_error(a, b) == metrics.median_absolute_error(a, b)
        yield (f"median_absolute_error 1e6, equal {same}, {t} cpu", median_of(lambda: zq.median_absolute_error(a, b), 7),
               "scikit-learn", median_of(lambda: metrics.median_absolute_error(a, b), 7))

        x = rng.normal(size=(10**6, 10))
        ours = zq.KMeans(n_clusters=8, random_state=0, n_init=1)
        ours.fit(x[:100_000])
        theirs = cluster.KMeans(8, random_state=0, n_init=1).fit(x[:100_000])
        yield (f"KMeans.predict 1e6x10, {t} cpu", median_of(lambda: ours.predict(x), 7), "scikit-learn",
               median_of(lambda: theirs.predict(x), 7))

        x = rng.normal(size=(10**5, 20))
        ours = zq.PCA(n_components=5)
        ours.fit(x)
        theirs = decomposition.PCA(5).fit(x)
        gap = np.abs(np.abs(np.asarray(ours.transform(x))) - np.abs(theirs.transform(x))).max()
        yield (f"PCA(5).transform 1e5x20, |diff| {gap:.1e}, {t} cpu", median_of(lambda: ours.transform(x), 9),
               "scikit-learn", median_of(lambda: theirs.transform(x), 9))

        yield from _pca_fits(zq, decomposition, rng, t)

        peer = LTTBDownsampler()
        for n in (10**6, 10**7):
            xs = np.arange(n, dtype=np.float64)
            ys = np.cumsum(rng.standard_normal(n))
            points = np.column_stack([xs, ys])
            agree = np.array_equal(np.asarray(zavaroza.lttb(points, 2000))[:, 0].astype(np.int64),
                                   peer.downsample(xs, ys, n_out=2000))
            yield (f"lttb {n:.0e} array to 2000, same picks {agree}, {t} cpu",
                   median_of(lambda: zavaroza.lttb(points, 2000), 7), "tsdownsample",
                   median_of(lambda: peer.downsample(xs, ys, n_out=2000), 7))

        x = rng.uniform(-1.0, 1.0, (100_000, 20))
        w = np.array([0.1 * (j % 7) - 0.3 for j in range(20)])
        y = x @ w + 0.5 + 0.3 * rng.uniform(-1.0, 1.0, 100_000)
        xtr, ytr, xte, yte = x[:80_000], y[:80_000], x[80_000:], y[80_000:]

        def r2(pred):
            return 1.0 - float(np.sum((yte - pred) ** 2)) / float(np.sum((yte - yte.mean()) ** 2))

        for label, ours, theirs in (
            ("SGDRegressor", zq.SGDRegressor(), linear_model.SGDRegressor()),
            ("DecisionTreeRegressor(max_depth=10)", zq.DecisionTreeRegressor(max_depth=10),
             tree.DecisionTreeRegressor(max_depth=10)),
        ):
            ours.fit(xtr, ytr)
            theirs.fit(xtr, ytr)
            scores = f"R2 {r2(np.asarray(ours.predict(xte))):.4f} vs {r2(theirs.predict(xte)):.4f}"
            yield (f"{label}.predict 20000 rows ({scores}), {t} cpu", median_of(lambda: ours.predict(xte), 15),
                   "scikit-learn", median_of(lambda: theirs.predict(xte), 15))

        ours = zq.LinearSVR(C=1.0, epsilon=0.1, tol=1e-4)
        theirs = svm.LinearSVR(C=1.0, epsilon=0.1, tol=1e-4)
        t_ours = median_of(lambda: ours.fit(xtr, ytr), 1)
        t_theirs = median_of(lambda: theirs.fit(xtr, ytr), 1)
        scores = f"R2 {r2(np.asarray(ours.predict(xte))):.4f} vs {r2(theirs.predict(xte)):.4f}"
        yield f"LinearSVR fit 8e4x20, tol 1e-4 ({scores}), {t} cpu", t_ours, "scikit-learn", t_theirs
