"""Charts in a real notebook: cells run on an IPython kernel, counted output by
output, then the notebook exported to HTML and its frames measured in Chromium."""

import json
import os
import re
import sys

import pytest

import zavaroza as zq

nbformat = pytest.importorskip("nbformat")
nbclient = pytest.importorskip("nbclient")
pytest.importorskip("ipykernel")

SETUP = """
import zavaroza as zq
from IPython.display import display

def bar(title, width=None):
    options = {} if width is None else {"width": width}
    return zq.build_bar_chart(title, ["north", "south", "east"], [3, 1, 4], **options)
"""

# (name, source, what the cell's outputs show, in order). Each output is named
# by the title of the page it frames, or by the kind of a composed page.
CELLS = [
    ("result", "bar('one')", ["one"]),
    ("assigned", "c = bar('two')", ["two"]),
    ("earlier chart as result", "c", ["two"]),
    ("display twice", "a = bar('a')\nb = bar('b')\ndisplay(a)\ndisplay(b)", ["a", "b"]),
    ("display in a loop", "for t in 'xyz':\n    display(bar(t))", ["x", "y", "z"]),
    ("built in a loop", "for t in 'xyz':\n    bar(t)", ["x", "y", "z"]),
    ("built before the result", "a = bar('first')\nbar('second')", ["first", "second"]),
    ("built before a composed result", "a, b = bar('left'), bar('right')\nzq.grid([a, b])", ["grid"]),
    ("show", "bar('shown').show()", ["shown"]),
    ("grid", "zq.grid([bar('g1'), bar('g2'), bar('g3')])", ["grid"]),
    ("grid assigned", "parts = [bar(f'p{i}') for i in range(8)]\ng = zq.grid(parts, cols=2)", ["grid"]),
    ("facet", "zq.facet([bar('f1'), bar('f2'), bar('f3'), bar('f4'), bar('f5'), bar('f6')])", ["facet"]),
    # A slideshow that turns by itself never comes to rest: the long interval
    # holds it on its first slide while its frame is measured.
    ("slideshow", "s = zq.build_slideshow([bar('s1'), bar('s2')], interval_ms=600000)", ["slideshow"]),
    ("restyled", "bar('r1').set_bg('#fef3c7')", ["r1"]),
    ("restyled and assigned", "c = bar('r2')\nd = c.set_bg('#fef3c7').no_legend()", ["r2"]),
    ("plot", "zq.plot([1, 4, 2, 8], title='plotted')", ["plotted"]),
    ("auto-display off", "zq.set_auto_display(False)\nquiet = bar('quiet')", []),
    ("off, as result", "quiet", ["quiet"]),
    ("on again", "zq.set_auto_display(True)", []),
    ("handle", "h = display(bar('h1'), display_id=True)\nh.update(bar('h2'))", ["h2"]),
    ("handle, later", "late = display(bar('h3'), display_id=True)", ["h4"]),
    ("handle updated from another cell", "late.update(bar('h4'))", []),
    ("wide", "bar('wide', width=1600)", ["wide"]),
    ("dark theme", "zq.theme('dark')\nbar('themed')", ["themed"]),
    ("theme off", "zq.reset_theme()", []),
    ("captured", "%%capture captured\nkept = bar('kept')", []),
    ("the capture holds it", "print([o.data['text/html'].count('<title>kept</title>') for o in captured.outputs"
                             " if 'text/html' in o.data])", ["[1]"]),
    ("error after a build", "c = bar('before error')\n1 / 0", ["error", "before error"]),
]


def label(output):
    if output["output_type"] == "error":
        return "error"
    if output["output_type"] == "stream":
        return output["text"].strip()
    page = output.get("data", {}).get("text/html", "")
    for kind, marker in (("grid", 'class=&quot;zq-grid&quot;'), ("facet", 'class=&quot;zqg&quot;'),
                         ("slideshow", 'id=&quot;zq-s-0&quot;')):
        if marker in page:
            return kind
    title = re.search(r"<title>(.*?)</title>", page)
    return title.group(1) if title else repr(output)[:80]


