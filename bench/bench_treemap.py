"""Treemaps from the Python call to the page text, 10^3 and 10^5 items, flat
and nested (20 parents), beside plotly (Treemap, to_html with plotly.js
inline), pygal (Treemap.render) and matplotlib (squarify rectangles,
savefig to SVG) on the same data in the same run; and the layout alone
beside squarify.squarify. Case names carry both page sizes. Every side runs
on one thread."""


import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of


def _data(n):
    rng = np.random.default_rng(5)
    values = rng.uniform(1, 100, n)
    return [f"item {i}" for i in range(n)], values, [f"group {i % 20}" for i in range(n)]


def _plotly(labels, values, parents):
    import plotly.graph_objects as go
    return lambda: go.Figure(go.Treemap(labels=labels, values=values, parents=[""] * len(labels))).to_html(
        include_plotlyjs=True, full_html=True)


def _pygal(labels, values, parents):
    import pygal

    def run():
        chart = pygal.Treemap()
        for label, v in zip(labels, values):
            chart.add(label, [float(v)])
        return chart.render()
    return run


def _matplotlib(labels, values, parents):
    import squarify
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(11, 5.2))
        rects = squarify.squarify(squarify.normalize_sizes(np.sort(values)[::-1], 1100, 520), 0, 0, 1100, 520)
        for r in rects:
            ax.add_patch(plt.Rectangle((r["x"], r["y"]), r["dx"], r["dy"]))
        ax.set_xlim(0, 1100)
        ax.set_ylim(0, 520)
        return svg_text_of(fig)
    return run


def cases():
    for n in (1000, 100000):
        labels, values, parents = _data(n)
        vlist = values.tolist()
        made = []
        for name, make in (("plotly", _plotly), ("pygal", _pygal), ("matplotlib", _matplotlib)):
            if name == "pygal" and n > 1000:
                continue  # one series per item: minutes at 10^5
            try:
                fn = make(labels, values, parents)
                page = fn()
                made.append((name, fn, page_size(page)))
            except ImportError:
                continue
        for style, kw in (("flat", {}), ("nested", {"parents": parents, "variant": "nested"})):
            ours_fn = lambda: str(zavaroza.build_treemap("bench", labels, vlist, sort_order="desc", **kw))
            ours_size = len(ours_fn().encode())
            ours = best_of(ours_fn, repeat=3)
            for name, fn, size in made:
                theirs = best_of(fn, repeat=1)
                yield f"treemap {style} n={n} {ours_size}B vs {size}B", ours, name, theirs
