"""Heatmap pages through `build_heatmap`: the fifteen styles, the common
renderer's layout, colour bar and contour marks, and the styles with their
own drawing (uneven, cluster, bubble, pivot, marginal)."""

import json
import math
import re
import pathlib

import pytest

import zavaroza as z
from axis_truth import label_texts, labels_read_apart
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of, text_span

GOLDEN = pathlib.Path(__file__).parent / "golden"
NS = "{http://www.w3.org/2000/svg}"
ABC = ["a", "b", "c"]
NINE = [1, 2, 3, 4, 5, 6, 7, 8, 9]


def elements(chart, tag):
    return [e.attrib | {"text": e.text} for e in parse_svg(chart).iter(NS + tag)]


def cells(chart, tag="rect"):
    return [e for e in elements(chart, tag) if "data-idx" in e]


def ints(items, key):
    return [int(e[key]) for e in items]


# One word per style, in style order; every other word of a style draws the same.
STYLE_WORDS = [
    ["basic", "simple", "matrix", "default"],
    ["values", "labeled", "annotate", "annotated"],
    ["cat", "category", "categorical", "discrete_labels"],
    ["uneven", "unequal", "weighted", "irregular"],
    ["log", "log10", "log_scale", "logarithmic"],
    ["bands", "binned", "stepped", "discrete"],
    ["corr", "pearson", "diverging", "correlation"],
    ["imshow", "smooth", "density", "viridis"],
    ["iso", "level", "contour", "isolines"],
    ["time", "date", "temporal", "calendar", "timeseries"],
    ["cluster", "reorder", "clustermap", "dendrogram"],
    ["bubble", "punchcard", "size_scaled", "circle_heatmap"],
    ["marginal", "side_bars", "histograms", "with_marginals"],
    ["cm", "confusion", "classifier", "confusion_matrix"],
    ["pivot", "totals", "summary", "pivot_table"],
]


def drawn(variant, labels=ABC, values=(3, 1, 2, 9, 5, 4, 0, 7, 8), **kw):
    return z.build_heatmap("T", labels, list(values), variant=variant, **kw)


def test_style_words():
    assert sum(len(w) for w in STYLE_WORDS) == 61
    # rows 25 pixels high: value texts only where the threshold is lowered
    rows = [f"r{i}" for i in range(12)]
    values = [(k * 7) % 11 - 3 for k in range(36)]

    def page(word):
        return svg_of(z.build_heatmap("T", rows, values, col_labels=ABC, variant=word))
    pages = [page(words[0]) for words in STYLE_WORDS]
    assert len(set(pages)) == 15
    for style, words in enumerate(STYLE_WORDS):
        for w in words[1:]:
            assert page(w) == pages[style], w
    for w in ["", "Bubble", " bubble", "bubble ", "nope", "x" * 17]:
        assert page(w) == pages[0], w
    assert svg_of(z.build_heatmap("T", rows, values, col_labels=ABC)) == pages[0]


@pytest.mark.parametrize("words", STYLE_WORDS, ids=[w[0] for w in STYLE_WORDS])
def test_every_style_parses_and_refuses_short_data(words):
    parse_svg(drawn(words[0], labels=["<&>" * 8, "é" * 12, "c"]))
    with nothing_to_draw():
        drawn(words[0], values=NINE[:8])
    with nothing_to_draw():
        z.build_heatmap("T", [], [], variant=words[0])


