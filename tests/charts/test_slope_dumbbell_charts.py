"""Slope and dumbbell charts: the worked examples as golden pages, both
style-word tables, the frames' edge cases, positional series, sorting and
hover cards in drawing order."""

import json
import pathlib
import re

import pytest
from axis_truth import NS, axis_map, text_box, texts_inside, value_ticks
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of
from point_truth import READABLE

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
    # Equal values stand in the middle of the band, their names spread apart.
    flat = svg_of(slope(labels=["a", "b"], left=[5, 5], right=[5, 5]))
    assert set(re.findall(r'<circle cx="\d+" cy="(-?\d+)"', flat)) == {"263"}
    assert re.findall(r'y="(\d+)" text-anchor="end"[^>]*>[ab] ', flat) == ["262", "272"]
    tiny = slope(labels=["a"], left=[1], right=[2], width=50, height=20)
    assert '<line x1="-50" y1="56" x2="-50" y2="-10"' in svg_of(tiny)
    parse_svg(tiny)
    # A name longer than 14 bytes is shortened with an ellipsis, whole in its title.
    cut = svg_of(slope(labels=["Réseaux éxléz"], left=[1], right=[2]))
    assert ">Réseaux éxl… (1.00)<title>Réseaux éxléz</title></text>" in cut and 'data-lbl="Réseaux éxléz"' in cut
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
    assert ">Réseaux éabcdef\u2026<title>Réseaux éabcdeféz</title></text>" in cut
    assert 'data-lbl="Réseaux éabcdeféz (Start)"' in cut
    ranked = svg_of(dumbbell("ranked", labels=["Réseaux éabcdéfz", "b"]))
    # Shortened to its room as drawn, whole characters kept.
    assert ">Réseaux éab\u2026<title>Réseaux éabcdéfz</title></text>" in ranked
    assert '<rect x="980" y="341" width="1" height="8" rx="4" fill="#10b981"' in svg_of(dumbbell("delta", start=[10, 30], end=[30, 30]))
    # A value two decimals would not read keeps its exact form in data-y.
    assert 'data-y="-0.001"' in svg_of(dumbbell(start=[-0.001, 1]))
    assert 'data-y="10.00"' in svg_of(dumbbell(start=[10, 1]))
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


# The data a user brings to a slope: (left, right) per row.
SLOPE_DATA = {
    "billions": ([1.2e9, 9.9e9, 5e9, 3.3e9], [7.7e8, 6.9e9, 3.8e9, 2.6e9]),
    "micro": ([1.2e-6, 4.1e-6, 3.4e-6, 8e-7], [7.7e-7, 2.4e-6, 2.0e-6, 4.9e-7]),
    "mixed": ([120.0, -80.0, 45.0, -230.0], [100.0, -60.0, 30.0, -200.0]),
    "flat": ([5.0] * 4, [5.0] * 4),
    "close": ([50.0, 50.5, 51.0, 90.0], [50.2, 50.4, 50.9, 10.0]),
}
SIDE_STYLES = ["basic", "highlighted", "stepped", "monochrome", "thick", "curved"]


def side_labels(root):
    """(x, y, name, value text) of the side labels (font 9), in document order."""
    out = []
    for t in root.iter(NS + "text"):
        m = re.fullmatch(r"(.*) \((.*)\)", t.text or "")
        if t.get("font-size") == "9" and m:
            out.append((float(t.get("x")), float(t.get("y")), m[1], m[2]))
    return out


@pytest.mark.parametrize("style", SIDE_STYLES)
@pytest.mark.parametrize("case", list(SLOPE_DATA))
def test_slope_side_labels_read_their_values(style, case):
    left, right = SLOPE_DATA[case]
    root = parse_svg(slope(style, ["North", "South", "East", "West"], left, right))
    texts_inside(root)
    labels = side_labels(root)
    assert labels and all(READABLE.fullmatch(v) for *_, v in labels), labels
    assert not any(v in ("0.00", "-0.00") for *_, v in labels), labels
    for side in {x for x, *_ in labels}:
        ys = sorted(y for x, y, *_ in labels if x == side)
        assert all(b - a >= 10 for a, b in zip(ys, ys[1:])), ys
    if case == "flat":
        assert {c.get("cy") for c in root.iter(NS + "circle")} == {"263"}


@pytest.mark.parametrize("style", SIDE_STYLES + ["bumps"])
def test_slope_long_names_end_in_an_ellipsis(style):
    names = [f"Northern Operations Customer Regional {i:02}" for i in range(40)]
    chart = slope(style, names, [float(i * 7 % 40) for i in range(40)], [float(i * 11 % 40) for i in range(40)])
    root = parse_svg(chart)
    texts_inside(root)
    labels = side_labels(root)
    assert labels and all(name.endswith("…") for _, _, name, _ in labels)
    assert all(t.find(NS + "title").text.startswith("Northern Operations Customer Regional")
               for t in root.iter(NS + "text") if t.get("font-size") == "9")
    for side in {x for x, *_ in labels}:
        ys = sorted(y for x, y, *_ in labels if x == side)
        assert all(b - a >= 10 for a, b in zip(ys, ys[1:])), ys