@pytest.fixture(scope="module")
def notebook(tmp_path_factory):
    """The cells above, run once on one kernel of this interpreter that loads
    the same zavaroza (build tree or installed package)."""
    root = tmp_path_factory.mktemp("notebook")
    module_dir = os.path.dirname(os.path.abspath(zq.__file__))
    path = os.pathsep.join([module_dir] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])
    spec = root / "data" / "kernels" / "zq-test"
    spec.mkdir(parents=True)
    (spec / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "zq test", "language": "python", "env": {"PYTHONPATH": path},
    }))
    nb = nbformat.v4.new_notebook()
    nb.cells = [nbformat.v4.new_code_cell(SETUP)]
    for name, source, _ in CELLS:
        cell = nbformat.v4.new_code_cell(source, metadata={"name": name})
        if "1 / 0" in source:
            cell.metadata["tags"] = ["raises-exception"]
        nb.cells.append(cell)
    with pytest.MonkeyPatch.context() as mp:
        for var, sub in (("JUPYTER_PATH", "data"), ("JUPYTER_DATA_DIR", "data"), ("JUPYTER_RUNTIME_DIR", "runtime"),
                         ("JUPYTER_CONFIG_DIR", "config"), ("IPYTHONDIR", "ipython")):
            mp.setenv(var, str(root / sub))
        mp.setenv("JUPYTER_PLATFORM_DIRS", "1")
        client = nbclient.NotebookClient(nb, kernel_name="zq-test", timeout=180, startup_timeout=180,
                                         resources={"metadata": {"path": str(root)}})
        client.execute()
    return nb


def chart_outputs(outputs):
    """The outputs but each chart's picture beside it, which must come right
    before its chart's output and name it."""
    shown = []
    for i, o in enumerate(outputs):
        data = o.get("data", {})
        if "image/svg+xml" in data and "text/html" not in data:
            continue
        if 'class="zq-nb ' in data.get("text/html", ""):
            ident = re.search(r'id="(zq-nb-[0-9a-f]{16})"', data["text/html"]).group(1)
            assert i > 0 and outputs[i - 1]["data"]["image/svg+xml"].startswith(f"<!--{ident}-->"), label(o)
        shown.append(o)
    return shown


@pytest.mark.parametrize("name, source, shown", CELLS, ids=[c[0] for c in CELLS])
def test_each_chart_shows_once(notebook, name, source, shown):
    cell = next(c for c in notebook.cells if c.metadata.get("name") == name)
    assert [label(o) for o in chart_outputs(cell.outputs)] == shown


def test_restyled_chart_is_the_one_shown(notebook):
    for name in ("restyled", "restyled and assigned"):
        (output,) = chart_outputs(next(c for c in notebook.cells if c.metadata.get("name") == name).outputs)
        assert "background:#fef3c7" in output["data"]["text/html"], name


def test_saved_notebook_holds_each_page_once(notebook):
    # Every chart built is framed exactly once in the whole notebook (the grid's
    # parts only inside the grid); the handles' first charts are gone.
    text = nbformat.writes(notebook)
    for title in ("one", "two", "g1", "p7", "f6", "s2", "h2", "h4"):
        framed = text.count(f"<title>{title}</title>")
        assert framed == (2 if title == "two" else 1), title
    for title in ("h1", "h3"):
        assert f"<title>{title}</title>" not in text


# Each top-level output frame: its box, the column it sits in, the page's own
# size inside it and what the page paints behind itself.
MEASURE_JS = r"""
() => [...document.querySelectorAll('.jp-OutputArea-output iframe')].map(f => {
  const d = f.contentDocument, r = f.getBoundingClientRect(), col = f.parentElement.getBoundingClientRect();
  const svgs = [...d.querySelectorAll('body > div svg, body > svg')].map(s => s.getBoundingClientRect());
  return {
    title: d.title, top: r.top, height: r.height, width: r.width, left: r.left, right: r.right,
    colLeft: col.left, colRight: col.right, layoutWidth: f.offsetWidth,
    colWidth: f.parentElement.clientWidth,
    contentHeight: d.documentElement.getBoundingClientRect().height,
    scrollWidth: d.documentElement.scrollWidth, viewWidth: d.documentElement.clientWidth,
    svgLeft: Math.min(0, ...svgs.map(s => s.left)), svgRight: Math.max(0, ...svgs.map(s => s.right)),
    background: getComputedStyle(d.documentElement).backgroundColor,
    notebookBackground: getComputedStyle(document.body).backgroundColor,
    scrollbar: document.scrollingElement.scrollWidth > document.scrollingElement.clientWidth,
    overflowing: (() => { let n = 0; for (let e = f.parentElement; e; e = e.parentElement)
      n += e.scrollWidth > e.clientWidth + 1; return n; })(),
  };
})
"""


