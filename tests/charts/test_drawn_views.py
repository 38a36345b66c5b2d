"""Chart methods that a family's renderer draws: the page is drawn anew in
the order, orientation, gap or margin asked (the page's SVG already shows
it), the method's at-load script is left out, and what goes with a category
(its colour, its card) moves with it."""

import re

import pytest
from page_support import BAR_ROWS, bar_style_data as style_data, hover_data, parse_svg

import zavaroza as zq

WL, WV = ["Start", "Q1", "Q2", "Q3", "End"], [100, 30, -15, 40, 155]
Q4 = ["Q1", "Q2", "Q3", "Q4"]
SCRIPT_OF = {"sort_by": "__zq_sort__", "flip": "__zqfl__", "bar_gap": "__zq_bar_gap__",
             "set_margin": "__zq_margin_px__"}


@pytest.fixture(autouse=True)
def quiet():
    zq.set_auto_display(False)
    yield
    zq.set_auto_display(True)


def waterfall(variant="basic", **kw):
    return zq.build_waterfall("W", WL, WV, variant=variant, **kw)


def grouped():
    return zq.build_grouped_bar("G", ["a", "b", "c"], series=[[1, 5, 2], [3, 4, 1]], series_names=["x", "y"])


def stacked(**kw):
    return zq.build_stacked_bar("S", ["a", "b", "c"], series=[[1, 5, 2], [3, -4, 1]], series_names=["x", "y"], **kw)


def style(variant, **kw):
    return zq.build_bar("B", Q4, variant=variant, **style_data(variant), **kw)


P4 = [1, 3, 2, 4]
PIE_CARDS = zq.build_hover_json([f"card {q}" for q in Q4])


def pie(variant="basic", **kw):
    return zq.build_pie("P", Q4, P4, variant=variant, hover_json=PIE_CARDS, **kw)


# Every pie whose slices stand in one ring, and so take an order.
PIES = [
    *[(f"build_pie {v}", lambda v=v: pie(v)) for v in ["basic", "donut", "exploded", "half", "kpi", "pattern"]],
    ("build_pie subplots without series", lambda: pie("subplots")),
    ("build_pie pulled", lambda: pie("exploded", pull=[0, 0.2, 0, 0.1])),
    ("build_pie sorted by its options", lambda: pie("donut", sort_order="desc")),
    ("build_pie palette", lambda: pie("pattern", palette=[0x111111, 0x222222, 0x333333, 0x444444])),
    ("build_pie_chart", lambda: zq.build_pie_chart("P", Q4, P4, hover_json=PIE_CARDS)),
    ("build_donut_chart", lambda: zq.build_donut_chart("P", Q4, P4, hover_json=PIE_CARDS)),
]


MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun"]


def line(**kw):
    return zq.build_line_chart("L", MONTHS, [3, -1, 4, 1, 5, 9], **kw)


def scatter(**kw):
    return zq.build_scatter_chart("S", list("abcde"), x_values=[1, 2, 3, 4, 5], y_values=[2, 4, 1, 5, 3], **kw)


SERIES2 = dict(series=[[3, 1, 4, 1, 5, 9], [2, 7, 1, 8, 2, 8]], series_names=["a", "b"])
# Every plot of points and lines whose renderer draws a margin.
PLOTS = [
    ("line", lambda: line()),
    ("line with titles and gridlines", lambda: line(x_label="month", y_label="value", gridlines=True)),
    ("scatter", lambda: scatter()),
    ("scatter in groups with a fit", lambda: scatter(color_groups=list("xyxyx"), show_regression=True, show_text=True,
                                                     x_label="x", y_label="y", gridlines=True)),
    ("plot", lambda: zq.plot([1, 2, 3, 4, 5, 6], [2, 5, 3, 6, 4, 8])),
    ("plot of values", lambda: zq.plot([2, 5, 3, 6, 4, 8], x_label="i")),
    ("plot scatter", lambda: zq.plot([1, 2, 3, 4, 5, 6], [2, 5, 3, 6, 4, 8], kind="scatter")),
    *[(f"build_line {v}", lambda v=v: zq.build_line("L", MONTHS, [3, 1, 4, 1, 5, 9], variant=v, show_points=True))
      for v in ["basic", "stepped", "spline", "filled", "dashed", "connected_scatter", "gapped", "neon"]],
    ("build_line dashed series", lambda: zq.build_line("L", x_labels=MONTHS, variant="dashed", show_points=True,
                                                        series=[[3, 1, 4, 1, 5, 9], [2, 7, 1, 8, 2, 8]],
                                                        series_names=["a", "b"])),
    ("multiline", lambda: zq.build_multiline_chart("M", MONTHS, gridlines=True, **SERIES2)),
    ("build_line multi", lambda: zq.build_line("M", x_labels=MONTHS, variant="multi", **SERIES2)),
    ("area", lambda: zq.build_area_chart("A", MONTHS, **SERIES2)),
    ("area stacked", lambda: zq.build_area_chart("A", MONTHS, stacked=True, **SERIES2)),
]


# The bar styles whose frame or gradient bars draw a gap and a margin.
FRAMED_STYLES = ["relative", "grouped_stacked", "marimekko", "multicategory", "deluxe", "prism"]


BUBBLE_STYLES = {"basic": {}, "categorical": dict(categories=list("XYXYZXZ")), "deluxe": {},
                 "gradient": dict(values=[1, 2, 3, 4, 5, 6, 7]), "labeled": {}, "negative": {}, "outlined": {},
                 "plasma": {}}


def bubble(variant):
    return zq.build_bubble("Bubbles", x=[1, 2, 3, 4, 5, 6, 7], y=[3, 5, 2, 7, 6, 8, 4],
                           sizes=[20, 40, 15, 55, 30, 45, 25], labels=list("ABCDEFG"), variant=variant,
                           **BUBBLE_STYLES[variant])


DUMBBELL_STYLES = ["basic", "arrow", "delta", "barbell", "glow", "dotted", "ranked"]


