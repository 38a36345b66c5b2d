"""A multi-line page in headless Chromium: after a sort every marker shows its
own card, and a legend entry hides exactly its own series."""

from page_support import centre

import zavaroza as z
from browser_support import settle


def test_sorted_multiline_cards_and_legend(open_page):
    cards = z.build_hover_json([f"Card {i}" for i in range(6)], None, None)
    chart = z.build_multiline_chart("Sorted", ["a", "b"], [[2, 3], [4, 5], [0, 1]],
                                    series_names=["five", "nine", "one"], sort_order="desc", hover_json=cards)
    pg = open_page(chart, "multiline.html")
    # Drawn order nine, five, one: the card of given point perm[s]*2 + j.
    for idx, card in enumerate(["Card 2", "Card 3", "Card 0", "Card 1", "Card 4", "Card 5"]):
        pg.mouse.move(*centre(pg, f'circle[data-idx="{idx}"]'))
        head = pg.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null")
        assert head == card
    pg.mouse.move(5, 5)
    pg.click('[data-legend][data-series="1"]')
    settle(pg)
    shown = pg.evaluate("""() => [...document.querySelectorAll('polyline[data-series], circle[data-series]')]
        .map(m => m.getAttribute('data-series') + (m.style.display === 'none' ? '-' : '+'))""")
    assert sorted(set(shown)) == ["0+", "1-", "2+"]
