"""The basic bar, horizontal-bar, line and scatter pages through the Python builders."""

import json
import re

import pytest

import zavaroza as z
from page_support import SVG_NS, canvas_pixels, canvas_points, hover_data, normalised, nothing_to_draw, parse_svg, svg_of


TICK = 'text-anchor="end" font-family="Arial,sans-serif" font-size="9" fill="#9ca3af" class="zq-yt"'
XT = 'text-anchor="middle" font-family="Arial,sans-serif" font-size="9" fill="#6b7280" class="zq-xt"'
# A category label of a bar page names its slot, as its bars do.
SLOT_XT = 'text-anchor="middle" data-slot="{}" font-family="Arial,sans-serif" font-size="9" fill="#6b7280" class="zq-xt"'
AXES = ('<line x1="52" y1="36" x2="52" y2="252" stroke="#cbd5e1" stroke-width="1" class="zq-ax-y"/>'
        '<line x1="52" y1="252" x2="380" y2="252" stroke="#cbd5e1" stroke-width="1" class="zq-ax-x"/>')


def ticks(labels):
    ys = [255, 211, 168, 125, 82, 39]
    return "".join(f'<text x="48" y="{y}" {TICK}>{t}</text>' for y, t in zip(ys, labels))


BAR_GOLDEN = (
    '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300" data-zq="52,36,328,216" '
    'data-zq-bars="v plain 0 2"><rect class="zq-bg" width="100%" height="100%"/>'
    + ticks(["0.00", "0.40", "0.80", "1.20", "1.60", "2.00"]) + AXES +
    '<rect data-idx="0" x="52" y="36" width="163" height="216" fill="#6366f1" rx="2"/>'
    f'<text x="133" y="266" {SLOT_XT.format(0)}>a</text>'
    '<rect data-idx="1" x="216" y="144" width="163" height="108" fill="#f43f5e" rx="2"/>'
    f'<text x="297" y="266" {SLOT_XT.format(1)}>b</text>'
    # What the bars' values, labels, series and slots are, once for all.
    '<metadata class="zq-facts">{"data-v":[2,1],"data-lbl":["a","b"],"data-series":"idx","data-slot":"idx"}</metadata>'
    '</svg>')

HBAR_GOLDEN = (
    '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300" data-zq="132,36,120,216" '
    'data-zq-bars="h plain 0 2 legend"><rect class="zq-bg" width="100%" height="100%"/>'
    + "".join(f'<text x="{x}" y="266" text-anchor="middle" font-family="Arial,sans-serif" font-size="9" '
              f'fill="#9ca3af" class="zq-xt">{t}</text>'
              for x, t in zip(range(132, 253, 24), ["0.00", "0.40", "0.80", "1.20", "1.60", "2.00"])) +
    '<line x1="132" y1="36" x2="132" y2="252" stroke="#cbd5e1" stroke-width="1" class="zq-ax-y"/>'
    '<line x1="132" y1="252" x2="252" y2="252" stroke="#cbd5e1" stroke-width="1" class="zq-ax-x"/>'
    '<rect data-idx="0" x="132" y="57" width="120" height="66" fill="#6366f1" rx="2"/>'
    '<text x="127" y="94" text-anchor="end" data-slot="0" font-family="Arial,sans-serif" font-size="10" fill="#374151">a</text>'
    '<rect data-idx="1" x="132" y="165" width="60" height="66" fill="#f43f5e" rx="2"/>'
    '<text x="127" y="202" text-anchor="end" data-slot="1" font-family="Arial,sans-serif" font-size="10" fill="#374151">b</text>'
    '<metadata class="zq-facts">{"data-v":[2,1],"data-lbl":["a","b"],"data-series":[0,1],"data-slot":"idx"}</metadata>'
    '<g data-legend="1" data-series="0"><rect x="264" y="44" width="12" height="12" rx="2" fill="#6366f1"/>'
    '<text x="280" y="54" font-family="Arial,sans-serif" font-size="10" fill="#374151">g</text></g>'
    '<g data-legend="1" data-series="1"><rect x="264" y="62" width="12" height="12" rx="2" fill="#f43f5e"/>'
    '<text x="280" y="72" font-family="Arial,sans-serif" font-size="10" fill="#374151">h</text></g></svg>')

