"""Waterfall charts: the worked examples as golden pages, the style words,
the value-label thresholds, label cuts, sorting with totals and hover cards."""

import json
import pathlib
import re

import pytest
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

import zavaroza as z

GOLDEN = pathlib.Path(__file__).parent / "golden"
WORKED = (["Start", "Costs", "Gain", "Total"], [100, -30, 50, 0])


def waterfall(variant=None, labels=WORKED[0], values=WORKED[1], title="", **kw):
    if variant:
        kw["variant"] = variant
    return z.build_waterfall(title, labels, values, **kw)


def marks(chart):
    """(tag, data-idx, data-y, data-lbl) of every hover-carrying mark."""
    return re.findall(r'<(rect|line) data-idx="(\d+)"[^>]*? data-y="([^"]*)" data-lbl="([^"]*)"', svg_of(chart))


def value_labels(chart):
    return re.findall(r'pointer-events="none">([^<]*)</text>', svg_of(chart))


@pytest.mark.parametrize("name, chart", [
    ("waterfall_basic", lambda: waterfall("basic", title="Cash & flow")),
    ("waterfall_stepped", lambda: waterfall("stepped", title="Cash & flow")),
    ("waterfall_horizontal", lambda: waterfall("horizontal", title="Cash & flow")),
    ("waterfall_delta", lambda: waterfall("delta", ["a", "b", "c"], [100, 25, -50])),
])
def test_golden_pages(name, chart):
    page = chart()
    assert svg_of(page) == (GOLDEN / f"{name}.svg").read_text(encoding="utf-8")
    assert hover_data(page) == []


WORDS = {"bars": "basic", "basic": "basic", "classic": "basic", "default": "basic",
         "step": "stepped", "stairs": "stepped", "stepped": "stepped", "staircase": "stepped",
         "lolly": "lollipop", "stick": "lollipop", "lollipop": "lollipop", "popsicle": "lollipop",
         "arrow": "arrowed", "tipped": "arrowed", "arrowed": "arrowed", "directional": "arrowed",
         "pct": "delta", "delta": "delta", "percent": "delta", "annotated": "delta",
         "h": "horizontal", "rows": "horizontal", "sideways": "horizontal", "horizontal": "horizontal",
         "Stepped": "basic", "stepped ": "basic", "bar": "basic", "": "basic"}
SIGNS = {"basic": 'rx="2" opacity="0.9"/>', "stepped": 'stroke="#fff" stroke-width="1" opacity="0.92"',
         "lollipop": 'stroke-linecap="round"', "arrowed": "<polygon", "delta": "&#8595; 30.00%",
         "horizontal": 'text-anchor="end" data-slot="0" font-family="Arial,sans-serif" font-size="10"'}


@pytest.mark.parametrize("word", sorted(WORDS))
def test_style_words(word):
    svg = svg_of(waterfall(word))
    assert svg == svg_of(waterfall(WORDS[word]))
    # The delta style draws the basic bars under its annotations.
    expected = ["basic", "delta"] if WORDS[word] == "delta" else [WORDS[word]]
    assert [style for style, sign in SIGNS.items() if sign in svg] == expected
    parse_svg(waterfall(word))


def test_orientation_word_draws_an_unrotated_basic_chart():
    plain = normalised(str(waterfall()))
    assert normalised(str(waterfall(orientation="horizontal"))) == plain
    assert normalised(str(waterfall(orientation_option=2))) != plain


def test_totals_take_their_running_total_everywhere():
    for variant in ["basic", "horizontal", "lollipop"]:
        chart = waterfall(variant)
        assert [m[2] for m in marks(chart)] == ["100.00", "-30.00", "50.00", "120.00"]
        assert value_labels(chart)[-1] == "120.00"
    # Its own value is ignored; an "Internet fees" label counts as a total.
    chart = waterfall("basic", ["a", "Internet fees", "b"], [10, 999, 5])
    assert [m[2] for m in marks(chart)] == ["10.00", "10.00", "5.00"]


def test_sort_reorders_items_totals_and_hover_cards():
    cards = json.dumps([{"title": t} for t in ["Start", "Costs", "Gain", "Total"]])
    chart = waterfall(sort_order="desc", hover_json=cards)
    # Start 100, Gain 50, Total 0, Costs -30: the total now sums only what is before it.
    assert [(m[3], m[2]) for m in marks(chart)] == [("Start", "100.00"), ("Gain", "50.00"), ("Total", "150.00"),
                                                    ("Costs", "-30.00")]
    assert [c["title"] for c in hover_data(chart)] == ["Start", "Gain", "Total", "Costs"]
    stable = waterfall(labels=["a", "b", "c"], values=[5, 7, 5], sort_order="desc")
    assert [m[3] for m in marks(stable)] == ["b", "a", "c"]


