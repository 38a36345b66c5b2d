"""Charts in the real notebook front ends: a notebook of charts run in
JupyterLab (started for the session on 127.0.0.1 with a token), saved, its
signature broken on disk as any edit or merge does, and opened again in
JupyterLab and Notebook 7, then exported by nbconvert (lab and classic
templates, with and without its sanitiser) and read with scripts off. The
live page shows where the notebook is trusted, one static picture per chart
wherever it is not, and nothing of the markup where a sanitiser prints it as
text.

Marked `frontend`: one server and one browser for the whole module."""

import base64
import io
import json
import os
import re
import secrets
import socket
import subprocess
import sys
import time
import urllib.parse
import urllib.request

import pytest

import zavaroza as zq

pytestmark = pytest.mark.frontend

pytest.importorskip("jupyterlab")
pytest.importorskip("notebook")
nbformat = pytest.importorskip("nbformat")
Image = pytest.importorskip("PIL.Image")

SETUP = """
import numpy as np
import zavaroza as zq
def bar(title, values=(3, 1, 4, 2)):
    return zq.build_bar_chart(title, ["north", "south", "east", "west"], list(values))
"""

# (name, cell source, what stands in for the chart where its page cannot run:
# an "svg" or a "png" picture)
CHARTS = [
    ("bar", "bar('Sales by region')", "svg"),
    ("wide", "zq.build_grouped_bar('Quarterly sales', ['Q1', 'Q2', 'Q3', 'Q4'], series=[[3, 5, 2, 6], [4, 2, 5, 3]],"
             " series_names=['north', 'south'], width=1100)", "svg"),
    ("facet", "zq.facet([bar(f'Cell {i}', (i + 1, 2, 3, 1)) for i in range(4)])", "svg"),
    ("map", "zq.build_choropleth('Sales by country', ['France', 'Brazil', 'Japan'], [3, 5, 2])", "svg"),
    ("long line", "t = np.arange(100_000)\nzq.plot(t, np.sin(t / 4000), title='A long line')", "svg"),
    ("slideshow", "zq.build_slideshow([bar('First slide'), bar('Second slide')], interval_ms=600000, title='Show title')",
     "svg"),
    ("3d", "zq.build_bar3d_chart('Bars in space', labels=['a', 'b', 'c', 'd'], values=[3, 1, 4, 2])", "svg"),
    ("canvas", "rng = np.random.default_rng(5)\nzq.plot(rng.normal(size=20_000), rng.normal(size=20_000), kind='scatter',"
               " title='Many points')", "svg"),
    ("grid", "zq.grid([bar('Left'), bar('Right')], cols=2, title='Grid title')", "svg"),
    ("a11y", "zq.build_bar_chart('', ['north', 'south', 'east', 'west'], [3, 1, 4, 2]).a11y(title='Quarterly revenue')",
     "svg"),
    ("sorted", "bar('Sorted sales').sort_by('desc').no_legend()", "svg"),
]
# What each chart is called in its picture's alternative text and the line
# that stands in for it: its title, a composed page's heading, a facet's
# cells, the name a11y gave it.
TITLES = {"bar": "Sales by region", "wide": "Quarterly sales", "facet": "Cell 0, Cell 1, Cell 2, Cell 3",
          "map": "Sales by country", "long line": "A long line", "slideshow": "Show title", "3d": "Bars in space",
          "canvas": "Many points", "grid": "Grid title", "a11y": "Quarterly revenue", "sorted": "Sorted sales"}