LINE_GOLDEN = (
    '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300" data-zq="52,36,328,216" '
    'data-zq-values="0 1234.5">'
    '<rect class="zq-bg" width="100%" height="100%"/>'
    + ticks(["0.00", "246.90", "493.80", "740.70", "987.60", "1234"]) + AXES +
    '<polyline fill="none" stroke="#6366f1" stroke-width="2" stroke-linecap="round" points="52,252 216,252 380,36"/>'
    '<circle data-idx="0" data-y="2.00" data-lbl="a" cx="52" cy="252" r="4" fill="#6366f1" stroke="#fff" '
    'stroke-width="1.5"/>'
    '<circle data-idx="1" data-y="1.00" data-lbl="b" cx="216" cy="252" r="4" fill="#f43f5e" stroke="#fff" '
    'stroke-width="1.5"/>'
    '<circle data-idx="2" data-y="1234.50" data-lbl="c" cx="380" cy="36" r="4" fill="#10b981" stroke="#fff" '
    'stroke-width="1.5"/>'
    f'<text x="52" y="266" {XT}>a</text><text x="216" y="266" {XT}>b</text><text x="380" y="266" {XT}>c</text>'
    '</svg>')


@pytest.mark.parametrize("chart, golden", [
    (lambda: z.build_bar_chart("", ["a", "b"], [2, 1], width=400, height=300), BAR_GOLDEN),
    (lambda: z.build_hbar("", ["a", "b"], [2, 1], width=400, height=300, color_groups=["g", "h"]), HBAR_GOLDEN),
    (lambda: z.build_line_chart("", ["a", "b", "c"], [2, 1, 1234.5], width=400, height=300), LINE_GOLDEN),
])
def test_golden_svg(chart, golden):
    page = chart()
    assert svg_of(page) == golden
    text = normalised(str(page))
    assert text.startswith("<!DOCTYPE html>") and text.count("zqpN") >= 2
    assert hover_data(page) == []


def test_page_frame_escapes_title_and_is_stable():
    a, b = (z.build_bar_chart("a<b&c", ["x"], [1]) for _ in range(2))
    assert normalised(str(a)) == normalised(str(b)) and str(a) != str(b)
    assert "<title>a&lt;b&amp;c</title>" in str(a) and ">a&lt;b&amp;c</text>" in svg_of(a)


def value_labels(chart):
    return re.findall(r'<text data-of="\d+"[^>]*>([^<]*)</text>', svg_of(chart))


def bar_rects(chart):
    """The bars (of a chart or its SVG), each with the attributes its page's
    facts give it."""
    return [r for r in parse_svg(chart).iter(SVG_NS + "rect") if r.get("data-idx") is not None]


def test_bar_value_labels():
    c = z.build_bar_chart("", list("abc"), [999.999, 1000, 9999], show_text=True)
    assert value_labels(c) == ["1000.00", "1.00k", "10.00k"]
    # Ticks of 10000 and more are written 2k ... 10k, and the values with them.
    c = z.build_bar_chart("", list("abcde"), [999.999, 1000, 9999, 10000, 10000], show_text=True)
    assert value_labels(c) == ["1000", "1000", "9999", "10k", "10k"]
    h = z.build_hbar("", list("abcd"), [999.999, 1000, 9999, 12345], show_text=True)
    assert value_labels(h) == ["1000.00", "1.00k", "10.00k", "12k"]


def test_bar_groups_legend_and_fixed_colour():
    c = z.build_bar_chart("", ["p", "q", "r"], [1, 2, 3], color_groups=["a", "b", "a"], color_hex=0xFF0000)
    svg = svg_of(c)
    assert [r.get("data-series") for r in bar_rects(c)] == ["0", "1", "0"]
    assert re.findall(r'<rect data-idx[^>]*fill="(#\w+)"', svg) == ["#ff0000"] * 3
    legend = re.findall(r'<g data-legend="1" data-series="(\d)"><rect x="(\d+)" y="(\d+)"[^>]*fill="(#\w+)"', svg)
    assert legend == [("0", "764", "44", "#6366f1"), ("1", "764", "62", "#f43f5e")]
    # A shorter group list is ignored as a whole.
    assert "data-legend" not in svg_of(z.build_bar_chart("", ["p", "q"], [1, 2], color_groups=["a"]))


