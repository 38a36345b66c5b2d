"""Map pages in headless Chromium: hovering any part of a country shows its
element's card."""

import pytest

import zavaroza as z
from browser_support import settle
from page_support import card_text

LARGEST_RING_CENTRE = """idx => {
  let best = null, area = -1;
  for (const p of document.querySelectorAll(`path[data-idx="${idx}"]`)) {
    const b = p.getBoundingClientRect();
    if (b.width * b.height > area) { area = b.width * b.height; best = b; }
  }
  return [best.x + best.width / 2, best.y + best.height / 2];
}"""


@pytest.mark.parametrize("build", [z.build_choropleth, z.build_bubble_map])
def test_hovered_country_shows_its_card(open_page, build):
    pg = open_page(build("M", ["Atlantis", "France", "DE"], [1, 42.5, 7]), "map.html")
    for idx, title, value in [(1, "France", "42.50"), (2, "DE", "7.00")]:
        x, y = pg.evaluate(LARGEST_RING_CENTRE, idx)
        pg.mouse.move(2, 2)
        pg.mouse.move(x, y)
        settle(pg)
        text = card_text(pg)
        assert title in text and "Valeur" in text and value in text, text