# A text each picture holds (the map page draws none).
PICTURE_TEXT = dict(TITLES, facet="Cell 0", a11y="north", map=None)
# The charts whose page draws its text on a canvas, not in an SVG.
CANVAS_TEXT = {"3d", "canvas"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@pytest.fixture(scope="module")
def lab(tmp_path_factory):
    """JupyterLab (with Notebook 7 beside it) on 127.0.0.1, its own
    configuration, a kernel that loads this zavaroza; stopped by its PID."""
    root = tmp_path_factory.mktemp("frontends")
    home = root / "_jupyter"
    env = {k: v for k, v in os.environ.items() if not k.startswith("JUPYTER")}
    for var, sub in (("JUPYTER_CONFIG_DIR", "config"), ("JUPYTER_DATA_DIR", "data"),
                     ("JUPYTER_RUNTIME_DIR", "runtime"), ("IPYTHONDIR", "ipython")):
        env[var] = str(home / sub)
        (home / sub).mkdir(parents=True)
    env["JUPYTER_PLATFORM_DIRS"] = "1"
    # No announcements, update checks or extension index: nothing leaves the machine.
    (home / "config" / "jupyter_server_config.json").write_text(json.dumps({"LabApp": {
        "news_url": None, "extension_manager": "readonly", "expose_app_in_browser": True,
        "check_for_updates_class": "jupyterlab.NeverCheckForUpdate"},
        "JupyterNotebookApp": {"expose_app_in_browser": True}}))
    module_dir = os.path.dirname(os.path.abspath(zq.__file__))
    path = os.pathsep.join([module_dir] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])
    spec = home / "data" / "kernels" / "zq-test"
    spec.mkdir(parents=True)
    (spec / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "zq test", "language": "python", "env": {"PYTHONPATH": path}}))
    token, port = secrets.token_hex(16), free_port()
    log = open(root / "server.log", "w")
    server = subprocess.Popen(
        [sys.executable, "-m", "jupyterlab", "--no-browser", "--allow-root", "--ServerApp.ip=127.0.0.1",
         f"--ServerApp.port={port}", f"--IdentityProvider.token={token}", f"--ServerApp.root_dir={root}"],
        env=env, stdout=log, stderr=subprocess.STDOUT)
    url = f"http://127.0.0.1:{port}"
    try:
        for _ in range(600):
            if server.poll() is not None:
                pytest.fail(f"the server ended: {(root / 'server.log').read_text()[-2000:]}")
            try:
                urllib.request.urlopen(f"{url}/api/status?token={token}", timeout=2)
                break
            except OSError:
                time.sleep(0.2)
        yield {"url": url, "token": token, "root": root, "env": env}
    finally:
        server.terminate()
        try:
            server.wait(30)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
        log.close()


@pytest.fixture(scope="module")
def browser():
    from browser_support import chromium_browser

    with chromium_browser() as b:
        yield b


def new_page(browser, width=1100, height=1000):
    page = browser.new_page(viewport={"width": width, "height": height})
    # Only the server on the loopback address is reached.
    page.route(re.compile(r"^https?://(?!127\.0\.0\.1[:/])"), lambda route: route.abort())
    return page


def open_notebook(page, lab, app_path):
    page.goto(f"{lab['url']}/{app_path}?token={lab['token']}", wait_until="load", timeout=120_000)
    page.wait_for_function("() => window.jupyterapp && jupyterapp.shell.currentWidget && "
                           "jupyterapp.shell.currentWidget.context && jupyterapp.shell.currentWidget.context.isReady",
                           timeout=120_000)


# Each chart cell's outputs: the chart's own (its box, and what shows of its
# picture and its frame) and the picture beside it (the output before it).
OUTPUTS_JS = r"""
() => [...document.querySelectorAll('.jp-Notebook .jp-CodeCell')].slice(1).map(cell => {
  const out = [...cell.querySelectorAll('.jp-OutputArea-output')].find(o => o.querySelector('.zq-nb'));
  if (!out) return null;
  const seen = e => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0 &&
                      getComputedStyle(e).display !== 'none' && !!e.offsetParent; };
  const img = out.querySelector('img.zq-nb-pic'), note = out.querySelector('div.zq-nb-pic'), frame = out.querySelector('iframe');
  const beside = [...cell.querySelectorAll('.jp-OutputArea-output img')].filter(i => !out.contains(i) && seen(i));
  const box = e => { const r = e.getBoundingClientRect(); return [r.width, r.height]; };
  return {
    height: out.getBoundingClientRect().height,
    img: img && seen(img) ? {size: box(img), natural: [img.naturalWidth, img.naturalHeight], alt: img.alt,
                              src: img.getAttribute('src').slice(0, 40)} : null,
    note: note && seen(note) ? note.textContent : null,
    frame: frame && seen(frame) ? box(frame) : null,
    beside: beside.length,
  };
})
"""

