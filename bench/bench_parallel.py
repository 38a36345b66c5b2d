"""Parallel-coordinates charts from the Python call to the page text, 10^3
and 10^4 rows x 8 axes and 10^4 rows x 6 axes, in four styles (basic,
categorical with 5 groups, smooth, ribbon), beside plotly (Parcoords,
to_html with plotly.js inline) and matplotlib (a LineCollection of the rows
scaled per axis with NumPy, savefig to SVG) on the same data in the same run;
pygal has no such chart. Times are medians of calls made in turn with the
peer's. Case names carry both page sizes. Ours writes the rows of a chart of
a few thousand rows or more in chunks over the oneTBB pool (all cores) and
copies the chunks, over the pool, straight into the str that the Chart keeps
(`str()` hands that str out); the peers run on one thread. Both run in one
process, so the peer's time can move with the memory state that ours leaves
behind: compare with the peer run alone when the figures look off."""


import numpy as np

import zavaroza
from run import interleaved_medians, page_size, svg_text_of

SHAPES = [(1000, 8), (10000, 8), (10000, 6)]
STYLES = ["basic", "categorical", "smooth", "ribbon"]


def _axes(k):
    return [f"d{j}" for j in range(k)]


def _data(n, k):
    rng = np.random.default_rng(11)
    return rng.normal(size=(n, k)) * np.arange(1, k + 1), rng.integers(0, 5, n)


def _plotly(rows, groups):
    import plotly.graph_objects as go
    dims = [dict(label=a, values=rows[:, j]) for j, a in enumerate(_axes(rows.shape[1]))]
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
        xs = np.broadcast_to(np.arange(rows.shape[1]), scaled.shape)
        segs = np.stack([xs, scaled], axis=2)
        fig, ax = plt.subplots(figsize=(10, 5))
        ax.add_collection(LineCollection(segs, array=groups, linewidths=1, alpha=0.5))
        ax.set_xlim(0, rows.shape[1] - 1)
        ax.set_xticks(range(rows.shape[1]), _axes(rows.shape[1]))
        return svg_text_of(fig)
    return run


def cases():
    for n, k in SHAPES:
        rows, groups = _data(n, k)
        axes, series, cats = _axes(k), rows.tolist(), groups.tolist()
        made = []
        for name, make in (("plotly", _plotly), ("matplotlib", _matplotlib)):
            try:
                fn = make(rows, groups)
                made.append((name, fn, page_size(fn())))
            except ImportError:
                continue
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_parallel("bench", axes=axes, series=series, category_indices=cats,
                                                          variant=style))
            ours_size = len(ours_fn().encode())
            for name, fn, size in made:
                ours, theirs = interleaved_medians(ours_fn, fn, repeat=7 if name == "plotly" else (3 if n < 10000 else 1))
                yield f"parallel {style} n={n}x{k} {ours_size}B vs {size}B", ours, name, theirs