def test_basic_golden_and_layout():
    page = z.build_heatmap("Grid", ABC, NINE)
    assert svg_of(page) == (GOLDEN / "heatmap_basic.svg").read_text(encoding="utf-8")
    cs = cells(page)
    assert ints(cs, "x") == [100, 276, 452] * 3 and ints(cs, "y") == [88] * 3 + [188] * 3 + [288] * 3
    assert {(c["width"], c["height"]) for c in cs} == {("176", "100")}
    texts = elements(page, "text")
    cols = [t for t in texts if "transform" in t]
    assert ints(cols, "x") == [188, 364, 540] and cols[0]["transform"] == "rotate(-40,188,80)"
    rows = [t for t in texts if t.get("x") == "95"]
    assert ints(rows, "y") == [141, 241, 341]
    values = [t for t in texts if t.get("dominant-baseline") == "central"]
    assert [(t["x"], t["y"]) for t in values][:4] == [("188", "138"), ("364", "138"), ("540", "138"), ("188", "238")]
    # lo, the middle value and hi with the default colours, and the text colours on them
    assert [cs[0]["fill"], cs[4]["fill"], cs[8]["fill"]] == ["#6366f1", "#fafbfc", "#f43f5e"]
    assert [values[0]["fill"], values[4]["fill"]] == ["#f9fafb", "#1f2937"]
    assert normalised(str(page)).count("zqpN") >= 2


@pytest.mark.parametrize("options, want", [
    ({"height": 0}, {"height": "668", "cell": ("176", "176")}),
    ({"colorbar_position": "RIGHT"}, {"cell": ("176", "100")}),
    ({"colorbar_position": "bottom"}, {"cell": ("198", "100")}),
    ({"colorbar_position": ""}, {"cell": ("198", "100")}),
    ({"variant": "categorical"}, {"cell": ("198", "100")}),
])
def test_common_sizes(options, want):
    page = z.build_heatmap("", ABC, NINE, **options)
    root = parse_svg(page)
    if "height" in want:
        assert root.get("height") == want["height"]
    assert {(c["width"], c["height"]) for c in cells(page)} == {want["cell"]}


def test_twelve_values_ignore_the_surplus():
    page = z.build_heatmap("", ABC, NINE + [100, -100, 50])
    assert len(cells(page)) == 9
    assert svg_of(page) == svg_of(z.build_heatmap("", ABC, NINE))


def test_value_texts_need_room():
    labels = [f"r{i}" for i in range(30)]
    dense = z.build_heatmap("", labels, [1.0] * 900, col_labels=["x", "y"], show_values=True)
    assert 'dominant-baseline' not in svg_of(dense)  # 10-pixel rows under the 26 threshold
    annotated = z.build_heatmap("", labels, [1.0] * 900, col_labels=["x", "y"], variant="annotated")
    assert svg_of(annotated).count('dominant-baseline') == 60
    assert 'dominant-baseline' not in svg_of(z.build_heatmap("", ABC, NINE, show_values=False))
    # 100 rows in the 300-pixel plot: 3-pixel rows that end at its bottom, not a 4-pixel floor past the edge
    hundred = z.build_heatmap("", [str(i) for i in range(100)], [0.0] * 100, col_labels=["only"])
    assert {c["height"] for c in cells(hundred)} == {"3"} and cells(hundred)[-1]["y"] == str(88 + 99 * 3)


def test_weights_and_cuts():
    page = z.build_heatmap("", ["r"], [1, 2], col_labels=["a", "b"], widths=[1, 3])
    assert ints(cells(page), "x") == [100, 233] and ints(cells(page), "width") == [133, 397]
    ignored = z.build_heatmap("", ["r"], [1, 2], col_labels=["a", "b"], widths=[1, 3, 5])
    assert ints(cells(ignored), "width") == [265, 265]
    zero = z.build_heatmap("", ["r"], [1, 2], col_labels=["a", "b"], widths=[0, 1])
    assert ints(cells(zero), "width") == [1, 530]
    long = "L" * 20
    cut = z.build_heatmap("", [long], [1], col_labels=["a<&" + "é" * 8])
    svg = svg_of(cut)
    # a label wider than the room left of the grid ends in an ellipsis, the whole label in its <title>;
    # one that fits is written whole; the cards name both whole
    assert f">{'L' * 16}\u2026<title>{long}</title></text>" in svg and f'data-r="{long}"' in svg
    assert ">a&lt;&amp;" + "é" * 8 + "</text>" in svg
    assert 'data-c="a&lt;&amp;' + "é" * 8 + '"' in svg