# The smallest text on screen among the drawings of a frame and of the frames
# inside it: each text's font size times every scale between it and the screen.
SMALLEST_TEXT_JS = r"""
f => {
  let smallest = Infinity, count = 0;
  const visit = (win, outer) => {
    const d = win.document;
    for (const svg of d.querySelectorAll('svg')) {
      if (svg.ownerSVGElement) continue;
      const m = svg.getScreenCTM();
      if (!m || !(svg.getBoundingClientRect().width > 0)) continue;
      const s = Math.hypot(m.a, m.b) * outer;
      for (const t of svg.querySelectorAll('text')) {
        if (!t.getClientRects().length || !t.textContent.trim()) continue;
        smallest = Math.min(smallest, parseFloat(win.getComputedStyle(t).fontSize) * s);
        count++;
      }
    }
    for (const cell of d.querySelectorAll('iframe')) {
      const r = cell.getBoundingClientRect();
      if (r.width > 0 && cell.contentWindow) visit(cell.contentWindow, outer * r.width / cell.offsetWidth);
    }
  };
  const r = f.getBoundingClientRect();
  visit(f.contentWindow, r.width / f.offsetWidth);
  return {smallest, count, scale: r.width / f.offsetWidth};
}
"""


KERNEL_IDLE_JS = ("() => { const s = jupyterapp.shell.currentWidget.sessionContext.session;"
                  " return !!(s && s.kernel && s.kernel.status === 'idle'); }")


def chart_frames(page):
    return page.locator(".jp-Notebook .jp-CodeCell .jp-OutputArea-output iframe").element_handles()


def wait_for_outputs(page, count):
    page.wait_for_function(
        f"() => document.querySelectorAll('.jp-Notebook .jp-CodeCell .jp-OutputArea-output').length >= {count}",
        timeout=180_000)


def picture_pixels(element, path=None):
    """The size of an element's screenshot and its count of colours (the
    shot kept at `path` when given, to be looked at)."""
    shot = Image.open(io.BytesIO(element.screenshot(path=path))).convert("RGB")
    return shot.size, len(shot.getcolors(1 << 20) or ())


@pytest.fixture(scope="module")
def notebook_run(lab, browser):
    """The notebook run and saved in JupyterLab; the live outputs measured there."""
    from browser_support import settle

    nb = nbformat.v4.new_notebook()
    nb.metadata["kernelspec"] = {"name": "zq-test", "display_name": "zq test", "language": "python"}
    nb.cells = [nbformat.v4.new_code_cell(SETUP)] + [
        nbformat.v4.new_code_cell(source, metadata={"name": name}) for name, source, _ in CHARTS]
    path = lab["root"] / "charts.ipynb"
    nbformat.write(nb, path)
    page = new_page(browser)
    open_notebook(page, lab, "lab/tree/charts.ipynb")
    page.wait_for_function(KERNEL_IDLE_JS, timeout=180_000)
    page.evaluate("() => jupyterapp.commands.execute('notebook:run-all-cells')")
    wait_for_outputs(page, len(CHARTS))
    page.wait_for_function(f"() => ({KERNEL_IDLE_JS})() && "
                           f"jupyterapp.shell.currentWidget.content.model.cells.get({len(CHARTS)}).executionCount",
                           timeout=180_000)
    settle(page)
    live = {"outputs": page.evaluate(OUTPUTS_JS)}
    frames = chart_frames(page)
    # Each output as a user sees it: scrolled into view (a frame out of view
    # draws no frames, and its page lays nothing out until it shows).
    live["text"] = {}
    for (name, _, kind), frame in zip(CHARTS, frames):
        if name in CANVAS_TEXT:
            continue
        frame.scroll_into_view_if_needed()
        settle(page)
        live["text"][name] = frame.evaluate(SMALLEST_TEXT_JS)
    frames[0].scroll_into_view_if_needed()
    # A card on hover, a series hidden by its legend entry.
    bar = frames[0].content_frame()
    box = bar.locator("rect[data-idx]").first.bounding_box()
    page.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    settle(page)
    live["card"] = bar.evaluate("() => (document.getElementById('zq-tip') || {}).textContent || ''")
    wide = frames[1].content_frame()
    wide.locator("g[data-legend][data-series='1']").first.click()
    settle(page)
    live["shown after legend"] = wide.evaluate(
        "() => [...document.querySelectorAll('rect[data-idx]')].map(r => getComputedStyle(r).display !== 'none')")
    page.screenshot(path=str(lab["root"] / "lab-live.png"), full_page=True)
    page.evaluate("() => jupyterapp.commands.execute('docmanager:save')")
    page.wait_for_function("() => !jupyterapp.shell.currentWidget.context.model.dirty", timeout=60_000)
    page.close()
    saved = json.loads(path.read_text())
    live["size"] = path.stat().st_size
    # Any edit of the file elsewhere (here one metadata key) leaves the signature behind.
    saved["metadata"]["edited_elsewhere"] = True
    path.write_text(json.dumps(saved, indent=1))
    live["saved"] = saved
    return live


