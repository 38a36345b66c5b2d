"""Candlestick charts through `build_candlestick`: worked pages of the styles,
the style words, the preparation of the series, the price scale and labels,
the colour and body rules, and the positional price rows."""

import pathlib
import re

import pytest
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

import zavaroza as z

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"

# (open, high, low, close) = (10, 12, 9, 11), (11, 13, 10, 12.5), (12.5, 14, 12, 12), (12, 12.5, 10.5, 11):
# price_min 8.6, price_span 5.8, slots 253 wide, bodies 20 wide, centres at 194, 447, 700, 953.
FOUR = dict(labels=["d1", "d2", "d3", "d4"], open=[10, 11, 12.5, 12], high=[12, 13, 14, 12.5],
            low=[9, 10, 12, 10.5], close=[11, 12.5, 12, 11])


def candles(variant=None, **kw):
    args = {**FOUR, **kw}
    if variant is not None:
        args["variant"] = variant
    return z.build_candlestick("Prices", **args)


def marks(chart, tag):
    """Attributes of the elements of one tag that carry a candle's index."""
    return [e.attrib for e in parse_svg(chart).iter("{http://www.w3.org/2000/svg}" + tag) if "data-idx" in e.attrib]


def price_labels(chart):
    return re.findall(r'<text class="zq-yt"[^>]*>([^<]*)</text>', svg_of(chart))


def date_labels(chart):
    """The drawn dates, a cut one's <title> left out."""
    return re.findall(r'class="zq-xt">([^<]*)(?:<title>[^<]*</title>)?</text>', svg_of(chart))


# Hand-checked: OHLC first candle line 194 from 207 to 419, open tick 184-194 at 349, close tick 194-204 at 278;
# outlined third candle wick 700 66-207 without hover, body 690,172 20×35; close line and mountain points
# 194,278 447,172 700,207 953,278 over the baseline 448; Heikin-Ashi candle 0 body 184,313 20×1, candle 2
# wick 700 66-273 and body 690,163 20×110 in the up colour although the raw candle falls.
@pytest.mark.parametrize("variant", ["ohlc", "outlined", "line", "mountain", "heikin"])
def test_golden_pages(variant):
    chart = candles(variant)
    parse_svg(chart)
    assert svg_of(chart) == (GOLDEN_DIR / f"candlestick_{variant}.svg").read_text()


def test_worked_numbers():
    ohlc = svg_of(candles("ohlc"))
    assert 'x1="194" y1="207" x2="194" y2="419" stroke="#22c55e" stroke-width="1.6"/>' in ohlc
    assert '<line x1="184" y1="349" x2="194" y2="349" stroke="#22c55e"' in ohlc
    assert '<line x1="700" y1="207" x2="710" y2="207" stroke="#ef4444"' in ohlc
    assert '<line x1="700" y1="66" x2="700" y2="207" stroke="#ef4444" stroke-width="1.2"/>' in svg_of(candles("outlined"))
    heikin = marks(candles("heikin"), "rect")
    assert [(r["x"], r["y"], r["height"], r["fill"]) for r in heikin] == [
        ("184", "313", "1", "#22c55e"), ("437", "234", "79", "#22c55e"), ("690", "163", "110", "#22c55e"),
        ("943", "218", "25", "#ef4444")]
    # The cards keep the raw prices.
    assert heikin[2]["data-kv-Open"] == "12.50" and heikin[2]["data-kv-Close"] == "12.00"
    mountain = svg_of(candles("mountain"))
    assert 'points="194,448 194,278 447,172 700,207 953,278 953,448"' in mountain
    assert '<linearGradient id="zq-cm-grad" x1="0" y1="0" x2="0" y2="1">' in mountain


def test_each_style_draws_its_own_marks():
    basic = svg_of(candles())
    assert basic.count('rx="1" fill="#') == 4 and basic.count('stroke-width="1.4"') == 4
    hollow = marks(candles("hollow"), "rect")
    assert [r.get("fill") for r in hollow] == ["#ffffff", "#ffffff", "#ef4444", "#ef4444"]
    assert hollow[0]["stroke"] == "#22c55e" and "stroke" not in hollow[2] and "rx" not in hollow[0]
    rng = marks(candles("range"), "rect")
    assert [(r["y"], r["height"], r["fill"]) for r in rng][0] == ("207", "212", "#22c55e")
    assert {r["fill"] for r in rng} == {"#22c55e"}  # falling periods too
    line = marks(candles("line"), "circle")
    assert [(c["cx"], c["cy"], c["r"]) for c in line] == [("194", "278", "10"), ("447", "172", "10"),
                                                          ("700", "207", "10"), ("953", "278", "10")]


