"""Lollipop charts through `build_lollipop_chart`: worked pages of the six
styles, the style words and the orientation rule, label thinning, the
highlight choice, item colours, label cuts and the positional rows."""

import json
import math
import pathlib
import re

import point_truth
import pytest
from axis_truth import axis_map, label_texts, labels_apart, labels_read_apart, texts_inside, tick_number, value_ticks
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

import zavaroza as z

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"
ABC = (["a", "b", "c"], [3, 7, 5])


def lollipop(labels=ABC[0], values=ABC[1], **kw):
    return z.build_lollipop_chart("", labels, values, **kw)


def marks(chart, tag):
    """Attributes of the elements of one tag that carry an item's index."""
    return [e.attrib for e in parse_svg(chart).iter("{http://www.w3.org/2000/svg}" + tag) if "data-idx" in e.attrib]


def texts(chart, fill):
    """The texts of one colour, a cut one without its <title>."""
    return re.findall(rf'fill="{fill}">([^<]*)(?:<title>[^<]*</title>)?</text>', svg_of(chart))


# Hand-checked: basic [3, 7, 5] stems at 193/468/742 and "b" from 428 up to 42; [-2, 4] with zero_y 300;
# Cleveland rows at 107/239/370 with the head of 7 at 872; diverging [1, 3] stems to 420 (red, -1.00 at 434)
# and 50 (green, +1.00 at 41); circular 1-4 rings 98.78 ... 201.60 and item 0 from (450.00, 185.49) to
# (450.00, 151.22); office Q1/Q2 panels at 64.00 and 473.86, 400.14 wide, mean lines at 297 and 121, and
# the single panel's stems at 165/367/570/772.
GOLDEN_CASES = {
    "basic": dict(labels=ABC[0], values=ABC[1], gridlines=True, show_values=True, y_label="Units"),
    "basic_negative": dict(labels=["a", "b"], values=[-2, 4]),
    "cleveland": dict(labels=ABC[0], values=ABC[1], variant="cleveland", gridlines=True, show_values=True),
    "diverging": dict(labels=["a", "b"], values=[1, 3], variant="diverging", show_values=True),
    "circular": dict(labels=["a", "b", "c", "d"], values=[1, 2, 3, 4], variant="circular"),
    "office": dict(labels=["a", "b", "c", "d"], values=[2, 4, 6, 8], variant="office",
                   color_groups=["Q1", "Q1", "Q2", "Q2"]),
    "office_single": dict(labels=["a", "b", "c", "d"], values=[2, 4, 6, 8], variant="office"),
}


@pytest.mark.parametrize("name", sorted(GOLDEN_CASES))
def test_golden_pages(name):
    chart = z.build_lollipop_chart("Worked", **GOLDEN_CASES[name])
    parse_svg(chart)
    assert svg_of(chart) == (GOLDEN_DIR / f"lollipop_{name}.svg").read_text()


def test_worked_numbers():
    basic = marks(lollipop(), "line")
    assert [(s["x1"], s["y1"], s["y2"]) for s in basic] == [("193", "428", "263"), ("468", "428", "42"),
                                                            ("742", "428", "153")]
    assert marks(lollipop(["a", "b"], [-2, 4]), "line")[0]["y1"] == "300"
    rows = marks(lollipop(variant="cleveland"), "circle")
    assert [(h["cx"], h["cy"]) for h in rows] == [("453", "107"), ("872", "239"), ("662", "370")]
    div = marks(lollipop(["a", "b"], [1, 3], variant="diverging"), "line")
    assert [(s["y2"], s["stroke"]) for s in div] == [("420", "#ef4444"), ("50", "#10b981")]
    circ = svg_of(lollipop(["a", "b", "c", "d"], [1, 2, 3, 4], variant="circular"))
    assert re.findall(r'r="([\d.]+)" fill="none"', circ) == ["98.78", "133.06", "167.33", "201.60"]
    assert 'x1="450.00" y1="185.49" x2="450.00" y2="151.22"' in circ
    office = svg_of(lollipop(["a", "b", "c", "d"], [2, 4, 6, 8], variant="office", color_groups=["Q1", "Q1", "Q2", "Q2"]))
    assert re.findall(r'<rect x="([\d.]+)" y="56" width="([\d.]+)"', office) == [("64.00", "400.14"),
                                                                                 ("473.86", "400.14")]
    single = marks(lollipop(["a", "b", "c", "d"], [2, 4, 6, 8], variant="office"), "line")
    assert [s["x1"] for s in single] == ["165", "367", "570", "772"]


