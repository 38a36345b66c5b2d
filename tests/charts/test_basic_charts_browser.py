"""Bar and canvas scatter pages in headless Chromium: hover cards after a sort,
the canvas drawing and its nearest-point tooltip."""

import os
import pathlib
import subprocess

import pytest
from page_support import centre, mark_fact

import zavaroza as z
from browser_support import settle



def test_bar_tooltip_follows_the_sort(open_page):
    cards = z.build_hover_json(["Card A", "Card B", "Card C"], None, [[("who", "a")], [("who", "b")], [("who", "c")]])
    chart = z.build_bar_chart("Sorted", ["a", "b", "c"], [1, 3, 2], sort_order="desc", hover_json=cards)
    pg = open_page(chart, "bars.html")
    for idx, label in enumerate(["b", "c", "a"]):
        assert mark_fact(pg.locator(f'rect[data-idx="{idx}"]'), "data-lbl") == label
        pg.mouse.move(*centre(pg, f'rect[data-idx="{idx}"]'))
        head = pg.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null")
        assert head == "Card " + label.upper()


def test_canvas_scatter_draws_and_answers(open_page):
    n = 3500
    xs = [float(i) for i in range(n)]
    ys = [float(i % 50) for i in range(n)]
    chart = z.plot(xs, ys, kind="scatter", title="Canvas 'demo' </script>")
    pg = open_page(chart, "canvas.html")
    cv = pg.locator("canvas")
    box = cv.bounding_box()
    # Something besides white is painted inside the plot area.
    painted = pg.evaluate("""() => { const c = document.querySelector('canvas'), d = c.getContext('2d')
        .getImageData(56, 36, c.width - 76, c.height - 84).data; let k = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] < 200 || d[i+1] < 200) k++; return k; }""")
    assert painted > 1000
    # The last point sits at pixel x pw - 1 and y 0 of the plot: hover next to it.
    pw = 900 - 76
    target = (box["x"] + 56 + pw - 1, box["y"] + 36 + 2)
    pg.mouse.move(*target)
    settle(pg)
    tip = pg.evaluate("""() => { const t = document.querySelector('[id^="zqtip"]');
        return {o: t.style.opacity, h: t.innerHTML}; }""")
    assert tip["o"] == "1" and tip["h"].startswith("<b>x:</b> 3499.00") and "<b>y:</b> 49.00" in tip["h"]
    # Outside the plot area the tooltip goes at once.
    pg.mouse.move(box["x"] + 5, box["y"] + 5)
    assert pg.evaluate("() => document.querySelector('[id^=\"zqtip\"]').style.opacity") == "0"


def cpp_test_binary():
    given = os.environ.get("ZQ_CPP_TESTS_BIN")
    if given:
        return pathlib.Path(given)
    root = pathlib.Path(__file__).resolve().parents[2]
    found = [p for p in root.glob("build/*/zq_cpp_tests") if p.is_file()]
    return max(found, key=lambda p: p.stat().st_mtime) if found else None


def test_canvas_legend_hides_a_group(browser_context, tmp_path):
    # Grouped canvas pages come from the scatter family's options; the C++
    # test binary writes one straight from the renderer.
    binary = cpp_test_binary()
    if binary is None:
        pytest.skip("C++ test binary not built")
    path = tmp_path / "groups.html"
    done = subprocess.run([str(binary), "--gtest_filter=CanvasScatterPage.*"],
                          env={**os.environ, "ZQ_CANVAS_PAGE": str(path)}, capture_output=True, text=True)
    assert done.returncode == 0 and path.exists(), done.stdout + done.stderr
    pg = browser_context.new_page()
    errors = []
    pg.on("pageerror", lambda e: errors.append(str(e)))
    pg.goto(path.as_uri())
    settle(pg)
    count_red = """() => { const c = document.querySelector('canvas'), d = c.getContext('2d')
        .getImageData(56, 36, 654, 456).data; let k = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i+1] < 100 && d[i+2] < 130) k++; return k; }"""
    before = pg.evaluate(count_red)
    assert before > 100
    box = pg.locator("canvas").bounding_box()
    tip = "() => document.querySelector('[id^=\"zqtip\"]').innerHTML"

    def hover_corner():
        pg.mouse.move(box["x"] + 5, box["y"] + 5)  # outside the plot: the tooltip goes
        pg.mouse.move(box["x"] + 56 + 3, box["y"] + 36 + 455)
        settle(pg)
        return pg.evaluate(tip)
    assert hover_corner().endswith('<span style="color:#94a3b8">b</span>')
    pg.mouse.click(box["x"] + 654 + 100, box["y"] + 44 + 22 + 9)  # second legend row: group "b"
    assert pg.evaluate(count_red) == 0
    # The hidden group's point no longer answers; its neighbour of group "a" does, its name as text.
    assert hover_corner().endswith('<span style="color:#94a3b8">a &lt;i&gt;</span>')
    pg.mouse.click(box["x"] + 654 + 100, box["y"] + 44 + 22 + 9)
    assert pg.evaluate(count_red) == before
    assert errors == []
    pg.close()
