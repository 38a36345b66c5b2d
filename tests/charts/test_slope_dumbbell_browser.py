"""A sorted dumbbell in headless Chromium: a hovered end circle shows its own
given card, and the "Start" legend entry hides the start circles only."""

import json

import zavaroza as z
from browser_support import settle


def test_sorted_dumbbell_cards_and_legend(open_page):
    labels, start, end = ["x", "y", "z"], [10, 40, 25], [30, 20, 35]
    cards = json.dumps([{"title": f"{row} {side}"} for row in labels for side in ("start", "end")])
    pg = open_page(z.build_dumbbell("D", labels, start=start, end=end, sort_order="desc", hover_json=cards),
                   "dumbbell.html")

    def tip_of(idx):
        box = pg.locator(f'circle[data-idx="{idx}"]').bounding_box()
        pg.mouse.move(5, 5)
        pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        settle(pg)
        return pg.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null")

    # Drawn as y, z, x: the end circle of the second drawn row is z's.
    assert tip_of(3) == "z end"
    assert tip_of(4) == "x start"

    def shown():
        return pg.evaluate("""() => [...document.querySelectorAll('circle[data-series]')]
            .map(c => c.getAttribute('data-series') + ':' + (getComputedStyle(c).display !== 'none'
                      && getComputedStyle(c).opacity !== '0'))""")
    assert shown() == ["0:true", "1:true"] * 3
    pg.mouse.move(5, 5)
    pg.click('g[data-legend="1"][data-series="0"]')
    settle(pg)
    assert shown() == ["0:false", "1:true"] * 3
    # Connectors carry no series and stay.
    assert pg.evaluate("() => [...document.querySelectorAll('line:not([class])')]"
                       ".every(l => getComputedStyle(l).display !== 'none')")
