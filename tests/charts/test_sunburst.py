"""Sunbursts: the partition and ring geometry, the sector path and labels,
the style words, colours and opacities, the donut's total, the full-turn
ring, and pages that parse."""

import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of

GOLDEN = pathlib.Path(__file__).parent / "golden"
STYLES = ["basic", "donut", "flame", "rainbow", "outlined", "gapped", "depth_fade", "mono"]
ABCD = dict(labels=["A", "B", "C", "D"], values=[10, 30, 5, 5], parents=["", "", "A", "A"])


def sectors(svg):
    return re.findall(r'<path data-idx="(\d+)" data-y="([^"]*)" data-kv-pct="([^"]*)" data-lbl="([^"]*)" '
                      r'd="([^"]*)" ([^/]*)/>', svg)


def chart(title="T", **kw):
    args = dict(ABCD)
    args.update(kw)
    return z.build_sunburst(title, args.pop("labels"), args.pop("values"), **args)


def test_golden_svg():
    page = chart()
    assert svg_of(page) == (GOLDEN / "sunburst_basic.svg").read_text(encoding="utf-8")
    parse_svg(page)
    assert hover_data(page) == []


def test_partition_and_rings():
    got = sectors(svg_of(chart()))
    assert [(s[0], s[1], s[2], s[3]) for s in got] == [
        ("0", "10.00", "25.00%", "A"), ("1", "30.00", "75.00%", "B"), ("2", "5.00", "12.50%", "C"),
        ("3", "5.00", "12.50%", "D")]
    assert got[0][4] == "M 350.00 181.00 A 183 183 0 0 1 533.00 364.00 L 410.00 364.00 A 60 60 0 0 0 350.00 304.00 Z"
    assert " A 307 307 " in got[2][4] and " A 184 184 " in got[2][4]
    assert [s[5] for s in got] == ['fill="#6366f1" opacity="0.92" stroke="#fff" stroke-width="0.8"',
                                   'fill="#f43f5e" opacity="0.92" stroke="#fff" stroke-width="0.8"',
                                   'fill="#6366f1" opacity="0.76" stroke="#fff" stroke-width="0.8"',
                                   'fill="#6366f1" opacity="0.76" stroke="#fff" stroke-width="0.8"']
    assert svg_of(chart()).endswith('<circle cx="350" cy="364" r="59" fill="#fff"/></svg>')


def test_three_levels_path_and_label():
    svg = svg_of(chart(labels=["Abcdefghijklmnopqrst", "B", "C", "D"], values=[10, 30, 10, 10],
                       parents=["", "", "Abcdefghijklmnopqrst", "C"]))
    a = sectors(svg)[0]
    # Outer radius 309, hole 60, three rings of 83.
    assert a[4] == "M 350.00 222.00 A 142 142 0 0 1 492.00 364.00 L 410.00 364.00 A 60 60 0 0 0 350.00 304.00 Z"
    assert re.search(r'<text x="421.42" y="292.58" text-anchor="middle" font-family="Arial,sans-serif" '
                     r'font-size="10" fill="#fff" pointer-events="none">Abcdefghijklmno\u2026'
                     r'<title>Abcdefghijklmnopqrst</title></text>', svg)


def test_large_arc_flag_at_half_a_turn():
    svg = svg_of(z.build_sunburst("", ["a", "b"], [1, 1], parents=["", ""]))
    assert [" 0 0 1 " in s[4] for s in sectors(svg)] == [True, True]
    svg = svg_of(z.build_sunburst("", ["a", "b"], [1.0001, 1], parents=["", ""]))
    assert " 0 1 1 " in sectors(svg)[0][4] and " 0 0 1 " in sectors(svg)[1][4]


def test_full_turn_is_a_ring():
    (s,) = sectors(svg_of(z.build_sunburst("", ["R"], [1], parents=[""])))
    assert s[4] == ("M 350.00 29.00 A 321 321 0 0 1 350.00 671.00 A 321 321 0 0 1 350.00 29.00 L 350.00 287.00 "
                    "A 63 63 0 0 0 350.00 413.00 A 63 63 0 0 0 350.00 287.00 Z")