WORDS = {"basic": "basic", "filled": "basic", "classic": "basic", "default": "basic",
         "empty": "hollow", "hollow": "hollow", "japanese": "hollow", "white_up": "hollow",
         "bar": "ohlc", "ohlc": "ohlc", "tick": "ohlc", "western": "ohlc",
         "ha": "heikin", "heikin": "heikin", "smoothed": "heikin", "heikin_ashi": "heikin",
         "stroke": "outlined", "outline": "outlined", "outlined": "outlined", "wireframe": "outlined",
         "line": "line", "close": "line", "trend": "line", "lineplot": "line",
         "area": "mountain", "shade": "mountain", "mountain": "mountain", "filled_area": "mountain",
         "hl": "range", "range": "range", "spread": "range", "highlow": "range",
         "Hollow": "basic", "hollow ": "basic", "": "basic", "HA": "basic", "heikin-ashi": "basic"}


@pytest.mark.parametrize("word", sorted(WORDS))
def test_style_words(word):
    assert svg_of(candles(word)) == svg_of(candles(WORDS[word] if WORDS[word] != "basic" else None))


def page_id(chart):
    return int(re.search(r"zqp(\d+)", str(chart)).group(1))


def test_preparation():
    # The shortest list wins.
    assert len(marks(candles(close=[11, 12.5, 12]), "rect")) == 3
    assert len(marks(candles(labels=["a", "b"]), "rect")) == 2
    # No labels (or no prices): an empty page that takes no page id.
    before = page_id(candles())
    with nothing_to_draw():
        z.build_candlestick("P", open=[1], high=[2], low=[0], close=[1])
    with nothing_to_draw():
        candles(close=[])
    assert page_id(candles()) == before + 1
    # `values` is not read.
    assert svg_of(candles(values=[5, 6, 7, 8])) == svg_of(candles())


def test_desc_keeps_each_candle_together_and_cards_follow():
    cards = [{"title": f"card {d}"} for d in FOUR["labels"]]
    chart = candles(sort_order="desc", hover_json=__import__("json").dumps(cards))
    rects = marks(chart, "rect")
    assert [(r["data-idx"], r["data-lbl"], r["data-kv-Close"], r["data-kv-High"]) for r in rects] == [
        ("0", "d2", "12.50", "13.00"), ("1", "d3", "12.00", "14.00"), ("2", "d1", "11.00", "12.00"),
        ("3", "d4", "11.00", "12.50")]  # equal closes keep their order
    assert [c["title"] for c in hover_data(chart)] == ["card d2", "card d3", "card d1", "card d4"]
    # Wick and body of one candle share an index.
    assert [ln["data-idx"] for ln in marks(chart, "line")] == ["0", "1", "2", "3"]
    assert hover_data(candles(hover_json="not json")) == []


@pytest.mark.parametrize("palette, up, down", [
    (None, "#22c55e", "#ef4444"), ([0x123456], "#22c55e", "#ef4444"), ([0x0000ff, 0xff8800], "#0000ff", "#ff8800")])
def test_palette(palette, up, down):
    kw = {"palette": palette} if palette else {}
    assert [r["fill"] for r in marks(candles(**kw), "rect")] == [up, up, down, down]
    # The close line and the mountain use the up colour only.
    assert {c["stroke"] for c in marks(candles("line", **kw), "circle")} == {up}


def test_colour_rules_and_bodies():
    # open == close: up colour and a one-pixel body; open > close: down colour, the body's top at the open.
    chart = z.build_candlestick("", ["a", "b"], open=[5, 6], high=[7, 7], low=[4, 4], close=[5, 4.5])
    a, b = marks(chart, "rect")
    assert (a["fill"], a["height"]) == ("#22c55e", "1") and b["fill"] == "#ef4444"
    wick_b = marks(chart, "line")[1]
    assert int(b["y"]) < int(wick_b["y2"])
    assert int(a["width"]) == 20 and int(a["x"]) == int(marks(chart, "line")[0]["x1"]) - 10
    many = z.build_candlestick("", [str(i) for i in range(400)], open=[1] * 400, high=[2] * 400, low=[0] * 400,
                               close=[1.5] * 400)
    first = marks(many, "rect")[0]
    assert first["width"] == "3" and int(first["x"]) == int(marks(many, "line")[0]["x1"]) - 1
    # Five pixels: one more right of the centre than left.
    five = marks(z.build_candlestick("", ["a", "b"], width=88 + 2 * 9, open=[1, 1], high=[2, 2], low=[0, 0],
                                     close=[2, 2]), "rect")[0]
    assert five["width"] == "5" and five["x"] == str(68 + 4 - 2)


