"""Parallel-coordinates charts from the Python call to the page text, 10^3
and 10^4 rows x 8 axes, in four styles (basic, categorical with 5 groups,
smooth, ribbon), beside plotly (Parcoords, to_html with plotly.js inline)
and matplotlib (a LineCollection of the rows scaled per axis with NumPy,
savefig to SVG) on the same data in the same run; pygal has no such chart.
Case names carry both page sizes. Every side runs on one thread."""


import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of

AXES = [f"d{j}" for j in range(8)]
STYLES = ["basic", "categorical", "smooth", "ribbon"]


def _data(n):
    rng = np.random.default_rng(11)
    return rng.normal(size=(n, len(AXES))) * np.arange(1, len(AXES) + 1), rng.integers(0, 5, n)


def _plotly(rows, groups):
    import plotly.graph_objects as go
    dims = [dict(label=a, values=rows[:, j]) for j, a in enumerate(AXES)]
    return lambda: go.Figure(go.Parcoords(line=dict(color=groups), dimensions=dims)).to_html(
        include_plotlyjs=True, full_html=True)


def _matplotlib(rows, groups):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.collections import LineCollection

    def run():
        lo, hi = rows.min(axis=0), rows.max(axis=0)
        scaled = (rows - lo) / np.where(hi - lo < 1e-9, 1, hi - lo)
        xs = np.broadcast_to(np.arange(len(AXES)), scaled.shape)
        segs = np.stack([xs, scaled], axis=2)
        fig, ax = plt.subplots(figsize=(10, 5))
        ax.add_collection(LineCollection(segs, array=groups, linewidths=1, alpha=0.5))
        ax.set_xlim(0, len(AXES) - 1)
        ax.set_xticks(range(len(AXES)), AXES)
        return svg_text_of(fig)
    return run


def cases():
    for n in (1000, 10000):
        rows, groups = _data(n)
        series, cats = rows.tolist(), groups.tolist()
        made = []
        for name, make in (("plotly", _plotly), ("matplotlib", _matplotlib)):
            try:
                fn = make(rows, groups)
                made.append((name, fn, page_size(fn())))
            except ImportError:
                continue
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_parallel("bench", axes=AXES, series=series, category_indices=cats,
                                                          variant=style))
            ours_size = len(ours_fn().encode())
            ours = best_of(ours_fn, repeat=3)
            for name, fn, size in made:
                theirs = best_of(fn, repeat=1)
                yield f"parallel {style} n={n} {ours_size}B vs {size}B", ours, name, theirs
