"""Slope and dumbbell charts: the worked examples as golden pages, both
style-word tables, the frames' edge cases, positional series, sorting and
hover cards in drawing order."""

import json
import pathlib
import re

import pytest
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of

import zavaroza as z

GOLDEN = pathlib.Path(__file__).parent / "golden"
NSE = (["North", "South", "East"], [10, 20, 15], [12.5, 18, 15])
AB = (["A", "B"], [10, 40], [30, 20])


def slope(variant=None, labels=NSE[0], left=NSE[1], right=NSE[2], title="", **kw):
    if variant:
        kw["variant"] = variant
    return z.build_slope(title, labels, left=left, right=right, **kw)


def dumbbell(variant=None, labels=AB[0], start=AB[1], end=AB[2], title="", **kw):
    if variant:
        kw["variant"] = variant
    return z.build_dumbbell(title, labels, start=start, end=end, **kw)


def row_marks(chart):
    """(data-idx, data-lbl) of the slope rows' hover marks."""
    return re.findall(r'<(?:line|path|rect) data-idx="(\d+)" data-lbl="([^"]*)"', svg_of(chart))


def endpoints(chart):
    """(data-idx, data-series, data-y, data-lbl, cx) of the dumbbell endpoint circles."""
    return re.findall(r'<circle data-idx="(\d+)" data-series="(\d)" data-y="([^"]*)" data-lbl="([^"]*)" '
                      r'cx="(-?\d+)"', svg_of(chart))


@pytest.mark.parametrize("name, chart", [
    ("slope_basic", lambda: slope(title="Q & A")),
    ("slope_thick", lambda: slope("thick", ["A", "B"], [10, 30], [20, 25])),
    ("slope_diverging", lambda: slope("diverging", ["A", "B"], [0, 10], [10, 5])),
    ("dumbbell_basic", lambda: dumbbell(title="Q & A")),
    ("dumbbell_barbell", lambda: dumbbell("barbell")),
    ("dumbbell_glow", lambda: dumbbell("glow")),
    ("dumbbell_ranked", lambda: dumbbell("ranked")),
])
def test_golden_pages(name, chart):
    page = chart()
    assert svg_of(page) == (GOLDEN / f"{name}.svg").read_text(encoding="utf-8")
    assert hover_data(page) == []


def test_slope_curves_steps_bumps_and_movers():
    # Rows landing on y 100 and 300 of a 512 px band (height 598).
    curved = svg_of(slope("curved", ["a", "b"], [468, 0], [268, 512], height=598))
    assert 'd="M 100 100 C 325 100 375 300 600 300"' in curved
    assert 'C 415 100 485 300 800 300"' in svg_of(slope("curved", ["a", "b"], [468, 0], [268, 512], height=598,
                                                        width=900))
    stepped = svg_of(slope("stepped", ["a"], [0], [10]))
    assert 'd="M 100 470 L 350 470 L 350 56 L 600 56"' in stepped
    # Ties rank the earlier row higher; the side labels show ranks.
    bumps = svg_of(slope("bumps", ["a", "b", "c"], [5, 5, 1], [1, 9, 9]))
    assert re.findall(r'd="M 100 (\d+) C 275 \d+ 425 (\d+) 600 \d+"', bumps) == [
        ("56", "470"), ("263", "56"), ("470", "263")]
    assert ">a (1.00)</text>" in bumps and ">a (3.00)</text>" in bumps
    one = svg_of(slope("bumps", ["a"], [5], [1]))
    assert 'd="M 100 263 C 275 263 425 263 600 263"' in one
    # Four equal changes: the first three rows are bold, the fourth grey underneath.
    movers = svg_of(slope("highlighted", list("abcd"), [1, 2, 3, 4], [2, 3, 4, 5]))
    assert [m[1] for m in row_marks(movers)] == ["a", "b", "c"]
    assert movers.index('stroke="#cbd5e1" stroke-width="1.2" stroke-linecap="round" opacity="0.5"') < \
        movers.index('data-idx="0"')
    # A large fall outranks small rises.
    fall = svg_of(slope("top", list("abcd"), [1, 1, 1, 50], [2, 2, 2, 0]))
    assert [m[1] for m in row_marks(fall)] == ["a", "b", "d"]


SLOPE_WORDS = {"basic": "basic", "default": "basic", "classic": "basic", "direction": "basic",
               "mono": "monochrome", "uniform": "monochrome", "monochrome": "monochrome",
               "single_color": "monochrome", "top": "highlighted", "movers": "highlighted",
               "highlight": "highlighted", "highlighted": "highlighted", "rank": "bumps", "bumps": "bumps",
               "ranking": "bumps", "bumpchart": "bumps", "curve": "curved", "curved": "curved",
               "bezier": "curved", "smooth": "curved", "thick": "thick", "weight": "thick", "weighted": "thick",
               "magnitude": "thick", "delta": "diverging", "change": "diverging", "centered": "diverging",
               "diverging": "diverging", "step": "stepped", "elbow": "stepped", "stepped": "stepped",
               "rectilinear": "stepped", "Curved": "basic", " curved": "basic", "curvedx": "basic", "": "basic"}
