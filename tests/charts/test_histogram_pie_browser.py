"""Histogram and pie pages in headless Chromium: the cards the page script
builds from a bar's attributes, and a sorted pie's own cards."""

import zavaroza as z


def hover(pg, selector):
    box = pg.locator(selector).bounding_box()
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    return pg.evaluate("() => (document.querySelector('#zq-tip') || {}).textContent || ''")


def test_histogram_bar_card(open_page):
    pg = open_page(z.build_histogram("H", values=[1, 2, 2, 3, 3, 3], bins=3), "hist.html")
    # The HTML parser lowercases attribute names, so the rows read in lower case.
    card = hover(pg, 'rect[data-idx="2"]')
    assert card == "2.33\u20133.00count3min2.33max3.00"


def test_sorted_pie_slice_card(open_page):
    cards = z.build_hover_json(["Card A", "Card B", "Card C"], None, [[("who", "a")], [("who", "b")], [("who", "c")]])
    chart = z.build_pie("P", ["a", "b", "c"], [2, 5, 1], sort_order="desc", hover_json=cards, show_pct=False)
    pg = open_page(chart, "pie.html")
    for idx, label in enumerate(["b", "a", "c"]):
        assert pg.get_attribute(f'path[data-idx="{idx}"]', "data-lbl") == label
        card = hover(pg, f'path[data-idx="{idx}"]')
        assert "Card " + label.upper() in card and "who" in card
    # Without cards the slice shows its label, value and share.
    pg = open_page(z.build_pie("P", ["a", "b"], [1, 3], sort_order="asc", show_pct=False), "pie2.html")
    card = hover(pg, 'path[data-idx="1"]')
    assert card.startswith("bValeur3.00part75.00%")
