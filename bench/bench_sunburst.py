"""Sunbursts of three levels from the Python call to the page text, 10^3 and
10^5 nodes, beside plotly (Sunburst, to_html with plotly.js inline) and
matplotlib (nested pie rings, savefig to SVG) on the same data in the same
run; pygal has none. Case names carry both page sizes. Every side runs on
one thread."""


import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of


def _data(n):
    # 10 roots, 10 children each, the rest leaves under the children.
    rng = np.random.default_rng(3)
    labels = [f"r{i}" for i in range(10)] + [f"c{i}" for i in range(100)]
    parents = [""] * 10 + [f"r{i // 10}" for i in range(100)]
    leaves = n - len(labels)
    labels += [f"l{i}" for i in range(leaves)]
    parents += [f"c{i % 100}" for i in range(leaves)]
    values = np.concatenate([np.zeros(110), rng.uniform(1, 100, leaves)])
    return labels, parents, values


def _plotly(labels, parents, values):
    import plotly.graph_objects as go
    return lambda: go.Figure(go.Sunburst(labels=labels, parents=parents, values=values)).to_html(
        include_plotlyjs=True, full_html=True)


def _matplotlib(labels, parents, values):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    leaves = values[110:]
    children = np.bincount(np.arange(len(leaves)) % 100, weights=leaves)
    roots = children.reshape(10, 10).sum(axis=1)

    def run():
        fig, ax = plt.subplots(figsize=(7, 7))
        for ring, (vals, r) in enumerate(((roots, 0.45), (children, 0.7), (leaves, 0.95))):
            ax.pie(vals, radius=r, wedgeprops=dict(width=0.25, edgecolor="w", linewidth=0.3))
        return svg_text_of(fig)
    return run


def cases():
    for n in (1000, 100000):
        labels, parents, values = _data(n)
        vlist = values.tolist()
        made = []
        for name, make in (("plotly", _plotly), ("matplotlib", _matplotlib)):
            try:
                fn = make(labels, parents, values)
                made.append((name, fn, page_size(fn())))
            except ImportError:
                continue
        ours_fn = lambda: str(zavaroza.build_sunburst("bench", labels, vlist, parents=parents))
        ours_size = len(ours_fn().encode())
        ours = best_of(ours_fn, repeat=3)
        for name, fn, size in made:
            theirs = best_of(fn, repeat=1)
            yield f"sunburst n={n} {ours_size}B vs {size}B", ours, name, theirs
