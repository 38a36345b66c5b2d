"""Waterfall charts from the Python call to the page text, 10^3 and 10^4
items (basic, delta, horizontal), beside plotly (Waterfall, to_html with
plotly.js inline) and matplotlib (bar with bottom from numpy.cumsum, savefig
to SVG) on the same data in the same run; pygal draws no waterfall. Case
names carry both page sizes."""

import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of

STYLES = ["basic", "delta", "horizontal"]


def _data(n):
    rng = np.random.default_rng(38)
    values = rng.normal(0, 100, n)
    values[0] = 1000
    labels = [f"step {i}" for i in range(n)]
    labels[-1] = "Total"
    return labels, values.tolist()


def _plotly(labels, values):
    import plotly.graph_objects as go
    measure = ["relative"] * (len(values) - 1) + ["total"]
    return lambda: go.Figure(go.Waterfall(x=labels, y=values, measure=measure)).to_html(include_plotlyjs=True,
                                                                                       full_html=True)


def _matplotlib(labels, values):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    v = np.asarray(values)

    def run():
        ends = np.cumsum(v)
        fig, ax = plt.subplots(figsize=(9, 4.8))
        ax.bar(np.arange(len(v)), v, bottom=ends - v)
        return svg_text_of(fig)
    return run


def cases():
    for n in (1000, 10000):
        labels, values = _data(n)
        made = []
        for name, make in [("plotly", _plotly), ("matplotlib", _matplotlib)]:
            try:
                fn = make(labels, values)
                size = page_size(fn())
                made.append((name, size, best_of(fn, repeat=1 if n >= 10000 else 2)))
            except ImportError:
                continue
        for style in STYLES:
            def ours_fn(style=style):
                return str(zavaroza.build_waterfall("bench", labels, values, variant=style))
            ours_size = page_size(ours_fn())
            ours = best_of(ours_fn, repeat=5)
            for name, size, theirs in made:
                yield f"waterfall {style} n={n} {ours_size}B vs {size}B", ours, name, theirs