def test_negative_zero_and_tiny_data_values():
    # a value that two decimals would not read as keeps its exact form in data-v; negative zero reads 0.00
    cs = cells(z.build_heatmap("", ["a"], [-0.001, -0.0, 2e-6, 0.25], col_labels=["x", "y", "z", "w"]))
    assert [c["data-v"] for c in cs] == ["-0.001", "0.00", "2e-6", "0.25"]


def bar_slices(page):
    return [r for r in elements(page, "rect") if r.get("stroke") == "none" and "data-idx" not in r]


def test_right_colour_bar():
    page = z.build_heatmap("", ["a", "b"], [0, 0.25, 0.75, 1])
    s = bar_slices(page)
    assert len(s) == 64 and {r["x"] for r in s} == {"644"} and {r["height"] for r in s} == {"5"}
    assert [s[1]["y"], s[-1]["y"]] == ["92", "383"] and [s[0]["fill"], s[-1]["fill"]] == ["#f43f5e", "#6366f1"]
    texts = elements(page, "text")
    ticks = [t for t in texts if t.get("text-anchor") == "start"]
    assert [t["text"] for t in ticks] == ["1.00", "0.75", "0.50", "0.25", "0.00"]
    assert ints(ticks, "y") == [91, 166, 241, 316, 391]
    lines = elements(page, "line")
    assert ints(lines, "y1") == [88, 163, 238, 313, 388] and {(l["x1"], l["x2"]) for l in lines} == {("660", "664")}
    binned = bar_slices(z.build_heatmap("", ["a", "b"], [0, 1, 2, 3], variant="binned", bins=5))
    assert len(binned) == 5 and {r["height"] for r in binned} == {"61"}
    assert len(bar_slices(z.build_heatmap("", ["a", "b"], [0, 1, 2, 3], bins=1))) == 2


def test_bottom_colour_bar():
    page = z.build_heatmap("", ["a", "b"], [0, 0.25, 0.75, 1], colorbar_position="bottom", variant="log")
    s = bar_slices(page)
    assert len(s) == 64 and {r["y"] for r in s} == {"396"} and {r["width"] for r in s} == {"10"}
    assert [s[0]["x"], s[-1]["x"]] == ["100", "686"]
    labels = [t for t in elements(page, "text") if t.get("class") == "zq-xt"]
    assert [(t["x"], t["y"]) for t in labels] == [("100", "418"), ("398", "418"), ("696", "418")]
    # the log style names the value at each label's colour position
    assert [t["text"] for t in labels] == ["0.00", f"{math.sqrt(2) - 1:.2f}", "1.00"]
    mark = [t for t in elements(page, "text") if t["text"] == "log scale"]
    assert [(mark[0]["x"], mark[0]["y"])] == [("696", "392")]


def test_log_and_diverging_bar_labels():
    log = elements(z.build_heatmap("", ["a", "b"], [0, 1, 10, 99], variant="log"), "text")
    assert [t["text"] for t in log if t.get("text-anchor") == "start"] == ["99.00", "30.62", "9.00", "2.16", "0.00"]
    assert [(t["x"], t["y"]) for t in log if t["text"] == "log"] == [("652", "82")]
    div = elements(z.build_heatmap("", ["a", "b"], [-2, 0, 1, 5], variant="diverging"), "text")
    assert [t["text"] for t in div if t.get("text-anchor") == "start"] == ["5.00", "2.50", "0.00", "-2.50", "-5.00"]


def test_bar_slices_are_bounded_by_the_bar():
    page = z.build_heatmap("", ["a", "b"], [0, 1, 2, 3], bins=2**31 - 1)
    assert len(bar_slices(page)) == 300  # one per pixel of the 300-pixel bar
    assert len(str(page)) < 200_000


