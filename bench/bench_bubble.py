"""Bubble charts from the Python call to the page text: 10^3 and 10^4 bubbles
in the basic, categorical (10 categories) and gradient styles, the deluxe
style at 10^3, beside plotly (one Scatter of markers sized by the data;
to_html with plotly.js inline) and matplotlib (scatter with sizes, savefig to
SVG) on the same data in the same run. A 10^5 basic row has no goal: a page
of that many SVG circles outweighs plotly's. Case names carry both page
sizes. Every side runs on one thread."""

import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of

STYLES = [("basic", (10**3, 10**4, 10**5)), ("categorical", (10**3, 10**4)), ("gradient", (10**3, 10**4)),
          ("deluxe", (10**3,))]


def _data(n):
    rng = np.random.default_rng(17)
    return rng.standard_normal(n), rng.standard_normal(n), rng.uniform(1, 50, n), rng.uniform(0, 1, n)


def _plotly(x, y, s, c):
    import plotly.graph_objects as go

    def run():
        fig = go.Figure([go.Scatter(x=x, y=y, mode="markers", marker=dict(size=s / 2, color=c))])
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(x, y, s, c):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(9, 5))
        ax.scatter(x, y, s=s, c=c, alpha=0.6)
        return svg_text_of(fig)
    return run


def cases():
    for n in (10**3, 10**4, 10**5):
        x, y, s, c = _data(n)
        peers = []
        for name, make in (("plotly", _plotly), ("matplotlib", _matplotlib)):
            try:
                fn = make(x, y, s, c)
                size = page_size(fn())
                peers.append((name, size, best_of(fn, repeat=1 if n > 1000 else 3)))
            except ImportError:
                continue
        lists = dict(x=x.tolist(), y=y.tolist(), sizes=s.tolist())
        categories = [f"c{i % 10}" for i in range(n)]
        for style, counts in STYLES:
            if n not in counts:
                continue
            kw = {"categories": categories} if style == "categorical" else {}
            if style == "gradient":
                kw = {"color_values": c.tolist()}
            ours_fn = lambda: str(zavaroza.build_bubble("bench", variant=style, **lists, **kw))
            ours_size = page_size(ours_fn())
            ours = best_of(ours_fn, repeat=3 if n > 10**4 else 5)
            for name, size, theirs in peers:
                yield f"bubble {style} n={n} {ours_size}B vs {size}B", ours, name, theirs
