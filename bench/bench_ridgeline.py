"""Ridgeline charts from the Python call to the page text: 10^3 and 10^5
values in 8 categories and 10^5 in 40 (basic, quartiles, rug, deluxe),
beside plotly (one horizontal half violin per category, to_html with
plotly.js inline) and matplotlib (scipy's gaussian_kde on 60 points with
fill_between per row, savefig to SVG) on the same data in the same run.
pygal has no ridgeline. The density rows put one 8-category page beside
scipy's gaussian_kde on the same 60 points per category. Case names carry
both page sizes."""

import numpy as np

import zavaroza
from run import best_of, grouped_samples, peer_page_sizes, svg_text_of

STYLES = ["basic", "quartiles", "rug", "deluxe"]


def _data(n, groups):
    return grouped_samples(n, groups, 29, 0.8)


def _plotly(parts, names):
    import plotly.graph_objects as go

    def run():
        fig = go.Figure()
        for name, g in zip(names, parts):
            fig.add_trace(go.Violin(x=g, name=name, side="positive", orientation="h"))
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(parts):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from scipy.stats import gaussian_kde

    def run():
        fig, ax = plt.subplots(figsize=(9, 5.2))
        lo = min(g.min() for g in parts)
        hi = max(g.max() for g in parts)
        xs = np.linspace(lo, hi, 60)
        for row, g in enumerate(parts):
            ys = gaussian_kde(g)(xs)
            ax.fill_between(xs, row, row + ys / ys.max() * 1.5, alpha=0.3)
        return svg_text_of(fig)
    return run


def _page_cases():
    for n, groups in ((1000, 8), (100000, 8), (100000, 40)):
        cats, values, parts, names = _data(n, groups)
        value_list = values.tolist()
        peers = [("plotly", _plotly(parts, names)), ("matplotlib", _matplotlib(parts))]
        sizes = peer_page_sizes(peers)
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_ridgeline_chart("bench", categories=cats, values=value_list,
                                                                 variant=style))
            ours_size = len(ours_fn().encode())
            ours = best_of(ours_fn, repeat=5)
            for name, fn in peers:
                if name not in sizes:
                    continue
                theirs = best_of(fn, repeat=1 if n >= 100000 else 3)
                yield f"ridgeline {style} n={n} g={groups} {ours_size}B vs {sizes[name]}B", ours, name, theirs


def _density_cases():
    from scipy.stats import gaussian_kde
    for n in (1000, 100000):
        cats, values, parts, _ = _data(n, 8)
        value_list = values.tolist()
        lo, hi = values.min(), values.max()
        pad = (hi - lo) * 0.12
        grid = np.linspace(lo - pad, hi + pad, 60)
        theirs_fn = lambda: [gaussian_kde(g)(grid) for g in parts]
        ours_fn = lambda: str(zavaroza.build_ridgeline_chart("", categories=cats, values=value_list, variant="lines"))
        yield f"ridgeline densities n={n} g=8", best_of(ours_fn, repeat=5), "scipy gaussian_kde", \
            best_of(theirs_fn, repeat=3)


def cases():
    yield from _page_cases()
    yield from _density_cases()
