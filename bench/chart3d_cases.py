"""The second eight 3D charts from the Python call to the page text: heatmap
3D at 30 x 30 and 100 x 100 cells beside plotly (Surface) and matplotlib
(bar3d); bubble 3D with 10^3 and 10^5 points beside plotly (Scatter3d with
a size per marker) and matplotlib (3D scatter with sizes); stacked bar 3D of
10 series x 100 categories beside matplotlib (stacked bar3d) and plotly (the
stacked Bar, its nearest form); candlestick 3D with 10^3 candles beside
plotly (Candlestick) and matplotlib (bar3d bodies and one line of wicks).
plotly pages carry plotly.js inline (to_html), matplotlib saves SVG. Case
names give both page sizes. Then build_ridgeline3d_chart with 10^5 and 10^6
samples in 10 groups, its densities beside scipy.stats.gaussian_kde on the
same 80 grid points per group with the same bandwidth. Our densities use the
oneTBB pool; everything else on both sides runs on one thread. matplotlib is
left out at 10^5 bubbles (it draws them in tens of seconds). Goal: 10x each
peer at the largest size, pages no larger than plotly's."""

import numpy as np
from bench_3d import density3d_case
from run import median_of
from run import page_size as _size
from run import svg_text_of as _svg_text

import zavaroza


def _plotly_html(*traces, **layout):
    import plotly.graph_objects as go
    return go.Figure(list(traces), layout=layout or None).to_html(include_plotlyjs=True, full_html=True)


def _mpl_axes():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig = plt.figure()
    return fig, fig.add_subplot(projection="3d")


def _rows(case, ours_fn, peers):
    ours_page = ours_fn()
    ours = median_of(ours_fn, repeat=5)
    for peer, fn, repeat in peers:
        try:
            page = fn()
        except ImportError:
            continue
        theirs = median_of(fn, repeat=repeat)
        yield f"{case} {_size(ours_page)}/{_size(page)}B", ours, peer, theirs


def _heatmap_cases():
    for side in (30, 100):
        rng = np.random.default_rng(side)
        m = rng.random((side, side)) * 10
        rows, names = m.tolist(), [f"r{i}" for i in range(side)]

        def plotly_surface():
            import plotly.graph_objects as go
            return _plotly_html(go.Surface(z=m))

        def mpl_bar3d():
            fig, ax = _mpl_axes()
            xx, yy = np.meshgrid(np.arange(side), np.arange(side))
            ax.bar3d(xx.ravel(), yy.ravel(), 0, 0.8, 0.8, m.ravel())
            return _svg_text(fig)
        yield from _rows(f"heatmap3d {side}x{side}", lambda: str(zavaroza.build_heatmap3d_chart(
            "h", names, matrix=rows)), [("plotly Surface", plotly_surface, 3), ("matplotlib bar3d", mpl_bar3d, 1)])


def _bubble_cases():
    for n in (1_000, 100_000):
        rng = np.random.default_rng(n)
        x, y, zz, s = rng.normal(size=n), rng.normal(size=n), rng.normal(size=n), rng.random(n)
        xl, yl, zl, sl = x.tolist(), y.tolist(), zz.tolist(), s.tolist()

        def plotly_scatter3d():
            import plotly.graph_objects as go
            return _plotly_html(go.Scatter3d(x=x, y=y, z=zz, mode="markers", marker=dict(size=4 + 16 * s)))

        def mpl_scatter():
            fig, ax = _mpl_axes()
            ax.scatter(x, y, zz, s=4 + 60 * s)
            return _svg_text(fig)
        peers = [("plotly Scatter3d", plotly_scatter3d, 3)]
        if n <= 10_000:
            peers.append(("matplotlib scatter", mpl_scatter, 3))
        yield from _rows(f"bubble3d n={n}", lambda: str(zavaroza.build_bubble3d_chart(
            x=xl, y=yl, z=zl, size=sl)), peers)


def _stacked_cases():
    rng = np.random.default_rng(5)
    series = rng.random((10, 100)) * 5
    rows, labels = series.tolist(), [f"c{i}" for i in range(100)]
    names = [f"s{j}" for j in range(10)]

    def mpl_stacked():
        fig, ax = _mpl_axes()
        bottom = np.zeros(100)
        for j in range(10):
            ax.bar3d(np.arange(100), 0, bottom, 0.8, 0.8, series[j])
            bottom += series[j]
        return _svg_text(fig)

    def plotly_stacked():
        import plotly.graph_objects as go
        return _plotly_html(*[go.Bar(x=labels, y=series[j], name=names[j]) for j in range(10)], barmode="stack")
    yield from _rows("stacked_bar3d 10x100", lambda: str(zavaroza.build_stacked_bar3d_chart(
        "s", labels, series=rows, series_names=names)),
        [("matplotlib bar3d", mpl_stacked, 3), ("plotly Bar stacked", plotly_stacked, 3)])


def _candle_cases():
    n = 1_000
    rng = np.random.default_rng(9)
    o = 100 + np.cumsum(rng.normal(size=n))
    c = o + rng.normal(size=n)
    h, lo = np.maximum(o, c) + rng.random(n), np.minimum(o, c) - rng.random(n)
    labels = [f"d{i}" for i in range(n)]
    ol, hl, ll, cl = o.tolist(), h.tolist(), lo.tolist(), c.tolist()

    def plotly_candles():
        import plotly.graph_objects as go
        return _plotly_html(go.Candlestick(x=np.arange(n), open=o, high=h, low=lo, close=c))

    def mpl_candles():
        fig, ax = _mpl_axes()
        k = np.arange(n)
        ax.bar3d(k, 0, np.minimum(o, c), 0.6, 0.5, np.abs(c - o))
        wick_x = np.repeat(k + 0.3, 3).astype(float)
        wick_z = np.column_stack([lo, h, np.full(n, np.nan)]).ravel()
        ax.plot(wick_x, np.full(3 * n, 0.25), wick_z)
        return _svg_text(fig)
    yield from _rows(f"candlestick3d n={n}", lambda: str(zavaroza.build_candlestick3d_chart(
        "c", labels, open=ol, high=hl, low=ll, close=cl)),
        [("plotly Candlestick", plotly_candles, 3), ("matplotlib bar3d", mpl_candles, 1)])


def _ridgeline_cases():
    for n in (100_000, 1_000_000):
        row = density3d_case("ridgeline3d", n, 80,
                             lambda v, c: str(zavaroza.build_ridgeline3d_chart(values=v, labels=c)))
        if row:
            yield row


def cases():
    yield from _heatmap_cases()
    yield from _bubble_cases()
    yield from _stacked_cases()
    yield from _candle_cases()
    yield from _ridgeline_cases()
