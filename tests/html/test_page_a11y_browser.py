"""Pages as a keyboard and assistive technology meet them, in headless
Chromium: legend entries and label chips reached by Tab and toggled by Enter
and Space exactly as by a click, with a focus ring that stands out 3:1 from
what is behind it; the export button named for what it does and 3:1 at rest;
2D, 3D, globe and composed pages named by their titles (document, canvas,
frames), and `a11y` naming every kind of page without blanking a chart in a
grid, facet or slideshow."""

import io

import numpy as np
import pytest
from browser_support import chromium_context, contrast, page_opener, settle

import zavaroza as zq

CATS = ["a", "b", "c"]
SIX = [1, 5, 3, 2, 4, 6, 2, 2, 1]
NAMES = ["x", "y", "w"]
# Quotes, markup, an ampersand and a NUL: each could end an attribute or a
# frame's document if written bare.
HOSTILE = 'Dash "Q1" <b>&amp;\0'
# What XML cannot hold (a NUL) is dropped from the page, not carried for the
# browser to replace.
HOSTILE_READ = HOSTILE.replace("\0", "")
# A document title is HTML text, where the parser reads a NUL as U+FFFD.
HOSTILE_TITLE = HOSTILE.replace("\0", "\ufffd")


def bar_with_legend():
    return zq.build_bar_chart("Sales", CATS, [3, 1, 4]).legend("right")


def pie():
    return zq.build_pie("Share", ["Apple", "Banana", "Cherry"], [40, 25, 35])


def grouped(**kw):
    return zq.build_grouped_bar("Groups", CATS, SIX, series_names=NAMES, **kw)


@pytest.fixture(scope="module")
def context(tmp_path_factory):
    with chromium_context(tmp_path_factory.mktemp("profile"), viewport={"width": 1300, "height": 800}) as ctx:
        yield ctx


@pytest.fixture
def open_page(context, tmp_path):
    with page_opener(context, tmp_path) as open_:
        yield open_


def ax_nodes(pg):
    """(role, name, description) of every node of the page's accessibility
    tree that assistive technology is shown, frames included."""
    session = pg.context.new_cdp_session(pg)
    try:
        nodes = session.send("Accessibility.getFullAXTree")["nodes"]
    finally:
        session.detach()
    value = lambda n, k: (n.get(k) or {}).get("value")
    return [(value(n, "role"), value(n, "name"), value(n, "description")) for n in nodes if not n.get("ignored")]


def picture(pg, clip):
    from PIL import Image
    return Image.open(io.BytesIO(pg.screenshot(clip=clip))).convert("RGB")


def svg_markup(pg):
    return pg.evaluate("document.querySelector('svg').outerHTML")


def tab_to(pg, selector, limit=40):
    """Presses Tab until the element `selector` names has the focus."""
    for _ in range(limit):
        pg.keyboard.press("Tab")
        if pg.evaluate("sel => document.activeElement === document.querySelector(sel)", selector):
            return
    raise AssertionError(f"Tab never reached {selector}")


# page, the entry toggled (the second), the entries' accessible names
LEGENDS = {
    "bar_legend_right": (bar_with_legend, "g[data-leg-se='b']", ["a", "b", "c"]),
    "pie": (pie, "g[data-legend][data-series='1']", ["Apple (40.00%)", "Banana (25.00%)", "Cherry (35.00%)"]),
    "grouped_bar": (grouped, "g[data-legend][data-series='1']", NAMES),
}


@pytest.mark.parametrize("name", sorted(LEGENDS))
def test_enter_and_space_toggle_an_entry_as_a_click_does(open_page, name):
    build, entry, names = LEGENDS[name]
    clicked = open_page(build())
    clicked.locator(entry + " rect").click()
    settle(clicked)
    after_click = svg_markup(clicked)
    clicked.locator(entry + " rect").click()
    settle(clicked)
    after_second_click = svg_markup(clicked)

    keyed = open_page(build())
    snapshot = keyed.locator("svg").aria_snapshot()
    for label in names:
        assert f'button "{label}" [pressed]' in snapshot
    pressed = lambda: keyed.evaluate("sel => document.querySelector(sel).getAttribute('aria-pressed')", entry)
    tab_to(keyed, entry)
    assert pressed() == "true"
    keyed.keyboard.press("Enter")
    settle(keyed)
    assert pressed() == "false"
    # The same marks hidden, the same re-layout, the same picture.
    assert svg_markup(keyed) == after_click
    keyed.keyboard.press(" ")
    settle(keyed)
    assert pressed() == "true"
    assert svg_markup(keyed) == after_second_click
    # Space toggled the entry, it did not scroll the page.
    assert keyed.evaluate("window.scrollY") == 0


