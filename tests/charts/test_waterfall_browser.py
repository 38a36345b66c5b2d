"""A sorted waterfall in headless Chromium: the hovered total shows its own
card, and without cards its running total."""

import json

import zavaroza as z
from browser_support import settle

LABELS, VALUES = ["Start", "Costs", "Gain", "Total"], [100, -30, 50, 0]


def tip_at(pg, idx):
    box = pg.locator(f'rect[data-idx="{idx}"]').bounding_box()
    pg.mouse.move(5, 5)
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    settle(pg)
    return pg.evaluate("() => (document.querySelector('#zq-tip') || {}).textContent || ''")


def test_hovered_total_shows_its_card_or_running_total(open_page):
    cards = json.dumps([{"title": f"card {label}"} for label in LABELS])
    with_cards = open_page(z.build_waterfall("W", LABELS, VALUES, sort_order="desc", hover_json=cards), "cards.html")
    # Drawn as Start, Gain, Total, Costs.
    assert "card Total" in tip_at(with_cards, 2)
    assert "card Costs" in tip_at(with_cards, 3)
    plain = open_page(z.build_waterfall("W", LABELS, VALUES, sort_order="desc"), "plain.html")
    tip = tip_at(plain, 2)
    assert "Total" in tip and "150.00" in tip
