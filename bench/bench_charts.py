"""From the Python call to the finished page text, at 10^4, 10^5 and 10^6
points: `plot` line and scatter, `build_line_chart` and `build_bar_chart`,
beside plotly (Figure.to_html with plotly.js inline) and matplotlib (savefig
to SVG), on the same NumPy data in the same run. Times are medians of
calls made in turn with the peer's (ours, theirs, ours, ...); each row's case
gives both page sizes (ours/peer) and the peak memory each call adds. Ours writes the marks of 32768+ elements in chunks over the oneTBB pool
(all cores); both peers run on one thread. Goal: at 10^5 and 10^6 at least
3x plotly and 2x matplotlib; bar pages at 10^5 at least 10x plotly.

Slow peer cases are left out rather than waited for: matplotlib draws 10^5
scatter markers in seconds and 10^5 bars in tens of seconds.

Then the line family (build_line in six styles at 10^4 and 10^5 points,
a multi-line chart and a stacked area chart of 10 series x 10^4 points), the
bar variants (grouped and stacked 10 series x 10^2 and x 10^3 categories,
relative 10 x 10^3, Marimekko 5 x 10^2), box plots (basic, violin-box and
letter-value over 10^5 and 10^6 values in 10 categories, strip over 10^4,
grouped 5 series x 10 categories), beside plotly (Figure.to_html with
plotly.js inline), pygal (render) and matplotlib (savefig to SVG), all on the
same data in the same run. Each row's case also gives both page sizes in
bytes. Every side runs on one thread, except our histogram KDE, box statistics
and box density (the oneTBB pool: per category and per density point). The
histogram and pie rows come from histogram_pie_cases. The box plot rows also
set our whole call against the peers' statistics alone: the quartiles by
numpy.percentile and the density by scipy.stats.gaussian_kde on the same 64
points per category. The scatter styles and the scatter fit come from
scatter_cases, the radar rows from radar_cases, the heatmap rows from
heatmap_cases, the second eight 3D charts from chart3d_cases, the word-cloud
rows from wordcloud_cases.
"""

import numpy as np
from chart3d_cases import cases as chart3d_cases
from heatmap_cases import cases as heatmap_cases
from histogram_pie_cases import cases as histogram_pie_cases
from radar_cases import cases as radar_cases
from run import best_of, interleaved_medians, median_of, peak_mb
from run import page_size as _size
from run import svg_text_of as _svg_text
from scatter_cases import fit_cases as scatter_fit_cases
from scatter_cases import style_cases as scatter_style_cases
from wordcloud_cases import cases as wordcloud_cases

import zavaroza


def _plotly(kind, labels, x, y):
    import plotly.graph_objects as go
    if kind == "bar":
        trace = go.Bar(x=labels, y=y)
    elif kind == "line":
        trace = go.Scatter(x=labels, y=y, mode="lines")
    elif kind == "plot_line":
        trace = go.Scatter(y=y, mode="lines")
    else:
        trace = go.Scattergl(x=x, y=y, mode="markers") if len(x) > 3000 else go.Scatter(x=x, y=y, mode="markers")
    return lambda: go.Figure(trace).to_html(include_plotlyjs=True, full_html=True)




def _matplotlib(kind, labels, x, y):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(9, 4.8))
        if kind == "bar":
            ax.bar(np.arange(len(y)), y)
        elif kind in ("line", "plot_line"):
            ax.plot(np.arange(len(y)), y)
        else:
            ax.scatter(x, y, s=4)
        return _svg_text(fig)
    return run


def _ours(kind, labels, x, y):
    if kind == "bar":
        return lambda: str(zavaroza.build_bar_chart("bench", labels, y))
    if kind == "line":
        return lambda: str(zavaroza.build_line_chart("bench", labels, y))
    if kind == "plot_line":
        return lambda: str(zavaroza.plot(y, title="bench"))
    return lambda: str(zavaroza.plot(x, y, kind="scatter", title="bench"))


# (peer, kind) -> the largest n worth waiting for.
PEER_LIMIT = {("matplotlib", "scatter"): 10**4, ("matplotlib", "bar"): 10**4, ("plotly", "bar"): 10**6}
PEERS = [("plotly", _plotly), ("matplotlib", _matplotlib)]


def _mb(page):
    return len(page.encode()) / 1e6