def dumbbell(variant):
    return zq.build_dumbbell("Rows", labels=list("ABCDE"), start=[20, 35, 15, 42, 28], end=[60, 52, 38, 68, 55],
                             variant=variant)


NAMES5 = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon"]
LOLLIPOP_STYLES = {"basic": dict(values=[24, 38, 17, 42, 29]), "highlight": dict(values=[24, 38, 17, 42, 29]),
                   "office": dict(values=[24, 38, 17, 42, 29]), "diverging": dict(values=[24, -38, 17, -42, 29]),
                   "cleveland": dict(values=[24, 38, 17, 42, 29]),
                   "cleveland series": dict(series=[[24, 38, 17, 42, 29], [18, 28, 22, 35, 33]],
                                            series_names=["a", "b"])}


def lollipop(style):
    return zq.build_lollipop_chart("Pins", NAMES5, variant=style.split()[0], **LOLLIPOP_STYLES[style])


SCATTER_STYLES = {"basic": {}, "categorical": dict(categories=list("ABABCACBAC")), "deluxe": {}, "galaxy": {},
                  "gradient": dict(color_values=list(range(10))), "labeled": dict(labels=list("ABCDEFGHIJ")),
                  "nova": {}, "regression": {}, "symbols": dict(categories=list("ABABCACBAC"))}


def styled_scatter(variant):
    return zq.build_scatter_chart("Points", x=[1, 2, 3, 4, 5, 6, 7, 8, 9, 10], y=[2, 5, 3, 8, 7, 9, 6, 11, 9, 13],
                                  variant=variant, **SCATTER_STYLES[variant])


def root_attr(chart, name):
    return parse_svg(chart).get(name)


def plot_area(chart):
    return [int(v) for v in root_attr(chart, "data-zq").split(",")]


def slot_labels(chart):
    """The category labels in the order of their slots along the axis."""
    first = {}
    for t in parse_svg(chart).iter():
        if t.tag.endswith("text") and t.get("data-slot") is not None:
            first.setdefault(int(t.get("data-slot")), t.text)
    return [first[k] for k in sorted(first)]


def fills(chart, tag):
    """Each mark's colour by its label: its fill, or its gradient's first stop."""
    root = parse_svg(chart)
    by_id = {e.get("id"): e for e in root.iter() if e.get("id")}
    def colour(fill):
        if fill and fill.startswith("url(#"):
            stops = [e for e in by_id[fill[5:-1]].iter() if e.tag.endswith("stop")]
            return stops[0].get("stop-color")
        return fill
    out = {}
    for m in root.iter():
        if m.tag.endswith(tag) and m.get("data-idx") is not None:
            shape = m if tag != "g" else next(r for r in m.iter() if r.tag.endswith("rect"))
            out[m.get("data-lbl")] = colour(shape.get("fill"))
    return out


def marks(chart, tag="rect"):
    return [e for e in parse_svg(chart).iter() if e.tag.endswith(tag) and e.get("data-idx") is not None]


# (name, the plain chart, the method) for every method a renderer draws.
DRAWN = [
    *[(f"waterfall {v} {m}", lambda v=v: waterfall(v), m)
      for v in ["basic", "stepped", "lollipop", "arrowed", "delta", "horizontal"]
      for m in ["sort_by", "flip", "bar_gap", "set_margin"]],
    *[(f"{n} {m}", b, m) for n, b in [("grouped", grouped), ("stacked", stacked),
                                        ("build_bar stacked", lambda: style("stacked", series=BAR_ROWS))]
      for m in ["sort_by", "flip", "bar_gap", "set_margin"]],
    *[(f"build_bar {v} sort_by", lambda v=v: style(v), "sort_by")
      for v in ["relative", "grouped_stacked", "marimekko", "pictogram", "multicategory", "deluxe", "prism"]],
    *[(f"build_bar {v} {m}", lambda v=v: style(v), m)
      for v in FRAMED_STYLES for m in ["bar_gap", "set_margin"]],
    *[(f"{t} theme {m}", lambda t=t: zq.build_bar("B", Q4, [24, 38, 17, 42], theme=t), m)
      for t in ["deluxe", "prism"] for m in ["bar_gap", "set_margin"]],
    *[(f"{n} sort_by", b, "sort_by") for n, b in PIES],
    *[(f"{n} set_margin", b, "set_margin") for n, b in PLOTS],
    *[(f"bubble {v} set_margin", lambda v=v: bubble(v), "set_margin") for v in BUBBLE_STYLES],
    *[(f"dumbbell {v} set_margin", lambda v=v: dumbbell(v), "set_margin") for v in DUMBBELL_STYLES],
    *[(f"lollipop {v} set_margin", lambda v=v: lollipop(v), "set_margin") for v in LOLLIPOP_STYLES],
    ("lollipop circular set_margin", lambda: zq.build_lollipop_chart("Pins", NAMES5, [24, 38, 17, 42, 29],
                                                                     variant="circular"), "set_margin"),
    ("build_bar pictogram set_margin", lambda: style("pictogram"), "set_margin"),
    *[(f"scatter {v} set_margin", lambda v=v: styled_scatter(v), "set_margin") for v in SCATTER_STYLES],
    ("build_bar deluxe flip", lambda: style("deluxe"), "flip"),
    ("deluxe theme flip", lambda: zq.build_bar("B", Q4, [24, 38, 17, 42], theme="deluxe"), "flip"),
    ("build_bar prism flip", lambda: style("prism"), "flip"),
    ("build_bar relative flip", lambda: style("relative"), "flip"),
    ("build_bar pictogram flip", lambda: style("pictogram"), "flip"),
    ("build_bar marimekko flip", lambda: style("marimekko"), "flip"),
    ("build_bar multicategory flip", lambda: style("multicategory"), "flip"),
    ("build_bar grouped_stacked flip", lambda: style("grouped_stacked"), "flip"),
    ("prism theme flip", lambda: zq.build_bar("B", Q4, [24, -38, 17, 42], theme="prism"), "flip"),
]
CALL = {"sort_by": lambda c: c.sort_by("asc"), "flip": lambda c: c.flip(), "bar_gap": lambda c: c.bar_gap(0.5),
        "set_margin": lambda c: c.set_margin(30)}


