"""Bubble charts through `build_bubble`: the style choice, the extents and
radius rule, the drawing order, worked elements of the eight styles and the
positional values."""

import json
import math
import re

import point_truth
import pytest
from axis_truth import texts_inside
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of

import zavaroza as z

SVG = "{http://www.w3.org/2000/svg}"
XY = dict(x=[0, 10], y=[0, 10], sizes=[1, 3])


def bubble(**kw):
    return z.build_bubble("", **kw)


def marks(chart):
    """Attributes of the elements that carry a bubble's index, in page order."""
    return [e.attrib for e in parse_svg(chart).iter() if "data-idx" in e.attrib]


def style_of(chart):
    s = svg_of(chart)
    circles = marks(chart)
    if 'id="irdsf"' in s:
        return "deluxe"
    if 'id="plsf"' in s:
        return "plasma"
    if 'id="zqbg"' in s:
        return "gradient"
    if ">positive</text>" in s:
        return "negative"
    if circles[0].get("fill") == "none":
        return "outlined"
    if circles[0].get("fill-opacity") == "0.55":
        return "labeled"
    return "categorical" if "data-series" in circles[0] else "basic"


@pytest.mark.parametrize("kw, style", [
    (dict(), "basic"),
    (dict(variant="simple"), "basic"),
    (dict(variant="Gradient"), "basic"),
    (dict(variant="basic", categories=["a", "b"]), "categorical"),
    (dict(variant="simple", categories=["a", "b"]), "categorical"),
    (dict(variant="Gradient", categories=["a", "b"]), "categorical"),
    (dict(variant="grouped"), "categorical"),
    (dict(variant="colorscale"), "gradient"),
    (dict(variant="annotated"), "labeled"),
    (dict(variant="diverging"), "negative"),
    (dict(variant="hollow"), "outlined"),
    (dict(variant="iridescent"), "deluxe"),
    (dict(variant="sphere"), "plasma"),
    # A theme draws its own lit style only where no style was chosen.
    (dict(theme="dark"), "deluxe"),
    (dict(theme="glass"), "plasma"),
    (dict(variant="gradient", theme="dark"), "gradient"),
    (dict(variant="plasma", theme="neon"), "plasma"),
    (dict(variant="outlined", theme="glass"), "outlined"),
    (dict(variant="outlined", theme="fire"), "outlined"),
])
def test_style_choice(kw, style):
    assert style_of(bubble(**XY, **kw)) == style


def test_key_precedence_and_radius_defaults():
    radii = lambda c: sorted(float(m["r"]) for m in marks(c))
    assert radii(bubble(x=[0, 1], y=[0, 1], sizes=[1, 2], size=[5, 5])) == [4.0, 40.0]
    assert radii(bubble(x=[0, 1, 2], y=[0, 1, 2], size=[1, 2, 3])) == [4.0, 22.0, 40.0]
    assert [m["data-series"] for m in marks(bubble(**XY, categories=["a", "b"], color_groups=["c", "c"]))] == ["1", "0"]
    assert radii(bubble(**XY, min_size=10)) == [10.0, 40.0]
    # Larger sizes get smaller bubbles: the rule is not reordered.
    assert [m["r"] for m in marks(bubble(**XY, max_size=2))] == ["2.00", "4.00"]


@pytest.mark.parametrize("sizes, word, order", [
    ([1, 5, 3], None, [1, 2, 0]),
    ([1, 5, 3], "asc", [0, 2, 1]),
    ([1, 5, 3], "ascending", [0, 2, 1]),
    ([1, 5, 3], "ASC", [1, 2, 0]),
    ([2, -2], None, [0, 1]),
])
def test_drawing_order(sizes, word, order):
    kw = dict(sort_order=word) if word else {}
    chart = bubble(x=list(range(len(sizes))), y=[1] * len(sizes), sizes=sizes, **kw)
    assert [int(m["data-idx"]) for m in marks(chart)] == order