def test_contour_marks():
    across = elements(z.build_heatmap("", ["a", "b"], [0, 1, 0, 1], variant="contour"), "line")
    marks = [l for l in across if l.get("stroke") == "#ffffff"]
    # on the shared edge of the two columns, once per level and row
    assert len(marks) == 10 and {l["x1"] for l in marks} == {"365"} and {l["x2"] for l in marks} == {"365"}
    assert [(l["y1"], l["y2"]) for l in marks[:2]] == [("88", "238"), ("238", "388")]
    down = [l for l in elements(z.build_heatmap("", ["a", "b"], [0, 0, 1, 1], variant="contour"), "line")
            if l.get("stroke") == "#ffffff"]
    assert len(down) == 10 and {l["y1"] for l in down} == {"238"}
    assert [(l["x1"], l["x2"]) for l in down[:2]] == [("100", "365"), ("365", "630")]
    flat = elements(z.build_heatmap("", ["a", "b"], [2, 2, 2, 2], variant="contour"), "line")
    assert [l for l in flat if l.get("stroke") == "#ffffff"] == []


def fills(page, tag="rect"):
    return [c["fill"] for c in cells(page, tag)]


def test_categorical_colours_by_distinct_value():
    page = z.build_heatmap("", ["a", "b", "c"], [1, 2, 3, 3, 1, -5, 0.1, 2, 1], variant="categorical")
    # ascending distinct values -5, 0.1, 1, 2, 3 take entries 0..4, equal values share one
    assert fills(page) == ["#10b981", "#f59e0b", "#8b5cf6", "#8b5cf6", "#10b981", "#6366f1",
                           "#f43f5e", "#f59e0b", "#10b981"]
    assert bar_slices(page) == []
    two = z.build_heatmap("", ["a", "b"], [1, 2, 3, 4], variant="categorical", palette=[0x111111, 0x222222])
    assert fills(two) == ["#111111", "#222222", "#111111", "#222222"]


PRESETS = [
    # variant, options, value texts drawn, flat cells
    ("annotated", {"show_values": False}, True, False),
    ("diverging", {"show_values": False}, True, False),
    ("confusion", {"show_values": False}, True, True),
    ("smooth", {"show_values": True}, False, True),
    ("contour", {"show_values": True}, False, True),
    ("calendar", {"show_values": True}, False, True),
]


@pytest.mark.parametrize("variant, options, texts, flat", PRESETS)
def test_preset_overrides(variant, options, texts, flat):
    page = drawn(variant, **options)
    assert ("dominant-baseline" in svg_of(page)) == texts
    assert all((c.get("stroke") == "none") == flat for c in cells(page))


def test_preset_colours():
    assert fills(drawn("confusion"))[6] == "#f7fbff"  # blues at the low end
    assert fills(drawn("confusion", colorscale="viridis"))[6] == "#440154"
    assert fills(drawn("smooth"))[3] == "#fde725"
    assert "rotate(-70," in svg_of(drawn("calendar"))
    binned = {c for c in fills(drawn("binned"))}
    assert len(binned) == 5
    assert len({c for c in fills(drawn("binned", bins=3))}) == 3


def test_uneven_weights():
    page = z.build_heatmap("", ABC, NINE, variant="uneven")
    w = ints(cells(page)[:3], "width")
    total = 1 + (abs(math.sin(1.31)) * 1.6 + 1) + (abs(math.sin(2.62)) * 1.6 + 1)
    assert w[0] == round(530 / total) and w[0] < w[2] < w[1]
    h = ints(cells(page)[::3], "height")
    assert h[0] > h[1] > h[2]
    given = z.build_heatmap("", ABC, NINE, variant="uneven", widths=[1, 1, 2])
    assert ints(cells(given)[:3], "width") == [133, 132, 265]


def test_cluster_order_and_cards():
    cards = z.build_hover_json([f"cell {k}" for k in range(6)])
    page = z.build_heatmap("", ["p", "q", "r"], [1, 1, 5, 0, 2, 2], col_labels=["x", "y"], variant="cluster",
                           hover_json=cards)
    cs = cells(page)
    assert [c["data-r"] for c in cs[::2]] == ["q", "r", "p"]
    assert [c["data-c"] for c in cs[:2]] == ["x", "y"]
    assert [c["data-v"] for c in cs] == ["5.00", "0.00", "2.00", "2.00", "1.00", "1.00"]
    assert ints(cs, "data-idx") == list(range(6))
    # the card of each input cell travels with it
    assert [h["title"] for h in hover_data(page)] == ["cell 2", "cell 3", "cell 4", "cell 5", "cell 0", "cell 1"]
    assert all(c["stroke"] == "none" for c in cs)
    ties = cells(z.build_heatmap("", ["p", "q"], [1, 2, 2, 1], col_labels=["x", "y"], variant="cluster"))
    assert [c["data-r"] for c in ties[::2]] == ["p", "q"]


