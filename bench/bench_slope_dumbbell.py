"""Slope and dumbbell charts from the Python call to the page text, 10^2 and
10^4 rows (slope: basic, bumps, curved; dumbbell: basic, arrow, glow),
beside plotly (Scatter connectors broken by None plus marker traces, to_html
with plotly.js inline), matplotlib (plot of a 2 x n array for slopes, hlines
and two scatter calls for dumbbells, savefig to SVG) and pygal (Line, a
two-point series per row, 10^2 slope rows only) on the same data in the same
run. Each peer is timed once per size and family; case names carry both page
sizes."""

import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of

SLOPE_STYLES = ["basic", "bumps", "curved"]
DUMBBELL_STYLES = ["basic", "arrow", "glow"]


def _data(n):
    rng = np.random.default_rng(41)
    return [f"row {i}" for i in range(n)], rng.uniform(0, 100, n).tolist(), rng.uniform(0, 100, n).tolist()


def _plotly_slope(labels, a, b):
    import plotly.graph_objects as go

    def run():
        xs, ys = [], []
        for u, v in zip(a, b):
            xs += [0, 1, None]
            ys += [u, v, None]
        fig = go.Figure([go.Scatter(x=xs, y=ys, mode="lines"),
                         go.Scatter(x=[0] * len(a) + [1] * len(b), y=a + b, mode="markers")])
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _plotly_dumbbell(labels, a, b):
    import plotly.graph_objects as go

    def run():
        xs, ys = [], []
        for label, u, v in zip(labels, a, b):
            xs += [u, v, None]
            ys += [label, label, None]
        fig = go.Figure([go.Scatter(x=xs, y=ys, mode="lines"),
                         go.Scatter(x=a, y=labels, mode="markers", name="Start"),
                         go.Scatter(x=b, y=labels, mode="markers", name="End")])
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib_slope(labels, a, b):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    pair = np.array([a, b])

    def run():
        fig, ax = plt.subplots(figsize=(7, 5))
        ax.plot([0, 1], pair)
        return svg_text_of(fig)
    return run


def _matplotlib_dumbbell(labels, a, b):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    y = np.arange(len(a))

    def run():
        fig, ax = plt.subplots(figsize=(10, 5))
        ax.hlines(y, a, b)
        ax.scatter(a, y)
        ax.scatter(b, y)
        return svg_text_of(fig)
    return run


def _pygal_slope(labels, a, b):
    import pygal

    def run():
        chart = pygal.Line()
        for label, u, v in zip(labels, a, b):
            chart.add(label, [u, v])
        return chart.render()
    return run


def _peers(makers, data):
    made = []
    for name, make in makers:
        try:
            fn = make(*data)
            size = page_size(fn())
            made.append((name, size, best_of(fn, repeat=1 if len(data[0]) >= 10000 else 2)))
        except ImportError:
            continue
    return made


def cases():
    for n in (100, 10000):
        data = _data(n)
        labels, a, b = data
        slope_peers = [("plotly", _plotly_slope), ("matplotlib", _matplotlib_slope)]
        if n <= 100:
            slope_peers.append(("pygal", _pygal_slope))
        families = [
            ("slope", SLOPE_STYLES, slope_peers,
             lambda style: str(zavaroza.build_slope("bench", labels, left=a, right=b, variant=style,
                                                    ))),
            ("dumbbell", DUMBBELL_STYLES, [("plotly", _plotly_dumbbell), ("matplotlib", _matplotlib_dumbbell)],
             lambda style: str(zavaroza.build_dumbbell("bench", labels, start=a, end=b, variant=style))),
        ]
        for family, styles, makers, ours in families:
            made = _peers(makers, data)
            for style in styles:
                size = page_size(ours(style))
                t = best_of(lambda: ours(style), repeat=5)
                for name, their_size, theirs in made:
                    yield f"{family} {style} n={n} {size}B vs {their_size}B", t, name, theirs