def test_extents_and_mapping():
    # The shortest list counts.
    assert sorted(int(m["data-idx"]) for m in marks(bubble(x=[1, 2, 3, 4, 5], y=[1, 2, 3], sizes=[1, 2, 3, 4]))) == [0, 1, 2]
    # pad 0.8: x 0 sits at 56 + trunc(824 * 0.8 / 11.6).
    basic = svg_of(bubble(**XY, labels=["a"]))
    assert ('<circle data-idx="1" data-y="10.00" cx="823" cy="67" r="40.00" fill="#6366f1" fill-opacity="0.6" '
            'stroke="#6366f1" stroke-width="1.50"/><circle data-idx="0" data-y="0.00" data-lbl="a" cx="112" '
            'cy="420" r="4.00" fill="#6366f1" fill-opacity="0.6" stroke="#6366f1" stroke-width="1.50"/>') in basic
    # Equal absolute sizes: one radius.
    assert {m["r"] for m in marks(bubble(x=[0, 1], y=[0, 1], sizes=[2, -2]))} == {"4.00"}
    # One bubble: centred, at min_size.
    [one] = marks(bubble(x=[3], y=[7], sizes=[9], min_size=6))
    assert abs(int(one["cx"]) - 468) <= 1 and abs(int(one["cy"]) - 243) <= 1 and one["r"] == "6.00"


def test_basic_colour_and_stroke():
    [a, _] = marks(bubble(**XY, color_hex=0xFF8800, stroke_width=0))
    assert (a["fill"], a["stroke"], a["stroke-width"]) == ("#ff8800", "#ff8800", "0.00")


def test_categorical_series_colours_and_legend():
    chart = bubble(x=[0, 1, 2, 3], y=[0, 1, 2, 3], sizes=[1, 1, 1, 1], categories=["b", "a", "b", "c"])
    got = {m["data-idx"]: (m["data-series"], m["fill"]) for m in marks(chart)}
    assert got == {"0": ("0", "#6366f1"), "1": ("1", "#f43f5e"), "2": ("0", "#6366f1"), "3": ("2", "#10b981")}
    legend = [(g.attrib["data-series"], g.find(SVG + "rect").attrib["x"], g.find(SVG + "rect").attrib["y"],
               g.find(SVG + "text").text) for g in parse_svg(chart).iter(SVG + "g") if "data-legend" in g.attrib]
    assert legend == [("0", "770", "42", "b"), ("1", "770", "62", "a"), ("2", "770", "82", "c")]
    # Past the end of the categories a bubble numbers its own series.
    short = {m["data-idx"]: m["data-series"] for m in marks(bubble(x=[0, 1, 2], y=[0, 1, 2], sizes=[1, 1, 1],
                                                                     categories=["x"]))}
    assert short == {"0": "0", "1": "1", "2": "2"}


def test_categorical_empty_category_takes_its_own_series():
    chart = bubble(x=[0, 1, 2, 3], y=[0, 1, 2, 3], sizes=[1, 1, 1, 1], categories=["a", "", "b", "a"])
    got = {m["data-idx"]: (m["data-series"], m["fill"]) for m in marks(chart)}
    assert got["1"] == ("2", "#10b981")
    assert got["0"][0] == got["3"][0] == "0"
    # With no non-empty category the list is empty: series 0, basic width.
    only_empty = bubble(x=[0, 1], y=[0, 1], sizes=[1, 1], categories=["", ""])
    assert {m["data-series"] for m in marks(only_empty)} == {"0"}
    assert 'data-legend' not in svg_of(only_empty)


