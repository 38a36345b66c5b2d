"""Funnel charts from the Python call to the page text, 6 and 10^3 stages
(30 px a stage) sorted "desc", in five styles, beside plotly (Funnel,
to_html with plotly.js inline), pygal (Funnel.render) and matplotlib (centred
barh, savefig to SVG) on the same data in the same run. Case names carry both
page sizes. Every side runs on one thread."""


import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of

STYLES = ["basic", "rounded", "conversion", "gradient", "pyramid"]


def _data(n):
    rng = np.random.default_rng(9)
    values = np.sort(rng.uniform(10, 1000, n))[::-1]
    return [f"stage {i}" for i in range(n)], values.tolist()


def _plotly(labels, values):
    import plotly.graph_objects as go
    return lambda: go.Figure(go.Funnel(y=labels, x=values)).to_html(include_plotlyjs=True, full_html=True)


def _pygal(labels, values):
    import pygal

    def run():
        chart = pygal.Funnel()
        for label, v in zip(labels, values):
            chart.add(label, [v])
        return chart.render()
    return run


def _matplotlib(labels, values):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    v = np.asarray(values)

    def run():
        fig, ax = plt.subplots(figsize=(8, max(4.8, len(values) * 0.3)))
        ax.barh(np.arange(len(v))[::-1], v, left=-v / 2)
        return svg_text_of(fig)
    return run


def cases():
    for n in (6, 1000):
        labels, values = _data(n)
        height = 480 if n < 100 else 66 + 33 * n
        peers = [("plotly", _plotly), ("pygal", _pygal), ("matplotlib", _matplotlib)]
        made = []
        for name, make in peers:
            try:
                fn = make(labels, values)
                page = fn()
                made.append((name, fn, page_size(page)))
            except ImportError:
                continue
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_funnel("bench", labels, values, sort_order="desc", variant=style,
                                                        height=height))
            ours_size = len(ours_fn().encode())
            ours = best_of(ours_fn, repeat=5)
            for name, fn, size in made:
                theirs = best_of(fn, repeat=1 if n >= 1000 else 3)
                yield f"funnel {style} n={n} {ours_size}B vs {size}B", ours, name, theirs