def test_hierarchy_rules():
    # Last label wins, cycles and unknown parents detach, a parent keeps a
    # larger value, leaves of 0 are not drawn.
    svg = svg_of(z.build_sunburst("", ["P", "P", "x", "y", "z", "w", "n"], [1, 100, 10, 20, 5, 5, 0],
                                  parents=["", "", "P", "P", "w", "z", "P"]))
    assert [(s[0], s[1]) for s in sectors(svg)] == [("0", "1.00"), ("1", "100.00"), ("2", "10.00"), ("3", "20.00")]
    with nothing_to_draw():
        z.build_sunburst("", ["a"], [1])
    with nothing_to_draw():
        z.build_sunburst("", ["a", "b"], [1, 2], parents=["b", "a"])
    with pytest.raises(ValueError, match="a sunburst needs values above 0; all 2 `values` are 0 or less"):
        z.build_sunburst("", ["a", "b"], [0, 0], parents=["", "a"])


@pytest.mark.parametrize("word,style", [(w, s) for s, ws in {
    "basic": ["basic", "default", "classic", "ring", "", "Basic", "Donut"],
    "donut": ["hole", "donut", "ring_hole", "donut_ring"], "flame": ["warm", "heat", "fire", "flame"],
    "rainbow": ["hue", "prism", "rainbow", "spectrum"], "outlined": ["stroke", "outline", "outlined", "wireframe"],
    "gapped": ["gapped", "spaced", "petals", "isolated"], "depth_fade": ["fade", "depth", "fading", "depth_fade"],
    "mono": ["mono", "single", "uniform", "monochrome"]}.items() for w in ws])
def test_style_words(word, style):
    tails = {"basic": 'fill="#6366f1" opacity="0.92" stroke="#fff" stroke-width="0.8"',
             "donut": 'fill="#6366f1" opacity="0.92" stroke="#fff" stroke-width="1"',
             "flame": 'fill="#b91c1c" opacity="0.95" stroke="#fff" stroke-width="0.6"',
             "rainbow": 'fill="#e2b736" opacity="0.95" stroke="#fff" stroke-width="0.6"',
             "outlined": 'fill="#ffffff" fill-opacity="0.6" stroke="#6366f1" stroke-width="3" stroke-linejoin="round"',
             "gapped": 'fill="#6366f1" opacity="0.95"', "depth_fade": 'fill="#6366f1" opacity="1.00" stroke="#fff" '
             'stroke-width="0.8"', "mono": 'fill="#6366f1" opacity="0.95" stroke="#fff" stroke-width="0.8"'}
    assert sectors(svg_of(chart(variant=word)))[0][5] == tails[style]


def test_colours_by_style():
    deep = dict(labels=list("abcdefg"), values=[1] * 7, parents=["", "a", "b", "c", "d", "e", "f"])
    flame = [re.search(r'fill="#(\w+)"', s[5]).group(1) for s in sectors(svg_of(chart(**deep, variant="flame")))]
    assert flame == ["b91c1c", "ea580c", "f59e0b", "fbbf24", "fde68a", "fef3c7", "fef3c7"]
    mono = [re.search(r'opacity="([\d.]+)"', s[5]).group(1) for s in sectors(svg_of(chart(**deep, variant="mono")))]
    assert mono == ["0.95", "0.79", "0.63", "0.47", "0.31", "0.25", "0.25"]
    fade = svg_of(chart(**deep, variant="depth_fade"))
    assert re.findall(r'opacity="([\d.]+)"', fade)[:6] == ["1.00", "0.82", "0.64", "0.46", "0.28", "0.25"]
    rainbow = [re.search(r'fill="#(\w+)"', s[5]).group(1) for s in sectors(svg_of(chart(variant="rainbow")))]
    assert rainbow == ["e2b736", "3661e2", "d46725", "bfd425"]
    ring = sectors(svg_of(z.build_sunburst("", ["r"], [1], parents=[""], variant="rainbow")))
    assert 'fill="#36e2e2"' in ring[0][5]