def style_of(chart):
    svg = svg_of(chart)
    checks = [("circular", 'data-zq="0,0,'), ("office", 'data-zq="64,56,'), ("diverging", "mean "),
              ("cleveland", 'data-zq="140,'), ("highlight", 'stroke="#cbd5e1" stroke-width="1.4"'),
              ("basic", 'data-zq="56,')]
    return next(name for name, mark in checks if mark in svg)


WORDS = {"basic": "basic", "default": "basic", "classic": "basic", "vertical": "basic",
         "h": "cleveland", "row": "cleveland", "cleveland": "cleveland", "horizontal": "cleveland",
         "div": "diverging", "delta": "diverging", "signed": "diverging", "diverging": "diverging",
         "polar": "circular", "round": "circular", "radial": "circular", "circular": "circular",
         "dim": "highlight", "focus": "highlight", "highlight": "highlight", "spotlight": "highlight",
         "panel": "office", "office": "office", "season": "office", "grouped": "office",
         "Highlight": "basic", "H": "basic", "": "basic", "office ": "basic"}


@pytest.mark.parametrize("word", sorted(WORDS))
def test_style_words(word):
    assert style_of(lollipop(variant=word)) == WORDS[word]


@pytest.mark.parametrize("kw, style", [
    (dict(orientation="H"), "cleveland"), (dict(orientation="Horizontal"), "cleveland"),
    (dict(orientation="barh"), "cleveland"), (dict(orientation="vertical"), "basic"),
    (dict(variant="", orientation="horizontal"), "basic"), (dict(variant="basic", orientation="h"), "basic"),
    (dict(variant="cleveland"), "cleveland"), (dict(variant="Highlight", orientation="h"), "basic"),
])
def test_orientation_rule(kw, style):
    chart = lollipop(**kw)
    assert style_of(chart) == style
    assert "zq-rot-wrap" not in str(chart)  # the word never turns the page


@pytest.mark.parametrize("n, labelled", [(14, list(range(14))), (15, list(range(0, 15, 2))),
                                         (29, list(range(0, 29, 3)))])
@pytest.mark.parametrize("variant", ["basic", "diverging", "highlight"])
def test_label_thinning(variant, n, labelled):
    chart = lollipop([f"L{i}" for i in range(n)], list(range(1, n + 1)), variant=variant)
    assert texts(chart, "#6b7280") == [f"L{i}" for i in labelled]
    assert len(marks(chart, "circle")) == n


def highlighted(chart):
    return [h["data-lbl"] for h in marks(chart, "circle") if h["r"] == "7"]


@pytest.mark.parametrize("kw, expected", [
    (dict(), ["b"]),                                              # the first of the two maxima
    (dict(highlight_index=2, sort_order="desc"), ["a"]),          # counted in drawing order: b, c, a, d
    (dict(highlight_index=4), []), (dict(highlight_index=99), []),
    (dict(highlight_index=-3), ["b"]),
])
def test_highlight_choice(kw, expected):
    chart = lollipop(["a", "b", "c", "d"], [3, 9, 9, 1], variant="highlight", **kw)
    assert highlighted(chart) == expected
    assert len(texts(chart, "#ef4444")) == len(expected)


@pytest.mark.parametrize("title, values, place", [
    ("Scores", [1, 2, 10, 3, 4], ("478", "46", "start")),   # under the title: beside its head
    ("Scores", [10, 2, 1, 3, 4], ("138", "30", "middle")),  # clear of the title: above it
    ("", [1, 2, 10, 3, 4], ("468", "30", "middle")),
])
def test_highlight_value_keeps_off_the_title(title, values, place):
    chart = z.build_lollipop_chart(title, [f"L{i}" for i in range(len(values))], values, variant="highlight")
    found = re.findall(r'<text x="(\d+)" y="(\d+)" text-anchor="(\w+)"[^>]*fill="#ef4444">10.00</text>', svg_of(chart))
    assert found == [place]


def test_highlight_colour():
    chart = lollipop(variant="highlight", color_hex=0x10B981, palette=[0x111111, 0x222222])
    heads = marks(chart, "circle")
    assert [h["fill"] for h in heads] == ["#cbd5e1", "#10b981", "#cbd5e1"]
    assert texts(chart, "#10b981") == ["7.00"]


