"""The data users bring, and how each chart family is called with it.

`DATA` holds one `Data` per case: categories with values of every sign and
size, long labels in three scripts, thousands of categories, dates,
percentages and prices. `FAMILIES` maps a family key ("bar.stacked") to a
`Family`: how to call it with a `Data`, what its value axes must span, and
which cases it takes. To add a case, add a `Data` to `DATA` (and its name to
the families that take it); to add a family, add a `Family` (with an `axes`
function of the page's texts where the toolkit's tick classes and aligned
numeric columns do not find its ticks).
"""

import dataclasses
import datetime
import random
from typing import Callable

from user_data_support import label_drawn, no_axes, toolkit_axes

import zavaroza as z


@dataclasses.dataclass
class Data:
    labels: list
    values: list
    second: list       # a second series, of the same signs and size
    samples: list      # raw observations, one list per label
    names: tuple = ("Plan", "Actual")
    columns: list = None  # a grid's column labels, where they differ from the rows'


def _second(values, rnd):
    return [v * rnd.uniform(0.55, 0.95) if v else 0.0 for v in values]


def _samples(values, count, rnd):
    spread = (max(values) - min(values)) / 4 or 0.0
    return [[v + spread * rnd.gauss(0, 0.5) for _ in range(count)] for v in values]


def _data(labels, values, seed, count=8):
    rnd = random.Random(seed)
    return Data(list(labels), [float(v) for v in values], _second(values, rnd), _samples(values, count, rnd))


def _long_labels(parts, count, lo=30, hi=40):
    """`count` distinct labels of lo..hi characters made of `parts`."""
    out = []
    for i in range(count):
        text, k = "", i
        while len(text) < lo:
            text += parts[k % len(parts)]
            k = k * 7 + 3
        out.append((text[:hi - 3].rstrip() + f" {i + 1:02d}")[:hi])
    return out


LATIN = _long_labels(["Northern ", "Regional ", "Wholesale ", "Operations ", "Customer ", "Services ",
                      "Logistics ", "Division ", "Southern ", "Partners "], 40)
JAPANESE = _long_labels(["東京本社", "営業第一部", "法人顧客向け", "ソリューション", "販売推進課", "関西支店",
                         "物流センター", "品質管理", "第二グループ"], 30)
ARABIC = _long_labels(["قسم المبيعات ", "الإقليمية ", "في المنطقة ", "الشمالية ", "خدمات العملاء ",
                       "والدعم الفني ", "للشركات "], 25)
REGIONS = ["North", "South", "East", "West", "Central", "Online", "Retail", "Export"]


def _walk(n, seed, start=100.0):
    rnd, v, out = random.Random(seed), start, []
    for _ in range(n):
        v = max(1.0, v + rnd.gauss(0, 4))
        out.append(round(v, 2))
    return out


_day = datetime.date(2024, 1, 1)
DATES = [(_day + datetime.timedelta(days=i)).isoformat() for i in range(200)]

def _uniform(n, seed, lo=10.0, hi=100.0):
    rnd = random.Random(seed)
    return [round(rnd.uniform(lo, hi), 2) for _ in range(n)]


DATA = {
    "mixed_sign": _data(REGIONS, [120, -80, 45, -230, 310, -15, 60, -140], 1),
    "all_negative": _data(REGIONS[:6], [-3, -8, -1, -5, -12, -7], 2),
    "billions": _data(REGIONS[:6], [1.2e9, 5e9, 9.9e9, 3.3e9, 7.45e9, 2.05e9], 3),
    "micro": _data(REGIONS[:6], [1.2e-6, 3.4e-6, 2.2e-6, 0.8e-6, 4.1e-6, 2.9e-6], 4),
    "zero_range": Data(REGIONS[:6], [5.0] * 6, [5.0] * 6, [[5.0] * 9 for _ in range(6)]),
    "one_category": Data(["Only"], [42.0], [30.0], [[42.0]]),
    "latin_40": _data(LATIN, _uniform(40, 5), 5),
    "japanese_30": _data(JAPANESE, _uniform(30, 6), 6),
    "arabic_25": _data(ARABIC, _uniform(25, 7), 7),
    "thousands": _data([f"SKU-{i:04d}" for i in range(2000)], _uniform(2000, 8, 1.0, 500.0), 8, count=1),
    "dates": _data(DATES, _walk(200, 9), 9, count=1),
    "cells_100": _data([f"R{i:03d}" for i in range(100)], _uniform(100, 12), 12, count=1),
    "cells_300": _data([f"R{i:03d}" for i in range(300)], _uniform(300, 13), 13, count=1),
    "percent": _data(REGIONS[:6], [0.125, 0.333, 0.5, 0.875, 0.042, 0.61], 10),
    "currency": _data(REGIONS[:6], [19.99, 1249.5, 329.0, 89.95, 4999.99, 12.49], 11),
}