def test_negative_vertical_bar_hangs_from_the_zero_line():
    svg = svg_of(z.build_bar_chart("", ["a", "b"], [2, -1], width=400, height=300))
    # The axis runs from -1 to 2: the zero line a third up the 216-pixel plot.
    assert [(r.get("y"), r.get("height")) for r in bar_rects(svg) if r.get("data-lbl") == "b"] == [("180", "72")]
    assert 'y1="180" x2="380" y2="180" stroke="#94a3b8" stroke-width="1" class="zq-zl"' in svg
    assert 'height="-' not in svg


def test_bar_sort_reorders_bars_and_their_cards():
    cards = z.build_hover_json(["A", "B", "C"])
    c = z.build_bar_chart("", ["a", "b", "c"], [1, 3, 2], sort_order="desc", hover_json=cards)
    assert [(r.get("data-idx"), r.get("data-lbl")) for r in bar_rects(c)] == [("0", "b"), ("1", "c"), ("2", "a")]
    assert [card["title"] for card in hover_data(c)] == ["B", "C", "A"]
    # A card missing for a drawn bar leaves a hole the page fills from the bar itself.
    c = z.build_bar_chart("", ["a", "b", "c"], [1, 3, 2], sort_order="asc", hover_json=z.build_hover_json(["A", "B"]))
    assert [card and card["title"] for card in hover_data(c)] == ["A", None, "B"]


def test_bar_orientation_words():
    assert 'x="132"' in svg_of(z.build_bar_chart("", ["a"], [1], orientation="Horizontal"))
    assert 'x="132"' not in svg_of(z.build_bar_chart("", ["a"], [1], orientation="vertical"))
    assert 'width="900" height="500"' in svg_of(z.build_hbar("", ["a"], [1]))
    assert "rotate(90" in str(z.build_hbar("", ["a"], [1], orientation="h"))


def test_line_markers_and_ticks():
    c = z.build_line_chart("", [str(i) for i in range(31)], list(range(31)))
    assert re.findall(r'<circle data-idx="(\d+)"', svg_of(c)) == [str(i) for i in range(0, 31, 2)]
    c = z.build_line_chart("", ["January 2024"] * 13, [1] * 13, show_points=False)
    assert svg_of(c).count(">January 20\u2026<title>January 2024</title></text>") == 7 and "<circle" not in svg_of(c)
    with nothing_to_draw():
        z.build_line_chart("", ["a"], [1])


@pytest.mark.parametrize("builder", [z.build_bar_chart, z.build_hbar, z.build_line_chart])
@pytest.mark.parametrize("kwargs, fragment", [
    ({"width": 900.5}, r"^argument 'width' must be a whole number, got a float \(900.5\)$"),
    ({"values": [1.0, float("nan")]}, r"^values\[1\] is NaN: "),
    ({"palette": ["red"]}, r"^palette\[0\] must be a whole number, got a str \('red'\)$"),
])
def test_unreadable_options_raise(builder, kwargs, fragment):
    args = {"labels": ["a", "b"], "values": [1, 2], **kwargs}
    with pytest.raises(ValueError, match=fragment):
        builder("t", **args)


def test_integral_float_options_are_accepted():
    assert 'width="640"' in svg_of(z.build_bar_chart("", ["a"], [1], width=640.0))


# Scatter pages are drawn through plot (and the scatter command's default case).

def scatter(x, y, **kw):
    return z.plot(x, y, kind="scatter", **kw)


