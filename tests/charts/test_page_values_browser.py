"""The numbers a page script writes in headless Chromium read as the SVG
writes them: hover cards, the ticks re-laid after a legend click and the
selection statistics show the data to three significant digits, never a
digit the data lack, and a re-laid bar axis keeps zero and every bar."""

import pathlib
import re

import pytest

import zavaroza as z
from browser_support import settle

TABLE = pathlib.Path(__file__).with_name("value_text_table.tsv")

# The page script's copy of the number forms, taken from the page itself.
FORMS = """() => {
  const text = [...document.scripts].map(s => s.text).find(t => t.includes('function zqF('));
  const from = text.indexOf('function zqF('), to = text.indexOf('\\n', from);
  return new Function(text.slice(from, to) + ';return {zqNum: zqN, zqShort: zqS, zqF2: zq2, zqThree: zqG};')();
}"""


def table():
    rows = []
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            rows.append(line.split("\t"))
    return rows


def test_script_number_forms_write_the_kit_table(open_page):
    # The C++ tests hold the kit to the same table (value_text_table_test).
    pg = open_page(z.build_bar_chart("t", ["a"], [1.0]), "forms.html")
    got = pg.evaluate("""(rows) => { const f = (""" + FORMS + """)();
      return rows.map(r => { const v = Number(r[0]); return [f.zqNum(v), f.zqShort(v), f.zqF2(v), f.zqThree(v)]; }); }""",
                      table())
    rows = table()
    assert len(rows) >= 60
    assert [[r[0]] + g for r, g in zip(rows, got)] == rows


UNITS = {"": 1.0, "k": 1e3, "M": 1e6, "B": 1e9, "T": 1e12}
NUMBER = re.compile(r"^(-?\d+(?:\.(\d+))?)(k|M|B|T|e-?\d+)?$")


def reads_as(text, value):
    """Whether a card's number is `value` to three significant digits with
    no digit the value lacks (its last digit is the value rounded there)."""
    m = NUMBER.match(text)
    assert m, text
    unit = float("1" + m.group(3)) if m.group(3) and m.group(3)[0] == "e" else UNITS[m.group(3) or ""]
    shown = float(m.group(1)) * unit
    last_digit = 10.0 ** -len(m.group(2) or "") * unit
    return abs(shown - value) <= 0.005 * abs(value) and abs(shown - value) <= 0.5 * last_digit * (1 + 1e-9)


DATA = {
    "tiny": [1e-6, 2e-6, 3e-6],
    "spread": [1234567.891, 2e9, 3.14159],
    "huge": [1e18, 2e18, 3e18],
    # A value two decimals would write as 0.00, beside values that read in them.
    "beside": [2e-6, 10.0, 5.0],
}
FAMILIES = {
    "bar": lambda d: z.build_bar_chart("t", ["a", "b", "c"], d),
    "line": lambda d: z.build_line_chart("t", ["a", "b", "c"], d),
    "scatter": lambda d: z.build_scatter_chart("t", x=[1, 2, 3], y=d),
    "pie": lambda d: z.build_pie("t", ["a", "b", "c"], d),
    "heatmap": lambda d: z.build_heatmap("t", ["r"], d, col_labels=["a", "b", "c"]),
}

# A point of the element where it is the topmost mark, or null.
POINT = """(el) => { const b = el.getBoundingClientRect();
  for (let i = 1; i < 16; i++) for (let j = 1; j < 16; j++) {
    const x = b.left + b.width * i / 16, y = b.top + b.height * j / 16;
    const top = document.elementFromPoint(x, y);
    if (top && top.closest('[data-idx]') === el) return [x, y]; }
  return null; }"""
ROWS = "() => [...document.querySelectorAll('#zq-tip .zq-row')].map(r => [r.children[0].textContent, r.children[1].textContent])"


@pytest.mark.parametrize("data", sorted(DATA))
@pytest.mark.parametrize("family", sorted(FAMILIES))
def test_hover_cards_read_the_data(open_page, family, data):
    values = DATA[data]
    pg = open_page(FAMILIES[family](values), f"{family}_{data}.html")
    seen = set()
    for el in pg.query_selector_all("svg [data-idx]"):
        point = pg.evaluate(POINT, el)
        if point is None:  # a sliver of a slice: another mark covers it
            continue
        pg.mouse.move(0, 0)
        pg.mouse.move(*point)
        pg.wait_for_selector("#zq-tip.zq-vis")
        shown = [v for k, v in pg.evaluate(ROWS) if k == "Valeur"]
        assert len(shown) == 1, pg.evaluate(ROWS)
        matches = [i for i, v in enumerate(values) if reads_as(shown[0], v)]
        assert matches, (shown, values)
        seen.update(matches)
    # Every value's card was reached (the smallest slice of a pie may be
    # too thin to point at).
    assert len(seen) >= (2 if family == "pie" else 3)


# The bars drawn, the zero line and the tick texts after the page script has
# laid the axis out again.
STATE = """() => { const svg = document.querySelector('svg'), p = svg.getAttribute('data-zq').split(',').map(Number);
  const shown = e => { for (let n = e; n && n !== svg; n = n.parentNode) if (getComputedStyle(n).display === 'none') return false;
    return true; };
  // A bar's value: its own, or its page's facts (svg.zqFact).
  const value = r => svg.zqFact ? svg.zqFact(r, 'data-v') : r.getAttribute('data-v');
  const bars = [...svg.querySelectorAll('rect[data-v],rect[data-idx]')].filter(r => value(r) !== null).filter(shown)
    .map(r => [+value(r), +r.getAttribute('y'), +r.getAttribute('height')]);
  const ticks = [...svg.querySelectorAll('.zq-yt')].map(t => [t.textContent, +t.getAttribute('y')]);
  return {top: p[1], bottom: p[1] + p[3], height: +svg.getAttribute('height'), bars: bars, ticks: ticks}; }"""
