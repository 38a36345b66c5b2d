"""Values at the ends of what a double holds, the smallest normal ones, and
narrow ranges far from zero, with the families that draw them: how each is
called, where its value-axis ticks stand, which values the axis must reach
and, where points carry the values, where the points stand. Shared by the
SVG property tests and the browser test."""

import dataclasses
import math
import re
from typing import Callable

from axis_truth import NS, tick_number

import zavaroza as z

LABELS = ["a", "b", "c", "d"]
BIGGEST = 1.7976931348623157e308

CASES = {
    "near_1e308": [1e308, -1e308, 5e307, -5e307],
    "to_1.7e308": [1.7e308, -1.7e308, 1e308, -1e308],
    "largest_double": [BIGGEST, -BIGGEST, 1.0, -1.0],
    "large_one_sign": [1.7e308, 1.2e308, 1.5e308, 1.0e308],
    "large_negative": [-1.7e308, -1.2e308, -1.5e308, -1.0e308],
    "1e-300": [1e-300, 2e-300, 3e-300, 4e-300],
    "narrow_far_from_0": [1e9 + 0.5, 1e9 + 0.25, 1e9 + 0.75, 1e9 + 1],
}


def near(v, share):
    """A value beside v, share of the way to zero (narrow data keep their
    narrowness: a step of a tenth)."""
    return v - 0.1 if abs(v) > 1e8 and abs(v) < 1e10 else v * (1 - share)


def samples(v):
    return [v, near(v, 0.01), near(v, 0.02), near(v, 0.005)]


def _running(values):
    seen, run = [0.0], 0.0
    for v in values:
        run += v
        if math.isfinite(run):
            seen.append(run)
    return seen


def _ohlc(values):
    close = [near(v, 0.05) for v in values]
    return dict(open=values, close=close, high=[max(a, b) for a, b in zip(values, close)],
                low=[min(a, b) for a, b in zip(values, close)])


def _texts(root, pick):
    return [t for t in root.iter(NS + "text") if pick(t) and (t.text or "").strip()]


def by_class(cls):
    return lambda t: t.get("class") == cls


def tick_value(text):
    """The value a tick text stands for: 2B, -1.5k, 1.79e308, 1,000,000,000.25."""
    return tick_number(text.replace(",", ""))


@dataclasses.dataclass
class Family:
    build: Callable                 # values -> chart
    ticks: Callable                 # text element -> whether it is a value-axis tick
    reach: Callable = None          # values -> the values the axis must reach (default: the values)
    points: Callable = None         # svg root -> drawn positions in data order, where they carry the values
    along: str = "y"                # "y": ticks stand down an upright axis; "x": along a level one
    zero: bool = False              # the axis holds 0 (bars from a zero line)


def _polyline_ys(root):
    return [float(p.split(",")[1]) for p in root.find(f".//{NS}polyline").get("points").split()]


def _circles(attr, root, keep=lambda c: True):
    return [float(c.get(attr)) for c in root.iter(NS + "circle") if c.get("data-idx") is not None and keep(c)]


def _parallel_first_axis(root):
    out = []
    for p in root.iter(NS + "polyline"):
        if p.get("stroke-width") == "1.80":
            out.append(float(p.get("points").split()[0].split(",")[1]))
    return out


FAMILIES = {
    "line": Family(lambda v: z.line("Trend", x_labels=LABELS, values=v), by_class("zq-yt"), points=_polyline_ys),
    "scatter": Family(lambda v: z.scatter("Points", x=[1, 2, 3, 4], y=v), by_class("zq-yt"),
                      points=lambda r: _circles("cy", r)),
    "parallel": Family(lambda v: z.parallel("Profiles", axes=["first", "second"],
                                            series=[[x, i] for i, x in enumerate(v)],
                                            series_names=[f"s{i}" for i in range(len(v))]),
                       lambda t: t.get("font-size") == "8" and t.get("fill") == "#94a3b8" and t.get("x") == "50",
                       points=_parallel_first_axis),
    "waterfall": Family(lambda v: z.waterfall("Cash flow", labels=LABELS, values=v),
                        lambda t: t.get("text-anchor") == "end" and t.get("fill") == "#9ca3af", reach=_running,
                        zero=True),
    "candlestick": Family(lambda v: z.candlestick("Price", labels=LABELS, **_ohlc(v)), by_class("zq-yt"),
                          reach=lambda v: _ohlc(v)["low"] + _ohlc(v)["high"]),
    "dumbbell": Family(lambda v: z.dumbbell("Change", labels=LABELS, start=v, end=[near(x, 0.1) for x in v]),
                       by_class("zq-xt"), reach=lambda v: v + [near(x, 0.1) for x in v],
                       points=lambda r: _circles("cx", r, lambda c: c.get("data-series") == "0"), along="x"),
    "box": Family(lambda v: z.boxplot("Spread", labels=LABELS, series=[samples(x) for x in v]), by_class("zq-yt"),
                  reach=lambda v: [s for x in v for s in samples(x)]),
    "violin": Family(lambda v: z.violin("Spread", labels=LABELS, values=[s for x in v for s in samples(x)],
                                        categories=[l for l in LABELS for _ in range(4)]), by_class("zq-yt"),
                     reach=lambda v: [s for x in v for s in samples(x)]),
    "histogram": Family(lambda v: z.histogram("Spread", values=v), by_class("zq-xt"), along="x"),
    "bar": Family(lambda v: z.bar("Sales", labels=LABELS, values=v), by_class("zq-yt"), zero=True),
}

NUMBER = re.compile(r"-?\d+(?:\.\d+)?(?:e[-+]?\d+)?")


def coordinates_outside(root):
    """(tag, value) of every mark coordinate outside the SVG (a pixel of
    slack); elements moved by a transform are left to the browser test."""
    w, h = float(root.get("width")), float(root.get("height"))
    out = []
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag in ("svg", "stop") or el.get("transform"):
            continue
        xs = [float(n) for a in ("x", "cx", "x1", "x2") if el.get(a) for n in NUMBER.findall(el.get(a))]
        ys = [float(n) for a in ("y", "cy", "y1", "y2") if el.get(a) for n in NUMBER.findall(el.get(a))]
        if el.get("points"):
            p = [float(n) for n in NUMBER.findall(el.get("points"))]
            xs += p[0::2]
            ys += p[1::2]
        if tag == "rect" and el.get("width") and "%" not in el.get("width"):
            xs.append(float(el.get("x") or 0) + float(el.get("width")))
            ys.append(float(el.get("y") or 0) + float(el.get("height")))
        out += [(tag, v) for v in xs if not -1 <= v <= w + 1] + [(tag, v) for v in ys if not -1 <= v <= h + 1]
    return out