def test_gradient_scale_and_bar():
    chart = bubble(x=[0, 1, 2, 3, 4], y=[0, 1, 2, 3, 4], sizes=[1] * 5, color_values=[0, 0.25, 0.5, 0.75, 1],
                   variant="gradient")
    fills = {m["data-idx"]: m["fill"] for m in marks(chart)}
    assert fills == {"0": "#6366f1", "1": "#875ccc", "2": "#ac53a8", "3": "#d04983", "4": "#f43f5e"}
    s = svg_of(chart)
    assert ('<defs><linearGradient id="zqbg" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#6366f1"/>'
            '<stop offset="1" stop-color="#f43f5e"/></linearGradient></defs><rect x="836" y="44" width="14" '
            'height="398" fill="url(#zqbg)" stroke="#475569" stroke-width="0.5"/>') in s
    assert re.findall(r'<text x="854" y="(\d+)"[^>]*>([^<]*)</text>', s) == [("52", "1.00"), ("442", "0.00")]
    # Too few colour values: the absolute sizes drive the colours.
    [big, small] = marks(bubble(x=[0, 1], y=[0, 1], sizes=[-3.5, 1], color_values=[9], variant="gradient"))
    assert (big["data-c"], big["fill"], small["fill"]) == ("3.50", "#f43f5e", "#6366f1")
    # A short chart keeps a bar of 40.
    assert 'height="40" fill="url(#zqbg)"' in svg_of(bubble(**XY, variant="gradient", height=130))


def test_labeled_labels():
    labels = ["abcdefghijklmnopqrstuvwxy", "R&D", ""]
    chart = bubble(x=[0, 1, 2], y=[0, 5, 1], sizes=[1, 4, 2.3], labels=labels, variant="labeled")
    circles = {m["data-idx"]: m for m in marks(chart)}
    assert all(set(m) == {"data-idx", "cx", "cy", "r", "fill", "fill-opacity", "stroke", "stroke-width"}
               for m in circles.values())
    texts = re.findall(r'<text x="(-?\d+)" y="(-?\d+)" text-anchor="middle"[^>]*paint-order="stroke">(.*?)</text>',
                       svg_of(chart))
    # Largest first; the empty label draws nothing; a cut one ends in an ellipsis.
    assert [t[2] for t in texts] == ["R&amp;D", "abcdefghijklmnopqr\u2026<title>" + labels[0] + "</title>"]
    for (x, y, _), i in zip(texts, ["1", "0"]):
        c = circles[i]
        assert (x, int(y)) == (c["cx"], int(c["cy"]) - int(float(c["r"])) - 4)
    coloured = marks(bubble(x=[0, 1, 2, 3], y=[0, 1, 2, 3], sizes=[1] * 4, categories=["b", "a", "b", ""],
                            variant="labeled"))
    assert [m["fill"] for m in coloured] == ["#6366f1", "#f43f5e", "#6366f1", "#6366f1"]


def test_negative_signs_and_key():
    chart = bubble(x=[0, 1], y=[0, 1], sizes=[-5, 5], labels=["n"], variant="negative")
    s = svg_of(chart)
    assert ('<circle data-idx="0" data-y="0.00" data-s="-5.00" data-lbl="n" cx="104" cy="420" r="4.00" '
            'fill="#6366f1" fill-opacity="0.25" stroke="#6366f1" stroke-width="2.00" stroke-dasharray="4,3"/>') in s
    assert 'data-s="5.00" cx="' in s and 'fill="#f43f5e" fill-opacity="0.6"' in s
    assert ('<rect x="770" y="44" width="12" height="12" fill="#f43f5e" fill-opacity="0.6"/><text x="788" y="54" '
            'font-family="Arial,sans-serif" font-size="11" fill="#374151">positive</text><rect x="770" y="64" '
            'width="12" height="12" fill="#6366f1" fill-opacity="0.25" stroke="#6366f1" stroke-width="1.5" '
            'stroke-dasharray="4,3"/><text x="788" y="74" font-family="Arial,sans-serif" font-size="11" '
            'fill="#374151">negative</text>') in s
    widths = [m["stroke-width"] for m in marks(bubble(x=[0, 1], y=[0, 1], sizes=[-1, 2], stroke_width=3,
                                                      variant="negative"))]
    assert widths == ["3.00", "3.00"]


