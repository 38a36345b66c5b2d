"""Box plots through `build_boxplot`: the worked layouts of every style, the
style and finisher choice, natural calls, hover cards in drawing order, empty
categories and the grouped style's chunks."""

import json
import math
import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"
THREE = dict(labels=["a", "b", "c"] * 3, values=list(range(1, 10)))


def rects(chart):
    return re.findall(r"<rect data-idx=[^>]*>", svg_of(chart))


def attr(element, name):
    m = re.search(rf' {name}="([^"]*)"', element)
    return m.group(1) if m else None


def card_indexes(chart):
    return [int(i) for i in re.findall(r'data-idx="(\d+)"', svg_of(chart))]


# Three categories at 900 x 500: plot 708 x 402 at (62, 44), slots of 236,
# centres 180, 416 and 652, boxes 132 wide (hw 66), legend at x 782.
def test_golden_three_categories():
    chart = z.build_boxplot("Three", labels=["a", "b", "c", "a", "b", "c", "c"], values=[1, 2, 3, 4, 5, 60, 4],
                            x_label="group", y_label="value")
    parse_svg(chart)
    assert normalised(svg_of(chart)) == (GOLDEN_DIR / "boxplot_three.svg").read_text()


def test_letter_value_widths():
    # Depth 4 in slots of 236 (hw 84): half-widths 84, 63, 42, 21 round the centre 180.
    boxes = rects(z.build_boxplot("", variant="lv", **THREE))
    found = [(attr(r, "data-idx"), attr(r, "x"), attr(r, "width"), attr(r, "fill-opacity")) for r in boxes]
    assert found[:4] == [("0", "96", "168", "0.73"), ("1", "117", "126", "0.59"), ("2", "138", "84", "0.46"),
                         ("3", "159", "42", "0.32")]


@pytest.mark.parametrize("depth,quantiles", [
    (0, ["50.00", "25.00"]), (2, ["50.00", "25.00"]), (3, ["50.00", "25.00", "12.50"]),
    (50, ["50.00", "25.00", "12.50", "6.25", "3.13", "1.56", "0.78"]),
])
def test_letter_value_depths(depth, quantiles):
    chart = z.build_boxplot("", labels=["x"] * 9, values=list(range(1, 10)), variant="boxen", boxen_depth=depth)
    assert [attr(r, "data-kv-Quantile") for r in rects(chart)] == quantiles


def test_letter_value_bounds_of_one_to_nine():
    chart = z.build_boxplot("", labels=["x"] * 9, values=list(range(1, 10)), variant="tukey")
    assert [attr(r, "data-kv-LowerVal") for r in rects(chart)] == ["5.00", "3.00", "2.00", "1.50"]
    assert [attr(r, "data-kv-UpperVal") for r in rects(chart)] == ["5.00", "7.00", "8.00", "8.50"]


def test_strip_medians_and_spread():
    svg = svg_of(z.build_boxplot("", variant="strip", **THREE))
    assert re.findall(r'<line x1="(\d+)" y1="\d+" x2="(\d+)"[^>]*stroke-dasharray="4,3"', svg) == [
        ("100", "260"), ("336", "496"), ("572", "732")]
    for centre, dots in zip((180, 416, 652), re.findall(r'<g data-series="\d">(.*?)</g>', svg)):
        xs = [int(x) for x in re.findall(r'<circle[^>]* cx="(-?\d+)"', dots)]
        assert len(xs) == 3 and all(abs(x - centre) <= 33.6 for x in xs)


def test_violin_box_widths():
    svg = svg_of(z.build_boxplot("", labels=["a", "b"] * 3, values=list(range(1, 7)), variant="violin"))
    # Slots of 354: inner box hb 63 (width 126), outline reaching W = 148 from the centres 239 and 593.
    assert re.findall(r'<rect data-idx[^>]* x="(\d+)" y="-?\d+" width="(\d+)"', svg) == [("176", "126"), ("530", "126")]
    xs = [int(x) for x in re.findall(r"[ML] (-?\d+) ", svg)]
    assert (min(xs), max(xs)) == (239 - 148, 593 + 148)
    assert 'fill-opacity="0.46"' in svg