@pytest.mark.parametrize("name, build, method", DRAWN, ids=[d[0] for d in DRAWN])
def test_a_drawn_method_leaves_its_script_out(name, build, method):
    page = str(CALL[method](build()))
    assert SCRIPT_OF[method] not in page
    # The margin's room around the chart is still the page's own style.
    assert ("body{padding:30px!important" in page) == (method == "set_margin")


def test_waterfall_draws_its_steps_in_the_order_asked():
    # Running totals are taken again in the new order: each step starts
    # where the one before it ends.
    chart = waterfall().sort_by("asc")
    assert slot_labels(chart) == ["Q2", "Q1", "Q3", "Start", "End"]
    bars = marks(chart)
    assert [b.get("data-lbl") for b in bars] == slot_labels(chart)
    # Each step starts where the one before it ends: a rise at its bottom
    # and ends at its top, a fall the other way.
    ends = []
    for b, v in zip(bars, [-15, 30, 40, 100, 155]):
        top, bottom = int(b.get("y")), int(b.get("y")) + int(b.get("height"))
        ends.append((bottom, top) if v > 0 else (top, bottom))
    for (_, end), (start, _) in zip(ends, ends[1:]):
        assert abs(end - start) <= 1, ends
    assert slot_labels(waterfall().sort_by("none")) == WL


@pytest.mark.parametrize("variant", ["basic", "stepped", "lollipop", "arrowed", "delta", "horizontal"])
def test_waterfall_flip_draws_the_horizontal_form(variant):
    flipped = waterfall(variant).flip()
    assert root_attr(flipped, "data-zq-bars").startswith("h steps")
    assert slot_labels(flipped) == WL
    # Flipped again, it stays across.
    assert root_attr(flipped.flip(), "data-zq-bars").startswith("h steps")


@pytest.mark.parametrize("variant, plain_area, inset", [
    ("basic", [60, 46, 820, 382], 30), ("stepped", [60, 46, 820, 382], 30), ("horizontal", [130, 46, 734, 390], 30),
    # A margin that would leave no plot is none.
    ("basic", [60, 46, 820, 382], 0),
])
def test_waterfall_margin_draws_the_plot_inside_its_area(variant, plain_area, inset):
    asked = 30 if inset else 500
    chart = waterfall(variant).set_margin(asked)
    assert plot_area(waterfall(variant)) == plain_area
    left, top, width, height = plot_area(chart)
    assert [left, top] == [plain_area[0] + inset, plain_area[1] + inset]
    assert width == plain_area[2] - 2 * inset
    # Every bar and label inside the smaller plot.
    for b in marks(chart):
        x, w = int(b.get("x")), int(b.get("width"))
        assert left <= x and x + w <= left + width


