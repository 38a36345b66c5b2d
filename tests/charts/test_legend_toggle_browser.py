"""Legend entries in headless Chromium: a click on an entry hides exactly the
marks of its own series (or slice), and a second click brings them back."""

import pytest

import zavaroza as z
from browser_support import settle

CATS = ["Q1", "Q2", "Q3", "Q4"]
ROWS = [[24, 38, 17, 42], [18, 29, 33, 21], [12, 15, 28, 30]]
FRUIT = ["Apple", "Banana", "Cherry", "Date"]
SHARES = [40, 25, 20, 15]
NAMES = ["A", "B", "C"]

PAGES = {
    **{f"pie_{v}": (lambda v=v: z.build_pie("P", FRUIT, SHARES, variant=v))
       for v in ["basic", "donut", "exploded", "semi", "kpi", "pattern"]},
    "pie_subplots": lambda: z.build_pie("P", FRUIT, series=[SHARES, [30, 30, 20, 20], [50, 20, 15, 15]],
                                        variant="subplots"),
    "pie_proportional": lambda: z.build_pie("P", FRUIT, series=[SHARES, [10, 10, 5, 5]], variant="proportional"),
    # Each ring has legend entries of its own: series 1 is an outer slice.
    "pie_nested": lambda: z.build_pie("P", FRUIT, SHARES, variant="nested", secondary_labels=["X", "Y"],
                                      secondary_values=[60, 40]),
    "pie_chart": lambda: z.build_pie_chart("P", labels=FRUIT, values=SHARES),
    "donut_chart": lambda: z.build_donut_chart("P", labels=FRUIT, values=SHARES, center_text="100"),
    "bar_relative": lambda: z.build_bar("B", CATS, [[24, -8, 17, 42], [18, 29, -33, 21], [12, 15, 28, -30]],
                                        variant="relative", series_names=NAMES),
    "bar_grouped_stacked": lambda: z.build_bar("B", CATS, ROWS + [[20, 25, 18, 22]], variant="grouped_stacked",
                                               series_names=["a1", "a2", "b1", "b2"],
                                               offset_groups=["a", "a", "b", "b"]),
    "bar_marimekko": lambda: z.build_bar("B", CATS, ROWS, variant="marimekko", series_names=NAMES,
                                         widths=[2, 1.5, 1, 1.2], show_values=True),
    "bar_multicategory": lambda: z.build_bar("B", CATS, ROWS[:2], variant="multicategory", series_names=["x", "y"],
                                             super_categories=["H1", "H1", "H2", "H2"]),
    "line_connected_scatter": lambda: z.build_line("L", x_labels=CATS, values=ROWS, series_names=NAMES,
                                                   variant="connected_scatter"),
}

# Every drawn element of the chart (legend entries left out): whether it
# belongs to a mark of series 1, and whether it is hidden (it or an ancestor
# inside the SVG not displayed).
STATE = """() => {
  const svg = document.querySelector('svg');
  const hidden = el => { for (let n = el; n && n !== svg; n = n.parentNode)
    if (getComputedStyle(n).display === 'none') return true; return false; };
  return [...svg.querySelectorAll('*')].filter(e => !e.closest('[data-legend]'))
    .map(e => [e.closest('[data-series="1"]') !== null, hidden(e)]);
}"""
MARKS = """svg [data-series="1"]:not([data-legend])"""


@pytest.fixture
def page(browser_context):
    pg = browser_context.new_page()
    errors = []
    pg.on("pageerror", lambda e: errors.append(str(e)))
    yield pg
    pg.close()
    assert errors == []


@pytest.mark.parametrize("name", sorted(PAGES))
def test_legend_entry_hides_exactly_its_series(page, tmp_path, name):
    path = tmp_path / f"{name}.html"
    path.write_text(str(PAGES[name]()), encoding="utf-8")
    pg = page
    pg.goto(path.as_uri())
    settle(pg)
    assert pg.locator('g[data-legend][data-series="1"]').count() == 1
    # The swatch: the middle of the whole entry can fall between swatch and name.
    entry = pg.locator('g[data-legend][data-series="1"] rect')
    before = pg.evaluate(STATE)
    assert any(own for own, _ in before) and not any(hidden for _, hidden in before)

    entry.click()
    pg.wait_for_function(f"() => [...document.querySelectorAll('{MARKS}')]"
                         ".every(e => getComputedStyle(e).display === 'none')")
    assert [hidden for _, hidden in pg.evaluate(STATE)] == [own for own, _ in before]

    entry.click()
    pg.wait_for_function(f"() => [...document.querySelectorAll('{MARKS}')]"
                         ".every(e => getComputedStyle(e).display !== 'none')")
    assert not any(hidden for _, hidden in pg.evaluate(STATE))
