"""Violin plots from the Python call to the page text, 10^3 and 10^5 samples
in 6 categories (box, density, quartile, crystal; points and strip up to 10^4,
one dot per sample), beside plotly (one go.Violin per category, to_html with
plotly.js inline) and matplotlib (violinplot, savefig to SVG) on the same data
in the same run. pygal has no violin. The curve rows put one category's page
(33-point curve, Silverman bandwidth) beside scipy's gaussian_kde evaluated on
the same 33 points with the same bandwidth. Case names carry both page sizes.
The peers run on one thread; ours summarises and estimates the groups on
the pool (one task per group, so at most 6 threads here)."""


import numpy as np

import zavaroza
from run import best_of, svg_text_of, peer_page_sizes, grouped_samples

STYLES = ["box", "density", "quartile", "crystal", "points", "strip"]
DOT_STYLES = {"points", "strip"}
GROUPS = 6


def _data(n):
    return grouped_samples(n, GROUPS, 11, 2.0, 0.2)


def _plotly(groups, names):
    import plotly.graph_objects as go

    def run():
        fig = go.Figure()
        for name, g in zip(names, groups):
            fig.add_trace(go.Violin(y=g, name=name, box_visible=True))
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(groups):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(9, 5))
        ax.violinplot(groups, points=33, showmedians=True)
        return svg_text_of(fig)
    return run


def _page_cases():
    for n in (1000, 100000):
        labels, values, groups, names = _data(n)
        value_list = values.tolist()
        peers = [("plotly", _plotly(groups, names)), ("matplotlib", _matplotlib(groups))]
        sizes = peer_page_sizes(peers)
        for style in STYLES:
            if style in DOT_STYLES and n > 10000:
                continue
            ours_fn = lambda: str(zavaroza.build_violin("bench", labels=labels, values=value_list, variant=style))
            ours_size = len(ours_fn().encode())
            ours = best_of(ours_fn, repeat=5)
            for name, fn in peers:
                if name not in sizes:
                    continue
                theirs = best_of(fn, repeat=1 if n >= 100000 else 3)
                yield f"violin {style} n={n} {ours_size}B vs {sizes[name]}B", ours, name, theirs


def _curve_cases():
    from scipy.stats import gaussian_kde
    for n in (1000, 100000):
        values = np.random.default_rng(3).normal(0.0, 1.0, n)
        value_list = values.tolist()
        lo, hi = values.min(), values.max()
        pad = max(hi - lo, 1.0) * 0.08
        grid = np.linspace(lo - pad, hi + pad, 33)
        q1, q3 = np.quantile(values, [0.25, 0.75])
        spread = min(values.std(), (q3 - q1) / 1.34)
        h = 0.9 * spread * n ** -0.2

        def theirs_fn():
            # gaussian_kde scales a factor by the sample deviation.
            return gaussian_kde(values, bw_method=h / values.std(ddof=1))(grid)

        ours_fn = lambda: str(zavaroza.build_violin("", labels=["a"] * n, values=value_list, variant="kde"))
        ours = best_of(ours_fn, repeat=5)
        theirs = best_of(theirs_fn, repeat=3)
        yield f"violin curve page n={n}", ours, "scipy gaussian_kde", theirs


def cases():
    yield from _page_cases()
    yield from _curve_cases()
