"""Bubble pages in headless Chromium: a bubble's card shows its label and its
value, and a legend entry hides exactly its category's bubbles or rings."""

import pytest

import zavaroza as z
from browser_support import settle

# Bubble 3 has an empty category, bubble 4 lies past the end of the categories.
DATA = dict(x=[0, 1, 2, 3, 4], y=[1, 4, 2, 5, 3], sizes=[1, 2, 3, 4, 5], categories=["a", "b", "a", ""],
            labels=["p", "q", "r", "s"])

SHOWN = """() => [...document.querySelectorAll('circle[data-idx]')]
    .sort((a, b) => a.dataset.idx - b.dataset.idx)
    .map(c => getComputedStyle(c).display !== 'none' && getComputedStyle(c).opacity !== '0')"""


def card_at(pg, idx):
    box = pg.locator(f'circle[data-idx="{idx}"]').bounding_box()
    pg.mouse.move(2, 2)
    # Below the centre of the circle (smaller circles on top hold their own centres).
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] * 0.55)
    settle(pg)
    return pg.evaluate("() => (document.getElementById('zq-tip') || {}).textContent || ''")


def test_card_shows_label_and_value(open_page):
    pg = open_page(z.build_bubble("B", x=[0, 10], y=[2.5, 7], sizes=[1, 1], labels=["North"]), "bubble.html")
    north, other = card_at(pg, 0), card_at(pg, 1)
    assert "North" in north and "Valeur" in north and "2.50" in north
    assert "Point 2" in other and "7.00" in other


def shown_at_rest(pg):
    settle(pg)
    return pg.evaluate(SHOWN)


@pytest.mark.parametrize("variant", ["categorical", "outlined"])
def test_legend_hides_only_its_category(open_page, variant):
    pg = open_page(z.build_bubble("B", variant=variant, **DATA), f"bubble_{variant}.html")
    assert pg.evaluate(SHOWN) == [True] * 5
    pg.click('g[data-legend="1"][data-series="0"]')
    expected = [False, True, False, True, True]
    assert shown_at_rest(pg) == expected