def test_bubble_layout():
    page = z.build_heatmap("", ABC, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -12], col_labels=list("wxyz"),
                           variant="bubble", height=0)
    root = parse_svg(page)
    assert root.get("height") == "536"
    cs = cells(page, "circle")
    assert ints(cs[:4], "cx") == [166, 298, 430, 562] and ints(cs[::4], "cy") == [154, 286, 418]
    assert cs[0]["r"] == "1.50" and cs[-1]["r"] == "55.44" and cs[-1]["data-v"] == "-12.00"
    labels = [t["text"] for t in elements(page, "text") if t.get("x") == "666"]
    assert labels == ["10.00", "4.50", "-1.00", "-6.50", "-12.00"]
    assert svg_of(page) == (GOLDEN / "heatmap_bubble.svg").read_text(encoding="utf-8")


def test_pivot_single_cell():
    page = z.build_heatmap("", ["only"], [5], variant="pivot")
    assert svg_of(page) == (GOLDEN / "heatmap_pivot.svg").read_text(encoding="utf-8")
    cs = cells(page)
    assert cs == [cs[0]] and cs[0]["fill"] == "#6366f1" and (cs[0]["width"], cs[0]["height"]) == ("255", "145")
    texts = elements(page, "text")
    assert [t["text"] for t in texts].count("5.00") == 4
    assert [(t["x"], t["text"]) for t in texts[:2]] == [("237", "only"), ("492", "TOTAL")]
    assert [t["y"] for t in texts if t["text"] == "TOTAL"] == ["82", "310"]


def test_marginal_layout():
    page = z.build_heatmap("", ABC, NINE, variant="marginal")
    assert svg_of(page) == (GOLDEN / "heatmap_marginal.svg").read_text(encoding="utf-8")
    bars = [r for r in elements(page, "rect") if r.get("fill-opacity") == "0.75"]
    assert [(b["x"], b["y"], b["height"]) for b in bars[:3]] == [("101", "62", "40"), ("257", "52", "50"),
                                                                 ("413", "42", "60")]
    assert [(b["y"], b["width"]) for b in bars[3:]] == [("111", "12"), ("203", "31"), ("295", "50")]
    assert [cells(page)[k]["fill"] for k in (0, 4, 8)] == ["#6366f1", "#fafbfc", "#f43f5e"]
    assert parse_svg(z.build_heatmap("", ABC, NINE, variant="marginal", height=0)).get("height") == "630"


@pytest.mark.parametrize("series, drawn_cells", [
    ([[1, 2, 3], [4, 5, 6], [7, 8, 9]], 9),
    ([[1, 2, 3, 99], [4, 5, 6], [7, 8, 9], [0]], 9),  # surplus rows and entries are ignored
    ([[1, 2, 3], [4, 5], [7, 8, 9]], 0),              # a short row
    ([[1, 2, 3], [4, 5, 6]], 0),                      # too few rows
])
def test_positional_rows(series, drawn_cells):
    if not drawn_cells:
        with nothing_to_draw():
            z.build_heatmap("t", ABC, series)
        return
    page = z.build_heatmap("t", ABC, series)
    assert len(cells(page)) == drawn_cells
    assert svg_of(page) == svg_of(z.build_heatmap("t", ABC, NINE))


def test_positional_array_rows():
    np = pytest.importorskip("numpy")
    page = z.build_heatmap("t", labels=ABC, values=np.arange(1, 10, dtype=float).reshape(3, 3))
    assert svg_of(page) == svg_of(z.build_heatmap("t", ABC, NINE))


def test_unreadable_options_raise():
    with pytest.raises(ValueError):
        z.build_heatmap("t", ABC, NINE, bins="many")


# Large grids: past 1600 cells the cells of one colour are merged into one path
# and one hover target carries the cells' data.