def test_item_colours():
    # No palette and no colour: black.
    assert {h["fill"] for h in marks(lollipop(), "circle")} == {"#000000"}
    assert {h["fill"] for h in marks(lollipop(color_hex=0x123456), "circle")} == {"#123456"}
    pal = [0xAA0000, 0x00BB00]
    # By index, groups of another length ignored.
    by_index = [h["fill"] for h in marks(lollipop(palette=pal, color_groups=["x", "y"]), "circle")]
    assert by_index == ["#aa0000", "#00bb00", "#aa0000"]
    # Groups cycle the palette in the order they first appear after the sort: desc draws b (y), c (x), a (x).
    grouped = marks(lollipop(palette=pal, color_groups=["x", "y", "x"], sort_order="desc"), "circle")
    assert [(h["data-lbl"], h["fill"]) for h in grouped] == [("b", "#aa0000"), ("c", "#00bb00"), ("a", "#00bb00")]
    three = svg_of(lollipop(["a", "b", "c"], [1, 2, 3], variant="office", palette=pal, color_groups=["p", "q", "r"]))
    assert re.findall(r'font-weight="600" fill="(#\w+)">', three) == ["#aa0000", "#00bb00", "#aa0000"]


def test_label_cuts():
    label = "abcdefghijk€xyz<&>"  # the euro sign takes bytes 11-13
    chart = lollipop([label], [1])
    assert texts(chart, "#6b7280") == ["abcdefghijk\u2026"]
    assert marks(chart, "line")[0]["data-lbl"] == label
    rows = lollipop(["abcdefghijklmnop€x", "abcdefghijklmnopq<"], [1, 2], variant="cleveland")
    assert texts(rows, "#374151") == ["abcdefghijklmnop\u2026", "abcdefghijklmnopq&lt;"]
    # Around the ring a cut label ends in an ellipsis, its whole text in a title.
    ring = svg_of(lollipop([label], [1], variant="circular"))
    assert 'fill="#475569">abcdefghijk\u2026<title>abcdefghijk\u20acxyz&lt;&amp;&gt;</title></text>' in ring


def page_id(chart):
    return int(re.search(r"zqp(\d+)", str(chart)).group(1))


@pytest.mark.parametrize("variant", ["basic", "cleveland", "diverging", "circular", "highlight", "office"])
def test_empty_input_takes_no_page_id(variant):
    before = page_id(lollipop())
    with nothing_to_draw():
        lollipop([], [1, 2], variant=variant)
    with nothing_to_draw():
        z.build_lollipop_chart("", ["a"], variant=variant)
    assert page_id(lollipop()) == before + 1
    # Lists of unequal length: the shorter one counts.
    assert len(marks(lollipop(["a", "b", "c"], [1, 2], variant=variant), "line")) == 2


@pytest.mark.parametrize("variant", ["basic", "cleveland", "office"])
def test_cards_follow_the_drawing_order(variant):
    cards = [{"title": f"card {x}"} for x in ABC[0]]
    chart = lollipop(sort_order="desc", hover_json=json.dumps(cards), variant=variant,
                     color_groups=["g", "h", "g"])
    assert [c["title"] for c in hover_data(chart)] == ["card b", "card c", "card a"]
    idx = {(m["data-idx"], m["data-lbl"]) for m in marks(chart, "line") + marks(chart, "circle")}
    assert idx == {("0", "b"), ("1", "c"), ("2", "a")}


def test_positional_series_rows():
    rows = [[24, 38, 17], [18, 28, 22]]
    assert normalised(str(z.build_lollipop_chart("", ABC[0], rows))) == normalised(
        str(z.build_lollipop_chart("", ABC[0], [24, 38, 17])))
    # A given `values` wins over the rows.
    both = z.build_lollipop_chart("", ABC[0], series=rows, values=[1, 2, 3])
    assert [m["data-y"] for m in marks(both, "circle")] == ["1.00", "2.00", "3.00"]


