"""A categorical parallel-coordinates page in headless Chromium: a marker
shows its own row's card, and a group's legend entry hides exactly the rows
of that group."""

import zavaroza as z
from page_support import centre


def test_marker_card_and_group_toggle(open_page):
    cards = z.build_hover_json(["first", "second", "third"])
    chart = z.build_parallel("P", axes=["a", "b", "c"], series=[[1, 9, 1], [5, 5, 5], [9, 1, 9]],
                             category_indices=[0, 2, 2], variant="categorical", hover_json=cards)
    pg = open_page(chart, "parallel.html")
    pg.mouse.move(*centre(pg, 'circle[data-idx="0"] >> nth=1'))
    pg.wait_for_function("() => (document.querySelector('#zq-tip') || {}).textContent")
    assert pg.evaluate("() => document.querySelector('#zq-tip').textContent").startswith("first")

    def hidden_rows():
        return pg.evaluate("""() => [...new Set([...document.querySelectorAll('polyline, circle[data-idx]')]
            .filter(e => { const s = getComputedStyle(e); return s.display === 'none' || s.opacity === '0'; })
            .map(e => e.getAttribute('data-idx')))].sort()""")

    pg.mouse.move(1, 1)
    pg.click('g[data-legend="1"][data-series="2"] rect')
    pg.wait_for_function("""() => [...document.querySelectorAll('polyline[data-series="2"]')]
        .every(e => { const s = getComputedStyle(e); return s.display === 'none' || s.opacity === '0'; })""")
    assert hidden_rows() == ["1", "2"]
