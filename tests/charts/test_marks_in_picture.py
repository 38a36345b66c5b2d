"""Marks and texts stay inside their SVG: the basic line and plot with
negative values, category labels at the right edge of the line styles, the
value labels of hbar and the horizontal waterfall, the words of the placed
word clouds drawn at the width their box was tested with, and the legends of
parallel coordinates with more names than the right margin holds. Text
extents use the kit's width estimate (page_support.text_width)."""

import itertools
import re

import pytest
from axis_truth import tick_number
from page_support import parse_svg, text_span, text_width

import zavaroza as z

NS = "{http://www.w3.org/2000/svg}"


def size(root):
    return int(root.get("width")), int(root.get("height"))


def texts(root):
    return list(root.iter(NS + "text"))


def polyline_ys(root):
    return [int(p.split(",")[1]) for p in root.find(NS + "polyline").get("points").split()]


# The basic line (also behind plot) over values with and without negatives:
# without them the axis runs from 0 to max(1, highest); with them it is the
# general axis over the values and 0. Either way every point lies in the
# plot area and the ticks cover the values.
LINES = {
    "plot": (lambda: z.plot([3, -2, 5, 1]), [3, -2, 5, 1]),
    "plot_xy": (lambda: z.plot([1, 2, 3, 4], [-40, 10, -5, 20]), [-40, 10, -5, 20]),
    "all_negative": (lambda: z.plot([-3, -1, -2]), [-3, -1, -2]),
    "millions": (lambda: z.plot([1e6, -2e6, 5e5]), [1e6, -2e6, 5e5]),
    "line_chart": (lambda: z.build_line_chart("t", list("abcd"), [-1500, 200, 3, -7], gridlines=True, y_label="v",
                                              height=300), [-1500, 200, 3, -7]),
    "line_basic_small": (lambda: z.build_line("", list("abc"), [-0.5, 0.25, -0.1], show_points=True),
                         [-0.5, 0.25, -0.1]),
    "no_negative": (lambda: z.plot([3, 0, 5, 1]), [3, 0, 5, 1]),
}


@pytest.mark.parametrize("name", LINES)
def test_line_points_stay_in_the_plot_area(name):
    call, values = LINES[name]
    root = parse_svg(call())
    _, h = size(root)
    bottom = h - 48
    ys = polyline_ys(root)
    assert all(36 <= y <= bottom for y in ys)
    assert [int(c.get("cy")) for c in root.iter(NS + "circle")] == ys
    ticks = [tick_number(t.text) for t in texts(root) if t.get("class") == "zq-yt"]
    assert ticks[0] <= min(values) and ticks[-1] >= max(values)
    if min(values) >= 0:  # the family's own axis: 0 at the bottom, max(1, highest) at the top
        hi = max(1, max(values))
        assert ticks[0] == 0 and ticks[-1] == pytest.approx(hi)
        if hi == max(values):
            assert ys[values.index(hi)] == 36
    else:  # the general axis: 0 among its ticks
        assert 0 in ticks
        assert ys[values.index(min(values))] > ys[values.index(max(values))]


MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun"]
LONG = ["January 2024", "February 2024", "March 2024", "April 2024"]
LINE_STYLES = ["basic", "spline", "stepped", "dashed", "filled", "gapped", "neon", "markers"]


@pytest.mark.parametrize("labels", [MONTHS, LONG], ids=["months", "long"])
@pytest.mark.parametrize("style", LINE_STYLES)
def test_category_labels_end_inside_the_picture(style, labels):
    root = parse_svg(z.build_line("", labels, list(range(len(labels))), variant=style))
    w, _ = size(root)
    xt = [t for t in texts(root) if t.get("y") == texts(root)[-1].get("y")]
    # Every label drawn, the last one too; a cut one ends in "…".
    assert [t.text for t in xt] == [l[:10] + ("\u2026" if len(l) > 10 else "") for l in labels]
    for t in xt:
        left, right = text_span(t)
        assert 0 <= left and right <= w, (t.text, t.get("x"), t.get("text-anchor"))
    # Only a label that would pass the edge leaves the centre of its point.
    assert [t.get("text-anchor") for t in xt[:-1]] == ["middle"] * (len(xt) - 1)


# Rows whose value labels would run past the right edge from outside the bar.
HORIZONTAL = {
    "hbar_long_values": lambda: z.build_hbar("Sales", ["alpha", "beta", "gamma"], [123456789, 98765432, 5],
                                             show_text=True),
    "hbar_small_values": lambda: z.build_hbar("", ["a", "b", "c"], [0.5, 1, 0.75], show_text=True),
    "hbar_groups": lambda: z.build_hbar("", ["a", "b", "c"], [1500, 900, 1200], show_text=True,
                                        color_groups=["x", "y", "x"]),
    "hbar_narrow": lambda: z.build_hbar("", ["north", "south"], [8.8e7, 9.9e7], show_text=True, width=400),
    "waterfall_millions": lambda: z.build_waterfall("", ["Start", "Costs", "Gain", "Total"],
                                                    [1234567, -300000, 500000, 0], variant="horizontal"),
    "waterfall_worked": lambda: z.build_waterfall("Cash", ["Start", "Costs", "Gain", "Total"], [100, -30, 50, 0],
                                                  variant="horizontal"),
    "waterfall_late_fall": lambda: z.build_waterfall("", ["a", "b", "c"], [5000, 950000, -2000],
                                                     variant="horizontal", width=500),
}