def settled_measures(page):
    """The frames' measures once they stay put: a grid's cells can load after
    the page and shrink to their charts, and the frame follows them."""
    from browser_support import settle

    settle(page)
    last = page.evaluate(MEASURE_JS)
    for _ in range(10):
        settle(page)
        now = page.evaluate(MEASURE_JS)
        if now == last:
            break
        last = now
    return last


def opaque(colour):
    parts = re.findall(r"[\d.]+", colour)
    return colour.startswith("rgb") and (len(parts) == 3 or float(parts[3]) == 1.0)


@pytest.fixture(scope="module")
def exported(notebook, tmp_path_factory):
    nbconvert = pytest.importorskip("nbconvert")
    folder = tmp_path_factory.mktemp("export")
    pages = {}
    for theme in ("light", "dark"):
        body, _ = nbconvert.HTMLExporter(theme=theme).from_notebook_node(notebook)
        pages[theme] = folder / f"{theme}.html"
        pages[theme].write_text(body)
    return pages


@pytest.mark.parametrize("theme, width", [("light", 1280), ("light", 760), ("dark", 760)])
def test_frames_fit_their_pages(notebook, exported, theme, width):
    from browser_support import chromium_browser

    with chromium_browser() as browser:
        page = browser.new_page(viewport={"width": width, "height": 900})
        # The exported page asks for scripts and fonts on the network: none are needed here.
        page.route(re.compile(r"^https?://"), lambda route: route.abort())
        page.goto(exported[theme].as_uri(), wait_until="load", timeout=120_000)
        frames = settled_measures(page)
    assert len(frames) == sum("text/html" in o.get("data", {}) for c in notebook.cells for o in c.outputs)
    for f in frames:
        where = f"{f['title'] or 'composed page'} at {width}px"
        scale = f["width"] / f["layoutWidth"]
        # The frame is as tall as the page it shows (scaled with it), nothing more.
        assert abs(f["height"] - f["contentHeight"] * scale) <= 1.5, where
        # Nothing reaches past the column, and nothing is cut inside the frame.
        assert f["colLeft"] - 1 <= f["left"] and f["right"] <= f["colRight"] + 1, where
        assert f["scrollWidth"] <= f["viewWidth"] + 1 and f["overflowing"] == 0, where
        assert f["svgLeft"] >= -1 and f["svgRight"] <= f["viewWidth"] + 1, where
        # The page paints its own background: the notebook's never shows through.
        assert opaque(f["background"]), where
    assert not frames[0]["scrollbar"]
    if theme == "dark":
        assert frames[0]["notebookBackground"] != "rgb(255, 255, 255)"
    by_title = {f["title"]: f for f in frames}
    # A chart narrower than the column keeps its size; a wider one is drawn at its
    # own width and scaled down to fill the column (its padding aside).
    for title, natural in (("one", 900), ("wide", 1600)):
        f = by_title[title]
        if natural <= f["colWidth"]:
            assert f["width"] == f["layoutWidth"] >= f["colWidth"] - 21
        else:
            assert f["layoutWidth"] >= natural and f["colWidth"] - 21 <= f["width"] <= f["colWidth"] + 1
    # The default chart reads on white, the dark-themed one on its own background.
    assert by_title["one"]["background"] == "rgb(255, 255, 255)"
    assert by_title["themed"]["background"] == "rgb(15, 23, 42)"