def test_outlined_rings_carry_their_category():
    chart = bubble(x=[0, 1, 2, 3], y=[0, 1, 2, 3], sizes=[1, 1, 1, 1], categories=["b", "a", ""],
                   variant="outlined", stroke_width=1)
    rings = {m["data-idx"]: m for m in marks(chart)}
    assert [(rings[i].get("data-series"), rings[i]["stroke"]) for i in "0123"] == [
        ("0", "#6366f1"), ("1", "#f43f5e"), (None, "#6366f1"), (None, "#6366f1")]
    assert {m["stroke-width"] for m in rings.values()} == {"2.50"}
    assert '<circle data-idx="0" data-series="0" data-y="0.00" cx="' in svg_of(chart)
    plain = marks(bubble(**XY, variant="outlined", color_hex=0x10B981))
    assert {m["stroke"] for m in plain} == {"#10b981"} and "data-legend" not in svg_of(bubble(**XY, variant="ring"))


def test_deluxe_and_plasma_groups():
    deluxe = svg_of(bubble(**XY, labels=["a"], variant="deluxe"))
    assert ('<g data-idx="0" data-y="0.00" data-lbl="a"><circle cx="112" cy="420" r="4.80" fill="#3b82f6" '
            'fill-opacity="0.12" filter="url(#irdsf)"/><circle cx="112" cy="420" r="4.00" fill="url(#irdrg0)" '
            'stroke="#3b82f6" stroke-width="0.8" stroke-opacity="0.45"/><circle cx="112" cy="420" r="4.00" '
            'fill="url(#irdsh0)"/></g>') in deluxe
    assert 'r="48.00" fill="#7c3aed"' in deluxe
    assert deluxe.index("<defs>") < deluxe.index('class="zq-xt"')
    assert re.findall(r'<radialGradient id="(\w+)"', deluxe) == ["irdrg0", "irdsh0", "irdrg1", "irdsh1"]
    many = svg_of(bubble(x=list(range(8)), y=[1] * 8, sizes=[1] * 8, variant="soap"))
    assert 'fill="url(#irdrg7)" stroke="#3b82f6"' in many
    [one] = [m for m in marks(bubble(x=[1], y=[1], sizes=[1], variant="plasma"))]
    assert "data-y" in one
    plasma = svg_of(bubble(x=[1], y=[1], sizes=[1], variant="orb"))
    assert re.findall(r'r="([\d.]+)"', plasma[plasma.index('<g data-idx'):]) == ["8.80", "6.40", "4.60", "2.20"]
    assert plasma.count("<defs>") == 1 and 'stroke="#00e5ff" stroke-width="1" stroke-opacity="0.12"' in plasma


def page_id(chart):
    return int(re.search(r"zqp(\d+)", str(chart)).group(1))


@pytest.mark.parametrize("variant", ["basic", "categorical", "gradient", "labeled", "negative", "outlined",
                                     "deluxe", "plasma"])
def test_empty_input_takes_no_page_id(variant):
    before = page_id(bubble(**XY))
    with nothing_to_draw():
        bubble(x=[1, 2], y=[], sizes=[1, 2], variant=variant)
    with nothing_to_draw():
        z.build_bubble("", ["a", "b"], [1, 2], variant=variant)
    assert page_id(bubble(**XY)) == before + 1


def test_positional_values_stand_for_sizes_and_colour_values():
    chart = z.build_bubble("", ["p", "q"], [1, 3], x=[0, 10], y=[0, 10], variant="gradient")
    got = {m["data-idx"]: (m["r"], m["data-c"], m.get("data-lbl")) for m in marks(chart)}
    assert got == {"0": ("4.00", "1.00", "p"), "1": ("40.00", "3.00", "q")}
    named = marks(z.build_bubble("", None, [5, 5], x=[0, 1], y=[0, 1], sizes=[1, 2], color_values=[7, 8],
                                 variant="gradient"))
    assert sorted((m["r"], m["data-c"]) for m in named) == [("4.00", "7.00"), ("40.00", "8.00")]


def test_key_given_twice_names_it():
    with pytest.raises(ValueError, match="`x`"):
        bubble(x=[1, 2], x_values=[1, 2], y=[1, 2], sizes=[1, 2])


