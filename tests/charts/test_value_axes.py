"""Bars, lines and points drawn truthfully whatever the data: negative and
mixed values from the zero line, billions and millionths with readable
distinct ticks, a repeated value, and many long category labels in Latin,
Japanese and Arabic that stay apart and inside the picture."""

import pytest
from axis_truth import HARD_DATA, NS, axis_map, bars, boxes, labels_apart, texts_inside, value_ticks
from page_support import parse_svg

import zavaroza as z

LATIN = [f"Regional revenue line number {i:02d} total" for i in range(2000)]
JAPANESE = [f"東京都港区第{i}営業所の売上高合計" for i in range(60)]
ARABIC = [f"إجمالي مبيعات الفرع الإقليمي رقم {i}" for i in range(60)]

DATA = HARD_DATA


def covers(ticks, values):
    """The first and last ticks hold the values, up to their texts' rounding
    (a hundredth of the axis)."""
    slack = 0.01 * (ticks[-1][0] - ticks[0][0])
    return ticks[0][0] <= min(values) + slack and ticks[-1][0] >= max(values) - slack


def check_bars(root, values, horizontal, baseline=3, attr="data-v", ticks=None):
    ticks = ticks or value_ticks(root, "zq-xt" if horizontal else "zq-yt", baseline)
    at = axis_map(ticks)
    assert covers(ticks, values + [0])
    drawn = bars(root, attr)
    assert [round(b[0], 6) for b in drawn] == pytest.approx(values, rel=1e-9, abs=0.006)
    zero = at(0)
    for v, x, y, w, h in drawn:
        lo, hi = (x, x + w) if horizontal else (y, y + h)
        # The end at the zero line, and the far end at the value (a tiny
        # value gets a bar of one pixel).
        rises = (v >= 0) == horizontal
        near, far = (lo, hi) if rises else (hi, lo)
        assert abs(near - zero) <= 1.5, (v, lo, hi, zero)
        assert abs(far - at(v)) <= 1.5 or (v != 0 and hi - lo <= 1), (v, lo, hi, at(v))
        assert hi - lo >= 1 or v == 0
    texts_inside(root)


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("builder", ["bar_chart", "hbar", "bar_basic", "bar_horizontal"])
def test_bars_start_at_zero_and_ticks_read_truly(builder, name):
    values = DATA[name]
    labels = [f"c{i}" for i in range(len(values))]
    call = {
        "bar_chart": lambda: z.build_bar_chart("t", labels, values, show_text=True, gridlines=True),
        "hbar": lambda: z.build_hbar("t", labels, values, show_text=True),
        "bar_basic": lambda: z.build_bar("t", labels, values, y_label="v"),
        "bar_horizontal": lambda: z.build_bar("t", labels, values, variant="horizontal"),
    }[builder]
    check_bars(parse_svg(call()), values, builder in ("hbar", "bar_horizontal"))


def test_the_issue_examples():
    root = parse_svg(z.build_bar_chart("t", list("abcd"), [-3, -8, -1, -5]))
    assert [t for _, _, t in value_ticks(root, "zq-yt")] == ["-8", "-6", "-4", "-2", "0"]
    assert max(y + h for _, _, y, _, h in bars(root)) <= 480
    root = parse_svg(z.build_bar_chart("t", list("abc"), [1.2e9, 5e9, 9.9e9]))
    assert [t for _, _, t in value_ticks(root, "zq-yt")] == ["0", "2B", "4B", "6B", "8B", "10B"]


def category_labels(root, horizontal):
    if horizontal:
        return [t for t in root.iter(NS + "text") if t.get("fill") == "#374151" and t.get("font-size") == "10"]
    return [t for t in root.iter(NS + "text") if t.get("class") == "zq-xt" and t.get("fill") == "#6b7280"]


LABELS = {
    "latin_40": LATIN[:40],
    "japanese_30": JAPANESE[:30],
    "arabic_25": ARABIC[:25],
    "latin_60": LATIN[:60],
    "thousands": LATIN,
    "eight": [f"Category number {i}" for i in range(8)],
}


@pytest.mark.parametrize("horizontal", [False, True], ids=["vertical", "horizontal"])
@pytest.mark.parametrize("name", LABELS)
def test_many_long_labels_stay_readable(name, horizontal):
    labels = LABELS[name]
    build = z.build_hbar if horizontal else z.build_bar_chart
    root = parse_svg(build("t", labels, [(i % 17) + 1 for i in range(len(labels))], x_label="branch"))
    drawn = category_labels(root, horizontal)
    assert 2 <= len(drawn) <= len(labels)
    texts_inside(root)
    if not horizontal:
        labels_apart(drawn)
    else:
        ys = [float(t.get("y")) for t in drawn]
        assert all(b - a >= 9 for a, b in zip(ys, ys[1:]))
    full = set(labels)
    for t in drawn:
        title = t.find(NS + "title")
        if title is None:
            assert t.text in full
        else:
            # Right-to-left text keeps its ellipsis at its end with a mark (U+200F).
            kept = t.text[:-1].removesuffix("\u200f").rstrip()
            assert t.text.endswith("…") and title.text in full and title.text.startswith(kept)
    # Every bar keeps its whole label for the card.
    assert [r.get("data-lbl") for r in root.iter(NS + "rect") if r.get("data-lbl")] == labels


