"""From the Python call to the finished page text, at 10^4, 10^5 and 10^6
points: `plot` line and scatter, `build_line_chart` and `build_bar_chart`,
beside plotly (Figure.to_html with plotly.js inline) and matplotlib (savefig
to SVG), on the same NumPy data in the same run. Times are medians; each
row's case gives both page sizes (ours/peer) and the peak memory each call
adds. Ours writes the marks of 32768+ elements in chunks over the oneTBB pool
(all cores); both peers run on one thread. Goal: at 10^5 and 10^6 at least
3x plotly and 2x matplotlib; bar pages at 10^5 at least 10x plotly.

Slow peer cases are left out rather than waited for: matplotlib draws 10^5
scatter markers in seconds and 10^5 bars in tens of seconds.
"""

import io

import numpy as np
from run import median_of, peak_mb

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
        buf = io.StringIO()
        fig.savefig(buf, format="svg")
        plt.close(fig)
        return buf.getvalue()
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
            ours = median_of(ours_fn, repeat=7 if n < 10**6 else 5)
            for peer, make in PEERS:
                if n > PEER_LIMIT.get((peer, kind), 10**6):
                    continue
                try:
                    fn = make(kind, labels, x, y)
                except ImportError:
                    continue
                peer_size = _mb(fn())
                peer_mem = peak_mb(fn)
                theirs = median_of(fn, repeat=3 if n < 10**6 else 1)
                yield (f"{kind} n={n:.0e} {ours_size:.2f}/{peer_size:.2f}MB mem {ours_mem:.0f}/{peer_mem:.0f}MB",
                       ours, peer, theirs)