def test_cards_belong_to_their_bubbles():
    cards = [{"title": f"card {i}"} for i in range(3)]
    chart = bubble(x=[0, 1, 2], y=[0, 1, 2], sizes=[1, 3, 2], hover_json=json.dumps(cards), variant="deluxe")
    assert [m["data-idx"] for m in marks(chart)] == ["1", "2", "0"]
    assert [c["title"] for c in hover_data(chart)] == ["card 0", "card 1", "card 2"]
    assert hover_data(bubble(**XY)) == []


def test_text_keys_leave_the_svg_alone():
    ids = lambda c: re.sub(r"zqp\d+", "zqpN", svg_of(c))
    assert ids(bubble(**XY, show_values=True, show_text=True)) == ids(bubble(**XY))
    assert ids(bubble(**XY, gridlines=False)) == ids(bubble(**XY)) != ids(bubble(**XY, gridlines=True))


@pytest.mark.parametrize("case", sorted(point_truth.USER_DATA))
@pytest.mark.parametrize("style", ["basic", "categorical", "gradient", "labeled", "outlined", "negative", "plasma",
                                   "deluxe"])
def test_user_data_axes(style, case):
    """Every style's ticks tell the truth about huge, tiny, signed, equal and
    single values, and place each bubble by them."""
    x, y = point_truth.USER_DATA[case]
    n = len(x)
    chart = bubble(x=x, y=y, sizes=[abs(v) + 1 for v in x], labels=[f"P{i}" for i in range(n)],
                   categories=["a", "b"] * (n // 2) + ["a"] * (n % 2), variant=style)
    root = parse_svg(chart)
    drawn = [e for e in root.iter() if "data-idx" in e.attrib]
    assert len(drawn) == n
    point_truth.check_points(root, [(x[int(e.get("data-idx"))], y[int(e.get("data-idx"))],
                                     *point_truth.first_circle(e)) for e in drawn])
    if "data-y" in drawn[0].attrib:
        assert [float(e.get("data-y")) for e in drawn] == pytest.approx([y[int(e.get("data-idx"))] for e in drawn],
                                                                         rel=0.01)


def test_user_data_colour_bar_and_legend():
    # Sizes 1.0000012 to 1.0000041: the bar's ends read apart.
    x, _ = point_truth.USER_DATA["micro"]
    bar = svg_of(bubble(x=x, y=x, sizes=[abs(v) + 1 for v in x], variant="gradient"))
    # The colour bar's values are data: their grey as dark as reads at 3:1 on white.
    assert re.findall(r'fill="#8896aa">([^<]*)</text>', bar) == ["1.000003", "1.000001"]
    # Colour values: two decimals while the series reads in them, the exact
    # value where none does (1e-6) and where two decimals would read 0.00
    # (0.004 of a series up to 0.9).
    for colours, shown in (([0.004, 0.5, 0.9], ["0.004", "0.50", "0.90"]), ([1e-6, 3e-6], ["1e-6", "3e-6"])):
        n = len(colours)
        for page in (bubble(x=list(range(n)), y=list(range(n)), sizes=[1] * n, color_values=colours, variant="gradient"),
                     z.build_scatter_chart("", x=list(range(n)), y=list(range(n)), color_values=colours,
                                           variant="gradient")):
            assert sorted(re.findall(r'data-c="([^"]*)"', svg_of(page))) == shown
    # Forty categories: the legend ends in "+N more" inside the picture.
    names = [f"Category {k:02d} of the regional sales" for k in range(40)]
    chart = bubble(x=list(range(40)), y=list(range(40)), sizes=[1] * 40, categories=names, variant="categorical")
    assert "more<title>" in svg_of(chart)
    texts_inside(parse_svg(chart))
    # Labels that would cover one drawn before are left out; their bubbles
    # carry the name for the card.
    chart = bubble(x=[1, 1, 9], y=[1, 1, 9], sizes=[2, 2, 1], labels=["a", "b", "c"], variant="labeled")
    assert re.findall(r'paint-order="stroke">([^<]*)</text>', svg_of(chart)) == ["a", "c"]
    assert [m.get("data-lbl") for m in marks(chart)] == [None, "b", None]
