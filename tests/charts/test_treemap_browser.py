"""Treemaps in headless Chromium: a hovered tile shows its own card, and a
tile under a pixel stays visible, on top and hoverable."""

import io

import pytest
from browser_support import settle
from page_support import centre

import zavaroza as z

PIL_IMAGE = pytest.importorskip("PIL.Image")


def test_sorted_tile_shows_its_own_card(open_page):
    cards = z.build_hover_json(["Card A", "Card B", "Card C"])
    chart = z.build_treemap("T", ["A", "B", "C"], [1, 5, 3], sort_order="desc", hover_json=cards,
                            width=600, height=400)
    pg = open_page(chart, "treemap.html")
    pg.mouse.move(*centre(pg, 'rect[data-lbl="A"]'))
    pg.wait_for_function("() => (document.querySelector('#zq-tip') || {}).textContent")
    assert pg.evaluate("() => document.querySelector('#zq-tip').textContent").startswith("Card A")


TREEMAP_STYLES = ["basic", "flat", "gradient", "outlined", "gapped", "nested", "heat", "mono"]


@pytest.mark.parametrize("variant", TREEMAP_STYLES)
@pytest.mark.parametrize("values,sliver", [([5, 0.0001, 5], "b"), ([5, 5, 0.0001], "c"), ([1e-7, 3, 2], "a")])
def test_a_tile_under_a_pixel_shows_in_its_colour_and_takes_its_card(open_page, variant, values, sliver):
    chart = z.build_treemap("", ["a", "b", "c"], values, variant=variant, width=600, height=400)
    pg = open_page(chart, "treemap.html")
    settle(pg)
    selector = f'rect[data-lbl="{sliver}"]'
    box = pg.locator(selector).bounding_box()
    assert box["width"] >= 0.99 and box["height"] >= 0.99
    x, y = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
    # On top of its neighbours: the point at its middle is its own.
    assert pg.evaluate(f"([x, y]) => document.elementFromPoint(x, y).getAttribute('data-lbl')", [x, y]) == sliver
    # In its own colour: the pixel there is the tile's fill, not an outline's white.
    fill = pg.evaluate(f"() => getComputedStyle(document.querySelector('{selector}')).fill")
    image = PIL_IMAGE.open(io.BytesIO(pg.screenshot())).convert("RGB")
    seen = image.getpixel((int(x), int(y)))
    if fill.startswith("rgb("):
        want = [int(v) for v in fill[4:-1].split(",")]
        assert max(abs(a - b) for a, b in zip(seen, want)) <= 40, (fill, seen)
    else:  # a gradient of the tile's colour: never the page's white
        assert min(seen) < 235, (fill, seen)
    # Its card, by hovering it.
    pg.mouse.move(2, 2)
    pg.mouse.move(x, y)
    pg.wait_for_function("() => (document.querySelector('#zq-tip') || {}).textContent")
    assert pg.evaluate("() => document.querySelector('#zq-tip').textContent").startswith(sliver)


# A sliver stands on whole units: one pixel column (or row) shows exactly its
# fill, not a blend with its neighbour, and slivers side by side keep a pixel
# each.
@pytest.mark.parametrize("values, slivers", [([100, 1e-9, 50, 30], "b"), ([100, 1e-9, 1e-9, 1e-9], "bcd")])
def test_a_sliver_has_a_pixel_of_its_own(open_page, values, slivers):
    pg = open_page(z.build_treemap("", list("abcd"), values, width=600, height=400), "sliver.html")
    settle(pg)
    image = PIL_IMAGE.open(io.BytesIO(pg.screenshot())).convert("RGB")
    seen = set()
    for label in slivers:
        rect = pg.locator(f'rect[data-lbl="{label}"]')
        box = rect.bounding_box()
        thin_x = box["width"] < box["height"]
        assert (box["width"] if thin_x else box["height"]) == 1 and float(box["x"] if thin_x else box["y"]).is_integer()
        at = (int(box["x"]), int(box["y"] + box["height"] / 2)) if thin_x else (int(box["x"] + box["width"] / 2), int(box["y"]))
        fill = [int(v) for v in pg.evaluate("(r) => getComputedStyle(r).fill", rect.element_handle())[4:-1].split(",")]
        assert max(abs(a - b) for a, b in zip(image.getpixel(at), fill)) <= 2, (label, image.getpixel(at), fill)
        seen.add(at)
    assert len(seen) == len(slivers)