def test_value_label_thresholds():
    # Vertical: a bar 10 px high has no label, 11 px has one 3 above it (a 256 px plot over 0..256).
    def bar_labels(values, **kw):
        return value_labels(waterfall("basic", ["a", "b"], values, height=354, **kw))
    assert bar_labels([246, 10]) == ["246.00"]
    assert bar_labels([245, 11]) == ["245.00", "11.00"]
    assert '<text data-of="1" x="675" y="43" text-anchor="middle"' in svg_of(waterfall("basic", ["a", "b"], [245, 11],
                                                                         height=354))
    assert bar_labels([245, 11], show_text=False) == []
    # Horizontal: a bar of 16 px has no label, 17 px has one (a 512 px axis over 0..512).
    def row_labels(values):
        return value_labels(waterfall("horizontal", ["a", "b"], values, width=678))
    assert row_labels([496, 16]) == ["496.00"]
    assert row_labels([495, 17]) == ["495.00", "17.00"]
    # The lollipop labels every item, however short.
    assert value_labels(waterfall("lollipop", ["a", "b"], [100, 0])) == ["100.00", "0.00"]


def test_narrow_slots_and_canvases():
    n = 300  # 820 / 300 = 2 px slots
    labels, values = [f"x{i}" for i in range(n)], [1.0] * n
    basic = svg_of(waterfall("basic", labels, values))
    assert set(re.findall(r'<rect data-idx[^>]* width="(\d+)"', basic)) == {"4"}
    stepped = svg_of(waterfall("stepped", labels, values))
    assert set(re.findall(r'<rect data-idx[^>]* width="(\d+)"', stepped)) == {"2"}
    # A canvas narrower than the margins still draws, slots going backwards.
    tiny = waterfall("basic", ["a", "b"], [1, 2], width=50)
    assert re.findall(r'<rect data-idx="\d+"[^>]* x="(-?\d+)"', svg_of(tiny)) == ["51", "36"]
    parse_svg(tiny)


def step_places(chart, variant):
    """Each step's x: its bar's left edge, or its stem's."""
    key = "x1" if variant == "lollipop" else "x"
    return [float(v) for v in re.findall(rf'<(?:rect|line) data-idx="\d+"[^>]*? {key}="([-\d.]+)"', svg_of(chart))]


@pytest.mark.parametrize("n", [1000, 3000])
@pytest.mark.parametrize("variant", ["basic", "stepped", "lollipop", "arrowed", "delta"])
def test_steps_past_the_plots_pixels_each_stand_at_their_own_x(variant, n):
    # More steps than the plot has pixels across: fractional slots, each step
    # at its own x, in order, spanning the plot (60 to 880) and within it.
    labels, values = [f"x{i}" for i in range(n)], [((i * 7) % 11) - 4.5 for i in range(n)]
    chart = waterfall(variant, labels, values)
    xs = step_places(chart, variant)
    assert len(xs) == n
    assert all(b > a for a, b in zip(xs, xs[1:]))
    assert 60 <= xs[0] < 61 and 879 < xs[-1] < 880
    parse_svg(chart)
    # A gap asked for narrows the bars inside their slots.
    if variant in ("basic", "stepped"):
        gapped = svg_of(chart.bar_gap(0.5))
        widths = {float(w) for w in re.findall(r'<rect data-idx[^>]* width="([\d.]+)"', gapped)}
        assert widths == {round(820 / n / 2, 2)}


def test_label_cuts_keep_characters_whole():
    label = "Donnéesxéabcdeféz"  # bytes 10 and 18 fall inside an "é"
    vertical = svg_of(waterfall("basic", [label], [5]))
    assert f">Donnéesx\u2026<title>{label}</title></text>" in vertical and f'data-lbl="{label}"' in vertical
    horizontal = svg_of(waterfall("horizontal", [label], [5]))
    assert f">Donnéesxéabcdef\u2026<title>{label}</title></text>" in horizontal
    markup = svg_of(waterfall("basic", ['a"<b>&\''], [5], title="R&D"))
    assert 'data-lbl="a&quot;&lt;b&gt;&amp;&#39;"' in markup and ">R&amp;D</text>" in markup