def test_trusted_outputs_are_live(notebook_run):
    for (name, _, _), out in zip(CHARTS, notebook_run["outputs"]):
        # The live page in place of both pictures.
        assert out["frame"] and out["img"] is None and out["note"] is None and out["beside"] == 0, (name, out)
    assert notebook_run["card"].strip()
    assert notebook_run["shown after legend"] == [True, False] * 4


# The world map draws no text; the 3D scene and the canvas draw theirs on a canvas.
@pytest.mark.parametrize("name", [c[0] for c in CHARTS if c[0] != "map" and c[0] not in CANVAS_TEXT])
def test_scaled_frames_keep_text_readable(notebook_run, name):
    text = notebook_run["text"][name]
    assert text["count"] > 0 and text["smallest"] >= 7.95, text
    if name == "wide":
        assert text["scale"] < 0.95  # wider than the column: scaled down to it


@pytest.mark.parametrize("app_path", ["lab/tree/charts.ipynb", "notebooks/charts.ipynb"])
def test_untrusted_notebook_shows_pictures(lab, browser, notebook_run, app_path):
    page = new_page(browser)
    open_notebook(page, lab, app_path)
    wait_for_outputs(page, len(CHARTS))
    page.wait_for_function("() => [...document.querySelectorAll('img.zq-nb-pic')].every(i => i.complete)")
    assert page.evaluate("() => jupyterapp.shell.currentWidget.content.model.cells.get(1).trusted") is False
    outputs = page.evaluate(OUTPUTS_JS)
    pictures = page.locator(".jp-OutputArea-output img.zq-nb-pic").element_handles()
    page.screenshot(path=str(lab["root"] / (app_path.split("/")[0] + "-untrusted.png")), full_page=True)
    drawn = iter(pictures)
    for (name, _, kind), out in zip(CHARTS, outputs):
        # One picture: the output's own (the one beside it is no picture an
        # untrusted front end shows).
        assert out["frame"] is None and out["beside"] == 0, (name, out)
        width, height = out["img"]["size"]
        assert width >= 200 and height >= 100 and out["img"]["natural"][0] > 0, (name, out)
        assert out["img"]["src"].startswith(f"data:image/{'svg+xml' if kind == 'svg' else 'png'}"), name
        assert out["img"]["alt"] == TITLES[name], name
        size, colours = picture_pixels(next(drawn), lab["root"] / f"{app_path.split('/')[0]}-{name}.png")
        assert colours > 16, (name, size, colours)
    page.close()


def saved_outputs(notebook_run, name):
    """A chart cell's saved outputs: the picture beside its output, and its output."""
    cell = notebook_run["saved"]["cells"][1 + [c[0] for c in CHARTS].index(name)]
    beside, own = [o for o in cell["outputs"] if o.get("data")]
    return "".join(beside["data"]["image/svg+xml"]), "".join(own["data"]["text/html"])


def test_pictures_hold_titles_and_ticks(notebook_run):
    for name, _, kind in CHARTS:
        beside, html = saved_outputs(notebook_run, name)
        src = re.search(r'<img class="zq-nb-pic" src="([^"]*)"', html).group(1)
        svg = urllib.parse.unquote(src.split(",", 1)[1])
        # The two pictures of an output are one picture.
        assert beside.split("-->", 1)[1] == svg.replace("'", '"').replace("&apos;", "'") or name == "map", name
        if PICTURE_TEXT[name] is None:
            # The map page draws no title or ticks: its picture holds the countries.
            assert svg.count("<path") > 100
            continue
        assert f">{PICTURE_TEXT[name]}<" in svg, name
    # A slideshow's picture is its first slide under its title.
    _, slideshow = saved_outputs(notebook_run, "slideshow")
    assert "Slide 1 of 2" in slideshow and "%3EShow title%3C" not in slideshow
    # A method's chart is drawn as its page shows it.
    beside, _ = saved_outputs(notebook_run, "sorted")
    assert re.findall(r">(north|south|east|west)<", beside) == ["east", "north", "west", "south"]