def test_grouped_layout():
    chart = z.build_boxplot("", ["a", "b"], [[1, 2, 3, 4, 5], [2, 3, 4, 5, 6]], variant="grouped",
                            series_names=["s", "t"])
    # Plot 698: slots 349, gw 272.22, sw 136.11, hb 48, go -136; category 0 at 236 with boxes at 168 and 304.
    found = [(attr(r, "data-idx"), attr(r, "data-kv-Median"), attr(r, "x"), attr(r, "width")) for r in rects(chart)]
    assert found == [("0", "2.00", "120", "96"), ("1", "3.00", "256", "96"), ("2", "4.50", "469", "96"),
                     ("3", "5.50", "605", "96")]
    assert re.findall(r'<text x="(\d+)"[^>]*class="zq-xt"', svg_of(chart)) == ["236", "585"]


@pytest.mark.parametrize("n,colours", [
    (2, ["ef4444", "a855f7"]),
    (3, ["ef4444", "22c55e", "a855f7"]),
    (5, ["ef4444", "faa016", "22c55e", "358ee3", "a855f7"]),
    (13, ["ef4444", "f45c2d", "f97316", "faa016", "facc15", "8ec93a", "22c55e", "14be99", "06b6d4", "358ee3",
          "6366f1", "865ef4", "a855f7"]),
])
def test_rainbow_ramp(n, colours):
    chart = z.build_boxplot("", labels=[f"c{i}" for i in range(n)], values=list(range(n)), variant="spectrum",
                            palette=[0x000000])
    assert [attr(r, "fill") for r in rects(chart)] == ["#" + c for c in colours]
    swatches = re.findall(r'<g data-legend="1" data-series="\d+"><rect [^>]*fill="#([0-9a-f]+)"', svg_of(chart))
    assert swatches == colours
    assert all(attr(r, "fill-opacity") == "0.46" and attr(r, "stroke-width") == "2.00" for r in rects(chart))


def test_horizontal_layout():
    chart = z.build_boxplot("", labels=["a", "b"] * 3, values=[1, 2, 3, 4, 5, 6], orientation="h")
    svg = svg_of(chart)
    # Plot left 110, width 660, slots of 201 from y 44: centres 144 and 345, half-thickness 56.
    assert [(attr(r, "y"), attr(r, "height")) for r in rects(chart)] == [("88", "112"), ("289", "112")]
    assert re.findall(r'<text x="102" y="(\d+)" text-anchor="end"', svg) == ["148", "349"]
    assert "rotate(90" not in str(chart)


def which_renderer(chart):
    svg = svg_of(chart)
    checks = [("horizontal", 'text-anchor="end" font-family="Arial,sans-serif" font-size="10"'),
              ("violin", "stroke-opacity=\"0.85\""), ("boxen", "data-kv-Quantile"), ("strip", 'stroke-dasharray="4,3"'),
              ("outliers", ">#1</text>"),
              ("notched", "<polygon"), ("points", 'fill-opacity="0.55"'), ("rainbow", 'stroke-width="2.00"'),
              ("basic", "<rect data-idx")]
    return next(name for name, mark in checks if mark in svg)


DATA = dict(labels=["a"] * 5 + ["b"] * 2, values=[1, 2, 3, 4, 50, 5, 6])


