"""Gauges: the eight dials at the worked reading, the style words, the number
forms, arcs and thresholds, and the reading rules of reversed scales."""

import re

import pytest
from page_support import parse_svg, svg_of

import zavaroza as z


def gauge(variant="basic", **kw):
    args = {"value": 75, "label": "Speed"}
    args.update(kw)
    return z.build_gauge("G", variant=variant, **args)


@pytest.mark.parametrize("variant, parts", [
    ("basic", ['d="M 86.00 195.00 A 114.00 114.00 0 0 1 235.23 86.58"',
               'd="M 86.00 195.00 A 114.00 114.00 0 0 1 280.61 114.39" fill="none" stroke="#f59e0b" '
               'stroke-width="22.52"',
               '<circle cx="280.61" cy="114.39" r="8.21" fill="#f59e0b"/>',
               'x2="258.04" y2="136.96" stroke="#1e293b" stroke-width="2.5"',
               'font-size="28" fill="#1e293b">75.0</text>', 'y="245.00" text-anchor', '>100</text>']),
    ("tick", ['<line x1="99.34" y1="195.00" x2="68.56" y2="195.00"', '<text x="56.56" y="198.00"',
              '<line x1="100.58" y1="179.25" x2="76.26" y2="175.40"', '<text x="102.92" y="100.92"',
              '>25</text>', '<text x="343.44" y="198.00"', 'x2="256.43" y2="138.57"']),
    ("radial", ['stroke-dasharray="508.94 169.65" transform="rotate(-90 200.00 165.00)"', '>75%</text>']),
    ("sleek", ['d="M 86.00 195.00 A 114.00 114.00 0 0 1 314.00 195.00" fill="none" stroke="#e5e7eb" '
               'stroke-width="24.52" stroke-linecap="round"/>',
               'font-size="40" fill="#0f172a">75</text>', 'y="231.00"']),
    ("arc270", ['d="M 123.63 241.37 A 108.00 108.00 0 1 1 299.78 123.67"', '<text x="115.76" y="256.80"',
                '<text x="284.24" y="256.80"']),
    ("glow", ['filter="url(#zq-g-glow)"/>', '<circle cx="280.61" cy="114.39" r="12.31" fill="#f59e0b" '
              'filter="url(#zq-g-glow)"/>']),
    ("concentric", ['d="M 129.32 195.00 A 70.68 70.68 0 0 1 205.55 124.54" fill="none" stroke="#94a3b8" '
                    'stroke-width="15.36" stroke-linecap="round" opacity="0.60"/>', '>75/100</text>']),
])
def test_worked_dials(variant, parts):
    svg = svg_of(gauge(variant))
    for part in parts:
        assert part in svg, part
    parse_svg(gauge(variant))


def test_segments_and_glow_block():
    svg = svg_of(gauge("segmented"))
    paths = re.findall(r'<path d="([^"]*)" fill="none" stroke="(#\w+)"', svg)
    assert paths[0][0] == "M 86.08 190.70 A 114.00 114.00 0 0 1 87.98 173.84"
    assert paths[7][0] == "M 204.30 81.08 A 114.00 114.00 0 0 1 221.16 82.98"
    assert [c for _, c in paths] == ["#f59e0b"] * 11 + ["#e5e7eb"] * 3
    glow = svg_of(gauge("glow"))
    block = glow[glow.find("<defs>"):glow.find("</defs>") + 7]
    assert len(block) == 214 and 'stdDeviation="6"' in block


def test_concentric_comparison_decides_ring_and_caption():
    given = svg_of(gauge("concentric", comparison=60))
    assert "221.84 127.78" in given and 'opacity="0.95"' in given and ">vs 60</text>" in given
    zero = svg_of(gauge("concentric", comparison=0))
    assert ">vs 0</text>" in zero and "0 0 0 129.32 195.00" in zero
    negative = svg_of(gauge("concentric", comparison=-10, min_val=-50, max_val=50))
    assert ">vs -10</text>" in negative
    # Without a comparison the inner ring echoes the value and the caption reads value/max,
    # also on a range below zero.
    echo = svg_of(gauge("concentric", min_val=-50, max_val=50))
    assert 'opacity="0.60"' in echo and ">75/50</text>" in echo