def test_delta_annotations():
    chart = svg_of(waterfall("delta", ["a", "b", "Total", "c"], [-200, 50, 0, 0], show_text=False))
    notes = re.findall(r'fill="(#[0-9a-f]{6})">(&#859[35];[^<]*)</text>', chart)
    # 50 after -200: +25%; none for the total; 0 after the total: +0.00%.
    # The rise's green, as dark as it takes to read at 3:1 on white.
    assert notes == [("#0fa976", "&#8593; +25.00%"), ("#0fa976", "&#8593; +0.00%")]
    assert value_labels(chart) == []
    thirds = svg_of(waterfall("delta", ["a", "b", "c"], [300, 200, -166.666666]))
    assert "&#8593; +66.67%" in thirds and "&#8595; 33.33%" in thirds


def test_gridlines_only_when_asked():
    for variant, count in [("basic", 6), ("horizontal", 5)]:
        assert svg_of(waterfall(variant, gridlines=True)).count('class="zq-gl"') == count
        assert 'class="zq-gl"' not in svg_of(waterfall(variant, gridlines=False))
        assert 'class="zq-gl"' not in svg_of(waterfall(variant))


@pytest.mark.parametrize("variant", sorted(set(WORDS.values())))
def test_empty_input_takes_no_page_id(variant):
    def page_id():
        return int(re.search(r'id="zqp(\d+)"', str(waterfall())).group(1))
    before = page_id()
    with nothing_to_draw():
        waterfall(variant, [], [1])
    with nothing_to_draw():
        waterfall(variant, ["a"], None)
    with nothing_to_draw():
        z.build_waterfall("t", variant=variant)
    assert page_id() == before + 1


def test_catalogue_words_and_demo_samples_draw_their_style():
    catalogue = z.chart_variants()["waterfall"]["variants"]
    for entry in catalogue:
        page = svg_of(waterfall(entry["key"]))
        assert all(svg_of(waterfall(alias)) == page for alias in entry["aliases"]), entry["key"]
    samples = z.params("waterfall")
    assert sorted(samples) == sorted(e["key"] for e in catalogue)
    pages = {svg_of(eval(f"z.waterfall('Demo', variant={v!r}, {args})")) for v, args in samples.items()}
    assert len(pages) == len(samples) and all(p.startswith("<svg") for p in pages)


@pytest.mark.parametrize("n, height", [(40, 480), (300, 480), (40, 200)])
def test_many_rows_grow_the_picture_above_the_axis(n, height):
    # Rows closer than 15 px keep a 14 px pitch; the picture grows so that
    # every bar ends above the axis line and every text lies inside.
    labels, values = [f"Item {i}" for i in range(n)], [(i % 7 - 3) * 10 + 5 for i in range(n)]
    root = parse_svg(waterfall("horizontal", labels, values, height=height))
    H = int(root.get("height"))
    assert H == 90 + 14 * n and root.get("viewBox") == f"0 0 900 {H}"
    axis_y = H - 44
    bars = [e for e in root.iter("{http://www.w3.org/2000/svg}rect") if e.get("data-idx")]
    assert len(bars) == n
    assert all(0 <= int(b.get("y")) and int(b.get("y")) + int(b.get("height")) < axis_y for b in bars)
    texts = list(root.iter("{http://www.w3.org/2000/svg}text"))
    assert all(0 < float(t.get("y")) <= H for t in texts)
    rows = sorted(float(t.get("y")) for t in texts if t.get("text-anchor") == "end")
    assert len(rows) == n and min(b - a for a, b in zip(rows, rows[1:])) == 14
    assert max(rows) < axis_y


def test_rows_that_fit_keep_the_given_height():
    labels = [f"Item {i}" for i in range(26)]  # 390 / 26 = 15 px rows
    root = parse_svg(waterfall("horizontal", labels, [1] * 26))
    assert root.get("height") == "480"