def test_cleveland_draws_every_row_as_a_toggled_series():
    rows = [[3, 7, 5], [4, -6, 8], [1, 2]]  # the last row is short: no dot for "c"
    cards = [{"title": f"card {i}"} for i in range(9)]
    chart = z.build_lollipop_chart("", ABC[0], rows, variant="cleveland", series_names=["2023", "2024"],
                                   sort_order="desc", hover_json=json.dumps(cards))
    root = parse_svg(chart)
    ns = "{http://www.w3.org/2000/svg}"
    legend = {g.get("data-series"): g.find(ns + "text").text for g in root.iter(ns + "g") if g.get("data-legend")}
    assert legend == {"0": "2023", "1": "2024", "2": "S3"}
    series = [g for g in root.iter(ns + "g") if g.get("data-series") and not g.get("data-legend")]
    assert [g.get("data-series") for g in series] == ["0", "1", "2"]
    heads = [[(c.get("data-idx"), c.get("data-lbl"), c.get("data-y")) for c in g.iter(ns + "circle")] for g in series]
    # Sorted by the first row, every row moving with it; indices run on across the series.
    assert heads == [[("0", "b", "7.00"), ("1", "c", "5.00"), ("2", "a", "3.00")],
                     [("3", "b", "-6.00"), ("4", "c", "8.00"), ("5", "a", "4.00")],
                     [("6", "b", "2.00"), ("8", "a", "1.00")]]
    # Each series in its own colour; the card at each index is its own element's.
    assert [{c.get("fill") for c in g.iter(ns + "circle")} for g in series] == [{"#6366f1"}, {"#f43f5e"}, {"#10b981"}]
    assert [c["title"] for c in hover_data(chart)] == ["card 1", "card 2", "card 0", "card 4", "card 5",
                                                             "card 3", "card 7", "card 8", "card 6"]
    # The scale covers every row, and every mark stays inside the picture.
    xs = [float(e.get(k)) for e in root.iter() for k in ("x", "cx", "x1", "x2") if e.get(k)]
    assert min(xs) >= 0 and max(xs) <= 900
    # Values on both sides of zero read from a zero tick.
    assert re.findall(r'fill="#9ca3af">([^<]*)</text>', svg_of(chart)) == ["-10", "-5", "0", "5", "10"]


def test_cleveland_legend_ends_in_a_count_when_it_runs_out_of_room():
    rows = [[i, i + 1] for i in range(30)]
    chart = z.build_lollipop_chart("", ["a", "b"], rows, variant="cleveland", height=300)
    entries = re.findall(r'<g data-legend="1" data-series="(\d+)"><rect x="\d+" y="(\d+)"', svg_of(chart))
    assert all(int(y) + 12 <= 300 for _, y in entries)
    more = re.search(r">\+(\d+) more</text>", svg_of(chart))
    assert more and len(entries) + int(more.group(1)) == 30


@pytest.mark.parametrize("variant", ["basic", "circular", "cleveland", "diverging", "highlight", "office"])
def test_demo_rows_draw(variant):
    scope = {}
    exec(z.demo("lollipop", variant), scope)
    # The Cleveland sample gives two series: both are drawn.
    assert len(marks(scope["c"], "line")) == (10 if variant == "cleveland" else 5)


def test_values_labels_and_frame():
    # `show_text` is not this family's switch.
    assert texts(lollipop(show_text=True), "#374151") == []
    assert texts(lollipop(show_values=True), "#374151") == ["3.00", "7.00", "5.00"]
    assert 'width="900" height="600"' in svg_of(lollipop(height=600))
    assert svg_of(lollipop(palette=[])) == svg_of(lollipop())


LONG = [f"Northern regional wholesale division {i:02d}" for i in range(40)]
NS = "{http://www.w3.org/2000/svg}"


def heads(root):
    """(value, cx, cy) of the circle heads, in page order."""
    return [(float(c.get("data-y")), float(c.get("cx")), float(c.get("cy"))) for c in root.iter(NS + "circle")
            if c.get("data-y") is not None]


def scale_ticks(root):
    """The Cleveland scale under the rows: (value, x, text)."""
    return [(tick_number(t.text), float(t.get("x")), t.text) for t in root.iter(NS + "text")
            if t.get("fill") == "#9ca3af" and t.get("font-size") == "10"]


@pytest.mark.parametrize("case", sorted(point_truth.USER_DATA))
@pytest.mark.parametrize("variant", ["basic", "highlight", "office", "cleveland"])
def test_user_data_axes(variant, case):
    """The value axis covers huge, tiny, signed, equal and single values with
    short distinct ticks and puts every head where its value says."""
    values = point_truth.USER_DATA[case][0]
    root = parse_svg(lollipop([f"R{i}" for i in range(len(values))], values, variant=variant))
    texts_inside(root)
    if variant == "cleveland":
        ticks, at = scale_ticks(root), lambda h: h[1]
    else:
        ticks, at = value_ticks(root, "zq-yt", 4), lambda h: h[2]
    assert all(point_truth.READABLE.fullmatch(t) for _, _, t in ticks), ticks
    to_pixel = axis_map(ticks)
    drawn = heads(root)
    assert [v for v, _, _ in drawn] == pytest.approx(values, rel=0.01)
    for h in drawn:
        assert abs(to_pixel(h[0]) - at(h)) <= 1.5, h


