"""A categorical scatter page in headless Chromium: a hovered point shows its
own card, and group 0's legend entry hides its points but not an ungrouped one."""

import pytest

import zavaroza as z
from browser_support import settle


@pytest.fixture
def categorical(open_page):
    # Point 3 has an empty group name and point 4 lies past the end of the groups.
    chart = z.build_scatter_chart("Groups", x=[0, 1, 2, 3, 4], y=[1, 4, 2, 5, 3], color_groups=["a", "b", "a", ""],
                                  variant="categorical")
    return open_page(chart, "categorical.html")


def head_at(pg, idx):
    box = pg.locator(f'g[data-idx="{idx}"] circle').bounding_box()
    pg.mouse.move(5, 5)
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    return pg.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null")


def test_hovered_point_shows_its_own_card(categorical):
    heads = [head_at(categorical, i) for i in range(5)]
    assert heads == ["a", "b", "a", "Point 4", "Point 5"]


SHOWN = """() => [...document.querySelectorAll('g[data-idx]')]
    .map(g => getComputedStyle(g).display !== 'none' && getComputedStyle(g).opacity !== '0')"""


def test_group_legend_hides_only_its_own_points(categorical):
    assert categorical.evaluate(SHOWN) == [True] * 5
    categorical.click('g[data-legend="1"][data-series="0"]')
    # The fade takes its time on a busy machine: wait for the page to rest, then check.
    expected = [False, True, False, True, True]
    settle(categorical)
    assert categorical.evaluate(SHOWN) == expected
