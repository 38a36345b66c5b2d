"""Radars in headless Chromium: a legend entry hides exactly its own series
group, whatever the drawing order, and the rings' texts read over the fills."""

import io

import pytest

import zavaroza as z
from browser_support import settle


def test_legend_click_hides_its_own_group(open_page):
    chart = z.build_radar_chart("R", axes=["a", "b", "c", "d"], series=[[1, 2, 2, 1], [9, 8, 7, 9], [5, 5, 5, 5]],
                                series_names=["x", "y", "w"], variant="filled")
    pg = open_page(chart, "radar.html")

    def shown():
        return pg.evaluate("""() => [...document.querySelectorAll('g[data-series]:not([data-legend])')]
            .map(g => [g.getAttribute('data-series'), getComputedStyle(g).display !== 'none'
                       && getComputedStyle(g).opacity !== '0'])""")
    assert shown() == [["1", True], ["2", True], ["0", True]]
    pg.click('g[data-legend="1"][data-series="2"] rect')
    settle(pg)
    assert shown() == [["1", True], ["2", False], ["0", True]]
    assert pg.evaluate("() => document.querySelectorAll('polygon.zq-gl').length") == 5
    pg.click('g[data-legend="1"][data-series="2"] rect')
    settle(pg)
    assert shown() == [["1", True], ["2", True], ["0", True]]


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


RING_TEXTS = """() => [...document.querySelectorAll('svg text[font-size="9"]')]
  .filter(t => /^[-\\d.]+$/.test(t.textContent))
  .map(t => { const b = t.getBoundingClientRect(); return [t.textContent, b.x, b.y, b.width, b.height]; })"""


@pytest.mark.parametrize("variant", ["basic", "stacked", "gradient"])
def test_ring_texts_over_a_fill_read_at_three_to_one(open_page, variant):
    # The rings' value texts where a series is filled behind them: the
    # darkest pixel of the glyphs against the lightest around them.
    pil = pytest.importorskip("PIL.Image")
    chart = z.build_radar_chart("R", axes=list("abcde"), series=[[5, 4, 3, 4, 5], [3, 2, 5, 1, 2]],
                                series_names=["s", "t"], variant=variant)
    pg = open_page(chart, "rings.html")
    settle(pg)
    image = pil.open(io.BytesIO(pg.screenshot())).convert("RGB")
    over = 0
    for text, x, y, w, h in pg.evaluate(RING_TEXTS):
        pixels = [image.getpixel((i, j)) for i in range(int(x), int(x + w) + 1) for j in range(int(y), int(y + h) + 1)]
        if max(set(pixels), key=pixels.count) == (255, 255, 255):
            continue  # on the page itself
        over += 1
        dark, light = sorted((luminance(p) for p in pixels))[::len(pixels) - 1]
        assert (light + 0.05) / (dark + 0.05) >= 3, (variant, text)
    assert over >= 2