def cases():
    rng = np.random.default_rng(7)
    for kind in ("plot_line", "scatter", "line", "bar"):
        for n in (10**4, 10**5, 10**6):
            labels = [f"c{i}" for i in range(n)]
            x = rng.standard_normal(n)
            y = rng.random(n) * 100 if kind in ("bar", "scatter") else np.cumsum(rng.standard_normal(n))
            ours_fn = _ours(kind, labels, x, y)
            ours_size = _mb(ours_fn())
            ours_mem = peak_mb(ours_fn)
            for peer, make in PEERS:
                if n > PEER_LIMIT.get((peer, kind), 10**6):
                    continue
                try:
                    fn = make(kind, labels, x, y)
                except ImportError:
                    continue
                peer_size = _mb(fn())
                peer_mem = peak_mb(fn)
                # Ours and the peer called in turn, so that the machine's load
                # falls on both; plotly is quick enough for as many calls.
                repeat = (7 if n < 10**6 else 5) if peer == "plotly" else (3 if n < 10**6 else 1)
                ours, theirs = interleaved_medians(ours_fn, fn, repeat=repeat)
                yield (f"{kind} n={n:.0e} {ours_size:.2f}/{peer_size:.2f}MB mem {ours_mem:.0f}/{peer_mem:.0f}MB",
                       ours, peer, theirs)
    yield from line_family_cases()
    yield from variant_cases()
    yield from boxplot_cases()
    yield from histogram_pie_cases()
    yield from scatter_style_cases()
    yield from scatter_fit_cases()
    yield from radar_cases()
    yield from heatmap_cases()
    yield from chart3d_cases()
    yield from wordcloud_cases()


# The line family. Each style is set against the nearest plain form of each
# peer: a spline, a step line, a filled line, a line broken at the same gaps.
LINE_STYLES = ["basic", "spline", "stepped", "filled", "neon", "gapped"]
GAP = 2.5  # jumps above this break the gapped line


def _peer_values(style, y):
    """The values as the peers get them: a NaN wherever the gapped style breaks."""
    if style != "gapped":
        return y
    out = y.copy()
    out[1:][np.abs(np.diff(y)) > GAP] = np.nan
    return out


def _family_plotly(style, labels, rows, stacked):
    import plotly.graph_objects as go
    shape = {"spline": "spline", "stepped": "hv"}.get(style, "linear")
    traces = [go.Scatter(x=labels, y=_peer_values(style, y), mode="lines", line_shape=shape,
                         fill="tozeroy" if style == "filled" else None,
                         stackgroup="s" if stacked else None) for y in rows]
    return lambda: go.Figure(traces).to_html(include_plotlyjs=True, full_html=True)


def _family_pygal(style, labels, rows, stacked):
    import pygal
    lists = [[None if np.isnan(v) else v for v in _peer_values(style, y).tolist()] for y in rows]

    def run():
        kind = pygal.StackedLine if stacked else pygal.Line
        chart = kind(show_dots=False, fill=style == "filled" or stacked,
                     interpolate="cubic" if style == "spline" else None)
        chart.x_labels = labels
        for k, values in enumerate(lists):
            chart.add(f"s{k}", values)
        return chart.render()
    return run




# Bar variants: `series` is a (series x categories) array.

def _plotly_variant(mode, labels, series, widths):
    import plotly.graph_objects as go

    def run():
        if mode == "marimekko":
            offsets = np.concatenate([[0.0], np.cumsum(widths)[:-1]])
            traces = [go.Bar(x=offsets, y=row, width=widths, offset=0) for row in series]
            layout = go.Layout(barmode="stack")
        else:
            traces = [go.Bar(x=labels, y=row) for row in series]
            layout = go.Layout(barmode={"grouped": "group", "stacked": "stack"}.get(mode, mode))
        return go.Figure(traces, layout).to_html(include_plotlyjs=True, full_html=True)
    return run


def _pygal_variant(mode, labels, series, widths):
    import pygal
    if mode == "marimekko":
        raise ImportError("pygal draws no Marimekko chart")
    rows = [row.tolist() for row in series]

    def run():
        chart = pygal.Bar() if mode == "grouped" else pygal.StackedBar()
        chart.x_labels = labels
        for k, row in enumerate(rows):
            chart.add(f"s{k}", row)
        return chart.render()
    return run


def _family_matplotlib(style, labels, rows, stacked):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    x = np.arange(len(rows[0]))

    def run():
        fig, ax = plt.subplots(figsize=(9, 4.8))
        if stacked:
            ax.stackplot(x, np.vstack(rows))
        for y in ([] if stacked else rows):
            if style == "stepped":
                ax.step(x, y, where="post")
            elif style == "filled":
                ax.fill_between(x, y, alpha=0.3)
                ax.plot(x, y)
            else:
                ax.plot(x, _peer_values(style, y))
        return _svg_text(fig)
    return run


