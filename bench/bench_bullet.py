"""Bullet charts from the Python call to the page text, 10 and 10^3 rows in
five styles, beside plotly (one bullet Indicator per row in its own domain,
to_html with plotly.js inline) and matplotlib (barh bands and bars, vlines for
the targets, savefig to SVG) on the same data in the same run. pygal has no
bullet chart. Case names carry both page sizes. Every side runs on one thread."""


import numpy as np

import zavaroza
from run import best_of, svg_text_of, peer_page_sizes

STYLES = ["basic", "dot", "progress", "stacked", "thermo"]


def _data(n):
    rng = np.random.default_rng(5)
    values = rng.uniform(20, 100, n)
    return [f"m{i}" for i in range(n)], values.tolist(), (values * 1.1).tolist(), [120.0] * n


def _plotly(labels, values, targets, maxes):
    import plotly.graph_objects as go
    n = len(labels)

    def run():
        fig = go.Figure()
        for i in range(n):
            fig.add_trace(go.Indicator(mode="number+gauge", value=values[i], title={"text": labels[i]},
                                       domain={"x": [0.25, 1], "y": [i / n, (i + 0.9) / n]},
                                       gauge={"shape": "bullet", "axis": {"range": [0, maxes[i]]},
                                              "threshold": {"value": targets[i]}}))
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(labels, values, targets, maxes):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    y = np.arange(len(labels))

    def run():
        fig, ax = plt.subplots(figsize=(8, max(3, len(labels) * 0.5)))
        ax.barh(y, maxes, color="#e5e7eb")
        ax.barh(y, values, height=0.4, color="#6366f1")
        ax.vlines(targets, y - 0.3, y + 0.3, color="#1a202c")
        ax.set_yticks(y, labels)
        return svg_text_of(fig)
    return run


def cases():
    for n in (10, 1000):
        labels, values, targets, maxes = _data(n)
        peers = [("plotly", _plotly(labels, values, targets, maxes)),
                 ("matplotlib", _matplotlib(labels, values, targets, maxes))]
        sizes = peer_page_sizes(peers)
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_bullet("bench", labels, values, targets=targets, max_vals=maxes,
                                                        variant=style))
            ours_size = len(ours_fn().encode())
            ours = best_of(ours_fn, repeat=5)
            for name, fn in peers:
                if name not in sizes:
                    continue
                theirs = best_of(fn, repeat=1 if n >= 1000 else 3)
                yield f"bullet {style} n={n} {ours_size}B vs {sizes[name]}B", ours, name, theirs