@pytest.mark.parametrize("rows", [4, 40, 200])
def test_slope_diverging_rows_and_changes(rows):
    names = [f"Northern Operations {i:03}" for i in range(rows)]
    for left, right in SLOPE_DATA.values():
        # Each row's change differs from zero unless the case is flat.
        left = (left * rows)[:rows]
        right = (right * rows)[:rows]
        root = parse_svg(slope("diverging", names, left, right))
        texts_inside(root)
        height = float(root.get("height"))
        assert all(float(r.get("y")) + float(r.get("height")) <= height for r in root.iter(NS + "rect")
                   if r.get("data-idx"))
        changes = [t.text for t in root.iter(NS + "text") if t.get("font-weight") == "700" and t.get("font-size") == "10"]
        assert all(READABLE.fullmatch(c.lstrip("+")) for c in changes), changes
        assert left == right or not any(c in ("0.00", "+0.00", "-0.00") for c in changes), changes
        named = [t for t in root.iter(NS + "text") if t.get("fill") == "#374151" and t.get("font-size") == "10"]
        assert all(t.text.endswith("…") and t.find(NS + "title").text.startswith("Northern") for t in named)
        ys = [float(t.get("y")) for t in named]
        assert all(b - a >= 10 for a, b in zip(ys, ys[1:])), ys


DUMBBELL_STYLES = sorted(set(DUMBBELL_WORDS.values()))


def data_marks(root):
    """(data-idx, centre x, box) of the endpoint marks: circles, or the barbell's plates."""
    out = []
    for m in root.iter():
        if m.get("data-idx") is None:
            continue
        if m.tag == NS + "circle":
            x, y, r = float(m.get("cx")), float(m.get("cy")), float(m.get("r"))
            out.append((int(m.get("data-idx")), x, (x - r, y - r, x + r, y + r)))
        elif m.tag == NS + "rect":
            x, y, w, h = (float(m.get(k)) for k in ("x", "y", "width", "height"))
            out.append((int(m.get("data-idx")), x + w / 2, (x, y, x + w, y + h)))
    return out


@pytest.mark.parametrize("style", DUMBBELL_STYLES)
@pytest.mark.parametrize("case", list(SLOPE_DATA) + ["one"])
def test_dumbbell_axis_and_legend_tell_the_truth(style, case):
    start, end = SLOPE_DATA[case] if case != "one" else ([42.0], [30.0])
    labels = ["North", "South", "East", "West"][:len(start)]
    root = parse_svg(dumbbell(style, labels, start, end))
    texts_inside(root)
    ticks = value_ticks(root, "zq-xt")
    assert all(READABLE.fullmatch(t) for *_, t in ticks), ticks
    to_x = axis_map(ticks)
    marks = data_marks(root)
    values = [v for pair in zip(start, end) for v in pair]
    assert sorted(k for k, *_ in marks) == list(range(len(values)))
    for k, x, _ in marks:
        assert abs(to_x(values[k]) - x) <= 1.5, (k, values[k], x)
    legend = [text_box(t) for g in root.iter(NS + "g") if g.get("data-legend") for t in g.iter(NS + "text")]
    for l, t, r, b in legend:
        assert not any(l < m[2] and m[0] < r and t < m[3] and m[1] < b for *_, m in marks)


@pytest.mark.parametrize("style", DUMBBELL_STYLES)
@pytest.mark.parametrize("rows", [40, 200])
def test_dumbbell_many_long_labels_stay_apart(style, rows):
    names = [f"Northern Operations Customer Regional {i:03}" for i in range(rows)]
    start = [float(i * 7 % 100) for i in range(rows)]
    end = [float(100 - i * 3 % 100) for i in range(rows)]
    root = parse_svg(dumbbell(style, names, start, end, series_name_start="Revenue before the reorganisation"))
    texts_inside(root)
    labels = [t for t in root.iter(NS + "text") if t.get("text-anchor") == "end" and t.get("font-size") == "10"]
    assert labels and all(t.find(NS + "title").text.startswith("Northern Operations") for t in labels)
    ys = [float(t.get("y")) for t in labels]
    assert all(b - a >= 10 for a, b in zip(ys, ys[1:])), ys
    ranks = [float(t.get("y")) for t in root.iter(NS + "text") if (t.text or "").startswith("#")]
    assert all(b - a >= 12 for a, b in zip(ranks, ranks[1:])), ranks
    legend = [t for g in root.iter(NS + "g") if g.get("data-legend") for t in g.iter(NS + "text")]
    assert legend[0].text.endswith("…") and legend[0].find(NS + "title").text == "Revenue before the reorganisation"
    for l, t, r, b in map(text_box, legend):
        assert not any(l < m[2] and m[0] < r and t < m[3] and m[1] < b for *_, m in data_marks(root))
