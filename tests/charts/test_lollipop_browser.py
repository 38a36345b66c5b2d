"""A sorted lollipop page in headless Chromium: a hovered head shows its own
given card."""

import json

import zavaroza as z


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
