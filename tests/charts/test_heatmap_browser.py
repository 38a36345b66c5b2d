"""Heatmap pages in headless Chromium: the default card of a cell, and the
cluster style's cards following their reordered cells."""

import zavaroza as z


def hover(pg, selector):
    box = pg.locator(selector).bounding_box()
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    return pg.evaluate("() => (document.querySelector('#zq-tip') || {}).textContent || ''")


def test_cell_default_card(open_page):
    pg = open_page(z.build_heatmap("H", ["a", "b"], [1, 2, 3, 4.5], col_labels=["x", "y"]), "heat.html")
    assert hover(pg, 'rect[data-idx="3"]') == "b \u00d7 yValeur4.500LignebColonney"


def test_cluster_cards_follow_cells(open_page):
    cards = z.build_hover_json(["first", "second", "third", "fourth"])
    chart = z.build_heatmap("H", ["p", "q"], [1, 1, 5, 5], col_labels=["x", "y"], variant="cluster",
                            hover_json=cards)
    pg = open_page(chart, "cluster.html")
    assert hover(pg, 'rect[data-idx="0"]').startswith("third")
    assert hover(pg, 'rect[data-idx="3"]').startswith("second")
