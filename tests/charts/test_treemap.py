"""Treemaps: the worked pages, the style words, labels and their sizes,
the heat, gapped, mono, nested and gradient rules, grouping and dropping,
and the cards that follow the drawing order."""

import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of

GOLDEN = pathlib.Path(__file__).parent / "golden"
STYLES = ["basic", "flat", "gradient", "outlined", "gapped", "nested", "heat", "mono"]

CASES = {
    "treemap_desc": lambda: z.build_treemap("", ["A", "B", "C"], [3, 1, 2], sort_order="desc", width=200, height=100),
    "treemap_nested": lambda: z.build_treemap("Groups", ["a", "b", "c", "d"], [3, 1, 2, 4],
                                              parents=["G & H", "K", "G & H", "K"], variant="nested",
                                              width=600, height=400),
}


def tiles(svg):
    return re.findall(r'<rect data-idx="(\d+)" data-lbl="([^"]*)" data-v="([^"]*)" data-kv-Pct="([^"]*)"'
                      r'(?: data-kv-Group="([^"]*)")? x="([^"]*)" y="([^"]*)" width="([^"]*)" height="([^"]*)"'
                      r'([^>]*)/>', svg)


def one_tile(w, h, **kw):
    """A single item, whose tile is the whole plot: w x h pixels."""
    return svg_of(z.build_treemap("", [kw.pop("label", "x")], [1], width=w + 8, height=h + 12, **kw))


@pytest.mark.parametrize("name", sorted(CASES))
def test_golden_svg(name):
    page = CASES[name]()
    assert svg_of(page) == (GOLDEN / f"{name}.svg").read_text(encoding="utf-8")
    parse_svg(page)
    assert hover_data(page) == []


def test_desc_tiles():
    got = [(t[1], t[2], t[3], t[5:9]) for t in tiles(svg_of(CASES["treemap_desc"]()))]
    assert got == [("A", "3.00", "50.00%", ("4.00", "8.00", "96.00", "88.00")),
                   ("C", "2.00", "33.33%", ("100.00", "8.00", "64.00", "88.00")),
                   ("B", "1.00", "16.67%", ("164.00", "8.00", "32.00", "88.00"))]


WORDS = {"basic": ["basic", "default", "classic", "rounded", "Flat", " flat", "tile", "spacing", ""],
         "flat": ["flat", "edge", "tiled", "mosaic"], "gradient": ["fade", "vgrad", "shaded", "gradient"],
         "outlined": ["stroke", "outline", "outlined", "wireframe"],
         "gapped": ["gapped", "spaced", "padded", "isolated"], "nested": ["nested", "framed", "parent", "grouped"],
         "heat": ["heat", "ramp", "magnitude", "intensity"], "mono": ["mono", "single", "uniform", "monochrome"]}
PAINT = {"basic": ' rx="4" fill="#6366f1" stroke="#fff" stroke-width="2"', "flat": ' fill="#6366f1"',
         "gradient": ' rx="3" fill="url(#tmg-0)" stroke="rgba(255,255,255,0.5)" stroke-width="1"',
         "outlined": ' rx="3" fill="#6366f1" fill-opacity="0.18" stroke="#6366f1" stroke-width="2"',
         "gapped": ' rx="6" fill="#6366f1"', "nested": ' rx="3" fill="#6366f1" stroke="#fff" stroke-width="1.5"',
         "heat": ' rx="2" fill="#1e3a8a" stroke="#0f172a" stroke-width="0.5"',
         "mono": ' rx="3" fill="#6366f1" fill-opacity="0.95" stroke="#fff" stroke-width="1.5"'}


@pytest.mark.parametrize("word,style", [(w, s) for s, ws in WORDS.items() for w in ws])
def test_style_words(word, style):
    (tile,) = tiles(svg_of(z.build_treemap("", ["x"], [1], variant=word)))
    assert tile[9] == PAINT[style]


@pytest.mark.parametrize("w,h,texts", [
    (120, 50, [("12", "-0.3em"), ("11", "1.0em")]), (120, 37, [("10", "-0.3em"), ("9", "1.0em")]),
    (120, 36, [("10", "0.35em")]), (70, 30, [("10", "0.35em")]), (70, 28, [("8", "0.35em")]),
    (30, 18, [("8", "0.35em")]), (29, 30, []), (40, 17, [])])
