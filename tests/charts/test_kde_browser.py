"""Density pages in headless Chromium: a legend click hides a group's curve
with its rug ticks, and in the histogram style its curve with its bars."""

import pytest

import zavaroza as z
from browser_support import settle

DATA = dict(categories=["a", "b"] * 4, values=[1, 5, 2, 6, 3, 7, 2, 6])


def shown(pg, selector):
    return pg.evaluate(f"""() => [...document.querySelectorAll('svg {selector}')]
        .map(m => {{ for (let n = m; n && n.tagName !== 'svg'; n = n.parentNode) {{
            const s = getComputedStyle(n); if (s.display === 'none' || s.opacity === '0') return false; }}
            return true; }})""")


@pytest.mark.parametrize("variant,marks", [
    ("rug", ['g[data-series="1"]:not([data-legend]) polyline', 'g[data-series="1"]:not([data-legend]) line']),
    ("histogram", ['polyline[data-series="1"]', 'g[data-series="1"]:not([data-legend]) rect']),
])
def test_legend_click_hides_the_whole_group(open_page, variant, marks):
    pg = open_page(z.build_kde_chart("K", variant=variant, **DATA), f"kde_{variant}.html")
    pg.click('g[data-legend="1"][data-series="1"]')
    settle(pg)
    for selector in marks:
        found = shown(pg, selector)
        assert found and not any(found), selector
    other = shown(pg, 'g[data-series="0"]:not([data-legend]) *')
    assert other and all(other)
