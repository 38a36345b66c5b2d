"""Candlestick charts from the Python call to the page text, 10^3 and 10^5
candles in four styles, beside plotly (Candlestick, Ohlc for the OHLC style;
to_html with plotly.js inline) and matplotlib (vlines for the wicks, bar with
bottom for the bodies, savefig to SVG) on the same data in the same run.
Case names carry both page sizes. Every side runs on one thread."""

import numpy as np

import zavaroza
from run import best_of, page_size, svg_text_of

STYLES = ["basic", "heikin", "line", "mountain", "ohlc"]


def _data(n):
    rng = np.random.default_rng(5)
    close = 100 + np.cumsum(rng.normal(0, 1, n))
    open_ = np.concatenate([[100.0], close[:-1]])
    spread = rng.uniform(0.2, 2.0, n)
    high = np.maximum(open_, close) + spread
    low = np.minimum(open_, close) - spread
    dates = [f"2024-{1 + i // 28 % 12:02d}-{1 + i % 28:02d}" for i in range(n)]
    return dates, open_, high, low, close


def _plotly(style, dates, o, h, l, c):
    import plotly.graph_objects as go
    trace = go.Ohlc if style == "ohlc" else go.Candlestick
    return lambda: go.Figure(trace(x=dates, open=o, high=h, low=l, close=c)).to_html(include_plotlyjs=True,
                                                                                     full_html=True)


def _matplotlib(dates, o, h, l, c):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    x = np.arange(len(c))
    up = c >= o

    def run():
        fig, ax = plt.subplots(figsize=(11, 5))
        ax.vlines(x, l, h, colors=np.where(up, "g", "r"), linewidth=1)
        ax.bar(x, np.abs(c - o), bottom=np.minimum(o, c), color=np.where(up, "g", "r"), width=0.6)
        return svg_text_of(fig)
    return run


def cases():
    for n in (1000, 100000):
        dates, o, h, l, c = _data(n)
        lists = dict(open=o.tolist(), high=h.tolist(), low=l.tolist(), close=c.tolist())
        try:
            mpl = _matplotlib(dates, o, h, l, c)
            mpl_size = page_size(mpl())
            mpl_time = best_of(mpl, repeat=1 if n > 1000 else 2)  # one drawing serves every style
        except ImportError:
            mpl = None
        plotly_made = {}
        for style in STYLES:
            ours_fn = lambda: str(zavaroza.build_candlestick("bench", dates, variant=style, **lists))
            ours_size = page_size(ours_fn())
            ours = best_of(ours_fn, repeat=3 if n > 1000 else 5)
            kind = "ohlc" if style == "ohlc" else "candle"
            try:
                if kind not in plotly_made:
                    fn = _plotly(style, dates, o, h, l, c)
                    plotly_made[kind] = (fn, page_size(fn()), best_of(fn, repeat=1 if n > 1000 else 3))
                _, size, theirs = plotly_made[kind]
                yield f"candle {style} n={n} {ours_size}B vs {size}B", ours, "plotly", theirs
            except ImportError:
                pass
            if mpl is not None and style != "ohlc":
                yield f"candle {style} n={n} {ours_size}B vs {mpl_size}B", ours, "matplotlib", mpl_time