def test_label_sizes(w, h, texts):
    svg = one_tile(w, h)
    assert re.findall(r'font-size="(\d+)"[^>]*dy="([^"]+)"', svg) == texts


def test_labels_whole_where_they_fit_else_shortened_to_the_tile():
    svg = one_tile(80, 30, label="Fish & Chips")
    assert ">Fish &amp; Chips</text>" in svg and 'data-lbl="Fish &amp; Chips"' in svg
    # Cut before escaping, so no entity is split; the whole label in a <title>.
    assert ">Fish &amp; C\u2026<title>Fish &amp; Chips</title></text>" in one_tile(50, 30, label="Fish & Chips")
    assert ">x\u00e9\u00e9\u2026<title>x\u00e9\u00e9\u00e9\u00e9</title>" in one_tile(30, 30, label="x" + "\u00e9" * 4)


def test_heat_gapped_mono():
    heat = tiles(svg_of(z.build_treemap("", ["a", "b", "c"], [2, 3, 1], variant="heat")))
    assert {t[1]: t[9][len(' rx="2" fill="#'):][:6] for t in heat} == {"c": "1e3a8a", "a": "7d3058", "b": "dc2626"}
    assert re.search(r'width="3.00" height="3.00" rx="6"', one_tile(11, 11, variant="gapped"))
    assert re.search(r'x="4.00" y="8.00" width="10.00" height="50.00" rx="6"', one_tile(10, 50, variant="gapped"))
    for n, want in [(1, ["0.95"]), (2, ["0.95", "0.35"]), (5, ["0.95", "0.80", "0.65", "0.50", "0.35"]),
                    (11, ["0.95", "0.89", "0.83", "0.77", "0.71", "0.65", "0.59", "0.53", "0.47", "0.41", "0.35"])]:
        svg = svg_of(z.build_treemap("", [str(i) for i in range(n)], [1] * n, variant="mono",
                                     palette=[0xFF0000, 0x00FF00]))
        assert re.findall(r'fill="#ff0000" fill-opacity="([\d.]+)"', svg) == want


def test_nested_frames_and_gradient_ids():
    svg = svg_of(CASES["treemap_nested"]())
    frames = re.findall(r'<rect x="([^"]*)" y="([^"]*)" width="([^"]*)" height="([^"]*)" rx="6" fill="#(\w+)"', svg)
    assert [f[4] for f in frames] == ["6366f1", "f43f5e"]
    assert svg.index(">G &amp; H</text>") < svg.index(">K</text>") < svg.index("data-idx=")
    group = {t[4]: t for t in tiles(svg)}
    assert {t[4] for t in tiles(svg)} == {"G &amp; H", "K"}
    # Frames reach 8 px beyond the inset group on three sides and 22 px above.
    x, y = (float(v) for v in frames[0][:2])
    assert re.search(rf'<text x="{x + 10:.2f}" y="{y + 14:.2f}" font-family="Arial,sans-serif" font-size="11" '
                     r'font-weight="700" fill="#6366f1" pointer-events="none">G &amp; H</text>', svg)
    assert "rx" not in one_tile(100, 100, variant="nested").split("<rect data-idx")[0].split("zq-bg")[1]
    grad = svg_of(z.build_treemap("", ["a", "b", "c"], [3, 2, 1], parents=["p", "q", "p"], variant="gradient"))
    assert re.findall(r'<linearGradient id="(tmg-\d)" x1="0" y1="0" x2="0" y2="1"><stop offset="0%" '
                      r'stop-color="#(\w+)" stop-opacity="1"/><stop offset="100%" stop-color="#\2" '
                      r'stop-opacity="0.55"/></linearGradient>', grad) == \
        [("tmg-0", "6366f1"), ("tmg-1", "f43f5e"), ("tmg-2", "6366f1")]
    assert re.findall(r'fill="url\(#(tmg-\d)\)"', grad) == ["tmg-0", "tmg-1", "tmg-2"]