DUMBBELL_WORDS = {"basic": "basic", "default": "basic", "classic": "basic", "dot": "basic",
                  "arrow": "arrow", "flow": "arrow", "directional": "arrow", "delta_arrow": "arrow",
                  "delta": "delta", "diff": "delta", "change": "delta", "signed": "delta",
                  "barbell": "barbell", "thick": "barbell", "weighted": "barbell", "editorial": "barbell",
                  "glow": "glow", "halo": "glow", "neon": "glow", "soft": "glow", "dotted": "dotted",
                  "dashed": "dotted", "thin": "dotted", "minimal": "dotted", "ranked": "ranked",
                  "ranking": "ranked", "ordered": "ranked", "numbered": "ranked", "Arrow": "basic",
                  " arrow": "basic", "arrows": "basic", "": "basic"}
ROWS = (["a", "b", "c", "d"], [1, 5, 3, 8], [4, 2, 3, 9])


@pytest.mark.parametrize("family, word", [("slope", w) for w in sorted(SLOPE_WORDS)] +
                         [("dumbbell", w) for w in sorted(DUMBBELL_WORDS)])
def test_style_words(family, word):
    build, table = (slope, SLOPE_WORDS) if family == "slope" else (dumbbell, DUMBBELL_WORDS)
    chart = build(word, *ROWS)
    assert svg_of(chart) == svg_of(build(table[word], *ROWS))
    parse_svg(chart)
    styles = {svg_of(build(style, *ROWS)) for style in set(table.values())}
    assert len(styles) == len(set(table.values()))


def test_slope_frame_edges():
    # Unequal lengths: two rows, the third label and right value play no part in the range.
    two = svg_of(slope(labels=["a", "b", "c"], left=[1, 2], right=[3, 4, 1000]))
    assert [m[1] for m in row_marks(two)] == ["a", "b"] and ">b (4.00)</text>" in two
    flat = svg_of(slope(labels=["a", "b"], left=[5, 5], right=[5, 5]))
    assert set(re.findall(r'<circle cx="\d+" cy="(-?\d+)"', flat)) == {"470"}
    tiny = slope(labels=["a"], left=[1], right=[2], width=50, height=20)
    assert '<line x1="-50" y1="56" x2="-50" y2="-10"' in svg_of(tiny)
    parse_svg(tiny)
    # Byte 14 falls inside the last "é": the cut keeps whole characters only.
    cut = svg_of(slope(labels=["Réseaux éxléz"], left=[1], right=[2]))
    assert ">Réseaux éxl (1.00)</text>" in cut and 'data-lbl="Réseaux éxléz"' in cut
    headers = svg_of(slope(left_label="", right_label="<after>"))
    assert 'fill="#374151"></text>' in headers and ">&lt;after&gt;</text>" in headers
    one_colour = svg_of(slope("mono", palette=[0x123456]))
    marks = re.findall(r'<(?:line data-idx|circle)[^>]*(?:stroke|fill)="(#[0-9a-f]{6})"', one_colour)
    assert len(marks) == 9 and set(marks) == {"#123456"}
    assert len(set(re.findall(r'<line data-idx[^>]*stroke="(#[0-9a-f]{6})"', svg_of(slope("mono"))))) == 3
    assert "<text x=\"94\"" not in svg_of(slope(show_text=False))


def test_dumbbell_frame_edges():
    rows = endpoints(dumbbell(labels=list("abcde"), start=[1, 2, 3], end=[4, 5, 6, 7]))
    assert [r[3] for r in rows] == ["a (Start)", "a (End)", "b (Start)", "b (End)", "c (Start)", "c (End)"]
    ticks = lambda chart: re.findall(r'class="zq-xt">([^<]*)<', svg_of(chart))  # noqa: E731
    assert ticks(dumbbell(start=[-40, -20], end=[-10, -30]))[::6] == ["-40.00", "-10.00"]
    assert ticks(dumbbell(start=[5, 5], end=[5, 5]))[::6] == ["0.00", "5.00"]
    assert ticks(dumbbell(start=[0, 0], end=[0, 0]))[::6] == ["0.00", "1.00"]
    unnamed = dumbbell(series_name_start="")
    assert [r[3] for r in endpoints(unnamed)][:2] == ["A ()", "A (End)"]
    assert 'data-legend="1" data-series="0"' not in svg_of(unnamed)
    assert '<g data-legend="1" data-series="1"><rect x="860" y="60"' in svg_of(unnamed)
    one_colour = svg_of(dumbbell(palette=[0x123456]))
    assert 'fill="#123456"/>' in one_colour and 'r="6" fill="#22d3ee"/>' in one_colour
    # Bytes 18 (row label) and 16 (ranked row label) fall inside an "é".
    cut = svg_of(dumbbell(labels=["Réseaux éabcdeféz", "b"]))
    assert ">Réseaux éabcdef</text>" in cut and 'data-lbl="Réseaux éabcdeféz (Start)"' in cut
    assert ">Réseaux éabcd</text>" in svg_of(dumbbell("ranked", labels=["Réseaux éabcdéfz", "b"]))
    assert '<rect x="980" y="341" width="1" height="8" rx="4" fill="#10b981"' in svg_of(dumbbell("delta", start=[10, 30], end=[30, 30]))
    assert 'data-y="-0.00"' in svg_of(dumbbell(start=[-0.001, 1]))
    tiny = dumbbell(width=50, height=20)
    assert 'data-zq="132,38,-102,-70"' in svg_of(tiny)
    parse_svg(tiny)