@pytest.mark.parametrize("options,renderer,rotated", [
    ({}, "basic", False),
    (dict(variant="Basic"), "basic", False),
    (dict(orientation="h"), "horizontal", False),
    (dict(orientation="HBOX", variant="simple"), "horizontal", False),
    (dict(variant="grouped", orientation="horizontal"), "basic", True),  # no series: the box renderer, turned
    (dict(variant="notch"), "notched", False),
    (dict(variant="outliers", show_points=True), "outliers", False),
    (dict(variant="raw"), "points", False),
    (dict(variant="basic", show_points=True), "points", False),
    (dict(variant="swarm"), "strip", False),
    (dict(variant="kde_overlay", orientation="h"), "violin", True),
    (dict(variant="letter_value"), "boxen", False),
    (dict(variant="colorful"), "rainbow", False),
])
def test_style_and_finisher(options, renderer, rotated):
    chart = z.build_boxplot("", **DATA, **options)
    parse_svg(chart)
    assert which_renderer(chart) == renderer
    assert ("rotate(90" in str(chart)) == rotated


def test_defaults_and_options():
    svg = svg_of(z.build_boxplot("", **DATA))
    assert 'width="900" height="500"' in svg and 'fill-opacity="0.28"' in svg and 'stroke-width="1.60"' in svg
    assert "zq-gl" not in svg and svg == svg_of(z.build_boxplot("", **DATA, gridlines=False, palette=[]))
    styled = svg_of(z.build_boxplot("", **DATA, width=600, height=300, fill_opacity_real=0.5, box_stroke_width=2,
                                    palette=[0x112233]))
    assert 'width="600" height="300"' in styled and 'fill="#112233" fill-opacity="0.50"' in styled
    assert 'stroke-width="2.00"' in styled
    assert normalised(str(z.build_boxplot("", **DATA, hover_json=""))) == normalised(str(z.build_boxplot("", **DATA)))


def test_natural_calls():
    rows = [[1.2, 2.4, 2.7, 3.1, 3.5], [2.0, 2.8, 3.2, 3.6, 4.1], [1.8, 2.2, 2.6, 3.0, 3.4]]
    named = z.build_boxplot("", ["A", "B", "C"], rows)
    assert [(attr(r, "data-lbl"), attr(r, "data-kv-Median")) for r in rects(named)] == [
        ("A", "2.70"), ("B", "3.20"), ("C", "2.60")]
    by_series = z.build_boxplot("", values=rows[:2], series_names=["s"])
    assert [attr(r, "data-lbl") for r in rects(by_series)] == ["s", "G2"]
    for variant in ("strip", "lv", "violin", "rainbow", "h", "notch"):
        assert card_indexes(z.build_boxplot("", ["A", "B", "C"], rows, variant=variant)), variant
    # The grouped style keeps reading the rows as series.
    grouped = z.build_boxplot("", ["A", "B", "C"], rows, variant="grouped")
    assert len(rects(grouped)) == 9
    # Values without labels: one category with the empty label.
    lone = z.build_boxplot("", values=[1, 2, 3, 4])
    assert [(attr(r, "data-lbl"), attr(r, "data-kv-N")) for r in rects(lone)] == [("", "4")]
    with nothing_to_draw():
        z.build_boxplot("")


CARDS = json.dumps([{"title": t, "kv": []} for t in ("first", "second", "third")])


def test_cards_move_with_the_sort():
    chart = z.build_boxplot("", labels=["lo", "hi", "mid"], values=[1, 9, 5], sort_order="desc", hover_json=CARDS)
    assert [attr(r, "data-lbl") for r in rects(chart)] == ["hi", "mid", "lo"]
    assert [c["title"] for c in hover_data(chart)] == ["second", "third", "first"]


