"""Density charts from the Python call to the page text, 10^3 and 10^5
samples in one and in five groups (basic, normalized, rug, histogram),
beside plotly (scipy curves as filled go.Scatter traces, as create_distplot
drew them before plotly 7 dropped it; to_html with plotly.js inline)
and matplotlib (scipy's gaussian_kde on 80 points with fill_between, savefig
to SVG) on the same data in the same run. pygal has no density chart. The
estimate rows put a one-group page (80 points, Silverman's rule) beside
scipy's gaussian_kde(bw_method="silverman") on the same 80 points, with the
largest difference of the curves for n <= 50 (where no thinning applies).
Case names carry both page sizes. Every side runs on one thread."""

import re

import numpy as np

import zavaroza
from run import best_of, svg_text_of, peer_page_sizes, grouped_samples

STYLES = ["basic", "normalized", "rug", "histogram"]


def _data(n, groups):
    return grouped_samples(n, groups, 17, 1.5)


def _plotly(groups, names):
    import plotly.graph_objects as go
    from scipy.stats import gaussian_kde

    def run():
        # plotly 7 dropped figure_factory.create_distplot; this is what it
        # drew: one scipy curve per group as a filled scatter trace.
        fig = go.Figure()
        for name, g in zip(names, groups):
            xs = np.linspace(g.min(), g.max(), 80)
            fig.add_trace(go.Scatter(x=xs, y=gaussian_kde(g)(xs), name=name, fill="tozeroy"))
        return fig.to_html(include_plotlyjs=True, full_html=True)
    return run


def _matplotlib(groups):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from scipy.stats import gaussian_kde

    def run():
        fig, ax = plt.subplots(figsize=(9, 4.2))
        for g in groups:
            xs = np.linspace(g.min(), g.max(), 80)
            ys = gaussian_kde(g)(xs)
            ax.fill_between(xs, ys, alpha=0.2)
            ax.plot(xs, ys)
        return svg_text_of(fig)
    return run


def _page_cases():
    for n in (1000, 100000):
        for groups in (1, 5):
            cats, values, parts, names = _data(n, groups)
            value_list = values.tolist()
            peers = [("plotly", _plotly(parts, names)), ("matplotlib", _matplotlib(parts))]
            sizes = peer_page_sizes(peers)
            for style in STYLES:
                ours_fn = lambda: str(zavaroza.build_kde_chart("bench", categories=cats, values=value_list,
                                                               variant=style))
                ours_size = len(ours_fn().encode())
                ours = best_of(ours_fn, repeat=5)
                for name, fn in peers:
                    if name not in sizes:
                        continue
                    theirs = best_of(fn, repeat=1 if n >= 100000 else 3)
                    yield f"kde {style} n={n} g={groups} {ours_size}B vs {sizes[name]}B", ours, name, theirs


def _our_curve(values):
    # The outline style draws the curve itself: y = B - d / ymax * pH.
    page = str(zavaroza.build_kde_chart("", values=list(values), variant="line"))
    ys = [float(p.split(",")[1]) for p in re.search(r'points="([^"]*)"', page).group(1).split()]
    return np.array(ys)


def _estimate_cases():
    from scipy.stats import gaussian_kde
    for n in (20, 50, 1000, 100000):
        values = np.random.default_rng(5).normal(0.0, 1.0, n)
        lo, hi = values.min(), values.max()
        m = (hi - lo) * 0.12
        grid = np.linspace(lo - m, hi + m, 80)
        value_list = values.tolist()
        theirs_fn = lambda: gaussian_kde(values, bw_method="silverman")(grid)
        ours_fn = lambda: str(zavaroza.build_kde_chart("", values=value_list, variant="line"))
        note = ""
        if n <= 50:
            # Both curves on the page's pixel scale: 1.06 sd n^-0.2 here, scipy's
            # (3n / 4)^-0.2 sd = 1.059 sd n^-0.2 there.
            ys = _our_curve(values)
            theirs = theirs_fn()
            scaled = 368 - theirs / theirs.max() * 326
            note = f" maxdiff={np.abs(ys - scaled).max():.2f}px"
        ours = best_of(ours_fn, repeat=5)
        theirs_t = best_of(theirs_fn, repeat=3)
        yield f"kde estimate n={n}{note}", ours, "scipy gaussian_kde", theirs_t


def cases():
    yield from _page_cases()
    yield from _estimate_cases()
