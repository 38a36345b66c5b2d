"""3D charts from the Python call to the page text: scatter 3D with 10^3 and
10^5 points and line 3D with 10^4, beside plotly (Scatter3d, to_html with
plotly.js inline) and matplotlib (Axes3D scatter/plot, savefig to SVG) on
the same data in the same run; case names carry both page sizes. Then
build_kde3d_chart with 10^5 and 10^6 samples in 10 groups, its densities
beside scipy.stats.gaussian_kde on the same 120 grid points per group with
the same bandwidth (the largest difference relative to the peak is printed: ours
cuts the kernel at four bandwidths and the page keeps two decimals). Our densities use the oneTBB pool; the peers
run on one thread. Goal: 10x each chart peer at the largest size, pages no
larger than plotly's, densities at least as fast as SciPy's."""

import re

import numpy as np
from run import best_of, median_of
from run import page_size as _size
from run import svg_text_of as _svg_text

import zavaroza


def _data(n):
    rng = np.random.default_rng(7)
    return rng.normal(size=n), rng.normal(size=n), rng.normal(size=n)


def _plotly(mode, x, y, z):
    import plotly.graph_objects as go
    fig = go.Figure(go.Scatter3d(x=x, y=y, z=z, mode=mode))
    return fig.to_html(include_plotlyjs=True, full_html=True)


def _matplotlib(kind, x, y, z):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig = plt.figure()
    ax = fig.add_subplot(projection="3d")
    if kind == "scatter":
        ax.scatter(x, y, z, s=2)
    else:
        ax.plot(x, y, z)
    return _svg_text(fig)


def _chart_cases():
    for kind, n, builder, mode in (("scatter", 1_000, zavaroza.build_scatter3d_chart, "markers"),
                                   ("scatter", 100_000, zavaroza.build_scatter3d_chart, "markers"),
                                   ("line", 10_000, zavaroza.build_line3d_chart, "lines")):
        x, y, z = _data(n)
        xl, yl, zl = x.tolist(), y.tolist(), z.tolist()
        ours_page = str(builder(x_values=xl, y_values=yl, z_values=zl))
        ours = median_of(lambda: str(builder(x_values=xl, y_values=yl, z_values=zl)))
        peers = [("plotly", lambda: _plotly(mode, x, y, z))]
        if n <= 10_000:  # matplotlib draws 10^5 markers in tens of seconds
            peers.append(("matplotlib", lambda: _matplotlib(kind, x, y, z)))
        for peer, draw in peers:
            try:
                page = draw()
            except ImportError:
                continue
            theirs = median_of(draw, repeat=3)
            yield f"{kind}3d n={n} {_size(ours_page)}/{_size(page)}B", ours, peer, theirs


def density3d_case(chart, n, grid_points, page):
    """One row of a 3D density page against scipy's gaussian_kde: n samples in
    ten groups, `page(values, names)` builds our page (its `Z=[...]` holds the
    densities on `grid_points` points per group), and the largest difference
    from the peer is printed beside it."""
    rng = np.random.default_rng(3)
    values = rng.normal(size=n) + np.repeat(np.arange(10), n // 10)
    names = [f"g{i}" for i in np.repeat(np.arange(10), n // 10)]
    vl = values.tolist()
    ours = median_of(lambda: page(vl, names), repeat=3)
    try:
        from scipy.stats import gaussian_kde
    except ImportError:
        return None
    pad = max(values.max() - values.min(), 1.0) * 0.12
    grid = np.linspace(values.min() - pad, values.max() + pad, grid_points)
    groups = [values[i * (n // 10):(i + 1) * (n // 10)] for i in range(10)]

    def scipy_densities():
        out = []
        for g in groups:
            h = len(g) ** -0.2 * 1.06 * g.std(ddof=1)
            out.append(gaussian_kde(g, bw_method=h / g.std(ddof=1))(grid))
        return out
    theirs = best_of(scipy_densities, repeat=1)
    text = page(vl, names)
    zs = np.array([float(v) for v in re.search(r"\bZ=\[([^\]]*)\]", text).group(1).split(",")])
    peer = np.concatenate(scipy_densities())
    worst = float(np.max(np.abs(zs - peer)) / np.max(peer))
    print(f"  {chart} n={n}: page {_size(text)} B, largest difference {worst:.4f} of the peak (page: 2 decimals)")
    return f"{chart} page n={n} (10 groups)", ours, "scipy gaussian_kde", theirs


def _kde_cases():
    for n in (100_000, 1_000_000):
        row = density3d_case("kde3d", n, 120, lambda v, c: str(zavaroza.build_kde3d_chart(values=v, categories=c)))
        if row:
            yield row


def cases():
    yield from _chart_cases()
    yield from _kde_cases()
