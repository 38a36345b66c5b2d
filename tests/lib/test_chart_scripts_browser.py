"""The page scripts that Chart methods insert, run in headless Chromium."""


import pytest
from browser_support import chromium_browser, settle

import zavaroza as zq
from zavaroza import Chart


BARS = "".join(
    f'<rect data-idx="{i}" data-v="{v}" data-lbl="{lbl}" x="{60 + i * 120}" y="{340 - v * 3}" width="80" '
    f'height="{v * 3}" fill="{fill}"/>'
    for i, (lbl, v, fill) in enumerate([("A", 40, "#f00"), ("B", 80, "#0f0"), ("C", 60, "#00f")])
)
TICKS = "".join(f'<text class="zq-xt" x="{100 + i * 120}" y="356">{lbl}</text>' for i, lbl in enumerate("ABC"))
PAGE = ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>t</title></head><body style="margin:0">'
        '<div class="chart-container"><svg xmlns="http://www.w3.org/2000/svg" width="500" height="400" '
        f'data-zq="50,40,400,300">{BARS}{TICKS}</svg></div></body></html>')


@pytest.fixture(scope="module")
def browser():
    with chromium_browser() as b:
        yield b


@pytest.fixture
def open_chart(browser, tmp_path):
    opened = []

    def run(chart):
        context = browser.new_context(viewport={"width": 800, "height": 600}, accept_downloads=True)
        pg = context.new_page()
        errors = []
        pg.on("pageerror", lambda e: errors.append(str(e)))
        path = tmp_path / f"chart{len(opened)}.html"
        chart.save(str(path))
        pg.goto(path.as_uri())
        settle(pg)
        opened.append((context, errors))
        return pg

    yield run
    for context, errors in opened:
        context.close()
        assert errors == []


SCRIPT_FLAGS = ("['__zqc__','__zqz__','__zqso__','__zqbg__','__zqbr__','__zqe__','__zqa__','__zqmg__',"
                "'__zqt__','__SL__','__zqleg__'].map(k => window[k])")


def chain(c):
    return (c.crosshair().zoom().sort_by("asc").bar_gap(0.5).corner_radius_bars("50%").export_button()
            .animate().set_margin(10).text_auto(".1f").show_labels().legend("top").text_position("</script><b>x"))


def test_every_script_loads_without_errors(open_chart):
    c = zq.build_bar_chart("B", ["A", "B", "C"], [40, 80, 60])
    # A page this process did not make (one line more), a Chart of its own:
    # the scripts hand their settings to its page state.
    pg = open_chart(chain(Chart(str(c) + "\n")))
    assert pg.evaluate(SCRIPT_FLAGS) == [1] * 11
    assert pg.locator("b").count() == 0
    assert pg.locator("text.zq-vt").count() == 3
    assert float(pg.locator("rect[data-idx]").first.get_attribute("rx")) > 0
    # The builder's chart draws the order, the gap, the margin and the value
    # labels itself; the scripts that answer the user run as before.
    pg = open_chart(chain(c))
    assert pg.evaluate(SCRIPT_FLAGS) == [1, 1, None, None, 1, 1, 1, None, None, 1, 1]
    assert pg.locator("b").count() == 0
    assert pg.evaluate("[...document.querySelectorAll('text.zq-vt')].map(t => t.textContent)") == ["40.0", "60.0", "80.0"]
    assert float(pg.locator("rect[data-idx]").first.get_attribute("rx")) > 0


def test_crosshair_follows_the_pointer(open_chart):
    pg = open_chart(Chart(PAGE).crosshair())
    box = pg.locator("svg").bounding_box()
    pg.mouse.move(box["x"] + 123, box["y"] + 77)
    lines = pg.evaluate("""() => [...document.querySelectorAll('svg line')].map(l =>
        [l.style.display, +l.getAttribute('x1'), +l.getAttribute('y1'), +l.getAttribute('x2'), +l.getAttribute('y2')])""")
    assert lines == [["", 123, 0, 123, 400], ["", 0, 77, 500, 77]]
    pg.mouse.move(box["x"] + 700, box["y"] + 500)
    assert pg.evaluate("[...document.querySelectorAll('svg line')].map(l => l.style.display)") == ["none", "none"]


def test_zoom_scales_and_clamps(open_chart):
    pg = open_chart(Chart(PAGE).zoom().zoom())
    box = pg.locator("svg").bounding_box()
    pg.mouse.move(box["x"] + 100, box["y"] + 100)
    scale = lambda: float(pg.evaluate("document.querySelector('svg').style.transform").split("scale(")[1].split(")")[0])
    pg.mouse.wheel(0, -100)
    settle(pg)
    assert scale() == pytest.approx(1.1)
    # Under the zoom a drag keeps the grabbed point under the pointer.
    for _ in range(4):
        pg.mouse.wheel(0, -100)
    settle(pg)
    assert scale() == pytest.approx(1.1 ** 5)
    before = pg.locator("svg").bounding_box()
    pg.mouse.down()
    pg.mouse.move(box["x"] + 160, box["y"] + 130, steps=4)
    pg.mouse.up()
    after = pg.locator("svg").bounding_box()
    assert (after["x"] - before["x"], after["y"] - before["y"]) == (pytest.approx(60, abs=1), pytest.approx(30, abs=1))
    for _ in range(30):
        pg.mouse.wheel(0, -100)
    settle(pg)
    assert scale() == 10
    pg.mouse.dblclick(box["x"] + 100, box["y"] + 100)
    assert pg.evaluate("document.querySelector('svg').style.transform") == ""