def test_scatter_svg_up_to_3000_points_then_canvas():
    xs = list(range(3000))
    svg_page = str(scatter(xs, xs))
    assert svg_page.count("<circle data-idx") == 3000 and "zqcv" not in svg_page
    canvas = str(scatter(xs + [3000], xs + [3000]))
    assert "<circle" not in canvas and 'id="zqcv' in canvas and ",N=3001;" in canvas


def test_scatter_ticks_of_data_across_zero_read_from_zero():
    # A small negative beside positives: both axes hold a zero tick (no
    # "-0.00"), and the point's own value never reads 0.00.
    svg = svg_of(scatter([-0.001, 0.5], [-0.001, 0.2]))
    assert svg.count('>0</text>') == 2 and '>-0.00</text>' not in svg and 'data-x="-0.001"' in svg


def canvas_vars(page):
    text = str(page)
    pw = int(re.search(r"pW=(-?\d+)", text).group(1))
    ph = int(re.search(r"pH=(-?\d+)", text).group(1))
    return canvas_pixels(page), pw, ph


def test_canvas_points_carry_their_values_and_land_on_their_pixels():
    n = 3001
    xs = [float(i) for i in range(n)]
    ys = [float((i * 7) % 101) for i in range(n)]
    page = scatter(xs, ys)
    groups, pw, ph = canvas_vars(page)
    assert len(groups) == 1 and len(groups[0]) == n
    pts = groups[0]
    assert pts[0][0] == 0 and pts[-1][0] == pw - 1
    assert max(p[1] for p in pts) == ph - 1 and min(p[1] for p in pts) == 0
    # Whole numbers travel as whole numbers on their own grid: 12 and 7 bits
    # for a point's axes (3000 and 100 values besides 0, and the codes of 0,
    # NaN and the infinities).
    assert [(p[0], p[1]) for p in canvas_points(page)[0]] == list(zip(xs, ys))
    widths = [json.loads(re.search(rf"{a}=(\[[^\]]*\])", page.html).group(1))[1] for a in ("AX", "AY")]
    assert widths == [12, 7]


def test_canvas_script_strings_cannot_end_the_script():
    title = "a'b\\c\nd\r</script>\u2028\u2029"
    page = str(scatter(list(range(3001)), list(range(3001)), title=title))
    script = page[page.find("<script>(function(){var cv"):]
    script = script[:script.find("</script>")]
    assert "var TT='a\\'b\\\\c\\nd\\r\\u003c/script>\\u2028\\u2029'" in script
    assert "\u2028" not in script and "\r" not in script


def test_options_text_routes():
    import numpy as np
    # A list of lists goes under "series", which the basic bar command does not read.
    with nothing_to_draw():
        z.build_bar_chart("t", ["a"], [[1.0, 2.0]])
    # `Title` is an ordinary keyword, not the title; NumPy arrays are read as lists.
    c = z.build_bar_chart(Title="x", labels=np.array(["a", "b"]), values=np.array([1.0, 2.0]))
    assert "zq-ttl" not in svg_of(c) and svg_of(c).count("<rect data-idx") == 2
    assert 'fill="#112233"' in svg_of(z.build_bar_chart("", ["a"], [1], palette=[0x112233]))
    assert "data-legend" not in svg_of(z.build_bar_chart("", ["a"], [1], palette=[]))
    themed = normalised(str(z.build_line_chart("", ["a", "b"], [1, 2], theme="dark")))
    assert themed != normalised(str(z.build_line_chart("", ["a", "b"], [1, 2])))


def test_line_sort_moves_points_labels_and_cards_together():
    cards = z.build_hover_json(["A", "B", "C"])
    c = z.build_line_chart("", ["a", "b", "c"], [1, 3, 2], sort_order="desc", hover_json=cards, width=400, height=300)
    svg = svg_of(c)
    assert re.findall(r'data-idx="(\d)" data-y="([\d.]+)" data-lbl="(\w)"', svg) == [
        ("0", "3.00", "b"), ("1", "2.00", "c"), ("2", "1.00", "a")]
    assert re.findall(r'class="zq-xt">(\w)</text>', svg) == ["b", "c", "a"]
    assert [card["title"] for card in hover_data(c)] == ["B", "C", "A"]