FAMILY_PEERS = [("plotly", _family_plotly), ("pygal", _family_pygal), ("matplotlib", _family_matplotlib)]


def _family_ours(case, labels, rows):
    if case == "multiline":
        return lambda: str(zavaroza.build_multiline_chart("bench", labels, rows))
    if case == "area":
        return lambda: str(zavaroza.build_area_chart("bench", labels, rows, stacked=True))
    extra = {"gap_threshold": GAP} if case == "gapped" else {}
    return lambda: str(zavaroza.build_line("bench", labels, rows[0], variant=case, **extra))


def line_family_cases():
    rng = np.random.default_rng(11)
    specs = [(style, 1, n) for n in (10**4, 10**5) for style in LINE_STYLES]
    specs += [("multiline", 10, 10**4), ("area", 10, 10**4)]
    for case, m, n in specs:
        labels = [f"c{i}" for i in range(n)]
        rows = [np.cumsum(rng.standard_normal(n)) for _ in range(m)]
        if case == "area":
            rows = [np.abs(r) for r in rows]
        ours_fn = _family_ours(case, labels, rows)
        ours_size = _size(ours_fn())
        ours = best_of(ours_fn, repeat=5)
        peer_style = {"multiline": "basic", "area": "basic"}.get(case, case)
        for peer, make in FAMILY_PEERS:
            try:
                fn = make(peer_style, labels, rows, case == "area")
                peer_size = _size(fn())
            except ImportError:
                continue
            theirs = best_of(fn, repeat=1)
            shape = f"{m}x{n:.0e}" if m > 1 else f"n={n:.0e}"
            yield (f"{case} {shape} {ours_size}B vs {peer_size}B", ours, peer, theirs)


def _matplotlib_variant(mode, labels, series, widths):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def run():
        fig, ax = plt.subplots(figsize=(9, 4.8))
        n = series.shape[1]
        x = np.arange(n, dtype=float)
        if mode == "grouped":
            w = 0.8 / len(series)
            for k, row in enumerate(series):
                ax.bar(x + k * w, row, width=w)
        elif mode == "marimekko":
            left = np.concatenate([[0.0], np.cumsum(widths)[:-1]])
            shares = series / series.sum(axis=0)
            bottom = np.zeros(n)
            for row in shares:
                ax.bar(left, row, width=widths, bottom=bottom, align="edge")
                bottom += row
        else:  # stacked; relative piles positives up and negatives down
            up, down = np.zeros(n), np.zeros(n)
            for row in series:
                base = np.where(row >= 0, up, down)
                ax.bar(x, row, bottom=base)
                up += np.maximum(row, 0)
                down += np.minimum(row, 0)
        return _svg_text(fig)
    return run


VARIANT_PEERS = [("plotly", _plotly_variant), ("pygal", _pygal_variant), ("matplotlib", _matplotlib_variant)]


def variant_cases():
    rng = np.random.default_rng(11)
    specs = [("grouped", 10, 10**2), ("grouped", 10, 10**3), ("stacked", 10, 10**2), ("stacked", 10, 10**3),
             ("relative", 10, 10**3), ("marimekko", 5, 10**2)]
    for mode, k, n in specs:
        labels = [f"c{i}" for i in range(n)]
        series = rng.random((k, n)) * 100
        if mode == "relative":
            series -= 50
        widths = rng.random(n) + 0.5
        rows, names, ws = series.tolist(), [f"s{j}" for j in range(k)], widths.tolist()
        extra = {"widths": ws} if mode == "marimekko" else {}
        ours_fn = lambda: str(zavaroza.build_bar("bench", labels, rows, variant=mode, series_names=names, **extra))
        ours_size = _size(ours_fn())
        ours = best_of(ours_fn, repeat=5)
        for peer, make in VARIANT_PEERS:
            try:
                fn = make(mode, labels, series, widths)
                peer_size = _size(fn())
            except ImportError:
                continue
            theirs = best_of(fn, repeat=1 if k * n >= 10**4 else 3)
            yield (f"{mode} {k}x{n} {ours_size}B vs {peer_size}B", ours, peer, theirs)


# Box plots. Every peer gets the samples as one NumPy array per category.
BOX_CATEGORIES = 10


def _box_groups(values):
    return [values[c::BOX_CATEGORIES] for c in range(BOX_CATEGORIES)]


