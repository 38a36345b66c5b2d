"""From the Python call to the finished page text: bar charts of 10^3 and 10^4
bars, a line of 10^5 points, a scatter of 10^3 points (SVG) and of 10^5 points
(canvas), histograms and pies (histogram_pie_cases), beside plotly (Figure.to_html with plotly.js inline), pygal (render)
and matplotlib (savefig to SVG), all on the same data in the same run. Each
row's case also gives both page sizes in bytes.
"""

import io

import numpy as np
from histogram_pie_cases import cases as histogram_pie_cases
from run import best_of

import zavaroza


def _plotly(kind, labels, x, y):
    import plotly.graph_objects as go
    if kind == "bar":
        trace = go.Bar(x=labels, y=y)
    elif kind == "line":
        trace = go.Scatter(x=labels, y=y, mode="lines")
    else:
        trace = go.Scattergl(x=x, y=y, mode="markers") if len(x) > 3000 else go.Scatter(x=x, y=y, mode="markers")
    return lambda: go.Figure(trace).to_html(include_plotlyjs=True, full_html=True)


def _pygal(kind, labels, x, y):
    import pygal
    x, y = list(x), list(y)

    def run():
        if kind == "scatter":
            chart = pygal.XY(stroke=False)
            chart.add("s", list(zip(x, y)))
        else:
            chart = pygal.Bar() if kind == "bar" else pygal.Line(show_dots=False)
            chart.x_labels = labels
            chart.add("s", y)
        return chart.render()
    return run


def _matplotlib(kind, labels, x, y):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(9, 4.8))
        if kind == "bar":
            ax.bar(np.arange(len(y)), y)
        elif kind == "line":
            ax.plot(np.arange(len(y)), y)
        else:
            ax.scatter(x, y, s=4)
        buf = io.StringIO()
        fig.savefig(buf, format="svg")
        plt.close(fig)
        return buf.getvalue()
    return run


PEERS = [("plotly", _plotly), ("pygal", _pygal), ("matplotlib", _matplotlib)]


def _ours(kind, labels, x, y):
    if kind == "bar":
        return lambda: str(zavaroza.build_bar_chart("bench", labels, y))
    if kind == "line":
        return lambda: str(zavaroza.build_line_chart("bench", labels, y))
    return lambda: str(zavaroza.plot(x, y, kind="scatter", title="bench"))


def _size(page):
    return len(page.encode() if isinstance(page, str) else page)


def cases():
    rng = np.random.default_rng(7)
    specs = [("bar", 10**3), ("bar", 10**4), ("line", 10**5), ("scatter", 10**3), ("scatter", 10**5)]
    for kind, n in specs:
        labels = [f"c{i}" for i in range(n)]
        x = rng.standard_normal(n).tolist()
        y = (rng.random(n) * 100).tolist() if kind != "line" else np.cumsum(rng.standard_normal(n)).tolist()
        ours_fn = _ours(kind, labels, x, y)
        ours_size = _size(ours_fn())
        ours = best_of(ours_fn, repeat=5)
        for peer, make in PEERS:
            try:
                fn = make(kind, labels, x, y)
                peer_size = _size(fn())
            except ImportError:
                continue
            repeat = 1 if n >= 10**4 else 3
            theirs = best_of(fn, repeat=repeat)
            surface = "canvas" if kind == "scatter" and n > 3000 else "svg"
            yield (f"{kind} n={n:.0e} {surface} {ours_size}B vs {peer_size}B", ours, peer, theirs)
    yield from histogram_pie_cases()