def test_group_legend_stays_inside():
    labels = [f"item {i}" for i in range(30)]
    groups = [f"A rather long group name {i}" for i in range(30)]
    root = parse_svg(z.build_bar_chart("t", labels, list(range(1, 31)), color_groups=groups))
    legend = [r for g in root.iter(NS + "g") if g.get("data-legend") for r in g.iter(NS + "rect")]
    assert legend and all(0 <= float(r.get("y")) and float(r.get("y")) + 12 <= 480 for r in legend)
    more = [t for t in root.iter(NS + "text") if (t.text or "").startswith("+")]
    assert len(more) == 1 and more[0].text == f"+{30 - len(legend)} more"
    texts_inside(root)


def two_series(name):
    """The case's values, a companion series (them reversed and negated,
    halved) and a label for each category."""
    a = DATA[name]
    return a, [-0.5 * v for v in reversed(a)], [f"c{i}" for i in range(len(a))]


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("orientation", ["v", "h"])
def test_grouped_bars_start_at_zero(orientation, name):
    a, b, labels = two_series(name)
    root = parse_svg(z.build_grouped_bar("t", labels, [a, b], series_names=["a", "b"], orientation=orientation,
                                         show_values=True))
    # Category-major: a[i], b[i], ...
    check_bars(root, [v for pair in zip(a, b) for v in pair], orientation == "h", baseline=4)


def check_stacks(root, columns, horizontal, pieces, baseline=4, ticks=None, slack=1.5):
    """columns[i] are the values of category i in drawing order and
    pieces the (x, y, width, height) of their rects in the same order:
    positive pieces tile up from the zero line, negative ones down, each
    ending at its sum (a piece of one pixel at least), within `slack` px."""
    ticks = ticks or value_ticks(root, "zq-xt" if horizontal else "zq-yt", baseline)
    at = axis_map(ticks)
    sums = [s for col in columns for s in (sum(v for v in col if v > 0), sum(v for v in col if v < 0))]
    assert covers(ticks, sums + [0])
    k = 0
    for col in columns:
        up = down = 0.0
        for v in col:
            x, y, w, h = pieces[k]
            k += 1
            lo, hi = (x, x + w) if horizontal else (y, y + h)
            start, end = (up, up + v) if v >= 0 else (down, down + v)
            if v >= 0:
                up += v
            else:
                down += v
            a, b = sorted((at(start), at(end)))
            assert abs(lo - a) <= slack and (abs(hi - b) <= slack or hi - lo <= 1.5), (v, lo, hi, a, b)
    assert k == len(pieces)
    texts_inside(root)


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("orientation", ["v", "h"])
def test_stacked_bars_pile_both_ways(orientation, name):
    a, b, labels = two_series(name)
    root = parse_svg(z.build_stacked_bar("t", labels, [a, b], series_names=["a", "b"], orientation=orientation))
    pieces = [(x, y, w, h) for _, x, y, w, h in bars(root)]
    check_stacks(root, list(zip(a, b)), orientation == "h", pieces)


def test_stacked_billions():
    root = parse_svg(z.build_stacked_bar("t", ["a", "b", "c"], [[1.2e9, 5e9, 9.9e9], [3e9, 2e9, 1e9]],
                                         series_names=["x", "y"]))
    assert [t for _, _, t in value_ticks(root, "zq-yt", 4)] == ["0", "5B", "10B", "15B"]
    pieces = [(x, y, w, h) for _, x, y, w, h in bars(root)]
    check_stacks(root, [(1.2e9, 3e9), (5e9, 2e9), (9.9e9, 1e9)], False, pieces)


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("variant", ["relative", "grouped_stacked"])
def test_build_bar_stacks(variant, name):
    a, b, labels = two_series(name)
    root = parse_svg(z.build_bar("t", labels, [a, b], series_names=["a", "b"], variant=variant))
    pieces = boxes(root)
    if variant == "relative":
        columns = list(zip(a, b))
    else:
        # Each series its own stack, side by side: a's and b's pieces.
        columns = [(v,) for pair in zip(a, b) for v in pair]
    # Whole pixels: the top and the height of a piece are truncated apart.
    check_stacks(root, columns, False, pieces, slack=2.05)