def _box_plotly(style, labels, values):
    import plotly.graph_objects as go
    fig = go.Figure()
    for c, g in enumerate(_box_groups(values)):
        if style == "violin":
            fig.add_trace(go.Violin(y=g, name=f"c{c}", box_visible=True))
        else:
            fig.add_trace(go.Box(y=g, name=f"c{c}", boxpoints="all" if style == "strip" else "outliers"))
    return lambda: fig.to_html(include_plotlyjs=True, full_html=True)


def _box_matplotlib(style, labels, values):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    groups = _box_groups(values)

    def draw():
        fig, ax = plt.subplots(figsize=(9, 5))
        if style == "violin":
            ax.violinplot(groups, points=64)
            ax.boxplot(groups, widths=0.15)
        elif style == "strip":
            for c, g in enumerate(groups):
                ax.scatter(np.full(g.size, c + 1.0), g, s=4)
        else:
            ax.boxplot(groups)
        return _svg_text(fig)
    return draw


def _box_pygal(style, labels, values):
    import pygal
    groups = [g.tolist() for g in _box_groups(values)]

    def draw():
        chart = pygal.Box(box_mode="tukey")
        for c, g in enumerate(groups):
            chart.add(f"c{c}", g)
        return chart.render()
    return draw


def _box_percentile(style, labels, values):
    groups = _box_groups(values)
    return lambda: [np.percentile(g, [25, 50, 75]) for g in groups]


def _box_kde(style, labels, values):
    from scipy.stats import gaussian_kde
    groups = _box_groups(values)
    lo, hi = float(values.min()), float(values.max())
    grid = np.linspace(lo, hi, 64)
    return lambda: [gaussian_kde(g)(grid) for g in groups]


BOX_PEERS = [("plotly", _box_plotly), ("matplotlib", _box_matplotlib), ("pygal", _box_pygal)]


def boxplot_cases():
    rng = np.random.default_rng(13)
    specs = [("basic", 10**5), ("violin", 10**5), ("lv", 10**5), ("basic", 10**6), ("violin", 10**6), ("lv", 10**6),
             ("strip", 10**4)]
    for style, n in specs:
        values = rng.standard_normal(n) * 10 + 50
        labels = [f"c{i % BOX_CATEGORIES}" for i in range(n)]
        ours_fn = lambda: str(zavaroza.build_boxplot("bench", labels, values, variant=style))
        ours_size = _size(ours_fn())
        ours = best_of(ours_fn, repeat=3)
        peers = list(BOX_PEERS) + [("numpy.percentile", _box_percentile)]
        if style == "violin":
            peers.append(("scipy gaussian_kde", _box_kde))
        for peer, make in peers:
            if peer == "pygal" and n > 10**5:
                continue  # pygal writes every sample into the page; 10^6 values take minutes
            try:
                fn = make(style, labels, values)
                out = fn()
            except ImportError:
                continue
            peer_size = _size(out) if isinstance(out, (str, bytes)) else 0
            theirs = best_of(fn, repeat=1 if n >= 10**5 else 3)
            yield (f"box {style} n={n:.0e} {ours_size}B vs {peer_size}B", ours, peer, theirs)
    # Grouped: 5 series cut into 10 categories of 10^3 values each.
    series = rng.standard_normal((5, 10**4)) * 10 + 50
    rows, names, cats = series.tolist(), [f"s{j}" for j in range(5)], [f"c{c}" for c in range(10)]
    ours_fn = lambda: str(zavaroza.build_boxplot("bench", cats, rows, variant="grouped", series_names=names))
    ours_size = _size(ours_fn())
    ours = best_of(ours_fn, repeat=3)

    def plotly_grouped():
        import plotly.graph_objects as go
        fig = go.Figure(layout=dict(boxmode="group"))
        x = np.repeat(cats, 10**3)
        for j in range(5):
            fig.add_trace(go.Box(y=series[j], x=x, name=names[j]))
        return lambda: fig.to_html(include_plotlyjs=True, full_html=True)

    def matplotlib_grouped():
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt

        def draw():
            fig, ax = plt.subplots(figsize=(9, 5))
            for j in range(5):
                chunks = [series[j, c * 10**3:(c + 1) * 10**3] for c in range(10)]
                ax.boxplot(chunks, positions=np.arange(10) + j * 0.15, widths=0.12)
            return _svg_text(fig)
        return draw

    for peer, make in [("plotly", plotly_grouped), ("matplotlib", matplotlib_grouped)]:
        try:
            fn = make()
            peer_size = _size(fn())
        except ImportError:
            continue
        yield (f"box grouped 5x10x1e3 {ours_size}B vs {peer_size}B", ours, peer, best_of(fn, repeat=3))
