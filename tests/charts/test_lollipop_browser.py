"""Lollipop pages in headless Chromium: a hovered head shows its own given
card, and a Cleveland legend entry hides exactly the marks of its series."""

import json

import zavaroza as z
from browser_support import settle


def test_sorted_head_shows_its_own_card(open_page):
    labels, values = ["a", "b", "c", "d"], [3, 9, 5, 1]
    cards = [{"title": f"card {x}"} for x in labels]
    pg = open_page(z.build_lollipop_chart("L", labels, values, sort_order="desc", hover_json=json.dumps(cards)),
                   "lollipop.html")
    heads = []
    for i in range(4):
        box = pg.locator(f'circle[data-idx="{i}"]').bounding_box()
        pg.mouse.move(5, 5)
        pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        heads.append(pg.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null"))
    assert heads == ["card b", "card c", "card a", "card d"]


def test_cleveland_legend_entry_toggles_its_series(open_page):
    chart = z.build_lollipop_chart("L", ["a", "b", "c"], [[3, 7, 5], [4, 6, 8]], variant="cleveland",
                                   series_names=["2023", "2024"])
    pg = open_page(chart, "cleveland.html")
    shown = """() => [...document.querySelectorAll('svg [data-idx]')].map(e => [e.getAttribute('data-idx'),
        getComputedStyle(e).display !== 'none' && getComputedStyle(e.parentNode).display !== 'none'])"""
    places = "() => [...document.querySelectorAll('svg circle[data-idx]')].map(c => [c.getAttribute('cx'), c.getAttribute('cy')])"
    assert all(visible for _, visible in pg.evaluate(shown))
    before = pg.evaluate(places)
    for series, own in [("1", {"3", "4", "5"}), ("0", {"0", "1", "2"})]:
        pg.locator(f'g[data-legend][data-series="{series}"] rect').click()
        settle(pg)  # the marks leave once their fade is over
        assert {idx for idx, visible in pg.evaluate(shown) if not visible} == own
        assert pg.evaluate(places) == before  # the other series stays where it was
        pg.locator(f'g[data-legend][data-series="{series}"] rect').click()
        settle(pg)  # the marks leave once their fade is over
        assert all(visible for _, visible in pg.evaluate(shown))