@pytest.mark.parametrize("name", DATA)
def test_multicategory_bars_start_at_zero(name):
    a = DATA[name]
    labels = [f"c{i}" for i in range(len(a))]
    root = parse_svg(z.build_bar("t", labels, [a], series_names=["a"], variant="multicategory",
                                 super_categories=["A"] * len(a)))
    check_stacks(root, [(v,) for v in a], False, boxes(root))


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("style", ["deluxe", "prism", "deluxe_h"])
def test_gradient_bars_start_at_zero(style, name):
    a = DATA[name]
    labels = [f"c{i}" for i in range(len(a))]
    horizontal = style == "deluxe_h"
    kw = dict(theme="neon", orientation="h") if horizontal else dict(variant=style)
    root = parse_svg(z.build_bar("t", labels, a, show_values=True, **kw))
    ticks = value_ticks(root, "zq-xt", fill="#64748b", horizontal=True) if horizontal else None
    check_bars(root, a, horizontal, baseline=4, attr="data-y", ticks=ticks)


def points(root):
    return [(float(c.get("data-y")), float(c.get("cy"))) for c in root.iter(NS + "circle") if c.get("data-y")]


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("builder", ["line", "plot", "scatter"])
def test_lines_and_points_on_a_true_axis(builder, name):
    values = DATA[name]
    n = len(values)
    xs = list(range(1, n + 1))
    call = {
        "line": lambda: z.build_line_chart("t", [f"c{i}" for i in range(n)], values, gridlines=True),
        "plot": lambda: z.plot(xs, values),
        "scatter": lambda: z.build_scatter_chart("t", x=xs, y=values),
    }[builder]
    if n < 2 and builder != "scatter":
        pytest.skip("a line needs two points")
    root = parse_svg(call())
    ticks = value_ticks(root, "zq-yt", 3)
    at = axis_map(ticks)
    assert covers(ticks, values)
    drawn = points(root)
    assert [v for v, _ in drawn] == pytest.approx(values, rel=1e-9, abs=0.006)
    for v, cy in drawn:
        assert abs(cy - at(v)) <= 1.5, (v, cy, at(v))
    texts_inside(root)


def captions(root, fill, size):
    return [t for t in root.iter(NS + "text") if t.get("fill") == fill and t.get("font-size") == size]


@pytest.mark.parametrize("name", ["latin_40", "japanese_30", "arabic_25", "latin_60"])
@pytest.mark.parametrize("style", ["grouped", "stacked_h", "relative", "deluxe", "deluxe_h"])
def test_long_labels_in_the_bar_styles(style, name):
    labels = LABELS[name]
    n = len(labels)
    a = [(i % 7) + 1 for i in range(n)]
    b = [(i % 5) + 1 for i in range(n)]
    call, fill, size = {
        "grouped": (lambda: z.build_grouped_bar("t", labels, [a, b], series_names=["a", "b"]), "#6b7280", "9"),
        "stacked_h": (lambda: z.build_stacked_bar("t", labels, [a, b], series_names=["a", "b"], orientation="h"),
                      "#6b7280", "9"),
        "relative": (lambda: z.build_bar("t", labels, [a, b], series_names=["a", "b"], variant="relative"),
                     "#475569", "10"),
        "deluxe": (lambda: z.build_bar("t", labels, a, variant="deluxe"), "#94a3b8", "10"),
        "deluxe_h": (lambda: z.build_bar("t", labels, a, theme="neon", orientation="h"), "#94a3b8", "10"),
    }[style]
    root = parse_svg(call())
    drawn = captions(root, fill, size)
    assert 2 <= len(drawn) <= n
    texts_inside(root)
    if style in ("stacked_h", "deluxe_h"):
        ys = [float(t.get("y")) for t in drawn]
        assert all(y2 - y1 >= 9 for y1, y2 in zip(ys, ys[1:]))
    else:
        labels_apart(drawn)
    full = set(labels)
    for t in drawn:
        title = t.find(NS + "title")
        assert t.text in full if title is None else (t.text.endswith("…") and title.text in full)


def test_series_legend_stays_inside():
    names = [f"A rather long series name {i}" for i in range(30)]
    root = parse_svg(z.build_grouped_bar("t", ["a", "b"], [[1, 2]] * 30, series_names=names))
    legend = [r for g in root.iter(NS + "g") if g.get("data-legend") for r in g.iter(NS + "rect")]
    assert legend and all(float(r.get("y")) + 12 <= 480 for r in legend)
    more = [t for t in root.iter(NS + "text") if (t.text or "").startswith("+")]
    assert len(more) == 1 and more[0].text == f"+{30 - len(legend)} more"
    texts_inside(root)