def grid(n_rows, n_cols, **kw):
    labels = [f"r{i}" for i in range(n_rows)]
    cols = [f"c{j}" for j in range(n_cols)]
    values = [((i * 7 + j * 3) % 40) / 4 - 5 for i in range(n_rows) for j in range(n_cols)]
    return z.build_heatmap("big", labels, values, col_labels=cols, **kw), values


def merged_boxes(chart):
    boxes = []
    for p in parse_svg(chart).iter(NS + "path"):
        if p.get("shape-rendering") != "crispEdges":
            continue
        x = y = 0
        for m in re.finditer(r"([Mm])(-?\d+) (-?\d+)h(\d+)v(\d+)h-(\d+)z", p.get("d")):
            op, a, b, w, h = m.group(1), *map(int, m.groups()[1:5])
            x, y = (a, b) if op == "M" else (x + a, y + b)
            boxes.append((x, y, w, h, p.get("fill")))
    return boxes


def merged_dots(chart):
    """(x, y, diameter) of the dots drawn as round-ended strokes of no length."""
    dots = []
    for p in parse_svg(chart).iter(NS + "path"):
        if p.get("stroke-linecap") != "round":
            continue
        x = y = 0
        for m in re.finditer(r"([Mm])(-?\d+) (-?\d+)h0", p.get("d")):
            a, b = int(m.group(2)), int(m.group(3))
            x, y = (a, b) if m.group(1) == "M" else (x + a, y + b)
            dots.append((x, y, float(p.get("stroke-width"))))
    return dots


def grid_target(chart):
    return next(g for g in parse_svg(chart).iter(NS + "g") if "data-grid-x" in g.attrib)


def test_merged_past_the_threshold():
    small, _ = grid(40, 40)
    assert len(cells(small)) == 1600 and "data-grid-x" not in svg_of(small)
    big, _ = grid(40, 41)
    assert cells(big) == [] and len(merged_boxes(big)) > 0


@pytest.mark.parametrize("variant, per_cell", [
    ("basic", 24), ("contour", 40), ("uneven", 24), ("cluster", 24), ("marginal", 24), ("pivot", 24), ("bubble", 24)])
def test_large_grid_is_small_and_inside(variant, per_cell):
    page, _ = grid(300, 300, variant=variant)
    assert len(str(page)) < 300 * 300 * per_cell
    root = parse_svg(page)
    W, H = int(root.get("width")), int(root.get("height"))
    assert [e for e in root.iter() if "data-idx" in e.attrib] == []
    for x, y, w, h, _ in merged_boxes(page):
        assert 0 <= x and x + w <= W and 0 <= y and y + h <= H
    dots = merged_dots(page)
    assert len(dots) == (90000 if variant == "bubble" else 0)
    for x, y, d in dots:
        assert 0 <= x - d / 2 and x + d / 2 <= W and 0 <= y - d / 2 and y + d / 2 <= H
    for t in root.iter(NS + "text"):
        assert 0 <= float(t.get("x")) <= W and 0 <= float(t.get("y")) <= H, t.text
    target = grid_target(page)
    assert len(target.get("data-grid-x").split(",")) == 301 and len(target.get("data-grid-v").split(",")) == 90000


def test_large_grid_cards_follow_cell_positions():
    page, values = grid(50, 60)
    target = grid_target(page)
    xs = [int(v) for v in target.get("data-grid-x").split(",")]
    ys = [int(v) for v in target.get("data-grid-y").split(",")]
    assert xs == sorted(xs) and ys == sorted(ys) and (xs[0], ys[0]) == (100, 88)
    assert target.get("data-grid-v").split(",") == [f"{v:.2f}" for v in values]
    assert json.loads(target.get("data-grid-r")) == [f"r{i}" for i in range(50)]
    assert json.loads(target.get("data-grid-c")) == [f"c{j}" for j in range(60)]
    # the box of cell (i, j) shows the colour of its value: equal values, equal colours
    colour = {}
    for x, y, w, h, fill in merged_boxes(page):
        for i in range(50):
            for j in range(60):
                if x <= (xs[j] + xs[j + 1]) / 2 < x + w and y <= (ys[i] + ys[i + 1]) / 2 < y + h:
                    colour.setdefault(values[i * 60 + j], set()).add(fill)
    assert len(colour) == 40 and all(len(c) == 1 for c in colour.values())