def ring_contrast(pg, selector):
    """The focus ring around the element, measured: the pixels that keyboard
    focus changes, and the contrast of their commonest colour against what
    they covered before."""
    box = pg.locator(selector).bounding_box()
    clip = {"x": box["x"] - 8, "y": box["y"] - 8, "width": box["width"] + 16, "height": box["height"] + 16}
    tab_to(pg, selector)
    settle(pg)
    focused = picture(pg, clip)
    pg.evaluate("document.activeElement.blur()")
    settle(pg)
    rest = picture(pg, clip)
    focused, rest = (np.asarray(p).reshape(-1, 3) for p in (focused, rest))
    changed = (focused != rest).any(axis=1)
    assert changed.sum() >= 2 * (box["width"] + box["height"]), "no ring drawn"

    def commonest(pixels):
        colours, counts = np.unique(pixels, axis=0, return_counts=True)
        return tuple(int(v) for v in colours[counts.argmax()])
    return contrast(commonest(focused[changed]), commonest(rest[changed]))


@pytest.mark.parametrize("build, entry", [
    (bar_with_legend, "g[data-leg-se='b']"),
    (pie, "g[data-legend][data-series='1']"),
    (lambda: grouped(), "g[data-legend][data-series='1']"),
    (lambda: grouped(background="#111827"), "g[data-legend][data-series='1']"),
    (lambda: grouped(background="#111827").legend("bottom"), "g[data-leg-se='1']"),
], ids=["bar_legend", "pie", "grouped", "grouped_dark", "grouped_dark_legend"])
def test_focus_ring_reads_on_the_picture(open_page, build, entry):
    measured = ring_contrast(open_page(build()), entry)
    assert measured >= 3


def test_label_chips_work_from_the_keyboard(open_page):
    chart = grouped().show_labels("top")
    clicked = open_page(chart)
    clicked.locator("g.zq-chip").nth(1).click()
    settle(clicked)
    after_click = svg_markup(clicked)

    keyed = open_page(chart)
    assert 'button "y"' in keyed.locator("g.zq-chips").aria_snapshot()
    tab_to(keyed, "g.zq-chip:nth-child(2)")
    keyed.keyboard.press("Enter")
    settle(keyed)
    assert svg_markup(keyed) == after_click
    # The chip is gone: the focus waits on "Show all", which brings it back.
    assert keyed.evaluate("document.activeElement.getAttribute('aria-label')") == "Show all"
    keyed.keyboard.press(" ")
    settle(keyed)
    assert keyed.evaluate("document.activeElement.textContent") == "y"
    assert keyed.locator("svg [data-series='1'][data-idx]:visible").count() == 3


@pytest.mark.parametrize("chart", [
    lambda: zq.build_bar_chart("Sales", CATS, [3, 1, 4]),
    lambda: zq.build_bar_chart("Sales", CATS, [3, 1, 4], background="#0e1117"),
    lambda: zq.build_bar_chart("Sales", CATS, [3, 1, 4], background="#808080"),
    lambda: zq.build_bar3d_chart("Bars", CATS, [3, 1, 4]),
    lambda: zq.build_bar3d_chart("Bars", CATS, [3, 1, 4], background="#ffffff"),
], ids=["light", "dark", "grey", "scene_dark", "scene_light"])
def test_export_button_is_named_and_stands_out_at_rest(open_page, chart):
    pg = open_page(chart().export_button())
    button = pg.locator("button.zq-exp")
    assert 'button "Download chart"' in pg.locator("body").aria_snapshot()
    pg.mouse.move(1, 1)
    settle(pg)
    box = button.bounding_box()
    # Inside the button, clear of its glyph and its rounded corners.
    spot = {"x": box["x"] + 3, "y": box["y"] + box["height"] / 2 - 1, "width": 2, "height": 2}
    at_rest = picture(pg, spot).getpixel((0, 0))
    button.evaluate("b => b.style.visibility = 'hidden'")
    behind = picture(pg, spot).getpixel((0, 0))
    assert contrast(at_rest, behind) >= 3
    button.evaluate("b => b.style.visibility = ''")
    tab_to(pg, "button.zq-exp")


