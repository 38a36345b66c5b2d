"""A grouped bar page in headless Chromium: the hovered bar shows its own card
after a sort, and a legend entry hides its series."""

import pytest
from browser_support import chromium_context

import zavaroza as z


@pytest.fixture(scope="module")
def page(tmp_path_factory):
    cards = z.build_hover_json([f"{c}/{s}" for c in "abc" for s in "xy"])
    chart = z.build_grouped_bar("Grouped", ["a", "b", "c"], [1, 5, 3, 1, 1, 1], series_names=["x", "y"],
                                sort_order="desc", hover_json=cards)
    path = tmp_path_factory.mktemp("pages") / "grouped.html"
    path.write_text(str(chart))
    with chromium_context(tmp_path_factory.mktemp("profile"), viewport={"width": 1200, "height": 700}) as context:
        pg = context.new_page()
        errors = []
        pg.on("pageerror", lambda e: errors.append(str(e)))
        pg.goto(path.as_uri())
        pg.wait_for_timeout(500)
        yield pg
        assert errors == []


def test_hovered_bar_shows_its_own_card_after_the_sort(page):
    for idx, card in enumerate(["b/x", "b/y", "c/x", "c/y", "a/x", "a/y"]):
        box = page.locator(f'rect[data-idx="{idx}"]').bounding_box()
        page.mouse.move(5, 5)  # off the chart first: the card of the last bar may cover this one
        page.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] - 2)
        head = page.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null")
        assert head == card


def test_legend_click_hides_its_series(page):
    def visible(series):
        return page.evaluate(f"""() => [...document.querySelectorAll('rect[data-idx][data-series="{series}"]')]
            .map(r => getComputedStyle(r).display !== 'none' && getComputedStyle(r).opacity !== '0')""")
    page.mouse.move(5, 5)
    page.click('g[data-legend="1"][data-series="1"]')
    page.wait_for_timeout(300)
    assert visible(1) == [False] * 3
    assert visible(0) == [True] * 3