for _name in ("cells_100", "cells_300"):
    DATA[_name].columns = [f"C{i:03d}" for i in range(len(DATA[_name].labels))]

VALUES = ("mixed_sign", "all_negative", "billions", "micro", "zero_range", "percent", "currency")
LABELS = ("one_category", "latin_40", "japanese_30", "arabic_25", "dates")
COMMON = VALUES + LABELS
ALL = COMMON + ("thousands",)
POSITIVE = ("billions", "micro", "zero_range", "percent", "currency") + LABELS  # where negatives make no sense


NO_POSITIVE = r"positive|negative|greater than|above 0|> ?0"  # a refusal that names the need
NEGATIVE_STAGES = r"0 or more; \d+ of the \d+ `values` are below 0"  # a funnel names its negative stages
NEGATIVE_SHARES = NEGATIVE_STAGES  # and so do the share charts, whose shares cannot be below 0
NO_SHARES = {"mixed_sign": NEGATIVE_SHARES, "all_negative": NEGATIVE_SHARES}


def span(values, zero=False):
    lo, hi = min(values), max(values)
    return (min(lo, 0.0), max(hi, 0.0)) if zero else (lo, hi)


def flat(d):
    return [v for group in d.samples for v in group]


@dataclasses.dataclass
class Family:
    build: Callable                  # Data -> chart
    cases: tuple = COMMON
    spans: Callable = None           # Data -> {"x" or "y": (low, high)} the value axes must span
    axes: Callable = toolkit_axes    # page texts -> the numeric axes
    bars: Callable = None            # Data -> (values in data-idx order, "h" or "w", grows from a zero line)
    sized: bool = False              # bars and dots of non-zero values must have extent
    named: bool = False              # every series name is drawn
    labels: bool = False             # category labels are drawn (some of them, at least)
    refuse: dict = dataclasses.field(default_factory=dict)  # case -> pattern of the ValueError that is right
    down: bool = False               # a column axis whose values grow downwards
    extra: Callable = None           # (record, Data) -> {check: [details]}


def _y(zero=False):
    return lambda d: {"y": span(d.values, zero)}


def _x(zero=False):
    return lambda d: {"x": span(d.values, zero)}


def _both(zero=False):
    return lambda d: {"y": span(d.values + d.second, zero)}


def _stack_span(d):
    pos = [max(a, 0) + max(b, 0) for a, b in zip(d.values, d.second)]
    neg = [min(a, 0) + min(b, 0) for a, b in zip(d.values, d.second)]
    return {"y": (min(neg + [0.0]), max(pos + [0.0]))}


def _radial(d):
    # the centre stands for the lowest value, unlabelled where it is 0
    lo, hi = span(d.values + d.second)
    return {"y": (lo if lo < 0 else hi, hi)}


def _pairs(d):
    return [v for pair in zip(d.values, d.second) for v in pair]


def _bar(variant, **extra):
    return lambda d: z.bar("Sales by region", labels=d.labels, values=d.values, variant=variant, **extra)


def _series_bar(variant, **extra):
    return lambda d: z.bar("Sales by region", labels=d.labels, series=[d.values, d.second],
                           series_names=list(d.names), variant=variant, **extra)


def _waterfall_span(d):
    run, seen = 0.0, [0.0]
    for v in d.values:
        run += v
        seen.append(run)
    return (min(seen), max(seen))


def _ohlc(d):
    o = d.values  # up and down days in turn, moving as far as the second series lies from the first
    c = [v + (w - v) * (1 if i % 2 else -1) for i, (v, w) in enumerate(zip(d.values, d.second))]
    e = [abs(a - b) * 0.3 for a, b in zip(o, c)]
    return dict(open=o, close=c, high=[max(a, b) + x for a, b, x in zip(o, c, e)],
                low=[min(a, b) - x for a, b, x in zip(o, c, e)])