@pytest.mark.parametrize("price, labels", [
    # A flat series gets a band of a tenth of its price either side, on nice steps, its candles inside it.
    (50, ["44", "46", "48", "50", "52", "54", "56"]),
    (999.5, ["850", "900", "950", "1000", "1050", "1100"]),
    (-5000, ["-5600", "-5400", "-5200", "-5000", "-4800", "-4600", "-4400"]),
    (3e9, ["2.7B", "2.8B", "2.9B", "3.0B", "3.1B", "3.2B", "3.3B"]),
    (1e-6, ["9.0e-7", "9.5e-7", "1.00e-6", "1.05e-6", "1.10e-6"]),
])
def test_flat_prices_sit_inside_a_band(price, labels):
    chart = z.build_candlestick("", ["a", "b"], open=[price] * 2, high=[price] * 2, low=[price] * 2,
                                close=[price] * 2)
    assert price_labels(chart) == labels
    # Every flat candle lies well inside the plot (38 .. 448), not on its edge.
    (top, bottom), = {(int(ln["y1"]), int(ln["y2"])) for ln in marks(chart, "line")}
    assert top == bottom and 38 + 100 < top < 448 - 100


def test_narrow_series_fills_the_plot():
    # Between 1.08 and 1.10 the scale is the padded range, not one price unit, with distinct ticks.
    chart = z.build_candlestick("", ["a", "b"], open=[1.08, 1.09], high=[1.10, 1.10], low=[1.08, 1.08],
                                close=[1.09, 1.10])
    assert price_labels(chart) == ["1.080", "1.085", "1.090", "1.095", "1.100"]
    wick = marks(chart, "line")[0]
    assert int(wick["y2"]) - int(wick["y1"]) > 300  # about 86 % of the 410-pixel plot


@pytest.mark.parametrize("n, count", [(1, 1), (23, 23), (24, 12), (60, 12), (61, 13)])
def test_date_labels(n, count):
    chart = z.build_candlestick("", [f"d{i}" for i in range(n)], open=[1] * n, high=[2] * n, low=[0] * n,
                                close=[1] * n)
    assert len(date_labels(chart)) == count


def date_boxes(chart):
    """(left, right) of every date label, from the shared width estimate (0.55 em a digit or hyphen)."""
    boxes = []
    for x, anchor, text in re.findall(r'<text x="(-?\d+)" y="\d+" text-anchor="(\w+)"[^>]*class="zq-xt">([^<]*)',
                                      svg_of(chart)):
        w = 8 * 0.55 * len(text)
        left = {"start": 0, "middle": w / 2, "end": w}[anchor]
        boxes.append((int(x) - left, int(x) - left + w))
    return boxes


@pytest.mark.parametrize("n, width", [(200, 900), (2000, 900), (300, 400), (90, 260)])
def test_many_daily_candles_keep_apart_dates(n, width):
    dates = [f"2024-{1 + i // 28 % 12:02d}-{1 + i % 28:02d}" for i in range(n)]
    chart = z.build_candlestick("", dates, open=[1] * n, high=[2] * n, low=[0] * n, close=[1.5] * n, width=width)
    boxes = date_boxes(chart)
    assert len(boxes) >= 3 and date_labels(chart)[0] == dates[0]
    assert all(b[0] >= a[1] + 5 for a, b in zip(boxes, boxes[1:]))
    assert boxes[0][0] >= 0 and boxes[-1][1] <= width


def test_date_cut():
    chart = z.build_candlestick("", ["2024-01-15 09:30", "2024-01-1é", "<a&b>"], open=[1] * 3, high=[2] * 3,
                                low=[0] * 3, close=[1] * 3)
    # The multi-byte character at bytes 10-11 is left out whole, a cut date ends in "…" with the whole
    # timestamp in its <title>; markup is escaped.
    assert date_labels(chart) == ["2024-01-15\u2026", "2024-01-1\u2026", "&lt;a&amp;b&gt;"]
    assert "\u2026<title>2024-01-15 09:30</title></text>" in svg_of(chart)
    assert marks(chart, "rect")[0]["data-lbl"] == "2024-01-15 09:30"


