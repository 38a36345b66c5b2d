"""A sorted candlestick page in headless Chromium: a hovered body shows its
own card, and without cards the rows come from the candle's attributes."""

import json

import zavaroza as z

FOUR = dict(labels=["d1", "d2", "d3", "d4"], open=[10, 11, 12.5, 12], high=[12, 13, 14, 12.5],
            low=[9, 10, 12, 10.5], close=[11, 12.5, 12, 11])


def tip_at(pg, selector):
    box = pg.locator(selector).bounding_box()
    pg.mouse.move(5, 5)
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    return pg.evaluate("""() => { const t = document.querySelector('#zq-tip');
        return t ? [(t.querySelector('.zq-head') || {}).textContent || null, t.textContent] : null; }""")


def test_sorted_body_shows_its_own_card(open_page):
    cards = [{"title": f"card {d}"} for d in FOUR["labels"]]
    pg = open_page(z.build_candlestick("C", **FOUR, sort_order="desc", hover_json=json.dumps(cards)), "cards.html")
    heads = [tip_at(pg, f'rect[data-idx="{i}"]')[0] for i in range(4)]
    assert heads == ["card d2", "card d3", "card d1", "card d4"]


def test_rows_from_attributes(open_page):
    pg = open_page(z.build_candlestick("C", **FOUR, sort_order="desc"), "rows.html")
    head, _ = tip_at(pg, 'rect[data-idx="0"]')
    assert head == "d2"
    rows = pg.evaluate("""() => [...document.querySelectorAll('#zq-tip .zq-row')]
        .map(r => [r.querySelector('.zq-key').textContent, r.querySelector('.zq-val').textContent])""")
    # The DOM lowercases the data-kv- names, and the card shows them so.
    assert rows == [["open", "11.00"], ["high", "13.00"], ["low", "10.00"], ["close", "12.50"]]