def test_export_button_downloads_the_page(open_chart):
    pg = open_chart(Chart(PAGE).export_button())
    with pg.expect_download() as info:
        pg.locator("button[title='Download chart']").click()
    download = info.value
    assert download.suggested_filename == "chart.html"
    text = open(download.path(), encoding="utf-8").read()
    assert text.startswith("<!DOCTYPE html>\n<html>") and 'data-zq="50,40,400,300"' in text


def test_legend_toggles_a_series(open_chart):
    pg = open_chart(Chart(PAGE).legend("right"))
    assert pg.locator("svg").get_attribute("width") == "570"
    entry = pg.locator("g[data-leg-se='B'] rect")
    shown = lambda: pg.evaluate("[...document.querySelectorAll('rect[data-idx]')].map(r => r.style.display !== 'none')")
    entry.click()
    settle(pg)
    assert shown() == [True, False, True]
    widths = pg.evaluate("[...document.querySelectorAll('rect[data-idx]')].map(r => +r.getAttribute('x'))")
    assert widths[0] < widths[2] and widths[0] >= 50
    entry.click()
    settle(pg)
    assert shown() == [True, True, True]


def test_label_chip_hides_its_category(open_chart):
    pg = open_chart(Chart(PAGE).show_labels("top"))
    chips = pg.locator("g.zq-chip")
    assert chips.count() == 3  # three categories
    chips.nth(0).click()
    settle(pg)
    assert pg.evaluate("document.querySelector('rect[data-idx=\"0\"]').style.display") == "none"
    pg.locator("g.zq-chip-all").click()
    assert pg.evaluate("document.querySelector('rect[data-idx=\"0\"]').style.display") == ""


def test_value_label_formats(open_chart):
    pg = open_chart(Chart(PAGE).text_auto(".1s"))
    assert pg.evaluate("[...document.querySelectorAll('text.zq-vt')].map(t => t.textContent)") == ["40.0", "80.0", "60.0"]


def test_global_scripts_run_in_a_grid_page(open_chart):
    zq.set_auto_display(False)
    zq.config(animation=True, crosshair=True, zoom=True, export_button=True, text_auto=".2f", bar_corner_radius="50%")
    try:
        grid = zq.grid([Chart(PAGE).text_auto(".1f")], cols=1)
    finally:
        zq.reset_config()
        zq.set_auto_display(True)
    pg = open_chart(grid)
    assert pg.evaluate("['__zqa__','__zqc__','__zqz__','__zqe__','__zqt__','__zqbr__','__zqac__'].map(k => window[k])") == [1] * 7
    cell = pg.frames[1]
    assert cell.evaluate("[...document.querySelectorAll('text.zq-vt')].map(t => t.textContent)") == ["40.0", "80.0", "60.0"]


def test_tick_classifier_names_unclassed_axis_texts(open_chart):
    zq.set_auto_display(False)
    try:
        scripts = [s.split("</script>")[0] for s in zq.grid([]).html.split("<script>")[1:]]
        classifier = next(s for s in scripts if "__zqac__" in s)
    finally:
        zq.set_auto_display(True)
    texts = ('<text x="100" y="345">x tick</text><text x="40" y="100">y tick</text>'
             '<text x="45" y="200" text-anchor="end">y end</text><text x="300" y="20">title</text>'
             '<text class="keep" x="100" y="345">kept</text><text data-idx="1" x="100" y="345">mark</text>')
    page = PAGE.replace("</svg>", texts + "</svg>")
    pg = open_chart(Chart(page).inject_js(classifier))
    classes = pg.evaluate("[...document.querySelectorAll('text')].slice(3).map(t => t.getAttribute('class'))")
    assert classes == ["zq-xt", "zq-yt", "zq-yt", None, "keep", None]


@pytest.mark.parametrize("compose", [zq.grid, zq.facet])
def test_composed_cells_show_their_whole_charts(open_chart, compose):
    charts = [zq.build_bar_chart("Sales", list("abcde"), [3, 1, 4, 1.5, 5]),
              zq.build_line_chart("Trend", list("abcde"), [2, 5, 3, 6, 4])]
    pg = open_chart(compose(charts, cols=2))
    cells = pg.frames[1:]
    assert len(cells) == 2
    for cell in cells:
        right, width = cell.evaluate("[document.querySelector('svg').getBoundingClientRect().right, innerWidth]")
        assert width < 900 and right <= width + 0.5


@pytest.mark.parametrize("cell_height", [None, 300])
def test_grid_cells_fit_their_scaled_charts(open_chart, cell_height):
    zq.set_auto_display(False)
    try:
        grid = zq.grid([Chart(PAGE), Chart(PAGE)], cols=2, cell_height=cell_height)
    finally:
        zq.set_auto_display(True)
    pg = open_chart(grid)
    sizes = pg.evaluate("[...document.querySelectorAll('.zq-gc iframe')].map(f => "
                        "[f.getBoundingClientRect().width, f.getBoundingClientRect().height])")
    for width, height in sizes:
        # A 500 x 400 chart scaled to its cell's width is that tall (and the
        # line below an inline SVG); a given height is kept.
        if cell_height:
            assert height == cell_height
        else:
            assert width * 0.8 <= height <= width * 0.8 + 6