@pytest.mark.parametrize("variant, across", [("basic", False), ("stepped", False), ("horizontal", True)])
def test_waterfall_gap_sets_the_bars_share_of_their_slot(variant, across):
    plain, gapped = waterfall(variant), waterfall(variant).bar_gap(0.75)
    thickness = (lambda b: int(b.get("height"))) if across else (lambda b: int(b.get("width")))
    left, top, width, height = plot_area(plain)
    slot = (height if across else width) // len(WL)
    assert {thickness(b) for b in marks(gapped)} == {slot // 4}
    assert {thickness(b) for b in marks(plain)} != {slot // 4}
    # Each bar in the middle of its slot.
    b = marks(gapped)[1]
    start = int(b.get("y") if across else b.get("x")) - (top if across else left)
    assert abs(start - slot - (slot - slot // 4) / 2) <= 1


@pytest.mark.parametrize("build", [grouped, stacked, lambda: stacked(orientation="h")])
def test_series_bars_draw_gap_and_margin_in_their_own_geometry(build):
    plain = build()
    chart = build().bar_gap(0.5).set_margin(20)
    left, top, width, height = plot_area(plain)
    assert plot_area(chart) == [left + 20, top + 20, width - 40, height - 40]
    across = root_attr(plain, "data-zq-bars").startswith("h")
    # A slot's bars together take half of it, centred in it.
    slot = (height - 40 if across else width - 40) / 3
    by_slot = {}
    for b in marks(chart):
        lo = float(b.get("y" if across else "x"))
        by_slot.setdefault(b.get("data-slot"), []).append((lo, lo + float(b.get("height" if across else "width"))))
    for k, spans in by_slot.items():
        lo, hi = min(s[0] for s in spans), max(s[1] for s in spans)
        assert hi - lo == pytest.approx(slot / 2, abs=0.05)
        assert (lo + hi) / 2 == pytest.approx((top + 20 if across else left + 20) + (int(k) + 0.5) * slot, abs=0.05)
    # The legend keeps its place.
    legend = lambda c: [(r.get("x"), r.get("y")) for g in parse_svg(c).iter() if g.get("data-legend") for r in g
                        if r.tag.endswith("rect")]
    assert legend(chart) == legend(plain)


def slot_spans(chart):
    """Each slot's bars together, from their left edge to their right."""
    spans = {}
    for b in marks(chart):
        lo = float(b.get("x"))
        spans.setdefault(int(b.get("data-slot")), []).append((lo, lo + float(b.get("width"))))
    return [(min(s[0] for s in v), max(s[1] for s in v)) for k, v in sorted(spans.items())]


@pytest.mark.parametrize("variant", FRAMED_STYLES)
def test_framed_bar_styles_draw_gap_and_margin(variant):
    plain, chart = style(variant), style(variant).bar_gap(0.5).set_margin(20)
    left, top, width, height = plot_area(plain)
    assert plot_area(chart) == [left + 20, top + 20, width - 40, height - 40]
    # Each slot keeps its place in the smaller plot (its middle scaled into
    # it) and its bars take half of the room the style gives it: an equal
    # share of the plot, or a Marimekko column its width's share; stacks side
    # by side keep their own gap between them.
    scale = (width - 40) / width
    rooms = [(hi - lo) * scale for lo, hi in slot_spans(plain)] if variant == "marimekko" else [(width - 40) / 4] * 4
    share = 0.5 * (2 - 0.1) / 2 if variant == "grouped_stacked" else 0.5
    # Side by side, a multi-category slot's bars keep 2 px between them.
    apart = 2 if variant == "multicategory" else 0
    for (lo, hi), (lo0, hi0), room in zip(slot_spans(chart), slot_spans(plain), rooms):
        plain_middle = (lo0 + hi0) / 2
        assert (lo + hi) / 2 == pytest.approx(left + 20 + (plain_middle - left) * scale, abs=2)
        assert hi - lo == pytest.approx(share * room - apart, abs=1.5)
    # Every bar from the smaller plot's foot or zero line, within it.
    for b in marks(chart):
        assert top + 20 <= float(b.get("y")) and float(b.get("y")) + float(b.get("height")) <= top + height - 20 + 1
    # The legend keeps its place.
    legend = lambda c: [(r.get("x"), r.get("y")) for g in parse_svg(c).iter() if g.get("data-legend") for r in g
                        if r.tag.endswith("rect")]
    assert legend(chart) == legend(plain)
    assert bool(legend(plain)) == ("series" in style_data(variant))


@pytest.mark.parametrize("variant", ["relative", "grouped_stacked", "marimekko", "pictogram", "multicategory",
                                     "deluxe", "prism"])
def test_bar_styles_draw_their_slots_sorted(variant):
    # Each category by its total over its series, or by its value.
    given = style_data(variant)
    totals = [sum(col) for col in zip(*given["series"])] if "series" in given else given["values"]
    plain, chart = style(variant), style(variant).sort_by("desc")
    assert slot_labels(chart) == [Q4[k] for k in sorted(range(4), key=lambda k: -totals[k])]
    assert slot_labels(chart.sort_by("alpha")) == slot_labels(chart)  # the first order stays
    if "series" not in given:
        # A category keeps its colour (its legend entry's).
        tag = "g" if variant == "pictogram" else "rect"
        assert fills(chart, tag) == fills(plain, tag)


@pytest.mark.parametrize("build", [lambda: style("deluxe"),
                                   lambda: zq.build_bar("B", Q4, [24, 38, 17, 42], theme="deluxe"),
                                   lambda: style("prism", show_values=True),
                                   lambda: zq.build_bar("B", Q4, [24, -38, 17, 42], theme="prism")])
def test_gradient_bars_flip_into_their_own_horizontal_form(build):
    plain, chart = build(), build().flip()
    assert root_attr(chart, "data-zq-bars").startswith("h plain")
    assert "zq-rot-wrap" not in chart.html
    assert slot_labels(chart) == Q4
    # Each bar as long across as it stood tall (its length's share of the
    # plot), its neighbours' order kept down the page.
    left, top, width, height = plot_area(chart)
    _, _, width0, height0 = plot_area(plain)
    stood, lying = marks(plain), marks(chart)
    for a, b in zip(stood, lying):
        assert abs(int(b.get("width")) / width - int(a.get("height")) / height0) <= 0.01
        assert left <= int(b.get("x")) and int(b.get("x")) + int(b.get("width")) <= left + width
    assert [int(b.get("y")) for b in lying] == sorted(int(b.get("y")) for b in lying)


def slices(chart):
    """Each slice by its place: its label, its colour (a pattern's ground),
    its pull, its share's text; and the legend entries in their order:
    the text, the swatch's colour and the slice the entry toggles."""
    root = parse_svg(chart)
    by_id = {e.get("id"): e for e in root.iter() if e.get("id")}
    def colour(fill):
        if fill.startswith("url(#"):
            return next(r for r in by_id[fill[5:-1]].iter() if r.tag.endswith("rect")).get("fill")
        return fill
    shares = {t.get("data-of"): t.text for t in root.iter() if t.tag.endswith("text") and t.get("data-of")}
    drawn = [(p.get("data-lbl"), colour(p.get("fill")), p.get("data-pull"), shares.get(p.get("data-idx")))
             for p in marks(chart, "path")]
    legend = [(next(t for t in g if t.tag.endswith("text")).text, next(r for r in g if r.tag.endswith("rect")).get("fill"),
               g.get("data-series")) for g in root.iter() if g.get("data-legend")]
    return drawn, legend


@pytest.mark.parametrize("name, build", PIES, ids=[p[0] for p in PIES])
def test_pies_draw_their_slices_in_the_order_asked(name, build):
    plain, chart = build(), build().sort_by("asc")
    (was, was_legend), (now, legend) = slices(plain), slices(chart)
    assert [s[0] for s in now] == ["Q1", "Q3", "Q2", "Q4"]
    # Each slice moves with its colour, its pull and its share.
    assert sorted(now) == sorted(was)
    # Its legend entry goes with it (in the slices' order, naming the slice
    # at its place), and so does its card.
    assert sorted(e[:2] for e in legend) == sorted(e[:2] for e in was_legend)
    assert [e[0].split(" ")[0] for e in legend] == [s[0] for s in now]
    assert [e[2] for e in legend] == [m.get("data-series") for m in marks(chart, "path")]
    assert [c["title"] for c in hover_data(chart)] == [f"card {s[0]}" for s in now]
    assert slices(chart.sort_by("desc")) == slices(chart)  # the first order stays
    assert slices(build().sort_by("none")) == slices(plain)


def plot_parts(chart):
    """The marks' points (circles' centres, the lines' vertices), the axis
    lines by class, and the ticks' texts."""
    root = parse_svg(chart)
    points = []
    for e in root.iter():
        if e.tag.endswith("circle") and e.get("data-idx") is not None:
            points.append((float(e.get("cx")), float(e.get("cy"))))
        elif e.tag.endswith("polyline"):
            points += [tuple(map(float, p.split(","))) for p in e.get("points").split()]
        elif e.tag.endswith("path") and e.get("data-idx") is not None:
            # An area's outline: its corners.
            points += [(float(x), float(y)) for x, y in re.findall(r"(-?[\d.]+),(-?[\d.]+)", e.get("d"))]
    axes = {e.get("class"): [float(e.get(k)) for k in ("x1", "y1", "x2", "y2")] for e in root.iter()
            if e.tag.endswith("line") and e.get("class") in ("zq-ax-x", "zq-ax-y")}
    ticks = [e.text for e in root.iter() if e.tag.endswith("text") and e.get("class") in ("zq-xt", "zq-yt")]
    # A point's name just after it, where from its centre.
    names, kids = [], list(root)
    for mark, after in zip(kids, kids[1:]):
        if mark.tag.endswith("circle") and after.tag.endswith("text") and after.text == mark.get("data-lbl"):
            names.append((after.text, int(after.get("x")) - int(mark.get("cx")), int(after.get("y")) - int(mark.get("cy"))))
    return points, axes, ticks + names


@pytest.mark.parametrize("name, build", PLOTS, ids=[p[0] for p in PLOTS])
def test_plots_draw_the_margin_inside_their_area(name, build):
    plain, chart = build(), build().set_margin(30)
    left, top, width, height = plot_area(plain)
    assert plot_area(chart) == [left + 30, top + 30, width - 60, height - 60]
    (was, _, ticks), (points, axes, now_ticks) = plot_parts(plain), plot_parts(chart)
    # The axis lines along the smaller plot's edges, every point inside it,
    # each where the script's inset puts it (the whole plot scaled into the
    # smaller one, to a pixel), the ticks as they were and the points' names
    # over their points.
    assert axes["zq-ax-x"] == [left + 30, top + height - 30, left + width - 30, top + height - 30]
    assert axes["zq-ax-y"] == [left + 30, top + 30, left + 30, top + height - 30]
    assert len(points) == len(was) > 0
    for (x, y), (x0, y0) in zip(points, was):
        assert abs(x - (left + 30 + (x0 - left) * (width - 60) / width)) <= 1.01
        assert abs(y - (top + 30 + (y0 - top) * (height - 60) / height)) <= 1.01
    assert now_ticks == ticks
    # A margin that would leave no plot is none.
    assert plot_area(build().set_margin(500)) == plot_area(plain)
    assert str(build().set_margin(0)).count("<circle") == str(plain).count("<circle")


@pytest.mark.parametrize("build", [lambda: scatter(color_groups=list("xyxyx")), *(dict(PLOTS)[k] for k in (
    "build_line dashed series", "multiline", "area"))])
def test_a_plots_legend_keeps_its_place_beside_the_margin(build):
    legend = lambda c: [(e.get("cx"), e.get("cy"), e.get("x"), e.get("y")) for g in parse_svg(c).iter()
                        if g.get("data-legend") for e in g]
    plain = build()
    assert legend(plain) and legend(plain.set_margin(40)) == legend(plain)


@pytest.mark.parametrize("build, method", [
    # The styled line and scatter charts.
    (lambda: zq.build_line("L", Q4, [1, 3, 2, 4], variant="sparkline"), "set_margin"),
    # A grid of pies and rings within rings: one order says nothing of their cells and rings.
    (lambda: pie("subplots", series=[[1, 2, 3, 4], [4, 3, 2, 1]]), "sort_by"),
    (lambda: pie("nested", secondary_values=[1, 1, 2, 2, 1, 3, 2, 2], secondary_labels=list("abcdefgh")), "sort_by"),
])
def test_what_no_renderer_draws_keeps_the_page_script(build, method):
    plain = build()
    page = str(CALL[method](plain))
    assert SCRIPT_OF[method] in page
    assert parse_svg(CALL[method](plain)).attrib == parse_svg(plain).attrib


RADAR = dict(axes=["Speed", "Power", "Range", "Cost", "Style"], series=[[80, 65, 70, 40, 75], [60, 80, 55, 60, 70]],
             series_names=["A", "B"])
BOXES = dict(labels=["A", "B", "C"], series=[[1.2, 2.4, 2.7, 3.1, 3.5], [2.0, 2.8, 3.2, 3.6, 4.1], [1.8, 2.2, 2.6, 3.0, 3.4]])
MANY = [f"category number {i}" for i in range(14)]
# A chart of every family whose chips are asked for, and a bar of many long names.
CHIP_CHARTS = [
    ("bar", lambda: zq.build_bar_chart("B", Q4, P4)),
    ("pie", lambda: pie()),
    ("histogram", lambda: zq.build_histogram("H", values=[1, 2, 2, 3, 3, 3, 4, 4, 5])),
    ("funnel", lambda: zq.build_funnel("F", Q4, [40, 30, 20, 10])),
    ("waterfall", lambda: waterfall()),
    ("treemap", lambda: zq.build_treemap("T", Q4, P4)),
    ("radar", lambda: zq.build_radar_chart("R", **RADAR)),
    ("boxplot", lambda: zq.build_boxplot("X", **BOXES)),
    ("bar of many names", lambda: zq.build_bar_chart("B", MANY, list(range(14)))),
]


def chip_boxes(chart):
    """The picture's size and each chip's box (x, y, width, height)."""
    root = parse_svg(chart)
    boxes = [tuple(float(r.get(k)) for k in ("x", "y", "width", "height")) for g in root.iter()
             if g.get("class") == "zq-chip" for r in g if r.tag.endswith("rect")]
    return (float(root.get("width")), float(root.get("height"))), boxes


@pytest.mark.parametrize("name, build", CHIP_CHARTS, ids=[c[0] for c in CHIP_CHARTS])
@pytest.mark.parametrize("position", ["bottom", "top", "left", "right"])
def test_chips_are_drawn_clear_of_the_marks_and_of_each_other(name, build, position):
    plain = build()
    (w, h), _ = chip_boxes(plain)
    chart = plain.show_labels(position)
    assert "zq-lbl-ov" not in str(chart)
    (new_w, new_h), boxes = chip_boxes(chart)
    assert len(boxes) >= 2
    # The picture grows by the band on its side; every chip lies in that
    # band (clear of the drawing moved aside for it), inside the picture.
    band = {"bottom": (0, h, new_w, new_h), "top": (0, 0, new_w, new_h - h),
            "left": (0, 0, new_w - w, new_h), "right": (w, 0, new_w, new_h)}[position]
    assert (new_w == w) == (position in ("top", "bottom")) and (new_h == h) == (position in ("left", "right"))
    for x, y, bw, bh in boxes:
        assert band[0] <= x and x + bw <= band[2] and band[1] <= y and y + bh <= band[3], (x, y, bw, bh, band)
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            assert a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1], (a, b)


def bubbles(chart):
    """Each bubble's centre and radius by its index, and the legend's and
    colour bar's shapes (what is drawn beside the plot)."""
    root = parse_svg(chart)
    circles, inside = {}, set()
    for e in root.iter():
        if e.get("data-idx") is None or not e.tag.endswith(("circle", "g")):
            continue
        # A lit bubble is a group of circles: its first is the bubble.
        c = e if e.tag.endswith("circle") else next(k for k in e.iter() if k.tag.endswith("circle"))
        circles[e.get("data-idx")] = tuple(float(c.get(k)) for k in ("cx", "cy", "r"))
        inside.update(id(k) for k in e.iter())
    beside = [(e.tag, e.get("x"), e.get("y"), e.get("cx"), e.get("cy")) for e in root.iter()
              if id(e) not in inside and e.tag.endswith(("rect", "circle")) and e.get("class") != "zq-bg"
              and e.get("width") != "100%"]
    return circles, beside


@pytest.mark.parametrize("variant", list(BUBBLE_STYLES))
def test_bubbles_draw_the_margin_inside_their_area(variant):
    plain, chart = bubble(variant), bubble(variant).set_margin(30)
    left, top, width, height = plot_area(plain)
    assert plot_area(chart) == [left + 30, top + 30, width - 60, height - 60]
    (was, beside), (now, now_beside) = bubbles(plain), bubbles(chart)
    # Each bubble where the plot scaled into the smaller one puts its centre,
    # its size as it was; the legend, key or colour bar in its place.
    assert now.keys() == was.keys() and now
    for k, (x, y, r) in now.items():
        x0, y0, r0 = was[k]
        assert abs(x - (left + 30 + (x0 - left) * (width - 60) / width)) <= 1.01
        assert abs(y - (top + 30 + (y0 - top) * (height - 60) / height)) <= 1.01
        assert r == r0
    assert now_beside == beside
    if variant == "labeled":
        # A bubble's name stays just over it.
        names = {t.text: (int(t.get("x")), int(t.get("y"))) for t in parse_svg(chart).iter()
                 if t.tag.endswith("text") and t.text in "ABCDEFG" and t.text}
        index = {l: str(i) for i, l in enumerate("ABCDEFG")}
        for name, (x, y) in names.items():
            cx, cy, r = now[index[name]]
            assert abs(x - cx) <= 1 and abs(y - (cy - int(r) - 4)) <= 1


@pytest.mark.parametrize("variant", DUMBBELL_STYLES)
def test_dumbbells_draw_the_margin_inside_their_area(variant):
    plain, chart = dumbbell(variant), dumbbell(variant).set_margin(30)
    left, top, width, height = plot_area(plain)
    assert plot_area(chart) == [left + 30, top + 30, width - 60, height - 60]
    def centres(c):
        out = {}
        for e in parse_svg(c).iter():
            if e.get("data-idx") is None:
                continue
            n = lambda k: float(e.get(k))
            out[e.get("data-idx")] = ((n("cx"), n("cy")) if e.tag.endswith("circle") else
                                      (n("x") + n("width") / 2, n("y") + n("height") / 2))
        return out
    was, now = centres(plain), centres(chart)
    assert now.keys() == was.keys() and now
    for k, (x, y) in now.items():
        x0, y0 = was[k]
        assert abs(x - (left + 30 + (x0 - left) * (width - 60) / width)) <= 1.01
        # The barbell's rows stood below the legend, which covers none of
        # them in the smaller plot: they take its whole height.
        if variant != "barbell":
            assert abs(y - (top + 30 + (y0 - top) * (height - 60) / height)) <= 1.01
    texts = lambda c: {t.text: (int(t.get("x")), int(t.get("y"))) for t in parse_svg(c).iter()
                       if t.tag.endswith("text") and t.text}
    # Each row's name beside the smaller plot, on its row; the legend in its corner.
    rows = {now[str(2 * i)][1] for i in range(5)}
    for name in "ABCDE":
        x, y = texts(chart)[name]
        assert x == texts(plain)[name][0] + 30 and any(abs(y - 3 - r) <= 1.01 for r in rows)
    assert [texts(chart)[n] for n in ("Start", "End")] == [texts(plain)[n] for n in ("Start", "End")]


def lollipop_area(chart):
    """The plot area as the page states it, else as its axis lines draw it."""
    if root_attr(chart, "data-zq"):
        return plot_area(chart)
    ax = {e.get("class"): [int(e.get(k)) for k in ("x1", "y1", "x2", "y2")] for e in parse_svg(chart).iter()
          if e.tag.endswith("line") and e.get("class") in ("zq-ax-x", "zq-ax-y")}
    (x1, y1, _, _), (_, _, x2, y2) = ax["zq-ax-y"], ax["zq-ax-x"]
    return [x1, y1, x2 - x1, y2 - y1]


@pytest.mark.parametrize("style", [*LOLLIPOP_STYLES, "circular"])
def test_lollipops_draw_the_margin_inside_their_area(style):
    build = (lambda: zq.build_lollipop_chart("Pins", NAMES5, [24, 38, 17, 42, 29], variant="circular")
             ) if style == "circular" else lambda: lollipop(style)
    plain, chart = build(), build().set_margin(30)
    left, top, width, height = lollipop_area(plain)
    # Every pin and dot inside the smaller plot.
    assert lollipop_area(chart) == [left + 30, top + 30, width - 60, height - 60]
    x1, y1, x2, y2 = left + 30, top + 30, left + width - 30, top + height - 30
    pins = marks(chart, "circle") + marks(chart, "line")
    assert len(pins) == len(marks(plain, "circle") + marks(plain, "line")) > 0
    for e in pins:
        xs = [float(e.get(k)) for k in ("cx", "x1", "x2") if e.get(k)]
        ys = [float(e.get(k)) for k in ("cy", "y1", "y2") if e.get(k)]
        assert all(x1 <= x <= x2 for x in xs) and all(y1 <= y <= y2 for y in ys)
    # A legend keeps its place.
    legend = lambda c: [(r.get("x"), r.get("y")) for r in parse_svg(c).iter() if r.tag.endswith("rect")
                        and r.get("width") == "10"]
    assert legend(chart) == legend(plain)


def icon_squares(group):
    """The top-left corners of a pictogram's icons: rounded squares drawn one
    path a category, each started by a move to 3 px right of its corner."""
    corners = []
    for e in group.iter():
        if e.tag.endswith("path"):
            x = y = 0
            for kind, dx, dy in re.findall(r"([Mm])(-?\d+),(-?\d+)h", e.get("d", "")):
                x, y = (int(dx), int(dy)) if kind == "M" else (x + int(dx), y + int(dy))
                corners.append((x - 3, y))
    return corners


def test_pictogram_icons_draw_the_margin_inside_their_area():
    plain, chart = style("pictogram"), style("pictogram").set_margin(30)
    left, top, width, height = plot_area(plain)
    assert plot_area(chart) == [left + 30, top + 30, width - 60, height - 60]
    # Every icon, value and caption 30 px in and down, as big as it was.
    def shapes(c):
        text = lambda e: e.tag.endswith("text") and (e.get("data-slot") or e.get("data-of")) is not None
        root = parse_svg(c)
        return ([("icon", x, y) for x, y in icon_squares(root)] +
                [(e.tag, int(e.get("x")), int(e.get("y"))) for e in root.iter() if text(e)])
    assert [(t, x + 30, y + 30) for t, x, y in shapes(plain)] == shapes(chart)
    assert any(t == "icon" for t, _, _ in shapes(chart))


def test_relative_bars_flip_into_the_stacked_bars_lying():
    # Their pieces piled from the zero line both ways, as stacked bars lie;
    # in the order asked.
    svg = lambda c: parse_svg(c)
    same = lambda a, b: [(e.tag, sorted(e.attrib.items())) for e in svg(a).iter()] == \
        [(e.tag, sorted(e.attrib.items())) for e in svg(b).iter()]
    assert same(style("relative").flip(), zq.build_bar("B", Q4, variant="stacked", orientation="h",
                                                       **style_data("relative")))
    chart = style("relative").sort_by("desc").flip()
    assert root_attr(chart, "data-zq-bars").startswith("h stack")
    assert slot_labels(chart) == slot_labels(style("relative").sort_by("desc"))


@pytest.mark.parametrize("variant", list(SCATTER_STYLES))
def test_styled_scatters_draw_the_margin_inside_their_area(variant):
    plain, chart = styled_scatter(variant), styled_scatter(variant).set_margin(30)
    left, top, width, height = plot_area(plain)
    assert plot_area(chart) == [left + 30, top + 30, width - 60, height - 60]
    # Every point's centre where the plot scaled into the smaller one puts it.
    def centres(c):
        out = []
        for e in parse_svg(c).iter():
            if e.get("data-idx") is None:
                continue
            shape = e if e.get("cx") else next((k for k in e.iter() if k.get("cx")), None)
            if shape is not None:
                out.append((float(shape.get("cx")), float(shape.get("cy"))))
        return out
    was, now = centres(plain), centres(chart)
    assert len(now) == len(was) > 0 or variant == "symbols"
    for (x, y), (x0, y0) in zip(now, was):
        assert abs(x - (left + 30 + (x0 - left) * (width - 60) / width)) <= 1.01
        assert abs(y - (top + 30 + (y0 - top) * (height - 60) / height)) <= 1.01


@pytest.mark.parametrize("variant, method", [("pictogram", "bar_gap")])
def test_a_method_a_style_cannot_draw_leaves_it_as_drawn(variant, method):
    # Page and picture alike: the drawing as it was, and no script to
    # change it at load; the method's help says so.
    plain, chart = style(variant), CALL[method](style(variant))
    assert SCRIPT_OF[method] not in str(chart)
    drawing = lambda c: [(e.tag, sorted(e.attrib.items()), e.text) for e in parse_svg(c).iter()]
    assert drawing(chart) == drawing(plain)
    doc = getattr(zq.Chart, method).__doc__.lower().replace("-", "").replace(" ", "")
    assert variant.replace("_", "") in doc


def test_pictogram_icons_lie_in_rows_when_flipped():
    plain, chart = style("pictogram"), style("pictogram").flip()
    assert root_attr(chart, "data-zq-bars").startswith("h icons")
    root = parse_svg(chart)
    width, height = int(root.get("width")), int(root.get("height"))
    groups = [g for g in root.iter() if g.tag.endswith("g") and g.get("data-idx") is not None]
    # As many icons as standing, each category's in rows below the one
    # before, every icon inside the picture; a row of icons left to right.
    was = [g for g in parse_svg(plain).iter() if g.tag.endswith("g") and g.get("data-idx") is not None]
    assert [len(icon_squares(g)) for g in groups] == [len(icon_squares(g)) for g in was]
    assert all(icon_squares(g) for g in groups)
    tops = []
    for g in groups:
        xs = [x for x, _ in icon_squares(g)]
        ys = [y for _, y in icon_squares(g)]
        assert all(0 <= x and x + 24 <= width for x in xs) and all(0 <= y and y + 24 <= height for y in ys)
        tops.append((min(ys), max(ys)))
        assert len(set(ys)) < len(set(xs))
    assert all(a[1] < b[0] for a, b in zip(tops, tops[1:]))
    # Each caption ends left of the icons.
    left = min(x for g in groups for x, _ in icon_squares(g))
    captions = [t for t in root.iter() if t.tag.endswith("text") and t.get("data-slot") is not None]
    assert [t.text for t in captions] == Q4 and all(int(t.get("x")) < left for t in captions)


def test_marimekko_columns_lie_as_rows_when_flipped():
    plain, chart = style("marimekko"), style("marimekko").flip()
    assert root_attr(chart, "data-zq-bars").startswith("h share")
    left, top, width, height = plot_area(chart)
    rows = {}
    for b in marks(chart):
        rows.setdefault(int(b.get("data-slot")), []).append(b)
    # Each row as tall as its width's share of the plot, its pieces side by
    # side across the whole plot, each its share of the row's total.
    widths = style_data("marimekko")["widths"]
    series = style_data("marimekko")["series"]
    for k, pieces in sorted(rows.items()):
        assert abs(int(pieces[0].get("height")) - height * widths[k] / sum(widths)) <= 1
        xs = sorted((int(p.get("x")), int(p.get("width"))) for p in pieces)
        assert xs[0][0] == left and abs(xs[-1][0] + xs[-1][1] - (left + width)) <= 1
        total = sum(s[k] for s in series)
        for (x, w), s in zip(xs, series):
            assert abs(w - width * s[k] / total) <= 1
    assert slot_labels(chart) == Q4
    legend = lambda c: [(r.get("x"), r.get("y")) for g in parse_svg(c).iter() if g.get("data-legend") for r in g
                        if r.tag.endswith("rect")]
    assert legend(chart) == legend(plain)


@pytest.mark.parametrize("build", [lambda: style("multicategory"),
                                   lambda: zq.build_bar("B", Q4, [3, -1, 4, 2], variant="multicategory",
                                                        super_categories=["H1", "H1", "H2", "H2"])])
def test_multicategory_bars_lie_when_flipped(build):
    plain, chart = build(), build().flip()
    assert root_attr(chart, "data-zq-bars").startswith("h ")
    root = parse_svg(chart)
    left, top, width, height = plot_area(chart)
    # Every bar inside the plot, lying, in its slot's band down the page.
    slot = height / 4
    for b in marks(chart):
        x, y, w, h = (int(b.get(k)) for k in ("x", "y", "width", "height"))
        assert left <= x and x + w <= left + width and w >= 1
        assert top + int(b.get("data-slot")) * slot - 1 <= y and y + h <= top + (int(b.get("data-slot")) + 1) * slot + 1
    assert len(marks(chart)) == len(marks(plain))
    # The captions left of the plot, each super-category beside its own.
    assert slot_labels(chart) == Q4
    spans = [t.text for t in root.iter() if t.tag.endswith("text") and t.get("data-span")]
    assert spans == ["H1", "H2"]
    assert all(int(t.get("x")) < left for t in root.iter() if t.tag.endswith("text") and
               (t.get("data-slot") or t.get("data-span")))
    assert int(root.get("width")) >= left + width + 20


def test_grouped_stacks_lie_when_flipped():
    plain, chart = style("grouped_stacked"), style("grouped_stacked").flip()
    assert root_attr(chart, "data-zq-bars").startswith("h stacks")
    left, top, width, height = plot_area(chart)
    given = style_data("grouped_stacked")
    # Each stack's pieces end to end from the zero line, each as long as its
    # value's share of the axis, one stack under the other in the slot.
    stacks = {}
    for b in marks(chart):
        stacks.setdefault((int(b.get("data-slot")), b.get("data-stack")), []).append(b)
    assert len(stacks) == 4 * len(set(given["offset_groups"]))
    per_px = None
    for (slot, _), pieces in stacks.items():
        spans = [(int(p.get("x")), int(p.get("width"))) for p in pieces]
        assert spans[0][0] == left
        for (x, w), (x2, _) in zip(spans, spans[1:]):
            assert abs(x + w - x2) <= 1
        assert len({p.get("y") for p in pieces}) == 1
        for p in pieces:
            ratio = int(p.get("width")) / float(p.get("data-v"))
            per_px = per_px or ratio
            assert abs(ratio - per_px) <= 0.05 * per_px
    assert slot_labels(chart) == Q4
    assert len(marks(chart)) == len(marks(plain))


@pytest.mark.parametrize("build, first, second", [
    (lambda: style("relative"), lambda c: c.show_labels(), lambda c: c.flip()),
    (lambda: style("marimekko"), lambda c: c.sort_by("desc"), lambda c: c.flip()),
    (lambda: style("pictogram"), lambda c: c.set_margin(20), lambda c: c.flip()),
    (lambda: bubble("categorical"), lambda c: c.show_labels("left"), lambda c: c.set_margin(30)),
    (lambda: dumbbell("ranked"), lambda c: c.set_margin(30), lambda c: c.label_position("top")),
], ids=["relative chips flip", "marimekko sort flip", "pictogram margin flip", "bubble chips margin",
        "dumbbell margin chips"])
def test_drawn_methods_give_one_chart_in_either_order(build, first, second):
    same_page = lambda c: re.sub(r"zqp?\d+", "", str(c))
    assert same_page(second(first(build()))) == same_page(first(second(build())))