def _candle(variant):
    return lambda d: z.candlestick("Daily price", labels=d.labels, variant=variant, **_ohlc(d))


def _candle_span(d):
    k = _ohlc(d)
    return {"y": (min(k["low"]), max(k["high"]))}


def _heat(d):
    cols = d.columns or (d.labels[:30] if len(d.labels) > 6 else ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat"])
    matrix = [v * (1 + 0.1 * j) for v in d.values for j in range(len(cols))]
    return d.labels, cols, matrix


def _heatmap(variant):
    def build(d):
        rows, cols, matrix = _heat(d)
        return z.heatmap("Activity", labels=rows, col_labels=cols, values=matrix, variant=variant)
    return build


def _heat_span(d):
    return {"y": span(_heat(d)[2])}


def _gauge(variant):
    def build(d):
        lo, hi = span(d.values, zero=True)
        return z.gauge("Utilisation", value=d.values[len(d.values) // 2], min_val=lo, max_val=hi,
                       label=d.labels[0], variant=variant)
    return build


def _words_in_rank(record, d):
    """The words a cloud shows are the most frequent ones."""
    shown = [t["text"] for t in record["texts"]]
    ranked = [w for _, w in sorted(zip(d.values, d.labels), key=lambda p: -p[0])]
    drawn = [i for i, w in enumerate(ranked) if label_drawn(w, shown)]
    if drawn and drawn != list(range(len(drawn))):
        missing = [i + 1 for i in range(len(drawn)) if i not in drawn]
        return {"top_words": [f"{len(drawn)} words drawn, yet ranks {missing[:8]} are missing"]}
    return {}


def _sunburst(variant):
    return lambda d: z.sunburst("Share", labels=["All"] + d.labels, parents=[""] + ["All"] * len(d.labels),
                                values=[0.0] + d.values, variant=variant)


FAMILIES = {
    # bars: every style of build_bar
    "bar.basic": Family(_bar("basic"), ALL, _y(True), bars=lambda d: (d.values, "h", True), sized=True,
                        labels=True),
    "bar.horizontal": Family(_bar("horizontal"), ALL, _x(True), bars=lambda d: (d.values, "w", True), sized=True,
                             labels=True),
    "bar.grouped": Family(_series_bar("grouped"), COMMON, _both(True), bars=lambda d: (_pairs(d), "h", True),
                          sized=True, named=True, labels=True),
    "bar.stacked": Family(_series_bar("stacked"), COMMON, _stack_span, bars=lambda d: (_pairs(d), "h", False),
                          sized=True, named=True, labels=True),
    "bar.relative": Family(_series_bar("relative"), COMMON, _stack_span, sized=True, named=True, labels=True),
    "bar.grouped_stacked": Family(lambda d: z.bar("Sales", labels=d.labels, series=[d.values, d.second] * 2,
                                                  series_names=["A plan", "A actual", "B plan", "B actual"],
                                                  offset_groups=["A", "A", "B", "B"], variant="grouped_stacked"),
                                  COMMON, _stack_span, labels=True),
    "bar.marimekko": Family(lambda d: z.bar("Share", labels=d.labels, series=[d.values, d.second],
                                            series_names=list(d.names), widths=[1.0 + i % 3 for i in range(len(d.labels))],
                                            variant="marimekko"), POSITIVE, labels=True),
    "bar.pictogram": Family(_bar("pictogram", unit_description="units"), POSITIVE, axes=no_axes, labels=True,
                            refuse={"billions": r"units_per_icon"}),
    "bar.multicategory": Family(lambda d: z.bar("Sales", labels=d.labels, series=[d.values, d.second],
                                                series_names=list(d.names),
                                                super_categories=["H1" if i < len(d.labels) / 2 else "H2"
                                                                  for i in range(len(d.labels))],
                                                variant="multicategory"), COMMON, _both(True), labels=True),
    "bar.deluxe": Family(_bar("deluxe"), COMMON, _y(True), bars=lambda d: (d.values, "h", True), sized=True,
                         labels=True),
    "bar.prism": Family(_bar("prism"), COMMON, _y(True), bars=lambda d: (d.values, "h", True), sized=True,
                        labels=True),
    # lines and areas
    "line.basic": Family(lambda d: z.line("Trend", x_labels=d.labels, values=d.values), ALL, _y(), labels=True,
                         refuse={"one_category": r"two|2"}),
    "line.filled": Family(lambda d: z.line("Trend", x_labels=d.labels, values=d.values, variant="filled"), COMMON,
                          _y(), labels=True, refuse={"one_category": r"two|2"}),
    "line.multi": Family(lambda d: z.line("Trend", x_labels=d.labels, series=[d.values, d.second],
                                          series_names=list(d.names), variant="multi"), COMMON, _both(), named=True,
                         labels=True, refuse={"one_category": r"two|2"}),
    "line.stepped": Family(lambda d: z.line("Trend", x_labels=d.labels, values=d.values, variant="stepped"),
                           VALUES, _y(), refuse={"one_category": r"two|2"}),
    "area": Family(lambda d: z.build_area_chart("Trend", d.labels, d.values), COMMON, _y(True), labels=True,
                   refuse={"one_category": r"two|2"}),
    "multiline": Family(lambda d: z.build_multiline_chart("Trend", d.labels, [d.values, d.second],
                                                          series_names=list(d.names)), COMMON, _both(), named=True,
                        labels=True, refuse={"one_category": r"two|2"}),
    # distributions
    "histogram.basic": Family(lambda d: z.histogram("Spread", values=flat(d)), VALUES + ("thousands",),
                              lambda d: {"x": span(flat(d))}),
    "histogram.horizontal": Family(lambda d: z.histogram("Spread", values=flat(d), variant="horizontal"), VALUES,
                                   lambda d: {"y": span(flat(d))}, down=True),
    "kde.basic": Family(lambda d: z.kde("Density", values=flat(d)), VALUES, lambda d: {"x": span(flat(d))}),
    "ridgeline.basic": Family(lambda d: z.ridgeline("Density", categories=[l for l, g in zip(d.labels, d.samples)
                                                                             for _ in g], values=flat(d)),
                              VALUES + LABELS[:-1], lambda d: {"x": span(flat(d))}, labels=True),
    "boxplot.basic": Family(lambda d: z.boxplot("Spread", labels=d.labels, series=d.samples),
                            VALUES + LABELS[:-1], lambda d: {"y": span(flat(d))}, labels=True),
    "boxplot.horizontal": Family(lambda d: z.boxplot("Spread", labels=d.labels, series=d.samples,
                                                     variant="horizontal"), VALUES + LABELS[:-1],
                                 lambda d: {"x": span(flat(d))}, labels=True),
    "violin.box": Family(lambda d: z.violin("Spread", labels=d.labels, values=flat(d),
                                            categories=[l for l, g in zip(d.labels, d.samples) for _ in g]),
                         VALUES + LABELS[:-1], lambda d: {"y": span(flat(d))}, labels=True),
    # points
    "scatter.basic": Family(lambda d: z.scatter("Points", x=d.values, y=d.second), VALUES + ("thousands",),
                            lambda d: {"x": span(d.values), "y": span(d.second)}),
    "bubble.basic": Family(lambda d: z.bubble("Points", x=d.values, y=d.second, labels=d.labels,
                                              sizes=[abs(v) + 1 for v in d.values]), VALUES + ("one_category",),
                           lambda d: {"x": span(d.values), "y": span(d.second)}),
    "bubble.negative": Family(lambda d: z.bubble("Points", x=list(range(len(d.values))), y=d.second,
                                                 sizes=d.values, labels=d.labels, variant="negative"),
                              ("mixed_sign", "all_negative", "billions", "micro"), lambda d: {"y": span(d.second)}),
    # parts of a whole
    "pie.basic": Family(lambda d: z.pie("Share", labels=d.labels, values=d.values), COMMON,
                        refuse=NO_SHARES),
    "pie.donut": Family(lambda d: z.pie("Share", labels=d.labels, values=d.values, variant="donut"), COMMON,
                        refuse=NO_SHARES),
    "treemap.basic": Family(lambda d: z.treemap("Share", labels=d.labels, values=d.values), COMMON,
                            refuse=NO_SHARES),
    "sunburst.basic": Family(_sunburst("basic"), COMMON, refuse=NO_SHARES),
    "funnel.basic": Family(lambda d: z.funnel("Pipeline", labels=d.labels, values=d.values), COMMON, axes=no_axes,
                           labels=True, refuse={"mixed_sign": NEGATIVE_STAGES, "all_negative": NEGATIVE_STAGES}),
    "waterfall.basic": Family(lambda d: z.waterfall("Cash flow", labels=d.labels, values=d.values), COMMON,
                              lambda d: {"y": _waterfall_span(d)}, labels=True),
    "waterfall.horizontal": Family(lambda d: z.waterfall("Cash flow", labels=d.labels, values=d.values,
                                                         variant="horizontal"), COMMON,
                                   lambda d: {"x": _waterfall_span(d)}, labels=True),
    # grids of cells
    "heatmap.basic": Family(_heatmap("basic"), COMMON + ("cells_100",), _heat_span, labels=True),
    "heatmap.annotated": Family(_heatmap("annotated"), VALUES + ("latin_40",), _heat_span),
    # prices
    "candlestick.basic": Family(_candle("basic"), COMMON, _candle_span, labels=True),
    "candlestick.ohlc": Family(_candle("ohlc"), VALUES + ("dates",), _candle_span, labels=True),
    # profiles and pairs
    "radar.basic": Family(lambda d: z.radar("Profile", axes=d.labels, series=[d.values, d.second],
                                            series_names=list(d.names)), COMMON, _radial, named=True, labels=True,
                          refuse={"one_category": r"three|3"}),
    "radar.polar_bar": Family(lambda d: z.radar("Profile", axes=d.labels, series=[d.values],
                                                variant="polar_bar"), VALUES, _radial,
                              refuse={"one_category": r"three|3"}),
    "parallel.basic": Family(lambda d: z.parallel("Profiles", axes=d.labels, series=[d.values, d.second],
                                                  series_names=list(d.names)), VALUES + LABELS[1:-1], named=True),
    "slope.basic": Family(lambda d: z.slope("Change", labels=d.labels, left=d.values, right=d.second), COMMON,
                          axes=no_axes, labels=True),
    "dumbbell.basic": Family(lambda d: z.dumbbell("Change", labels=d.labels, start=d.values, end=d.second),
                             COMMON, lambda d: {"x": span(d.values + d.second)}, labels=True),
    "dumbbell.ranked": Family(lambda d: z.dumbbell("Change", labels=d.labels, start=d.values, end=d.second,
                                                   variant="ranked"),
                              LABELS, lambda d: {"x": span(d.values + d.second)}, labels=True),
    "lollipop.basic": Family(lambda d: z.lollipop("Scores", labels=d.labels, values=d.values), COMMON, _y(True),
                             labels=True),
    "lollipop.cleveland": Family(lambda d: z.lollipop("Scores", labels=d.labels, series=[d.values, d.second],
                                                      series_names=list(d.names), variant="cleveland"),
                                 COMMON, lambda d: {"x": span(d.values + d.second)}, named=True, labels=True),
    "lollipop.diverging": Family(lambda d: z.lollipop("Scores", labels=d.labels, values=d.values,
                                                      variant="diverging"), VALUES, labels=True),
    # single figures
    "gauge.basic": Family(_gauge("basic"), VALUES + ("latin_40",), lambda d: {"x": span(d.values, True)}),
    "gauge.radial": Family(_gauge("radial"), VALUES + ("latin_40",)),
    "bullet.basic": Family(lambda d: z.bullet("Targets", labels=d.labels, values=d.values, targets=d.second,
                                              max_vals=[max(abs(v), abs(w)) * 1.25 or 1.0
                                                        for v, w in zip(d.values, d.second)]),
                           COMMON, axes=no_axes, labels=True),
    "wordcloud.basic": Family(lambda d: z.wordcloud("Words", words=d.labels, frequencies=d.values),
                              POSITIVE[:4] + LABELS[1:-1] + ("thousands",), axes=no_axes, extra=_words_in_rank),
}

# A grid of four of the families above, each drawn in its frame.
GRID_PARTS = ("bar.basic", "line.basic", "pie.basic", "scatter.basic")
def _grid_part(key, d):
    """One part of the grid; its pie draws the sizes of the values, which a pie cannot take below 0."""
    if key.startswith("pie."):
        d = dataclasses.replace(d, values=[abs(v) for v in d.values])
    return FAMILIES[key].build(d)


FAMILIES["grid"] = Family(lambda d: z.grid([_grid_part(k, d) for k in GRID_PARTS], cols=2, title="Overview"),
                          ("mixed_sign", "billions", "latin_40"))


def cases():
    """Every (family, case) pair the suite runs."""
    return [(family, case) for family, f in FAMILIES.items() for case in f.cases]