EXPORTS = [("lab", True), ("classic", True), ("lab", False), ("classic", False)]


@pytest.fixture(scope="module")
def exports(lab, notebook_run):
    """The saved notebook exported by nbconvert, by template and sanitiser."""
    made = {}
    for template, sanitise in EXPORTS:
        target = lab["root"] / f"export-{template}-{'sanitised' if sanitise else 'plain'}.html"
        done = subprocess.run([sys.executable, "-m", "jupyter", "nbconvert", "--to", "html", "--template", template,
                               "--output", str(target), str(lab["root"] / "charts.ipynb")]
                              + (["--sanitize-html"] if sanitise else []),
                              env=lab["env"], capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        made[(template, sanitise)] = target
    return made


# Each chart cell of an export as a reader sees it: the pictures that show
# (their size, colours counted by the caller) and the text it reads.
EXPORT_CELLS_JS = r"""
template => [...document.querySelectorAll(template === 'lab' ? '.jp-Cell.jp-CodeCell' : '.cell.code_cell')]
  .slice(1).map(cell => {
    const seen = e => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0 && !!e.offsetParent; };
    const outputs = cell.querySelector(template === 'lab' ? '.jp-Cell-outputWrapper' : '.output_wrapper');
    const imgs = [...cell.querySelectorAll('img')].filter(seen);
    return {pictures: imgs.map(i => [i.naturalWidth, i.naturalHeight, Math.round(i.getBoundingClientRect().height)]),
            text: outputs ? outputs.innerText : ''};
  })
"""


@pytest.mark.parametrize("template, sanitise", EXPORTS, ids=[f"{t}-{'sanitised' if s else 'plain'}" for t, s in EXPORTS])
def test_exports_show_one_picture_per_chart_with_scripts_off(browser, lab, exports, template, sanitise):
    context = browser.new_context(java_script_enabled=False, viewport={"width": 1100, "height": 1000})
    page = context.new_page()
    page.route(re.compile(r"^https?://"), lambda route: route.abort())
    page.goto(exports[(template, sanitise)].as_uri(), wait_until="load")
    page.wait_for_function("() => [...document.images].every(i => i.complete)")
    cells = page.evaluate(EXPORT_CELLS_JS, template)
    shots = page.locator("img").element_handles()
    page.screenshot(path=str(lab["root"] / f"export-{template}-{sanitise}.png"), full_page=True)
    assert len(cells) == len(CHARTS)
    by_size = {}
    for shot in shots:
        box = shot.bounding_box()
        if box and box["width"] > 0 and box["height"] > 0:
            by_size.setdefault(int(box["height"]), shot)
    for (name, _, _), cell in zip(CHARTS, cells):
        (picture,) = cell["pictures"]  # one picture a chart, never none and never two
        assert picture[0] >= 200 and picture[1] >= 100, (name, picture)
        # No markup, no line saying the picture is missing.
        assert "<" not in cell["text"] and "srcdoc" not in cell["text"], (name, cell["text"][:200])
        assert "neither the live chart nor its picture" not in cell["text"], name
        if picture[2] in by_size:
            _, colours = picture_pixels(by_size[picture[2]])
            assert colours > 16, name
    context.close()


def test_pictures_keep_the_notebook_small(notebook_run):
    # The pictures together (each chart's own and the one beside it) add less
    # than the pages they stand for: the saved notebook stays within twice its
    # size without them.
    pictures = pages = 0
    for name, _, _ in CHARTS:
        beside, html = saved_outputs(notebook_run, name)
        own = sum(len(src) for src in re.findall(r'<img class="zq-nb-pic" src="([^"]*)"', html))
        pictures += own + len(beside)
        pages += len(html) - own
    assert pictures < pages, (pictures, pages)