# Thousands that round to 1000.00 read as millions (never "1000.00k").
@pytest.mark.parametrize("total,text", [(999.996, "1000.00"), (999999, "1.00M"), (1e6, "1.00M"), (0.5, "0.50"),
                                        (1234.5, "1.23k"), (2345678, "2.35M")])
def test_donut_total(total, text):
    svg = svg_of(z.build_sunburst("", ["r"], [total], parents=[""], variant="donut"))
    assert svg.endswith(f'font-size="15" font-weight="700" fill="#1f2937">{text}</text></svg>')


def test_gapped_sectors():
    svg = svg_of(chart(variant="gapped"))
    a, b, c, d = sectors(svg)
    assert " A 182 182 " in a[4] and " A 61 61 " in a[4] and " A 306 306 " in c[4] and " A 185 185 " in c[4]
    assert 'opacity="0.82"' in c[5]


@pytest.mark.parametrize("style", STYLES)
def test_every_style_parses_and_escapes(style):
    page = z.build_sunburst("<T>", ["a<b", "c'd", "e&f"], [3, 2, 1], parents=["", "a<b", "a<b"], variant=style)
    parse_svg(page)
    assert "a<b" not in svg_of(page)


def label_fills(svg):
    return re.findall(r'font-size="\d+" fill="([^"]+)" pointer-events="none">([^<]*)<', svg)


def test_labels_take_the_dark_text_where_white_would_not_read():
    # Basic: the roots' rings (0.92) keep white; the paler second ring (0.76,
    # 3.0:1) takes dark text.
    assert label_fills(svg_of(chart())) == [("#fff", "A"), ("#fff", "B"), ("#1f2937", "C"), ("#1f2937", "D")]
    # Rainbow: the yellow of the first quarter (hue 45) reads in dark, the blue in white.
    assert label_fills(svg_of(chart(variant="rainbow")))[:2] == [("#1f2937", "A"), ("#fff", "B")]
    # Outlined sectors are near white: dark everywhere.
    assert {f for f, _ in label_fills(svg_of(chart(variant="outlined")))} == {"#1f2937"}


def test_values_at_zero_are_named_at_the_foot_and_below_zero_refused():
    svg = svg_of(z.build_sunburst("T", ["All", "North", "South", "East", "West"], [0, 120, 0, 45, 0],
                                  parents=["", "All", "All", "All", "All"]))
    assert [s[3] for s in sectors(svg)] == ["All", "North", "East"]
    assert ('<text x="8" y="692" font-family="Arial,sans-serif" font-size="11" fill="#6b7280">Not drawn, 0 or below: '
            'South 0, West 0</text>') in svg
    # The rings leave 18 px at the foot: m = min(700 - 28 - 18, 700) = 654, centre y (682 + 28) / 2.
    assert '<circle cx="350" cy="355" r="57" fill="#fff"/>' in svg
    # A parent given as 0 takes its children's sum and is drawn: not named.
    parent = svg_of(z.build_sunburst("", ["P", "a"], [0, 3], parents=["", "P"]))
    assert "Not drawn" not in parent and [s[1] for s in sectors(parent)] == ["3.00", "3.00"]
    # A value below 0, a parent's too, is refused by its place.
    for values, named in [([0, 120, -80, 45, -230], "2 of the 5 `values` are below 0: South -80, West -230"),
                          ([-5, 3, 0, 0, 0], "1 of the 5 `values` are below 0: All -5")]:
        with pytest.raises(ValueError) as e:
            z.build_sunburst("T", ["All", "North", "South", "East", "West"], values,
                             parents=["", "All", "All", "All", "All"])
        assert str(e.value) == "build_sunburst has nothing to draw: a sunburst needs values of 0 or more; " + named


def test_totals_and_values_in_readable_forms():
    big = svg_of(chart(values=[1e9, 3e9, 5e8, 5e8], variant="donut"))
    assert ">4B</text>" in big
    tiny = svg_of(chart(values=[1e-6, 3e-6, 5e-7, 5e-7], variant="donut"))
    assert ">4e-6</text>" in tiny and [s[1] for s in sectors(tiny)][:2] == ["1e-6", "3e-6"]
    assert ">70.00</text>" in svg_of(chart(values=[20, 50, 5, 5], variant="donut"))
