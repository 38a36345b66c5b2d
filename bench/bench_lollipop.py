"""Lollipop charts from the Python call to the page text, 10^3 and 10^4 items
in four styles (office with 8 colour groups), beside plotly (one Scatter of
heads and one of stems as segments broken by None; to_html with plotly.js
inline) and matplotlib (stem, savefig to SVG) on the same data in the same
run. Case names carry both page sizes. Every side runs on one thread."""

import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of

STYLES = [("basic", {}), ("cleveland", {}), ("circular", {}), ("office", {"groups": 8})]


def _data(n):
    rng = np.random.default_rng(11)
    values = rng.uniform(1, 100, n)
    return [f"item {i}" for i in range(n)], values, [f"g{i % 8}" for i in range(n)]


def _plotly(labels, values):
    import plotly.graph_objects as go
    x = np.arange(len(values), dtype=float)
    stem_x = np.column_stack([x, x, np.full_like(x, np.nan)]).ravel()
    stem_y = np.column_stack([np.zeros_like(values), values, np.full_like(values, np.nan)]).ravel()

    def run():
        fig = go.Figure([go.Scatter(x=stem_x, y=stem_y, mode="lines"),
                         go.Scatter(x=x, y=values, mode="markers", text=labels)])
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(values):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(9, 4.8))
        ax.stem(np.arange(len(values)), values)
        return svg_text_of(fig)
    return run


def cases():
    for n in (1000, 10000):
        labels, values, groups = _data(n)
        peers = []
        for name, make in (("plotly", lambda: _plotly(labels, values)), ("matplotlib", lambda: _matplotlib(values))):
            try:
                fn = make()
                size = page_size(fn())
                peers.append((name, size, best_of(fn, repeat=1 if n > 1000 else 3)))
            except ImportError:
                continue
        listed = values.tolist()
        for style, extra in STYLES:
            kw = {"color_groups": groups} if extra else {}
            ours_fn = lambda: str(zavaroza.build_lollipop_chart("bench", labels, listed, variant=style, **kw))
            ours_size = page_size(ours_fn())
            ours = best_of(ours_fn, repeat=5)
            for name, size, theirs in peers:
                yield f"lollipop {style} n={n} {ours_size}B vs {size}B", ours, name, theirs