@pytest.mark.parametrize("variant", ["basic", "highlight", "diverging", "cleveland", "circular"])
def test_user_data_long_labels(variant):
    # Forty long labels stay inside, apart from each other, and are whole
    # or end in an ellipsis with their whole text in a title.
    root = parse_svg(lollipop(LONG, [float(i % 7) for i in range(40)], variant=variant))
    texts_inside(root)
    labels = label_texts(root, LONG)
    assert 3 <= len(labels) <= 40
    if variant != "circular":  # the ring keeps the style's cut to twelve bytes
        labels_read_apart(labels)
    if variant == "cleveland":
        ys = [float(t.get("y")) for t in labels]
        assert min(b - a for a, b in zip(ys, ys[1:])) >= 0.8 * 11
    elif variant != "circular":
        labels_apart(labels)


@pytest.mark.parametrize("values", [[-3, 5, -1, 2, 0], [-8, -1, -5], [1, 4, 2]])
def test_circular_stems_grow_from_zero(values):
    # Each stem starts on the ring of 0 and runs outward for a value above
    # it, inward below; signed values draw that ring.
    root = parse_svg(lollipop([f"R{i}" for i in range(len(values))], values, variant="circular"))
    circles = list(root.iter(NS + "circle"))
    cx, cy = float(circles[0].get("cx")), float(circles[0].get("cy"))
    radius = lambda x, y: math.hypot(float(x) - cx, float(y) - cy)  # noqa: E731
    stems = [e for e in root.iter(NS + "line") if "data-idx" in e.attrib]
    starts = {round(radius(e.get("x1"), e.get("y1")), 1) for e in stems}
    assert len(starts) == 1
    zero = starts.pop()
    rings = [round(float(c.get("r")), 1) for c in circles if c.get("fill") == "none" and c.get("stroke") == "#94a3b8"]
    assert rings == ([zero] if min(values) < 0 else [])
    for e, v in zip(stems, values):
        end = radius(e.get("x2"), e.get("y2"))
        assert (end > zero + 1) if v > 0 else (end < zero - 1) if v < 0 else abs(end - zero) < 0.1


@pytest.mark.parametrize("values", [[-3, 5, -1, 2, 0], [-8, -1, -5], [1, 4, 2]])
def test_office_stems_stand_on_zero(values):
    # One panel: every stem starts at 0 and rises to a value above it, hangs
    # to one below (from the top where all are negative).
    root = parse_svg(lollipop([f"R{i}" for i in range(len(values))], values, variant="office"))
    stems = [e for e in root.iter(NS + "line") if "data-idx" in e.attrib]
    bases = {float(e.get("y1")) for e in stems}
    assert len(bases) == 1
    base = bases.pop()
    for e, v in zip(stems, values):
        end = float(e.get("y2"))
        assert (end < base) if v > 0 else (end > base) if v < 0 else end == base
    if max(values) < 0:
        ticks = value_ticks(root, "zq-yt", 4)
        assert base == pytest.approx(axis_map(ticks)(max(t for t, _, _ in ticks)), abs=1)


def test_user_data_diverging_numbers():
    # The mean and the deviations read as their values, not 0.00 or ten digits.
    micro = svg_of(lollipop(["a", "b", "c"], [1e-6, 2e-6, 6e-6], variant="diverging", show_values=True))
    assert ">mean 3e-6</text>" in micro
    assert re.findall(r'fill="#374151">([^<]*)</text>', micro) == ["-2e-6", "-1e-6", "+3e-6"]
    big = svg_of(lollipop(["a", "b"], [1.2e9, 9.9e9], variant="diverging", show_values=True))
    assert ">mean 5.55B</text>" in big and ">+4.35B</text>" in big
    # Equal values are their mean: green, +0.00, however the sum rounds.
    flat = svg_of(lollipop(["a", "b", "c"], [0.1] * 3, variant="diverging", show_values=True))
    assert "#ef4444" not in flat and flat.count(">+0.00</text>") == 3
    # Values of 1e-12: the stems still reach out from the mean line.
    tiny = marks(lollipop(["a", "b"], [1e-12, 3e-12], variant="diverging"), "line")
    assert sorted(int(m["y2"]) for m in tiny) == [50, pytest.approx(420, abs=1)]