# The data users bring: every style draws an axis that reads truly and
# labels that stay apart and inside the picture.
NS = "{http://www.w3.org/2000/svg}"
DATES = [f"2024-{1 + i // 28:02d}-{1 + i % 28:02d}" for i in range(200)]
LONG = [f"Northern Operations Customer Division {i:02d}" for i in range(40)]
USER_DATA = {
    "billions": (list("ABCDEF"), [1.2e9, 5e9, 9.9e9, 3.3e9, 7.45e9, 2.05e9]),
    "micro": (list("ABCDEF"), [1.2e-6, 3.4e-6, 2.2e-6, 0.8e-6, 4.1e-6, 2.9e-6]),
    "mixed": (list("ABCDEFGH"), [120, -80, 45, -230, 310, -15, 60, -140]),
    "falling": (list("ABCDEF"), [-3, -8, -1, -5, -12, -7]),
    "dates": (DATES, [90 + (i * 37) % 20 for i in range(200)]),
    "long": (LONG, [40 + (i * 13) % 60 for i in range(40)]),
}
VERTICAL = ["basic", "stepped", "lollipop", "arrowed", "delta"]


def axis_texts(root, horizontal):
    """(value, text) of the value-axis ticks in drawing order."""
    from axis_truth import tick_number
    anchor = "middle" if horizontal else "end"
    return [(tick_number(t.text), t.text) for t in root.iter(NS + "text")
            if t.get("fill") == "#9ca3af" and t.get("text-anchor") == anchor]


def running_range(values):
    run, seen = 0.0, [0.0]
    for v in values:
        run += v
        seen.append(run)
    return min(seen), max(seen)


@pytest.mark.parametrize("case", sorted(USER_DATA))
@pytest.mark.parametrize("variant", VERTICAL + ["horizontal"])
def test_user_data_reads_truly(variant, case):
    from axis_truth import labels_apart, text_box, texts_inside
    labels, values = USER_DATA[case]
    root = parse_svg(waterfall(variant, labels, values))
    ticks = axis_texts(root, variant == "horizontal")
    numbers, texts = [v for v, _ in ticks], [s for _, s in ticks]
    lo, hi = running_range(values)
    # Distinct, increasing, short ticks over the running totals, 0 among them.
    assert numbers == sorted(numbers) and len(set(texts)) == len(texts), texts
    assert numbers[0] <= lo + abs(lo) * 1e-9 and numbers[-1] >= hi - abs(hi) * 1e-9, texts
    assert 0.0 in numbers and (hi - lo) >= 0.25 * (numbers[-1] - numbers[0]), texts
    assert all(len(s.lstrip("-").replace(".", "")) <= 6 for s in texts), texts
    texts_inside(root)
    # Category labels apart; value texts neither read 0 for tiny data nor cover each other.
    category = [t for t in root.iter(NS + "text") if t.get("fill") in ("#6b7280", "#475569")]
    assert category
    if variant != "horizontal":
        labels_apart(category)
    shown = [t for t in root.iter(NS + "text") if t.get("pointer-events") == "none"]
    if case == "micro":
        assert shown and all(t.text.strip("-") not in ("0", "0.00") for t in shown), [t.text for t in shown]
    # The delta's shares (bold, so a fifth wider) stand apart from every value
    # text and from the bars beside their own.
    shares = [t for t in root.iter(NS + "text") if t.get("font-weight") == "700" and t.get("y") != "22"]
    boxes = [text_box(t) for t in shown]
    for t in shares:
        left, top, right, bottom = text_box(t)
        grow = (right - left) * 0.1
        boxes.append((left - grow, top, right + grow, bottom))
    apart = lambda a, b: min(a[2], b[2]) <= max(a[0], b[0]) or min(a[3], b[3]) <= max(a[1], b[1])
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            assert apart(a, b), (a, b)
    bars = [(float(r.get("x")), float(r.get("y")), float(r.get("x")) + float(r.get("width")),
             float(r.get("y")) + float(r.get("height"))) for r in root.iter(NS + "rect") if r.get("data-idx")]
    for share in boxes[len(shown):]:
        assert sum(not apart(share, bar) for bar in bars) == 0, share


def test_positive_totals_keep_the_styles_own_ticks():
    # Ticks in sixths of 0..max while they read truly: the worked example's bytes.
    root = parse_svg(waterfall("basic"))
    assert [s for _, s in axis_texts(root, False)] == ["0.00", "20.00", "40.00", "60.00", "80.00", "100.00",
                                                        "120.00"]
    # A cut label is kept where the cuts stay apart; long alike ones are shortened with their titles.
    long = svg_of(waterfall("basic", LONG, [1] * 40))
    assert "\u2026<title>Northern Operations Customer Division" in long or 'rotate(-45' in long
    assert f'data-lbl="{LONG[0]}"' in long
