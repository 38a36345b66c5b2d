"""A grouped bar page in headless Chromium: the hovered bar shows its own card
after a sort, and a legend entry hides its series."""

import pytest

import zavaroza as z
from browser_support import settle


@pytest.fixture
def grouped(open_page):
    cards = z.build_hover_json([f"{c}/{s}" for c in "abc" for s in "xy"])
    chart = z.build_grouped_bar("Grouped", ["a", "b", "c"], [1, 5, 3, 1, 1, 1], series_names=["x", "y"],
                                sort_order="desc", hover_json=cards, width=900)
    return open_page(chart, "grouped.html")


def test_hovered_bar_shows_its_own_card_after_the_sort(grouped):
    for idx, card in enumerate(["b/x", "b/y", "c/x", "c/y", "a/x", "a/y"]):
        box = grouped.locator(f'rect[data-idx="{idx}"]').bounding_box()
        grouped.mouse.move(5, 5)  # off the chart first: the card of the last bar may cover this one
        grouped.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] - 2)
        head = grouped.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null")
        assert head == card


def test_legend_click_hides_its_series(grouped):
    def visible(series):
        return grouped.evaluate(f"""() => [...document.querySelectorAll('rect[data-idx][data-series="{series}"]')]
            .map(r => getComputedStyle(r).display !== 'none' && getComputedStyle(r).opacity !== '0')""")
    grouped.click('g[data-legend="1"][data-series="1"]')
    settle(grouped)
    assert visible(1) == [False] * 3
    assert visible(0) == [True] * 3


def test_pictogram_values_stay_above_their_columns_after_a_legend_click(open_page):
    # A category hidden: the others close up, each value still above its own
    # icons' box (never moved down into a full column).
    chart = z.bar("P", labels=["a", "b", "c"], values=[10, 3, 10], variant="pictogram").legend()
    page = open_page(chart, "pictogram.html")

    def placed():
        return page.evaluate("""() => [...document.querySelectorAll('svg g[data-slot]')].map(g => {
            const v = document.querySelector(`text[data-of="${g.getAttribute('data-idx')}"]`).getBoundingClientRect();
            const icons = g.querySelector('path').getBoundingClientRect();
            return [g.getAttribute('data-idx'), getComputedStyle(g).display !== 'none', v.bottom, icons.top,
                    (v.left + v.right) / 2, (icons.left + icons.right) / 2];
        })""")

    before = {p[0]: p for p in placed()}
    page.dispatch_event('g[data-leg-se="a"]', "click")
    settle(page)
    after = {p[0]: p for p in placed() if p[1]}
    assert sorted(after) == ["1", "2"]
    for idx, (_, _, value_bottom, icons_top, value_mid, icons_mid) in after.items():
        assert value_bottom == pytest.approx(before[idx][2], abs=0.5) and value_bottom <= icons_top
        # Across, it keeps its drawn place beside its icons.
        assert value_mid - icons_mid == pytest.approx(before[idx][4] - before[idx][5], abs=0.5)
