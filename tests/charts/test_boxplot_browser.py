"""Box plot pages in headless Chromium: a hovered grouped box shows its own
chunk's Median, a strip dot its value, and a legend click hides its group."""

import pytest

import zavaroza as z
from browser_support import settle
from page_support import hover_card as hover, series_visible as visible


@pytest.fixture
def grouped(open_page):
    chart = z.build_boxplot("G", ["x", "y"], [[1, 2, 3, 10, 20, 30], [5, 6, 7, 50, 60, 70]], variant="grouped",
                            series_names=["s", "t"])
    return open_page(chart, "grouped.html")


@pytest.fixture
def strip(open_page):
    chart = z.build_boxplot("S", labels=["a", "b", "a", "b"], values=[1.5, 20.25, 2.75, 30.5], variant="strip",
                            sort_order="desc")
    return open_page(chart, "strip.html")


def test_grouped_box_shows_its_chunk(grouped):
    for idx, median in enumerate(["2.00", "6.00", "20.00", "60.00"]):
        # The HTML parser lower-cases attribute names, and with them the row keys.
        assert f"median{median}" in hover(grouped, f'rect[data-idx="{idx}"]').lower(), idx


def test_strip_dot_shows_its_value(strip):
    for idx, value in enumerate(["20.25", "30.50", "1.50", "2.75"]):
        assert f"Valeur{value}" in hover(strip, f'circle[data-idx="{idx}"]'), idx


@pytest.mark.parametrize("page", ["grouped", "strip"])
def test_legend_click_hides_its_group(page, request):
    pg = request.getfixturevalue(page)
    pg.click('g[data-legend="1"][data-series="1"]')
    settle(pg)
    assert visible(pg, 1) and not any(visible(pg, 1))
    assert visible(pg, 0) and all(visible(pg, 0))