@pytest.mark.parametrize("chart, title", [
    (lambda: zq.build_bar_chart("Sales", CATS, [3, 1, 4]), "Sales"),
    (lambda: zq.build_bar3d_chart("Bars 3D", CATS, [3, 1, 4]), "Bars 3D"),
    (lambda: zq.build_globe3d_chart("Globe", lats=[10.0, 20.0], lons=[5.0, 60.0], values=[1.0, 2.0]), "Globe"),
], ids=["2d", "3d", "globe"])
def test_pages_are_named_by_their_title_and_by_a11y(open_page, chart, title):
    pg = open_page(chart())
    assert pg.title() == title
    if "3D" in title or title == "Globe":
        assert f'img "{title}"' in pg.locator("body").aria_snapshot()
    named = open_page(chart().a11y(HOSTILE, "Three values"))
    assert ("image", HOSTILE_READ, "Three values") in ax_nodes(named)
    assert named.title() == title


COMPOSED = {
    "build_grid": lambda charts: zq.build_grid(charts, title="Board"),
    "grid": lambda charts: zq.grid(charts, cols=2),
    "facet": lambda charts: zq.facet(charts),
    "build_slideshow": lambda charts: zq.build_slideshow(charts, title="Board"),
}


@pytest.mark.parametrize("kind", sorted(COMPOSED))
def test_composed_pages_are_named_and_a11y_keeps_every_chart(open_page, kind):
    charts = [bar_with_legend(), pie(), zq.build_bar3d_chart("Bars 3D", CATS, [3, 1, 4])]
    compose = COMPOSED[kind]
    plain = open_page(compose(charts))
    # The page's own title, else its charts' titles; each frame named by its chart.
    assert plain.title() == ("Board" if kind in ("build_grid", "build_slideshow") else "Sales, Share, Bars 3D")
    frames = [name for role, name, _ in ax_nodes(plain) if role == "Iframe"]
    shown = ["Sales"] if kind == "build_slideshow" else ["Sales", "Share", "Bars 3D"]
    assert frames == shown

    pg = open_page(compose(charts).a11y(HOSTILE, "Three charts"))
    assert pg.title() == HOSTILE_TITLE
    cells = pg.frames[1:]
    assert [f.title() for f in cells] == ["Sales", "Share", "Bars 3D"]
    drawn = [f.evaluate("""() => [document.querySelectorAll('svg [data-idx]').length,
                                 document.querySelectorAll('canvas').length]""") for f in cells]
    assert drawn[0][0] >= 3 and drawn[1][0] >= 3 and drawn[2][1] == 1
    # The first chart's picture carries the name, read back as given.
    first = cells[0].evaluate("""() => { const s = document.querySelector('svg');
        return [s.getAttribute('aria-label'), s.querySelector('title').textContent, s.querySelector('desc').textContent]; }""")
    assert first == [HOSTILE_READ, HOSTILE_READ, "Three charts"]


def test_canvas_legend_rows_are_buttons(open_page):
    # The cluster chart draws its legend on the canvas: each row has a button
    # laid over it, which a click and the keys work alike.
    xs = [0, 1, 0, 1, 10, 11, 10, 11, 20, 21, 20, 21]
    ys = [0, 0, 1, 1, 10, 10, 11, 11, 0, 0, 1, 1]
    chart = zq.build_kmeans_chart("Clusters", x=xs, y=ys, k=3)
    pixels = "() => document.querySelector('canvas').toDataURL()"
    row = "[role=button][aria-label='Cluster 2']"
    clicked = open_page(chart)
    first = clicked.evaluate(pixels)
    clicked.locator(row).click()
    after_click = clicked.evaluate(pixels)
    assert after_click != first

    keyed = open_page(chart)
    snapshot = keyed.locator("body").aria_snapshot()
    assert 'img "Clusters"' in snapshot and 'button "Cluster 2" [pressed]' in snapshot
    tab_to(keyed, row)
    keyed.keyboard.press("Enter")
    assert keyed.evaluate(pixels) == after_click
    assert keyed.locator(row).get_attribute("aria-pressed") == "false"
    keyed.keyboard.press(" ")
    assert keyed.evaluate(pixels) == first
    assert ring_contrast(keyed, row) >= 3
