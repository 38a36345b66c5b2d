"""Heatmap rows of bench_charts: build_heatmap from the Python call to the page
text at 32 x 32 and 316 x 316 cells in six styles, beside plotly (Heatmap,
to_html with plotly.js inline) and matplotlib (pcolormesh, savefig to SVG) on
the same matrix in the same run; pygal has no heatmap. A peer writes value
texts where our page does (the pivot table writes one per cell; at these
sizes the other styles' cells are too small for them). Every side runs on
one thread. Each case gives both page sizes and our bytes per cell.
"""

import numpy as np
from run import best_of, page_size, svg_text_of

import zavaroza

STYLES = ["basic", "annotated", "diverging", "cluster", "bubble", "pivot"]
SIZES = [32, 316]


def _plotly(style, labels, matrix):
    import plotly.graph_objects as go
    scale = {"diverging": "RdBu_r", "bubble": "Viridis"}.get(style)
    extra = {"texttemplate": "%{z:.2f}"} if style == "pivot" else {}

    def run():
        trace = go.Heatmap(z=matrix, x=labels, y=labels, colorscale=scale, **extra)
        return go.Figure(trace).to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(style, labels, matrix):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    n = len(labels)

    def run():
        fig, ax = plt.subplots(figsize=(7.2, 4.4))
        ax.pcolormesh(matrix, cmap="RdBu_r" if style == "diverging" else "viridis")
        if style == "pivot":
            for i in range(n):
                for j in range(n):
                    ax.text(j + 0.5, i + 0.5, f"{matrix[i, j]:.2f}", ha="center", va="center", fontsize=4)
        return svg_text_of(fig)
    return run


PEERS = [("plotly", _plotly), ("matplotlib", _matplotlib)]


def cases():
    rng = np.random.default_rng(5)
    for n in SIZES:
        labels = [f"r{i}" for i in range(n)]
        matrix = rng.standard_normal((n, n))
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_heatmap("bench", labels, matrix, variant=style))
            ours_size = page_size(ours_fn())
            ours = best_of(ours_fn, repeat=3 if n > 100 else 5)
            for peer, make in PEERS:
                try:
                    fn = make(style, labels, matrix)
                    peer_size = page_size(fn())
                except ImportError:
                    continue
                theirs = best_of(fn, repeat=1 if n > 100 else 3)
                per_cell = ours_size / (n * n)
                yield (f"heatmap {style} {n}x{n} {ours_size}B ({per_cell:.0f}/cell) vs {peer_size}B",
                       ours, peer, theirs)