@pytest.mark.parametrize("name", HORIZONTAL)
def test_horizontal_value_labels_stay_in_the_picture(name):
    root = parse_svg(HORIZONTAL[name]())
    w, h = size(root)
    for t in texts(root):
        left, right = text_span(t)
        assert 0 <= left and right <= w and 0 <= float(t.get("y")) <= h, (t.text, t.get("x"))
    bars = [(int(r.get("x")), int(r.get("y")), int(r.get("width")), int(r.get("height")))
            for r in root.iter(NS + "rect") if r.get("data-idx") is not None]
    values = [t for t in texts(root) if t.get("data-of") is not None or t.get("data-series") is not None
              or t.get("pointer-events") == "none"]
    assert values
    for t in values:
        left, right = text_span(t)
        y = float(t.get("y"))
        row = [b for b in bars if b[1] <= y <= b[1] + b[3] + 4]
        assert len(row) == 1
        x, _, width, _ = row[0]
        if t.get("text-anchor") == "end":  # inside the bar, 4 or 6 pixels from its right end
            assert x <= left and right <= x + width - 4
        else:
            assert left >= x + width or left >= x + 6


def test_hbar_label_moves_inside_only_where_needed():
    root = parse_svg(z.build_hbar("", ["a", "b"], [1234567, 500000], show_text=True))
    anchors = [t.get("text-anchor") for t in texts(root) if t.get("data-of") is not None]
    assert anchors == ["end", None]  # 1234k would pass the edge; 500k at 136 + 298 still fits
    inside = [t for t in texts(root) if t.get("text-anchor") == "end" and t.get("data-of") is not None][0]
    assert (inside.get("x"), inside.get("fill")) == ("876", "#fff")  # 4 pixels inside the bar end at 880


WORDS = ["Python", "data", "Charts", "machine", "learning", "SVG", "plot", "vector", "Matrix", "mean",
         "WWWW", "mmmm", "ill", "fit", "cluster", "Pipeline", "score", "Grid", "search", "model"]
WEIGHTS = [40, 35, 30, 28, 26, 24, 22, 20, 18, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6]


@pytest.mark.parametrize("style, baseline", [("basic", 0.72), ("image", 0.72), ("neuron", None)])
def test_placed_words_are_drawn_at_their_tested_width(style, baseline):
    root = parse_svg(z.build_wordcloud("Words", words=WORDS, frequencies=WEIGHTS, variant=style))
    boxes = []
    words = [t for t in texts(root) if t.get("data-idx") is not None]
    assert len(words) > 10
    for t in words:
        s, length = float(t.get("font-size")), float(t.get("textLength"))
        assert t.get("lengthAdjust") == "spacingAndGlyphs"
        # font-size is written with two decimals: the estimate from it may be off by its rounding
        assert length == pytest.approx(text_width(t.text, s), abs=text_width(t.text, 0.005) + 0.006)
        box_h = 1.3 * s + 4
        top = float(t.get("y")) - (baseline * box_h if baseline else 0.36 * s + box_h / 2)
        boxes.append((float(t.get("x")) - length / 2 - 4, top, length + 8, box_h))
    # The boxes the placer tested, rebuilt from what is drawn: none overlaps another.
    for a, b in itertools.combinations(boxes, 2):
        assert not (a[0] + a[2] > b[0] + 0.02 and a[0] < b[0] + b[2] - 0.02
                    and a[1] + a[3] > b[1] + 0.02 and a[1] < b[1] + b[3] - 0.02), (a, b)


def test_escaped_and_empty_words_get_their_length():
    page = str(z.build_wordcloud("", words=["R&D", ""], frequencies=[2, 1]))
    assert re.findall(r'textLength="([^"]*)"', page) == [f"{72 * text_width('R&D', 1):.2f}", "0.00"]


# A parallel legend stacks its entries 20 px apart from the plot's top; with
# a name per row it holds only the entries whose box ends inside the picture,
# the first ones as before. Categorical rows list their groups.
PARALLEL_ROWS = [[(i * 7 + j * 3) % 11 for j in range(4)] for i in range(60)]


@pytest.mark.parametrize("variant", ["basic", "smooth", "highlight", "density", "categorical", "arc", "deluxe",
                                     "ribbon"])
@pytest.mark.parametrize("height, names", [(500, 60), (300, 60), (500, 3)])
def test_parallel_legend_entries_stay_in_the_picture(variant, height, names):
    drawn = min(60, names)
    extra = {"category_indices": [i % 40 for i in range(drawn)]} if variant == "categorical" else {}
    root = parse_svg(z.build_parallel("t", axes=list("abcd"), series=PARALLEL_ROWS, variant=variant, height=height,
                                      series_names=[f"row {i}" for i in range(names)], **extra))
    legend_x = int(root.get("width")) - 136
    boxes = [r for r in root.iter(NS + "rect") if r.get("x") == str(legend_x)]
    ys = [int(r.get("y")) for r in boxes]
    entries = names if variant != "categorical" else min(40, drawn)
    fit = min(entries, (height - 12 - 48) // 20 + 1)
    assert ys == [48 + 20 * k for k in range(fit)]
    assert all(y + int(r.get("height")) <= height for y, r in zip(ys, boxes))
