"""The exported page's script in headless Chromium: tooltips show caller text
as text, a drag keeps only the selected bars, zoom and reset."""

import pytest
from browser_support import chromium_context, settle
from quon_ctypes import load, numbers, take_text, texts


@pytest.fixture(scope="module")
def page(tmp_path_factory):
    lib = load()
    labels = ["<b>bold</b>", "second", "third", "fourth"]
    values = [4.0, 8.0, 6.0, 2.0]
    svg = take_text(lib, lib.quon_create_fast_chart(2, b"Bars", texts(labels), numbers(values), 4))
    e = lib.quon_html_export_create_light(800, 600)
    lib.quon_html_export_set_svg(e, svg.encode())
    lib.quon_html_export_set_data(e, texts(labels), numbers(values), 4)
    html = take_text(lib, lib.quon_html_export_build(e))
    lib.quon_html_export_free(e)
    folder = tmp_path_factory.mktemp("export")
    (folder / "page.html").write_text(html)
    with chromium_context(folder / "profile", viewport={"width": 1200, "height": 800}) as context:
        pg = context.new_page()
        errors = []
        pg.on("pageerror", lambda err: errors.append(str(err)))
        pg.goto((folder / "page.html").as_uri())
        settle(pg)
        yield pg
        assert errors == []


def shown(pg):
    return pg.evaluate("""Array.from(document.querySelectorAll('svg [data-idx]'))
        .map(e => getComputedStyle(e).display !== 'none')""")


def test_tooltip_shows_a_label_as_text(page):
    page.hover('rect[data-idx="0"]')
    tip = page.locator(".tooltip.visible")
    assert tip.inner_text().splitlines() == ["<b>bold</b>", "Value: 4.00"]
    assert page.locator(".tooltip b").count() == 0


def test_drag_keeps_only_the_selected_bar_and_reset_restores(page):
    box = page.locator('rect[data-idx="1"]').bounding_box()
    cx, cy = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
    page.mouse.move(cx - 3, cy - 3)
    page.mouse.down()
    page.mouse.move(cx + 3, cy + 2, steps=3)  # 6 x 5 pixels: too small, nothing changes
    page.mouse.up()
    assert shown(page) == [True, True, True, True]
    page.mouse.move(cx - 10, cy - 10)
    page.mouse.down()
    page.mouse.move(cx + 10, cy + 10, steps=4)
    page.mouse.up()
    assert shown(page) == [False, True, False, False]
    page.evaluate("rbs()")
    assert shown(page) == [True, True, True, True]


def test_zoom_in_out_and_reset(page):
    view = lambda: [float(v) for v in page.evaluate("document.querySelector('svg').getAttribute('viewBox')").split()]
    assert view() == [0, 0, 1600, 900]
    page.evaluate("zi(); zi(); zi()")
    zoomed = view()
    assert zoomed[2] == pytest.approx(1600 / 1.2 ** 3) and zoomed[0] == pytest.approx((1600 - zoomed[2]) / 2)
    page.evaluate("zo(); zo(); zo()")
    assert view() == pytest.approx([0, 0, 1600, 900])
    page.evaluate("for (let i = 0; i < 30; i++) zo()")
    assert view()[2] == pytest.approx(16000)
    page.evaluate("zr()")
    assert view() == [0, 0, 1600, 900]
