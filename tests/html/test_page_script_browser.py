"""The page script in a real browser: a demo page written by the C++ toolkit
(test DemoPage in the C++ test binary) opened in headless Chromium."""

import os
import pathlib
import subprocess

import pytest
from browser_support import chromium_context, settle

ROOT = pathlib.Path(__file__).resolve().parents[2]


def cpp_test_binary():
    given = os.environ.get("ZQ_CPP_TESTS_BIN")
    if given:
        return pathlib.Path(given)
    found = [p for p in ROOT.glob("build/*/zq_cpp_tests") if p.is_file()]
    return max(found, key=lambda p: p.stat().st_mtime) if found else None


@pytest.fixture(scope="module")
def demo_page(tmp_path_factory):
    binary = cpp_test_binary()
    if binary is None:
        pytest.skip("C++ test binary not built")
    path = tmp_path_factory.mktemp("page") / "demo.html"
    done = subprocess.run([str(binary), "--gtest_filter=DemoPage.*"], env={**os.environ, "ZQ_DEMO_PAGE": str(path)},
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    return path


@pytest.fixture(scope="module")
def browser_context(tmp_path_factory):
    with chromium_context(tmp_path_factory.mktemp("profile"), viewport={"width": 900, "height": 600}) as context:
        yield context


@pytest.fixture
def page(browser_context, demo_page):
    pg = browser_context.new_page()
    errors = []
    pg.on("pageerror", lambda e: errors.append(str(e)))
    pg.goto(demo_page.as_uri())
    settle(pg)  # entry animations
    yield pg
    assert errors == []
    pg.close()


def centre(pg, selector):
    box = pg.locator(selector).bounding_box()
    return box["x"] + box["width"] / 2, box["y"] + box["height"] / 2


def card(pg):
    return pg.evaluate("""() => { const t = document.getElementById('zq-tip');
        return {visible: t.classList.contains('zq-vis'), head: (t.querySelector('.zq-head') || {}).textContent || null,
                rows: [...t.querySelectorAll('.zq-row')].map(r => [...r.children].map(c => c.textContent)),
                counter: (t.querySelector('.zq-nav-ctr') || {}).textContent || null,
                prevDisabled: !!t.querySelector('.zq-nav-btn[data-d="-1"].zq-nav-dis'),
                nextDisabled: !!t.querySelector('.zq-nav-btn[data-d="1"].zq-nav-dis')}; }""")


def test_hover_cards_and_the_hit_list(page):
    # Caller text that tries to close the script is shown as text, and runs nothing.
    assert page.evaluate("window.__pwned") is None
    assert page.evaluate("document.querySelectorAll('b').length") == 0
    assert page.title() == "</script><script>window.__pwned=1</script><b>x"
    assert page.locator("text.zq-ttl").text_content() == "</script><script>window.__pwned=1</script><b>x"
    assert page.evaluate("document.getElementById('zqp' + 1) === null && !!document.querySelector('div > svg')")

    page.mouse.move(*centre(page, '[data-idx="1"]'))
    c = card(page)
    assert c["visible"] and c["head"] == "Bar 1" and c["rows"] == [["Valeur", "30"]] and c["counter"] is None

    page.mouse.move(*centre(page, '[data-idx="4"]'))
    c = card(page)
    assert c["head"] == "</script><script>window.__pwned=1</script><b>x"
    assert page.evaluate("document.querySelectorAll('#zq-tip b').length") == 0

    # Three stacked marks: one card with navigation, topmost (no hover item) first.
    box = page.locator("svg").bounding_box()
    page.mouse.move(box["x"] + 300, box["y"] + 380)  # nothing there: the card goes
    assert not card(page)["visible"]
    page.mouse.move(box["x"] + 520, box["y"] + 80)
    c = card(page)
    assert c["counter"] == "1 / 3" and c["prevDisabled"] and not c["nextDisabled"]
    assert c["head"] == "a \u00d7 b"
    assert c["rows"] == [["Valeur", "0.50"], ["Ligne", "a"], ["Colonne", "b"]]

    # A click pins the card; the next button moves through the list.
    page.mouse.click(box["x"] + 520, box["y"] + 80)
    page.click("#zq-tip .zq-nav-btn[data-d='1']")
    c = card(page)
    assert c["counter"] == "2 / 3" and c["head"] == "Stack 7" and not c["prevDisabled"]
    page.mouse.move(box["x"] + 300, box["y"] + 380)  # pinned: stays
    assert card(page)["visible"]
    page.mouse.click(box["x"] + 300, box["y"] + 380)  # click on nothing releases it
    assert not card(page)["visible"]


def test_legend_hides_shows_and_rescales(page):
    ticks = "() => [...document.querySelectorAll('.zq-yt')].map(t => t.textContent)"
    assert page.evaluate(ticks) == ["-10.00", "10.00", "30.00", "50.00", "70.00"]
    page.click('[data-legend][data-series="1"]')
    # Counted out at once, hidden after the shrink.
    assert page.evaluate(ticks) == ["-10.00", "0.00", "10.00", "20.00", "30.00"]
    settle(page)
    assert page.evaluate("[...document.querySelectorAll('circle[data-series=\"1\"]')].every(c => c.style.display === 'none')")
    assert page.get_attribute('[data-legend][data-series="1"]', "data-hidden") == "1"
    # The bars now stand on the zero line a quarter of the plot above the bottom.
    bar = page.evaluate("""() => { const r = document.querySelector('rect[data-idx="1"]'), n = document.querySelector('rect[data-idx="0"]');
        return [+r.getAttribute('y'), +r.getAttribute('height'), +n.getAttribute('y'), +n.getAttribute('height')]; }""")
    assert bar == [40, 225, 265, 75]
    line = "() => document.querySelector('polyline[data-pts]').getAttribute('points')"
    assert page.evaluate(line) == "60,265 300,115 540,228"

    page.click('[data-legend][data-series="1"]')
    assert page.evaluate(ticks) == ["-10.00", "10.00", "30.00", "50.00", "70.00"]
    assert page.evaluate("[...document.querySelectorAll('circle[data-series=\"1\"]')].every(c => c.style.display === '')")
    assert page.get_attribute('[data-legend][data-series="1"]', "data-hidden") is None
    # Every series shown again: the line where the first render drew it.
    assert page.evaluate(line) == "60,302 300,227 540,283"


def test_drag_select_zooms_and_double_click_resets(page):
    box = page.locator("svg").bounding_box()
    vb = "() => document.querySelector('svg').getAttribute('viewBox')"
    # A drag of 5 px selects nothing.
    page.mouse.move(box["x"] + 320, box["y"] + 20)
    page.mouse.down()
    page.mouse.move(box["x"] + 325, box["y"] + 24)
    page.mouse.up()
    assert page.evaluate(vb) == "0 0 600 400"
    # Drag around the three points of series 1.
    page.mouse.move(box["x"] + 320, box["y"] + 20)
    page.mouse.down()
    page.mouse.move(box["x"] + 380, box["y"] + 80, steps=4)
    page.mouse.move(box["x"] + 440, box["y"] + 130, steps=4)
    page.mouse.up()
    settle(page)
    assert page.evaluate(vb) != "0 0 600 400"
    panel = page.locator(".zq-cpanel")
    assert panel.is_visible()
    assert panel.inner_text().startswith("3 pts")
    assert "X\u0304 3.00 \u00b11.63" in panel.inner_text() and "Y\u0304 60.00 \u00b18.16" in panel.inner_text()
    assert page.evaluate("document.querySelector('rect[data-idx=\"0\"]').style.display") == "none"
    # Double-click focuses one point, the next double-click resets the view.
    page.dblclick('[data-idx="4"]')
    settle(page)
    assert page.evaluate("document.querySelector('circle[data-idx=\"3\"]').style.display") == "none"
    page.mouse.dblclick(box["x"] + 10, box["y"] + 390)
    settle(page)
    assert page.evaluate(vb) == "0 0 600 400"
    assert page.evaluate("[...document.querySelectorAll('[data-idx]')].every(e => e.style.display === '')")
    # The close mark clears the selection.
    page.click(".zq-cls-x")
    assert not panel.is_visible()


@pytest.mark.parametrize("theme", ["deluxe", "prism", "aurora", "inferno", "frost"])
def test_theme_filters_parse_and_apply(browser_context, demo_page, theme):
    pg = browser_context.new_page()
    errors = []
    pg.on("pageerror", lambda e: errors.append(str(e)))
    pg.goto(demo_page.with_name(demo_page.name + f".{theme}.html").as_uri())
    settle(pg)
    got = pg.evaluate("""() => {
        const fs = [...document.querySelectorAll('svg defs filter')];
        const wrap = document.querySelector('svg').parentElement;
        return {ids: fs.map(f => f.id), sizes: fs.map(f => f.children.length),
                ns: fs.every(f => f.namespaceURI === 'http://www.w3.org/2000/svg'),
                scope: wrap.className, circle: getComputedStyle(document.querySelector('circle[data-idx]')).filter,
                rect: getComputedStyle(document.querySelector('rect[data-idx]')).filter,
                bg: getComputedStyle(wrap).backgroundColor}; }""")
    pg.close()
    assert errors == []
    assert len(got["ids"]) == 2 and got["ids"][0].startswith(theme + "-p") and got["ids"][1] == got["ids"][0] + "-f"
    # The glow under the mark (offset, blur, flood, clip, merge), the bar's top strip besides.
    assert got["ns"] and min(got["sizes"]) >= 5
    assert got["scope"] == f"zq-t-{theme}"
    assert f'url("#{got["ids"][0]}")' in got["circle"] and f'url("#{got["ids"][1]}")' in got["rect"]
    assert got["bg"] != "rgba(0, 0, 0, 0)"


@pytest.mark.parametrize("count, last_delay", [(10, "162ms"), (500, "998ms")])
def test_entrance_ends_within_a_second(browser_context, tmp_path, count, last_delay):
    import zavaroza as z
    path = tmp_path / "bars.html"
    path.write_text(str(z.build_bar_chart("", [f"b{i}" for i in range(count)], [1 + i % 7 for i in range(count)])))
    pg = browser_context.new_page()
    pg.goto(path.as_uri())
    # When each mark's entrance ends, counted by the browser from the start of the entrance (so a
    # slow machine does not change it), then every mark shown once they have run.
    delays, ends = pg.evaluate("""() => { const marks = [...document.querySelectorAll('svg [data-idx]')];
        return [marks.map(e => e.style.animationDelay),
                marks.map(e => Math.max(0, ...e.getAnimations().map(a => a.effect.getComputedTiming().endTime)))]; }""")
    assert len(delays) == count and delays[-1] == last_delay
    assert 0 < max(ends) <= 1500
    pg.wait_for_function("""() => [...document.querySelectorAll('svg [data-idx]')].every(e =>
        getComputedStyle(e).opacity === '1' && e.getAnimations().every(a => a.playState === 'finished'))""",
                         timeout=20000)
    pg.close()