@pytest.mark.parametrize("rows, cols, options", [
    (100, 1, {}), (1, 300, {}), (150, 10, {"height": 300}), (300, 2, {"variant": "bubble"}),
    (60, 20, {"variant": "marginal"}), (70, 5, {"variant": "pivot"}), (30, 200, {"height": 0}),
])
def test_cells_shrink_to_stay_inside(rows, cols, options):
    page, _ = grid(rows, cols, **options)
    root = parse_svg(page)
    W, H = int(root.get("width")), int(root.get("height"))
    marks = [(int(c["x"]), int(c["y"]), int(c["width"]), int(c["height"])) for c in cells(page)]
    marks += [(float(c["cx"]) - float(c["r"]), float(c["cy"]) - float(c["r"]), 2 * float(c["r"]), 2 * float(c["r"]))
              for c in cells(page, "circle")]
    marks += [b[:4] for b in merged_boxes(page)]
    assert marks
    for x, y, w, h in marks:
        assert 0 <= x and x + w <= W and 0 <= y and y + h <= H


# Numbers and labels that read truthfully, whatever the data.

SUFFIX = {"k": 1e3, "M": 1e6, "B": 1e9, "T": 1e12}


def number(text):
    if "e-" in text:
        mantissa, power = text.split("e-")
        return float(mantissa) * 10.0 ** -int(power)
    return float(text[:-1]) * SUFFIX[text[-1]] if text[-1] in SUFFIX else float(text)


def bar_ticks(page, where=False):
    """The colour bar's tick texts, with where=True as (text, position along the bar from its low end, bar length)."""
    root = parse_svg(page)
    texts = elements(page, "text")
    slices = [r for r in elements(page, "rect") if "data-idx" not in r and r.get("fill") != "none" and
              (r.get("width") == "16" or r.get("height") == "12")]
    right = [t for t in texts if t.get("text-anchor") == "start" or t.get("x") == str(720 - 54)]
    if right:
        top = int(slices[0]["y"])
        length = max(int(r["y"]) for r in slices) + int(slices[-1]["height"]) - 1 - top
        placed = [(t["text"], top + length - (int(t["y"]) - 3)) for t in right]
    else:
        left = int(slices[0]["x"])
        length = max(int(r["x"]) for r in slices) + int(slices[-1]["width"]) - 1 - left
        placed = [(t["text"], int(t["x"]) - left) for t in texts if t.get("class") == "zq-xt"]
    return [(t, at, length) for t, at in placed] if where else [t for t, _ in placed]


RANGES = {
    "mixed": [-98.3, 145.8, 3.5, -7.2],
    "billions": [1.19e9, 8.68e9, 5e9, 2.2e9],
    "negative billions": [-8.68e9, -3.88e9, -5e9, -4.1e9],
    "micro": [2.07e-6, 8.64e-6, 5e-6, 3e-6],
    "trillions": [3e12, 4.5e12, 1e12, 2e12],
}


@pytest.mark.parametrize("options", [{}, {"variant": "bubble"}, {"colorbar_position": "bottom"},
                                     {"variant": "diverging"}], ids=["right", "bubble", "bottom", "diverging"])
