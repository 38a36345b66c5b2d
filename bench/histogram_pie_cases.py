"""Histogram and pie rows of bench_charts: from the Python call to the page
text, beside matplotlib (hist / pie, savefig to SVG), plotly (Histogram / Pie,
to_html) and pygal (Histogram over numpy.histogram bins / Pie) on the same
data in the same run. For the normalized histogram every peer also draws the
scipy.stats.gaussian_kde curve on the same 96 points (the work our page does),
and one row sets our KDE alone beside SciPy's. Threads: our KDE runs its 96
points on the oneTBB pool (all cores); the peers run on one thread.
"""


import numpy as np
from run import best_of, svg_text_of
from run import page_size as _size

import zavaroza

GRID = 96


def _kde_curve(values):
    from scipy.stats import gaussian_kde
    grid = np.linspace(values.min(), values.max(), GRID)
    return grid, gaussian_kde(values)(grid)


def _matplotlib(kind, data):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(8.6, 3.8))
        if kind == "pie":
            ax.pie(data["values"], labels=data["labels"])
        elif kind == "donut":
            ax.pie(data["values"], radius=1, wedgeprops={"width": 0.45})
            ax.pie(data["inner"], radius=0.55, wedgeprops={"width": 0.3})
        else:
            ax.hist(data["values"], bins=data["bins"], density=kind == "normalized", alpha=0.55)
            if kind == "overlay":
                ax.hist(data["overlay"], bins=data["bins"], alpha=0.55)
            if kind == "normalized":
                ax.plot(*_kde_curve(data["values"]))
        return svg_text_of(fig)
    return run


def _plotly(kind, data):
    import plotly.graph_objects as go

    def run():
        if kind == "pie":
            fig = go.Figure(go.Pie(labels=data["labels"], values=data["values"]))
        elif kind == "donut":
            fig = go.Figure([go.Pie(values=data["values"], hole=0.55), go.Pie(values=data["inner"], hole=0.4)])
        else:
            traces = [go.Histogram(x=data["values"], nbinsx=data["bins"],
                                   histnorm="probability density" if kind == "normalized" else "")]
            if kind == "overlay":
                traces.append(go.Histogram(x=data["overlay"], nbinsx=data["bins"]))
            if kind == "normalized":
                grid, curve = _kde_curve(data["values"])
                traces.append(go.Scatter(x=grid, y=curve))
            fig = go.Figure(traces)
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _pygal(kind, data):
    import pygal

    def run():
        if kind in ("pie", "donut"):
            chart = pygal.Pie(inner_radius=0.55 if kind == "donut" else 0)
            for label, v in zip(data["labels"], data["values"]):
                chart.add(label, float(v))
            return chart.render()
        chart = pygal.Histogram()
        samples = [data["values"]] + ([data["overlay"]] if kind == "overlay" else [])
        for k, sample in enumerate(samples):
            counts, edges = np.histogram(sample, bins=data["bins"], density=kind == "normalized")
            chart.add(f"s{k}", [(float(c), float(a), float(b)) for c, a, b in zip(counts, edges, edges[1:])])
        if kind == "normalized":
            grid, curve = _kde_curve(data["values"])
            chart.add("kde", [(float(c), float(a), float(a)) for c, a in zip(curve, grid)])
        return chart.render()
    return run


PEERS = [("matplotlib", _matplotlib), ("plotly", _plotly), ("pygal", _pygal)]


def _ours(kind, data):
    values, labels = data["values"].tolist(), data["labels"]
    if kind == "pie":
        return lambda: str(zavaroza.build_pie("bench", labels, values))
    if kind == "donut":
        inner = data["inner"].tolist()
        return lambda: str(zavaroza.build_pie("bench", labels, values, variant="nested", secondary_values=inner))
    if kind == "overlay":
        overlay = data["overlay"].tolist()
        return lambda: str(zavaroza.build_histogram_overlay("bench", values=values, overlay=overlay))
    variant = "pdf" if kind == "normalized" else "basic"
    return lambda: str(zavaroza.build_histogram("bench", values=values, variant=variant))


def cases():
    rng = np.random.default_rng(11)
    specs = [(kind, n) for n in (10**5, 10**6) for kind in ("basic", "normalized", "overlay")]
    specs += [("pie", 12), ("pie", 200), ("donut", 12)]
    kde_rows = {}
    for kind, n in specs:
        values = rng.standard_normal(n) if kind not in ("pie", "donut") else rng.random(n) * 100 + 1
        data = {"values": values, "labels": [f"s{i}" for i in range(n)] if n <= 200 else [],
                "overlay": rng.standard_normal(n) + 0.7, "inner": rng.random(n // 2) * 50 + 1,
                "bins": zavaroza_auto_bins(n)}
        ours_fn = _ours(kind, data)
        ours_size = _size(ours_fn())
        big = n >= 10**6
        ours = best_of(ours_fn, repeat=2 if big else 5)
        kde_rows[(kind, n)] = ours
        for peer, make in PEERS:
            try:
                fn = make(kind, data)
                peer_size = _size(fn())
            except ImportError:
                continue
            theirs = best_of(fn, repeat=1 if big else 3)
            size = f"{n:.0e}" if n >= 1000 else str(n)
            yield (f"{kind} n={size} {ours_size}B vs {peer_size}B", ours, peer, theirs)
        if kind == "normalized":
            try:
                from scipy.stats import gaussian_kde
            except ImportError:
                continue
            grid = np.linspace(values.min(), values.max(), GRID)
            scipy_kde = best_of(lambda: gaussian_kde(values)(grid), repeat=1 if big else 3)
            ours_kde = max(ours - kde_rows[("basic", n)], 1e-9)
            yield (f"kde alone n={n:.0e} (pdf - basic page)", ours_kde, "scipy gaussian_kde", scipy_kde)


def zavaroza_auto_bins(n):
    """The automatic bin count of our pages, so every peer draws as many bins."""
    return int(min(max(np.ceil(np.log2(n)) + 1, 5), 128))