WORDS = {"half": "basic", "basic": "basic", "classic": "basic", "default": "basic",
         "full": "radial", "ring": "radial", "donut": "radial", "radial": "radial",
         "arc": "arc270", "wide": "arc270", "arc270": "arc270", "three_quarter": "arc270",
         "flat": "sleek", "clean": "sleek", "sleek": "sleek", "minimal": "sleek",
         "tick": "tick", "ruler": "tick", "scaled": "tick", "tickmarks": "tick",
         "signal": "segmented", "battery": "segmented", "chunked": "segmented", "segmented": "segmented",
         "glow": "glow", "halo": "glow", "neon": "glow", "luminous": "glow",
         "dual": "concentric", "rings": "concentric", "target": "concentric", "concentric": "concentric",
         "Glow": "basic", " basic": "basic", "": "basic"}


@pytest.mark.parametrize("word", sorted(WORDS))
def test_style_words(word):
    assert svg_of(gauge(word)) == svg_of(gauge(WORDS[word]))


@pytest.mark.parametrize("value, text", [
    (72, "72.0"), (0.25, "0.2"), (0.35, "0.3"), (12345.5, "12345.5"),
    # Where one decimal would not read as the value: three significant digits.
    (-0.04, "-0.04"), (1e20, "1e20"), (3.3e9, "3.3B"), (4.1e-6, "4.1e-6"), (0, "0.0")])
def test_value_text_one_decimal(value, text):
    assert re.search(f'font-size="\\d+" fill="#1e293b">{text}</text>', svg_of(gauge(value=value)))


def text_boxes(chart):
    """(text, left, top, right, bottom) of every text, from the shared width estimate (bold a quarter wider)."""
    boxes = []
    for e in parse_svg(chart).iter("{http://www.w3.org/2000/svg}text"):
        size, x, y = float(e.get("font-size")), float(e.get("x")), float(e.get("y"))
        w = size * 0.55 * len(e.text) * (1.25 if e.get("font-weight") == "800" else 1)
        boxes.append((e.text, x - w / 2, y - 0.72 * size, x + w / 2, y + 0.2 * size))
    return boxes


@pytest.mark.parametrize("variant", ["basic", "radial", "arc270", "sleek", "tick", "segmented", "glow",
                                     "concentric"])
@pytest.mark.parametrize("value, top", [(72, 100), (7.3e9, 1e10), (-2.5e7, 1e8)])
def test_value_text_keeps_clear_of_the_other_texts(variant, value, top):
    chart = gauge(variant, value=value, max_val=top, label="")
    boxes = text_boxes(chart)
    number = {72: "72" if variant == "sleek" else "72.0", 7.3e9: "7.3B", -2.5e7: "-25M"}[value]
    (_, l, t, r, b), = [box for box in boxes if box[0] == number]
    assert 0 <= l and r <= 400
    for text, l2, t2, r2, b2 in boxes:
        if text not in (number, "G"):
            assert r <= l2 or r2 <= l or b <= t2 or b2 <= t, (text, number)


@pytest.mark.parametrize("kw, texts", [
    ({}, ["0", "100"]), ({"min_val": -50, "max_val": 50}, ["-50", "50"]),
    # Ends that are not whole, or are large or tiny, read as themselves.
    ({"max_val": 2.5}, ["0", "2.5"]), ({"max_val": 3.5}, ["0", "3.5"]), ({"min_val": -0.4}, ["-0.4", "100"]),
    ({"max_val": 9.9e9}, ["0", "9.9B"]), ({"max_val": 4.1e-6}, ["0", "4.1e-6"]), ({"max_val": 50000}, ["0", "50k"])])
def test_scale_labels(kw, texts):
    svg = svg_of(gauge(**kw))
    assert re.findall(r'font-size="10" fill="#94a3b8">([^<]*)</text>', svg) == texts