BAR_PAGES = {
    "negative": [[-1e9, -2e9, -3e9], [-2e9, -1e9, -5e8]],
    "mixed": [[-1e9, 2e9, 3e9], [2e9, -1e9, 5e8]],
    "tiny_mixed": [[-1e-6, 2e-6, 3e-6], [2e-6, -1e-6, 5e-7]],
}


def tick_form(text):
    """The shape of a tick text: its suffix and whether it has a point."""
    m = NUMBER.match(text)
    assert m, text
    suffix = m.group(3) or ""
    return (suffix[0] if suffix.startswith("e") else suffix if text != "0" else "0"), "." in text


def check_axis(state, first_forms):
    ticks = dict(state["ticks"])
    assert "0" in ticks, state["ticks"]
    zero = ticks["0"] - 3  # tick texts stand 3 px below their line
    assert len(state["bars"]) >= 3
    for v, y, h in state["bars"]:
        # Inside the plot and the picture, from the zero line.
        assert state["top"] - 0.5 <= y and y + h <= state["bottom"] + 0.5 and 0 <= y and y + h <= state["height"]
        assert abs((y + h if v >= 0 else y) - zero) <= 1, (v, y, h, zero)
    suffixes = {tick_form(t)[0] for t, _ in state["ticks"]} - {"0"}
    assert suffixes <= {f for f, _ in first_forms} | {""} and suffixes, (state["ticks"], first_forms)
    assert all(len(t) <= 6 for t, _ in state["ticks"]), state["ticks"]


@pytest.mark.parametrize("name", sorted(BAR_PAGES))
def test_legend_clicks_keep_zero_and_every_bar_inside(open_page, name):
    chart = z.bar("lg", labels=["a", "b", "c"], series=BAR_PAGES[name], series_names=["S0", "S1"], variant="grouped")
    pg = open_page(chart, f"{name}.html")
    first = pg.evaluate(STATE)
    first_forms = {tick_form(t) for t, _ in first["ticks"]} - {("0", False)}
    for series in ["1", "0"]:
        entry = pg.locator(f'g[data-legend][data-series="{series}"] rect')
        for _ in range(2):  # hide, then show again
            entry.click()
            settle(pg)
            check_axis(pg.evaluate(STATE), first_forms)
    # Both shown again: the ticks the first render wrote.
    assert [t for t, _ in pg.evaluate(STATE)["ticks"]] == [t for t, _ in first["ticks"]]


def test_selection_statistics_of_tiny_values(open_page):
    pg = open_page(z.build_scatter_chart("t", x=[1, 2, 3], y=[1e-6, 2e-6, 3e-6]), "select.html")
    box = pg.locator("svg").bounding_box()
    # From corner to corner inside the page's rounded corners.
    pg.mouse.move(box["x"] + 14, box["y"] + 14)
    pg.mouse.down()
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2, steps=4)
    pg.mouse.move(box["x"] + box["width"] - 14, box["y"] + box["height"] - 14, steps=4)
    pg.mouse.up()
    pg.wait_for_selector(".zq-cpanel", state="visible")
    text = pg.locator(".zq-cpanel").text_content()
    assert text.startswith("3 pts")
    assert "X\u0304 2.00 \u00b10.82" in text and "Y\u0304 2e-6 \u00b18.16e-7" in text, text


# The legend that `legend()` adds lays out the bars left shown in the same
# way: from one zero line, inside the plot, ticks in the first render's form.
LEGEND_PAGES = {
    "mixed": [-1e9, 2e9, 3e9],
    "negative": [-1e9, -2e9, -3e9],
    "tiny": [1e-6, 2e-6, 3e-6],
}


@pytest.mark.parametrize("name", sorted(LEGEND_PAGES))
def test_added_legend_relays_bars_from_zero(open_page, name):
    pg = open_page(z.build_bar_chart("t", ["a", "b", "c"], LEGEND_PAGES[name]).legend(), f"legend_{name}.html")
    first = pg.evaluate(STATE)
    first_suffixes = {tick_form(t)[0] for t, _ in first["ticks"]} - {"0"}
    for label in ["a", "b", "c"]:
        entry = pg.locator(f'g[data-leg-se="{label}"] rect')
        for _ in range(2):  # hide, then show again
            entry.click()
            settle(pg)
            state = pg.evaluate(STATE)
            bars = [b for b in state["bars"]]
            assert len(bars) >= 2
            zero_ends = {round(y + h if v >= 0 else y) for v, y, h in bars}
            assert max(zero_ends) - min(zero_ends) <= 1, bars
            for v, y, h in bars:
                assert state["top"] - 0.5 <= y and y + h <= state["bottom"] + 0.5 and h > 0, bars
            suffixes = {tick_form(t)[0] for t, _ in state["ticks"]} - {"0"}
            assert suffixes <= first_suffixes | {""} and all(len(t) <= 6 for t, _ in state["ticks"]), state["ticks"]
