"""Radar rows of bench_charts: from the Python call to the page text for
8 axes x 3 series, 100 x 10 (10^3 vertices) and 1,000 x 100 (10^5) in the
basic, filled, stacked, polar-bar and deluxe styles, beside plotly
(Scatterpolar with fill="toself", to_html with plotly.js inline), pygal (Radar)
and matplotlib (polar axes, plot and fill, savefig to SVG) on the same data in
the same run. Each peer draws the chart once per size; every style is set
against those times. Every side runs on one thread.
"""


import numpy as np
from run import best_of, svg_text_of

import zavaroza

SIZES = [(8, 3), (100, 10), (1000, 100)]
STYLES = ["basic", "filled", "stacked", "polar_bar", "deluxe"]


def _plotly(axes, series, names):
    import plotly.graph_objects as go

    def run():
        fig = go.Figure([go.Scatterpolar(r=row, theta=axes, fill="toself", name=name)
                         for row, name in zip(series, names)])
        return fig.to_html(include_plotlyjs=True)
    return run


def _pygal(axes, series, names):
    import pygal

    def run():
        chart = pygal.Radar()
        chart.x_labels = axes
        for row, name in zip(series, names):
            chart.add(name, row.tolist())
        return chart.render()
    return run


def _matplotlib(axes, series, names):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    angles = np.linspace(0, 2 * np.pi, len(axes), endpoint=False)
    closed = np.append(angles, angles[0])

    def run():
        fig, ax = plt.subplots(figsize=(7, 5.6), subplot_kw={"projection": "polar"})
        for row, name in zip(series, names):
            r = np.append(row, row[0])
            ax.plot(closed, r, label=name)
            ax.fill(closed, r, alpha=0.2)
        ax.set_xticks(angles, axes)
        return svg_text_of(fig)
    return run


PEERS = [("plotly", _plotly), ("pygal", _pygal), ("matplotlib", _matplotlib)]


def _size(page):
    return len(page.encode() if isinstance(page, str) else page)


def cases():
    rng = np.random.default_rng(13)
    for a, s in SIZES:
        axes = [f"axis{k}" for k in range(a)]
        series = rng.random((s, a)) * 100
        names = [f"s{j}" for j in range(s)]
        rows = series.tolist()
        big = a * s >= 10**4
        peers = []
        for peer, make in PEERS:
            try:
                fn = make(axes, series, names)
                size = _size(fn())
            except ImportError:
                continue
            peers.append((peer, best_of(fn, repeat=1 if big else 3), size))
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_radar_chart("bench", axes=axes, series=rows, series_names=names,
                                                             variant=style))
            ours_size = _size(ours_fn())
            ours = best_of(ours_fn, repeat=5)
            for peer, theirs, size in peers:
                yield (f"radar {style} {a}x{s} {ours_size}B vs {size}B", ours, peer, theirs)