def test_drawn_items_and_groups():
    assert [t[1] for t in tiles(svg_of(z.build_treemap("", ["a", "b", "c", "d"], [5, 0, 0, 2])))] == ["a", "d"]
    assert [t[1] for t in tiles(svg_of(z.build_treemap("", ["a", "b", "c", "d"], [1, 2])))] == ["a", "b"]
    with nothing_to_draw():
        z.build_treemap("", ["a", "b"], [0, -3])
    with nothing_to_draw():
        z.build_treemap("", ["a", "b"], [0, 0])
    with nothing_to_draw():
        z.build_treemap("", ["a"], [])
    grouped = tiles(svg_of(z.build_treemap("", ["a", "b", "c"], [1, 2, 3], parents=["A", "", "B"])))
    assert [(t[1], t[4]) for t in grouped] == [("a", "A"), ("c", "B")]
    with nothing_to_draw():
        z.build_treemap("", ["a", "b"], [1, 2], parents=["", "", "X"])
    flat = tiles(svg_of(z.build_treemap("", ["a", "b", "c"], [1, 2, 3], parents=["A"])))
    assert [t[4] for t in flat] == ["", "", ""]
    sorted_groups = tiles(svg_of(z.build_treemap("", ["a", "b", "c"], [1, 3, 2], parents=["P", "Q", "P"],
                                                 sort_order="desc")))
    assert [(t[1], t[4]) for t in sorted_groups] == [("b", "Q"), ("c", "P"), ("a", "P")]


def test_cards_follow_the_drawing_order():
    cards = z.build_hover_json(["Card A", "Card B", "Card C", "Card D"])
    page = z.build_treemap("", ["A", "B", "C", "D"], [1, 0, 5, 3], sort_order="desc", hover_json=cards)
    drawn = [t[1] for t in tiles(svg_of(page))]
    assert drawn == ["C", "D", "A"]
    assert [d["title"] for d in hover_data(page)[:3]] == ["Card C", "Card D", "Card A"]


@pytest.mark.parametrize("style", STYLES)
def test_every_style_parses_and_escapes(style):
    page = z.build_treemap("<T>", ["a<b", "c'd", "e&f"], [3, 2, 1], parents=["p\"", "q", "p\""], variant=style)
    parse_svg(page)
    assert "a<b" not in svg_of(page)


def label_fills(svg):
    return re.findall(r'font-weight="600" fill="([^"]+)"[^>]*>([^<]*)<', svg)


def test_labels_take_the_dark_text_where_white_would_not_read():
    # Indigo and rose keep white; emerald (2.5:1) and amber (2.2:1) read in dark.
    svg = svg_of(z.build_treemap("", ["a", "b", "c", "d"], [4, 3, 2, 1]))
    assert label_fills(svg) == [("#fff", "a"), ("#fff", "b"), ("#1f2937", "c"), ("#1f2937", "d")]
    # The mono tiles fade: the paler ones take dark text.
    mono = label_fills(svg_of(z.build_treemap("", ["a", "b", "c", "d"], [4, 3, 2, 1], variant="mono")))
    assert mono[0] == ("#fff", "a") and mono[-1] == ("#1f2937", "d")
    # Outlined keeps its dark labels; heat's dark blues and reds keep white.
    assert {f for f, _ in label_fills(svg_of(z.build_treemap("", ["a", "b"], [2, 1], variant="outlined")))} == {
        "#1f2937"}
    assert {f for f, _ in label_fills(svg_of(z.build_treemap("", ["a", "b"], [2, 1], variant="heat")))} == {"#fff"}


def test_values_at_zero_are_named_at_the_foot_and_below_zero_refused():
    svg = svg_of(z.build_treemap("", ["North", "South", "East", "West"], [120, 0, 45, 0]))
    assert [t[1] for t in tiles(svg)] == ["North", "East"]
    assert '<text x="4" y="512" font-family="Arial,sans-serif" font-size="11" fill="#6b7280">Not drawn, 0 or below: ' \
           'South 0, West 0</text>' in svg
    with pytest.raises(ValueError, match=r"^build_treemap has nothing to draw: a treemap needs tile values of 0 or "
                                         r"more; 2 of the 4 `values` are below 0: South -80, West -230$"):
        z.build_treemap("", ["North", "South", "East", "West"], [120, -80, 45, -230])
    # The tiles end 18 px above where they would, clear of the line.
    assert max(float(t[6]) + float(t[8]) for t in tiles(svg)) == 498.0
    assert max(float(t[6]) + float(t[8]) for t in tiles(svg_of(z.build_treemap("", ["a", "b"], [1, 2])))) == 516.0


def test_tiny_values_keep_their_value_for_the_cards():
    svg = svg_of(z.build_treemap("", ["a", "b"], [1.2e-6, 3.4e-6]))
    assert [t[2] for t in tiles(svg)] == ["1.2e-6", "3.4e-6"] and "Pct=\"26.09%\"" in svg