@pytest.mark.parametrize("data", RANGES, ids=list(RANGES))
def test_colour_bar_ticks_read_as_their_values(data, options):
    values = RANGES[data]
    page = z.build_heatmap("", ["a", "b"], values, **options)
    ticks = bar_ticks(page, where=True)
    texts = [t for t, _, _ in ticks]
    assert len(set(texts)) == len(texts) >= 3, texts
    lo, hi = min(values), max(values)
    if options.get("variant") == "diverging":
        lo, hi = -max(abs(lo), abs(hi)), max(abs(lo), abs(hi))
    read = sorted(number(t) for t in texts)
    # the ticks lie on the bar, cover much of it, and each stands where its value's colour is
    assert lo - 0.01 * (hi - lo) <= read[0] and read[-1] <= hi + 0.01 * (hi - lo), texts
    assert read[-1] - read[0] >= 0.45 * (hi - lo), texts
    for text, at, length in ticks:
        assert abs(at - (number(text) - lo) / (hi - lo) * length) <= 0.02 * length + 2, (text, at, length)
    root = parse_svg(page)
    for t in root.iter(NS + "text"):
        if t.text and t.get("transform") is None:
            left, right = text_span(t)
            assert -1 <= left and right <= int(root.get("width")) + 1, t.text


def test_constant_matrix_names_its_value_once():
    for options in [{}, {"variant": "bubble"}, {"colorbar_position": "bottom"}]:
        assert bar_ticks(z.build_heatmap("", ["a", "b"], [5, 5, 5, 5], **options)) == ["5.00"]


def test_value_texts_fit_their_cells():
    big = z.build_heatmap("", ABC, [1.234e9 * k for k in range(1, 10)], col_labels=list("abcdefghi")[:3] * 1,
                          show_values=True)
    texts = [t for t in elements(big, "text") if t.get("dominant-baseline") == "central"]
    # in 176-pixel cells too: numbers of a million and more read with a suffix
    assert [t["text"] for t in texts][:2] == ["1.23B", "2.47B"]
    thousands = z.build_heatmap("", ABC, [12345.5 * k for k in range(1, 10)], show_values=True)
    assert [t["text"] for t in elements(thousands, "text") if t.get("dominant-baseline") == "central"][:2] == [
        "12345.50", "24691.00"]
    narrow = z.build_heatmap("", ["a"], [1.234e9 * k for k in range(1, 13)], col_labels=[str(k) for k in range(12)],
                             variant="annotated")
    shown = [t["text"] for t in elements(narrow, "text") if t.get("dominant-baseline") == "central"]
    assert shown[:2] == ["1.23B", "2.47B"] and shown[-1] == "14.8B" and len(shown) == 12
    tiny = z.build_heatmap("", ["a", "b"], [2e-6, 4e-6, 6e-6, 8e-6])
    assert [t["text"] for t in elements(tiny, "text") if t.get("dominant-baseline") == "central"] == [
        "2e-6", "4e-6", "6e-6", "8e-6"]
    pivot = z.build_heatmap("", [f"r{i}" for i in range(12)], [k / 7 for k in range(360)],
                            col_labels=[f"c{j}" for j in range(30)], variant="pivot")
    assert "dominant-baseline" not in svg_of(pivot)
    root = parse_svg(pivot)
    assert [e.tag for e in root.iter() if e.text and "." in e.text and e.tag == NS + "text"] == []
    # every total keeps its value: in its cell where it fits, else in a <title>
    written = [t for t in root.iter(NS + "text") if t.get("font-weight") in ("700", "800") and t.text != "TOTAL"]
    assert len(list(root.iter(NS + "title"))) + len(written) == 12 + 30 + 1


LONG = [f"Regional sales office number {i:02d} east" for i in range(40)]
JAPANESE = [f"東京都渋谷区の営業所第{i}番目の店舗です" for i in range(30)]


@pytest.mark.parametrize("variant", ["basic", "bubble", "marginal", "pivot", "calendar"])
def test_many_long_labels_stay_apart(variant):
    page = z.build_heatmap("", LONG, [float(k % 9) for k in range(1200)], col_labels=JAPANESE, variant=variant)
    root = parse_svg(page)
    texts = label_texts(root, LONG + JAPANESE)
    rows = sorted(int(t.get("y")) for t in texts if t.get("transform") is None and t.get("text-anchor") == "end")
    assert len(rows) >= 10 and min(b - a for a, b in zip(rows, rows[1:])) >= 10
    # Every one shortened (its whole text in a title); no two rows alike:
    # they differ only near their ends, which they keep.
    assert all(t.find(NS + "title") is not None for t in texts)
    labels_read_apart(label_texts(root, LONG))
