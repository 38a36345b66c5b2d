"""A filled radar in headless Chromium: a legend entry hides exactly its own
series group, whatever the drawing order."""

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