@pytest.mark.parametrize("value, percent", [(62.5, "62%"), (87.5, "88%"), (0.1, "0%"), (150, "100%")])
def test_radial_percent(value, percent):
    assert f">{percent}</text>" in svg_of(gauge("radial", value=value))


@pytest.mark.parametrize("value, colour", [(59.9, "#10b981"), (60, "#f59e0b"), (80, "#ef4444")])
def test_band_thresholds(value, colour):
    assert f'stroke="{colour}" stroke-width="22.52"' in svg_of(gauge(value=value))


def test_no_value_arc_at_the_minimum_and_a_flat_arc_flag_at_pi():
    svg = svg_of(gauge(value=0.1))
    assert 'stroke-width="22.52"' not in svg and "<circle cx=\"200.00\" cy=\"195.00\" r=\"8\"" in svg
    # From π to 0 on the sleek track: a difference of exactly π writes the small-arc flag.
    assert "A 114.00 114.00 0 0 1 314.00 195.00" in svg_of(gauge("sleek"))


def test_reversed_scale_reads_correctly():
    svg = svg_of(gauge("tick", value=25, min_val=100, max_val=0))
    # frac 0.75 on 100 -> 0: the needle points where the tick label 25 stands.
    assert 'x2="256.43" y2="138.57"' in svg and ">25</text>" in svg


def test_positional_labels_and_values_stand_in():
    natural = svg_of(z.build_gauge("G", ["Speed"], [75]))
    assert ">75.0</text>" in natural and ">Speed</text>" in natural
    own = svg_of(z.build_gauge("G", ["x"], [10], value=75, label="Speed"))
    assert ">75.0</text>" in own and ">Speed</text>" in own


def test_sizes_and_titles():
    assert 'width="500" height="300"' in svg_of(z.build_gauge("G", value=1, width=500.0))
    with pytest.raises(ValueError, match="width"):
        z.build_gauge("G", value=1, width=500.5)
    assert '>a &amp; b</text>' in svg_of(z.build_gauge("a & b", value=1))
    bare = svg_of(z.build_gauge("", value=1))
    assert 'y="28"' not in bare


@pytest.mark.parametrize("kw, texts", [
    ({}, ["0", "25", "50", "75", "100"]),
    ({"max_val": 10}, ["0", "2.5", "5", "7.5", "10"]),
    ({"max_val": 4.1e-6}, ["0", "1.02e-6", "2.05e-6", "3.07e-6", "4.1e-6"]),
    ({"min_val": -230, "max_val": 310}, ["-230", "-95", "40", "175", "310"]),
])
def test_ruled_dial_labels_read_their_places(kw, texts):
    assert re.findall(r'font-size="9" fill="#64748b">([^<]*)</text>', svg_of(gauge("tick", **kw))) == texts


LONG_LABEL = "Northern Operations Customer Division 01"


@pytest.mark.parametrize("variant", ["basic", "radial", "arc270", "sleek", "tick", "segmented", "glow",
                                     "concentric"])
def test_a_long_caption_stays_off_the_dial(variant):
    chart = gauge(variant, label=LONG_LABEL)
    caption = [e for e in parse_svg(chart).iter("{http://www.w3.org/2000/svg}text") if e.get("fill") == "#64748b"
               and e.get("font-size") == "12"]
    (text,) = caption
    title = text.find("{http://www.w3.org/2000/svg}title")
    if variant in ("radial", "arc270"):
        # Inside the ring: shortened to the chord at its line, whole in its title.
        assert text.text.endswith("\u2026") and title is not None and title.text == LONG_LABEL
        assert 12 * 0.55 * len(text.text) < 2 * 108
    else:
        assert text.text == LONG_LABEL and title is None


def test_concentric_caption_in_a_readable_form():
    assert ">3.3B/9.9B</text>" in svg_of(gauge("concentric", value=3.3e9, max_val=9.9e9))
    assert ">vs 4.1e-6</text>" in svg_of(gauge("concentric", value=1e-6, max_val=1e-5, comparison=4.1e-6))