def test_positional_price_rows():
    rows = [FOUR["open"], FOUR["high"], FOUR["low"], FOUR["close"]]
    given = normalised(str(candles()))
    assert normalised(str(z.build_candlestick("Prices", FOUR["labels"], rows))) == given
    # Any price key of its own wins: the rows are then not read, so only given keys count.
    with nothing_to_draw():
        z.build_candlestick("Prices", FOUR["labels"], rows, close=[12, 12, 12, 12])
    assert normalised(str(z.build_candlestick("Prices", FOUR["labels"], rows[::-1], **{
        k: FOUR[k] for k in ("open", "high", "low", "close")}))) == given
    # Rows other than four are not prices.
    with nothing_to_draw():
        z.build_candlestick("Prices", FOUR["labels"], rows[:3])


def test_frame_options():
    chart = candles(gridlines=True, x_label="Day", y_label="Price", width=900)
    svg = svg_of(chart)
    assert svg.count('class="zq-gl"') == 8 and 'y1="448"' not in re.findall(r'<line class="zq-gl"[^>]*>', svg)[0]
    assert 'width="900" height="500"' in svg and ">Day</text>" in svg and ">Price</text>" in svg
    assert 'class="zq-gl"' not in svg_of(candles())
    assert "zq-rot-wrap" in str(candles(orientation="horizontal"))
    assert "zq-rot-wrap" not in str(candles())


@pytest.mark.parametrize("variant", ["basic", "heikin", "hollow", "line", "mountain", "ohlc", "outlined", "range"])
def test_demo_rows_draw(variant):
    scope = {}
    exec(z.demo("candlestick", variant), scope)
    assert len(marks(scope["c"], "circle" if variant in ("line", "mountain") else
                     "line" if variant == "ohlc" else "rect")) == 5


def ohlc(values, second):
    """Up and down days in turn, as the browser suite draws them."""
    close = [v + (w - v) * (1 if i % 2 else -1) for i, (v, w) in enumerate(zip(values, second))]
    extra = [abs(a - b) * 0.3 for a, b in zip(values, close)]
    return dict(open=values, close=close, high=[max(a, b) + x for a, b, x in zip(values, close, extra)],
                low=[min(a, b) - x for a, b, x in zip(values, close, extra)])


PRICES = {
    "billions": [1.2e9, 5e9, 9.9e9, 3.3e9, 7.45e9, 2.05e9],
    "micro": [1.2e-6, 3.4e-6, 2.2e-6, 0.8e-6, 4.1e-6, 2.9e-6],
    "mixed": [120, -80, 45, -230, 310, -15],
    "tens_of_thousands": [42150.5, 43010.25, 41800.0, 44520.75, 43990.0, 45210.5],
}


@pytest.mark.parametrize("case", sorted(PRICES))
@pytest.mark.parametrize("variant", sorted(set(WORDS.values())))
def test_prices_users_bring_read_truly(variant, case):
    from axis_truth import tick_number, texts_inside
    values = PRICES[case]
    k = ohlc(values, [v * 0.8 for v in values])
    chart = z.build_candlestick("", list("ABCDEF"), variant=variant, **k)
    texts = price_labels(chart)
    ticks = [tick_number(t) for t in texts]
    lo, hi = min(k["low"]), max(k["high"])
    assert ticks == sorted(ticks) and len(set(texts)) == len(texts), texts
    assert ticks[0] <= lo and ticks[-1] >= hi and (hi - lo) >= 0.25 * (ticks[-1] - ticks[0]), texts
    assert lo < 0 or ticks[0] >= 0, texts  # no negative tick for prices above 0
    assert not (ticks[0] < 0 < ticks[-1]) or 0 in ticks, texts  # a level at 0 on an axis across it
    assert all(len(t.lstrip("-").replace(".", "").rstrip("kMB")) <= 5 for t in texts), texts
    texts_inside(parse_svg(chart))
    # The cards read the prices themselves.
    cards = [m["data-kv-High"] for m in marks(chart, "line") + marks(chart, "rect") + marks(chart, "circle")
             + marks(chart, "path")]
    # (in the value form of the SVG's texts: 4.5B, 12.50)
    assert cards and all(tick_number(c) != 0 for c in cards)
