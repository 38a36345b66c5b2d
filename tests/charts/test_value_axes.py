"""Bars, lines and points drawn truthfully whatever the data: negative and
mixed values from the zero line, billions and millionths with readable
distinct ticks, a repeated value, and many long category labels in Latin,
Japanese and Arabic that stay apart and inside the picture."""

import pytest
from axis_truth import axis_map, bars, labels_apart, texts_inside, value_ticks, NS
from page_support import parse_svg

import zavaroza as z

LATIN = [f"Regional revenue line number {i:02d} total" for i in range(2000)]
JAPANESE = [f"東京都港区第{i}営業所の売上高合計" for i in range(60)]
ARABIC = [f"إجمالي مبيعات الفرع الإقليمي رقم {i}" for i in range(60)]

DATA = {
    "negative": [-3, -8, -1, -5],
    "mixed": [120, -45, 80, -130, 20],
    "billions": [1.2e9, 5e9, 9.9e9],
    "micro": [1e-6, 2.5e-6, 4e-7],
    "equal": [5, 5, 5],
    "single": [7],
    "trillions_mixed": [-5e12, 3e12, 1e11],
    "tiny_beside_large": [1000, 0.001, -0.001],
}


def check_bars(root, values, horizontal):
    ticks = value_ticks(root, "zq-xt" if horizontal else "zq-yt", 3)
    at = axis_map(ticks)
    assert ticks[0][0] <= min(values + [0]) and ticks[-1][0] >= max(values + [0])
    drawn = bars(root)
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
            assert t.text.endswith("…") and title.text in full and title.text.startswith(t.text[:-1].rstrip())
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