def test_card_indexes_follow_the_drawing_order():
    lv = z.build_boxplot("", labels=["a", "b"] * 4, values=list(range(8)), variant="lv", boxen_depth=3)
    assert card_indexes(lv) == [0, 1, 2, 3, 4, 5]
    lv_sorted = z.build_boxplot("", labels=["a", "b"] * 4, values=list(range(8)), variant="lv", boxen_depth=2,
                                sort_order="desc", hover_json=json.dumps([{"title": str(i), "kv": []} for i in range(4)]))
    assert [c["title"] for c in hover_data(lv_sorted)] == ["2", "3", "0", "1"]
    strip = z.build_boxplot("", labels=["a", "b", "a", "b"], values=[1, 20, 2, 30], variant="strip",
                            sort_order="desc", hover_json=json.dumps([{"title": str(i), "kv": []} for i in range(4)]))
    assert card_indexes(strip) == [0, 1, 2, 3]
    # Dots numbered in input order: a:1 -> 0, a:2 -> 1, b:20 -> 2, b:30 -> 3; b is drawn first.
    assert [c["title"] for c in hover_data(strip)] == ["2", "3", "0", "1"]
    grouped = z.build_boxplot("", ["x", "y"], [[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]], variant="grouped")
    assert card_indexes(grouped) == list(range(6))


def test_grouped_short_and_empty_series():
    # Four labels over 9 values: chunk 3 is empty and draws nothing, the axis keeps off 0.
    chart = z.build_boxplot("", ["a", "b", "c", "d"], [list(range(1, 10)), []], variant="grouped",
                            series_names=["full", "none"])
    assert [attr(r, "data-idx") for r in rects(chart)] == ["0", "2", "4"]
    assert [attr(r, "data-kv-N") for r in rects(chart)] == ["3", "3", "3"]
    assert re.findall(r'<g data-legend="1" data-series="(\d)"', svg_of(chart)) == ["0", "1"]
    assert 'data-series="1">' not in svg_of(chart).replace('data-legend="1" data-series="1">', "")
    assert float(re.findall(r'class="zq-yt">([^<]+)<', svg_of(chart))[0]) > 0
    numbered = z.build_boxplot("", values=[[1, 2, 3], [4, 5, 6], [7, 8, 9]], variant="side_by_side")
    assert re.findall(r'class="zq-xt">(G\d)<', svg_of(numbered)) == ["G1", "G2", "G3"]


def test_labels_are_cut_and_escaped():
    label = "<&>" + "x" * 20
    for variant in ("basic", "strip", "lv", "h", "violin", "rainbow"):
        chart = z.build_boxplot("", labels=[label, "b"], values=[1, 2], variant=variant)
        parse_svg(chart)
        assert 'data-lbl="&lt;&amp;&gt;' + "x" * 20 + '"' in svg_of(chart)
    # The legend cuts as the category labels do: "…" and the whole name in a <title>.
    legend = re.findall(r'fill="#374151">(.*?)</text>', svg_of(z.build_boxplot("", labels=[label, "b"], values=[1, 2])))
    assert legend == ["&lt;&amp;&gt;" + "x" * 11 + "…<title>&lt;&amp;&gt;" + "x" * 20 + "</title>", "b"]
    # Byte 14 falls inside the two-byte letter: the cut keeps the letter whole or leaves it out.
    assert ">" + "a" * 13 + "…<title>" in svg_of(z.build_boxplot("", labels=["a" * 13 + "é", "b"], values=[1, 2]))


@pytest.mark.parametrize("variant", ["basic", "grouped", "horizontal", "letter_value", "notched", "outliers",
                                     "points", "rainbow", "strip", "violin"])
def test_every_demo_draws(variant):
    namespace = {}
    exec(str(z.demo("boxplot", variant)), namespace)
    chart = namespace["c"]
    parse_svg(chart)
    assert len(card_indexes(chart)) >= 3


BOX_STYLES = ["basic", "horizontal", "notched", "grouped", "points", "outliers", "strip", "violin", "letter_value",
              "rainbow"]


def category_labels(chart):
    # Upright styles class their labels zq-xt; the horizontal one writes them end-anchored at the left.
    return re.findall(r'fill="#6b7280"(?: class="zq-xt")?>([^<]*)</text>', svg_of(chart))


