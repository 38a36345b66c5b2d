"""A sorted word cloud in headless Chromium: a hovered word shows its own card."""

import zavaroza as z
from page_support import centre


def test_sorted_word_shows_its_own_card(open_page):
    cards = z.build_hover_json(["Card A", "Card B", "Card C"])
    chart = z.build_wordcloud("T", ["A", "B", "C"], [1, 5, 3], sort_order="desc", hover_json=cards)
    pg = open_page(chart, "wordcloud.html")
    pg.mouse.move(*centre(pg, 'text[data-lbl="A"]'))
    pg.wait_for_function("() => (document.querySelector('#zq-tip') || {}).textContent")
    assert pg.evaluate("() => document.querySelector('#zq-tip').textContent").startswith("Card A")
