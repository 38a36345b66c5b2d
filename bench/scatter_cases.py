"""Scatter rows of bench_charts: build_scatter_chart from the Python call to
the page text in five styles (basic, categorical with 10 groups, gradient,
regression, nova) at 10^3, 10^4 and 10^5 points, beside plotly (Scatter,
Scattergl above 10^4 points, to_html with plotly.js inline), matplotlib
(scatter, savefig to SVG) and pygal (XY, render) on the same data in the same
run, with both page sizes and their ratio; and the regression style's fit on
10^5 points beside numpy.polyfit of degrees 1 and 2. Every side runs on one
thread.
"""

import re
import subprocess

import numpy as np
from run import best_of, cpp_tests_binary
from run import page_size as _size
from run import svg_text_of as _svg_text

import zavaroza


# Scatter styles through build_scatter_chart. The peers draw one marker
# trace (plotly's WebGL trace above 10^4 points), coloured by the same groups
# or values where the style colours its points.
SCATTER_STYLES = ["basic", "categorical", "gradient", "regression", "nova"]


def _scatter_plotly(style, x, y, groups, colours):
    import plotly.graph_objects as go
    kind = go.Scattergl if len(x) > 10**4 else go.Scatter

    def run():
        if style == "categorical":
            traces = [kind(x=x[groups == g], y=y[groups == g], mode="markers", name=f"g{g}") for g in range(10)]
        else:
            marker = dict(color=colours, colorscale="Viridis") if style in ("gradient", "nova") else None
            traces = [kind(x=x, y=y, mode="markers", marker=marker)]
        return go.Figure(traces).to_html(include_plotlyjs=True, full_html=True)
    return run


def _scatter_matplotlib(style, x, y, groups, colours):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(9, 5))
        c = groups if style == "categorical" else colours if style in ("gradient", "nova") else None
        ax.scatter(x, y, s=10, c=c, cmap="tab10" if style == "categorical" else None)
        if style == "regression":
            slope, intercept = np.polyfit(x, y, 1)
            ax.plot([x.min(), x.max()], [slope * x.min() + intercept, slope * x.max() + intercept])
        return _svg_text(fig)
    return run


def _scatter_pygal(style, x, y, groups, colours):
    import pygal
    if style == "categorical":
        parts = [list(zip(x[groups == g].tolist(), y[groups == g].tolist())) for g in range(10)]
    else:
        parts = [list(zip(x.tolist(), y.tolist()))]

    def run():
        chart = pygal.XY(stroke=False)
        for k, points in enumerate(parts):
            chart.add(f"g{k}", points)
        return chart.render()
    return run


SCATTER_PEERS = [("plotly", _scatter_plotly), ("pygal", _scatter_pygal), ("matplotlib", _scatter_matplotlib)]


def style_cases():
    rng = np.random.default_rng(13)
    for n in (10**3, 10**4, 10**5):
        x = rng.standard_normal(n)
        y = 2 * x + rng.standard_normal(n)
        groups = rng.integers(0, 10, n)
        colours = rng.random(n)
        xs, ys, names, cs = x.tolist(), y.tolist(), [f"g{g}" for g in groups], colours.tolist()
        for style in SCATTER_STYLES:
            extra = {"color_groups": names} if style == "categorical" else {}
            if style in ("gradient", "nova"):
                extra["color_values"] = cs
            ours_fn = lambda: str(zavaroza.build_scatter_chart("bench", x=xs, y=ys, variant=style, **extra))
            ours_size = _size(ours_fn())
            ours = best_of(ours_fn, repeat=5 if n < 10**5 else 3)
            for peer, make in SCATTER_PEERS:
                try:
                    fn = make(style, x, y, groups, colours)
                    peer_size = _size(fn())
                except ImportError:
                    continue
                theirs = best_of(fn, repeat=1 if n >= 10**4 else 3)
                yield (f"scatter {style} n={n:.0e} {ours_size}B vs {peer_size}B ({ours_size / peer_size:.2f})",
                       ours, peer, theirs)


def fit_cases():
    """The regression style's fit (finite pairs, scaling, normal equations, R²
    and the equation text) on 10^5 points, timed in the C++ test binary,
    beside numpy.polyfit of degrees 1 and 2 on 10^5 points of the same kind."""
    try:
        binary = cpp_tests_binary()
    except ImportError:
        return
    done = subprocess.run([str(binary), "--gtest_filter=DISABLED_ScatterFitBench.*", "--gtest_also_run_disabled_tests"],
                          capture_output=True, text=True, check=True)
    m = re.search(r"scatter_fit n=(\d+) linear_s=([\d.]+) quadratic_s=([\d.]+)", done.stdout)
    if not m:
        raise RuntimeError(done.stdout)
    n = int(m[1])
    rng = np.random.default_rng(7)
    x = rng.standard_normal(n)
    y = 3 * x - 2 + rng.standard_normal(n)
    for degree, ours in ((1, float(m[2])), (2, float(m[3]))):
        coefficients = np.polyfit(x, y, degree)
        theirs = best_of(lambda: np.polyfit(x, y, degree), repeat=15)
        shown = " ".join(f"{c:.3f}" for c in coefficients)
        yield (f"scatter fit degree {degree} n={n:.0e} (numpy {shown})", ours, "numpy.polyfit", theirs)