def value_ticks(svg):
    return [t for t in re.findall(r'class="zq-[xy]t">([^<]*)<', svg) if t not in ("a", "b", "c")]


@pytest.mark.parametrize("variant", BOX_STYLES)
def test_empty_category_draws_its_label_alone(variant):
    rows = [[1, 2, 3, 4], [], [5, 6, 7, 8]]
    chart = z.build_boxplot("", ["a", "b", "c"], rows, variant=variant)
    parse_svg(chart)
    svg = svg_of(chart)
    assert category_labels(chart) == ["a", "b", "c"]
    if variant != "grouped":  # there the rows are series: an empty row is a series without boxes
        assert re.search(r'<g data-series="1"><text [^>]*>b</text></g>', svg)
        assert 'data-lbl="b"' not in svg and "nan" not in svg.lower()
        # The value axis is that of the two categories with values.
        two = svg_of(z.build_boxplot("", ["a", "c"], [rows[0], rows[2]], variant=variant))
        assert value_ticks(svg) == value_ticks(two) != []
    # Sorted (an empty category counts median 0), it stays.
    for order in ("asc", "desc"):
        assert sorted(category_labels(z.build_boxplot("", ["a", "b", "c"], rows, variant=variant,
                                                      sort_order=order))) == ["a", "b", "c"]


NEAR_THE_LIMIT = [
    # values of "a" (with "b" = 1.0), then its quartiles and mean
    ([1e308, -1e308], {"Q1": -5e307, "Median": 0.0, "Q3": 5e307, "Mean": 0.0}),
    ([1e308, 1e308], {"Q1": 1e308, "Median": 1e308, "Q3": 1e308, "Mean": 1e308}),
    ([1.7e308, -1.7e308, 3e307, -2e307], {"Q1": -5.75e307, "Median": 5e306, "Q3": 6.5e307, "Mean": 2.5e306}),
]


@pytest.mark.parametrize("variant", BOX_STYLES)
@pytest.mark.parametrize("a,stats", NEAR_THE_LIMIT)
def test_statistics_near_the_float_limit(variant, a, stats):
    chart = z.build_boxplot("t", ["a"] * len(a) + ["b"], a + [1.0], variant=variant)
    parse_svg(chart)
    svg = svg_of(chart)
    # No finite statistic as the saturated two-decimal text, no saturated pixel.
    assert "184467440737095516" not in svg and "214748" not in svg
    found = 0
    for key, want in stats.items():
        for text in re.findall(rf'data-lbl="a"[^>]*data-kv-{key}="([^"]*)"', svg):
            assert float(text) == pytest.approx(want, rel=1e-12, abs=1e-300), key
            found += 1
    assert found or variant in ("strip", "letter_value")  # those cards carry no quartiles
    # Every mark inside the 900 x 500 picture.
    coords = [int(v) for v in re.findall(r' (?:x|y|x1|y1|x2|y2|cx|cy)="(-?\d+)"', svg)]
    coords += [int(v) for d in re.findall(r' (?:d|points)="([^"]*)"', svg) for v in re.findall(r"-?\d+", d)]
    assert 0 <= min(coords) and max(coords) <= 900


def test_card_statistics_that_two_decimals_would_hide_keep_their_digits():
    # On the design's axis the cards keep two decimals where they read the
    # value; a median of 0.001 and a mean of 6e-4 are not written as 0.00.
    svg = svg_of(z.build_boxplot("t", ["a"] * 5 + ["b"], [-2, -1, 0.001, 1, 2.002, 1.5]))
    card = re.search(r'<rect data-idx="0" data-lbl="a"[^>]*>', svg).group(0)
    # Across zero the axis is the general one (it reads from a zero tick);
    # its cards print the same value form: three digits where two decimals
    # would hide the value, never seventeen.
    assert [attr(card, f"data-kv-{k}") for k in ("Median", "Q1", "Q3", "Mean")] == [
        "0.001", "-1.00", "1.00", "6e-4"]
