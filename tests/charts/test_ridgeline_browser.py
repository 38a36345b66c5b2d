"""Ridgeline pages in headless Chromium: a legend click hides one ridge with
its marks and label, and leaves the others shown."""

import pytest

import zavaroza as z
from browser_support import settle

DATA = dict(categories=["a", "b", "c"] * 4, values=[1, 5, 9, 2, 6, 10, 3, 7, 11, 2, 6, 10])


def shown(pg, selector):
    return pg.evaluate(f"""() => [...document.querySelectorAll('svg {selector}')]
        .map(m => {{ for (let n = m; n && n.tagName !== 'svg'; n = n.parentNode) {{
            const s = getComputedStyle(n); if (s.display === 'none' || s.opacity === '0') return false; }}
            return true; }})""")


@pytest.mark.parametrize("variant", ["basic", "q"])
def test_legend_click_hides_one_ridge_with_its_label(open_page, variant):
    pg = open_page(z.build_ridgeline_chart("R", variant=variant, **DATA), f"ridgeline_{variant}.html")
    pg.click('g[data-legend="1"][data-series="1"]')
    settle(pg)
    for selector in ['g[data-series="1"]:not([data-legend]) polyline', 'g[data-series="1"]:not([data-legend]) text',
                     'g[data-series="1"]:not([data-legend]) line']:
        found = shown(pg, selector)
        assert found and not any(found), selector
    other = shown(pg, 'g[data-series="0"]:not([data-legend]) *')
    assert other and all(other)