@pytest.mark.parametrize("build, variant", [(slope, v) for v in sorted(set(SLOPE_WORDS.values()))] +
                         [(dumbbell, v) for v in sorted(set(DUMBBELL_WORDS.values()))])
def test_no_rows_no_page_and_no_page_id(build, variant):
    def page_id():
        return int(re.search(r'id="zqp(\d+)"', str(slope())).group(1))
    before = page_id()
    with nothing_to_draw():
        build(variant, [], [1], [2])
    with nothing_to_draw():
        build(variant, ["a"], None, [2])
    assert page_id() == before + 1


def test_positional_series_stand_for_the_two_columns():
    assert svg_of(z.build_slope("t", NSE[0], [NSE[1], NSE[2]])) == svg_of(slope(title="t"))
    assert svg_of(z.build_dumbbell("t", AB[0], [AB[1], AB[2]])) == svg_of(dumbbell(title="t"))
    # The family's keys win; three rows or a flat `values` draw nothing.
    assert svg_of(z.build_slope("t", NSE[0], [[0, 0, 0], [1, 1, 1]], left=NSE[1], right=NSE[2])) == \
        svg_of(slope(title="t"))
    with nothing_to_draw():
        z.build_slope("t", NSE[0], [NSE[1], NSE[2], NSE[1]])
    with nothing_to_draw():
        z.build_slope("t", NSE[0], NSE[1])
    with nothing_to_draw():
        z.build_dumbbell("t", AB[0], AB[1])


def test_sorted_rows_keep_their_own_cards():
    cards = json.dumps([{"title": t} for t in ["North", "South", "East"]])
    chart = slope(sort_order="desc", hover_json=cards)
    assert [m[1] for m in row_marks(chart)] == ["South", "East", "North"]
    assert [c["title"] for c in hover_data(chart)] == ["South", "East", "North"]
    # Equal left values keep their order.
    assert [m[1] for m in row_marks(slope(labels=list("abc"), left=[1, 2, 1], right=[0, 0, 0],
                                          sort_order="asc"))] == ["a", "c", "b"]
    cards = json.dumps([{"title": f"{row} {end}"} for row in "xyz" for end in ("start", "end")])
    chart = dumbbell(labels=list("xyz"), start=[10, 40, 40], end=[1, 2, 3], sort_order="desc", hover_json=cards)
    assert [r[3] for r in endpoints(chart)][::2] == ["y (Start)", "z (Start)", "x (Start)"]
    assert [c["title"] for c in hover_data(chart)] == ["y start", "y end", "z start", "z end", "x start", "x end"]


def test_only_endpoints_carry_series():
    for variant in set(DUMBBELL_WORDS.values()):
        svg = svg_of(dumbbell(variant))
        marks = re.findall(r'<(\w+) (?:data-idx="\d+" )?data-series="(\d)"', svg)
        legend = re.findall(r'<g data-legend="1" data-series="(\d)"', svg)
        assert legend == ["0", "1"]
        assert sorted(s for tag, s in marks if tag != "g") == ["0", "0", "1", "1"], variant


@pytest.mark.parametrize("kind, build", [("slope", slope), ("dumbbell", dumbbell)])
def test_catalogue_words_and_demo_samples_draw_their_style(kind, build):
    catalogue = z.chart_variants()[kind]["variants"]
    for entry in catalogue:
        page = svg_of(build(entry["key"], *ROWS))
        assert all(svg_of(build(alias, *ROWS)) == page for alias in entry["aliases"]), entry["key"]
    samples = z.params(kind)
    assert sorted(samples) == sorted(e["key"] for e in catalogue)
    pages = {svg_of(eval(f"z.{kind}('Demo', variant={v!r}, {args})")) for v, args in samples.items()}
    assert len(pages) == len(samples) and all(p.startswith("<svg") for p in pages)
