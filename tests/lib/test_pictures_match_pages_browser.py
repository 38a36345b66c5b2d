"""A chart's notebook picture against its live page in Chromium, after every
Chart method and setting that changes what the page shows, and for composed
pages: the same texts at the same places (boxes within a few px), the same
pixels (on average), whatever the method asked of the page's scripts or its
styles."""

import base64
import copy
import pickle
import re
import urllib.parse

import numpy as np
import pytest
from browser_support import chromium_browser, settle
from page_support import bar_style_data

import zavaroza as zq

PIL = pytest.importorskip("PIL.Image")

LABELS, VALUES = ["north", "south", "east", "west"], [3, -1, 4, 2]


def bar(title="Methods"):
    return zq.build_bar_chart(title, LABELS, VALUES)


def with_config(build, **settings):
    zq.config(**settings)
    try:
        return build()
    finally:
        zq.reset_config()


def grouped():
    return zq.build_grouped_bar("Groups", ["a", "b", "c"], series=[[1, 5, 2], [3, 4, 1]], series_names=["x", "y"])


def waterfall(variant="basic"):
    return zq.build_waterfall("Steps", ["Start", "Q1", "Q2", "Q3", "End"], [100, 30, -15, 40, 155], variant=variant)


def styled(variant):
    return zq.build_bar(variant, ["Q1", "Q2", "Q3", "Q4"], variant=variant, **bar_style_data(variant))


RADAR = dict(axes=["Speed", "Power", "Range", "Cost", "Style"], series=[[80, 65, 70, 40, 75], [60, 80, 55, 60, 70]],
             series_names=["A", "B"])
BOXES = dict(labels=["A", "B", "C"], series=[[1.2, 2.4, 2.7, 3.1, 3.5], [2.0, 2.8, 3.2, 3.6, 4.1], [1.8, 2.2, 2.6, 3.0, 3.4]])
# A chart of every family whose chips are asked for.
CHIP_CHARTS = [
    ("bar", lambda: bar()),
    ("pie", lambda: zq.build_pie("Slices", LABELS, [3, 1, 4, 2])),
    ("histogram", lambda: zq.build_histogram("Counts", values=[1, 2, 2, 3, 3, 3, 4, 4, 5])),
    ("funnel", lambda: zq.build_funnel("Stages", LABELS, [40, 30, 20, 10])),
    ("waterfall", lambda: waterfall()),
    ("treemap", lambda: zq.build_treemap("Tiles", LABELS, [3, 1, 4, 2])),
    ("radar", lambda: zq.build_radar_chart("Axes", **RADAR)),
    ("boxplot", lambda: zq.build_boxplot("Boxes", **BOXES)),
]


# (name, the chart) for every method and setting that changes what a page shows.
CASES = [
    ("plain", lambda: bar()),
    ("sort_by", lambda: bar().sort_by("desc")),
    ("sort_by alpha", lambda: bar().sort_by("alpha")),
    ("flip", lambda: bar().flip()),
    ("no_title", lambda: bar().no_title()),
    ("no_legend", lambda: grouped().no_legend()),
    ("legend none", lambda: grouped().legend("none")),
    ("legend top", lambda: bar().legend("top")),
    ("legend left", lambda: grouped().legend("left")),
    ("legend position", lambda: zq.build_bar_chart("Pos", LABELS, VALUES, legend_position="bottom")),
    ("no_axes", lambda: bar().no_axes()),
    ("text_auto", lambda: bar().text_auto()),
    ("text_auto format", lambda: bar().text_auto(".1%", position="outside", angle=-20)),
    ("text_font", lambda: bar().text_font(size=14, color="#b91c1c")),
    ("config text_auto", lambda: with_config(bar, text_auto=True)),
    ("rotate_labels", lambda: bar().rotate_labels(45)),
    ("title_size", lambda: bar().title_size(30)),
    ("set_font_size", lambda: bar().set_font_size(14)),
    ("scale", lambda: bar().scale(2)),
    ("set_opacity", lambda: bar().set_opacity(0.4)),
    ("config opacity", lambda: with_config(bar, opacity=0.5)),
    ("bar_gap", lambda: bar().bar_gap(0.6)),
    ("set_margin", lambda: bar().set_margin(40)),
    ("set_frame", lambda: bar().set_frame("#fde68a")),
    ("set_bg", lambda: bar().set_bg("#fef3c7")),
    ("inject_css", lambda: bar().inject_css(".zq-ttl{fill:#dc2626}.zq-xt{font-weight:700}")),
    ("rotate", lambda: bar().rotate()),
    ("corner_radius_bars", lambda: bar().corner_radius_bars("50%")),
    ("config corner radius", lambda: with_config(bar, bar_corner_radius=6)),
    ("a11y", lambda: bar("").a11y(title="Quarterly revenue")),
    ("chained", lambda: bar().text_auto().sort_by("asc").flip().no_title().corner_radius_bars(4)),
    ("grouped sort_by", lambda: grouped().sort_by("desc")),
    ("stacked flip", lambda: zq.build_stacked_bar("Piles", ["a", "b"], series=[[1, 2], [3, 1]],
                                                  series_names=["x", "y"]).flip()),
    ("style sort_by", lambda: zq.build_bar("Style", LABELS, VALUES, variant="horizontal").sort_by("asc").bar_gap(0.5)),
    ("waterfall sort_by", lambda: waterfall().sort_by("desc")),
    ("waterfall flip", lambda: waterfall("delta").flip()),
    ("waterfall bar_gap", lambda: waterfall("stepped").bar_gap(0.5)),
    ("waterfall set_margin", lambda: waterfall("arrowed").set_margin(40)),
    ("waterfall horizontal", lambda: waterfall("horizontal").sort_by("asc").bar_gap(0.3).set_margin(24)),
    ("grouped bar_gap set_margin", lambda: grouped().bar_gap(0.5).set_margin(30)),
    ("stacked set_margin", lambda: zq.build_stacked_bar("Piles", ["a", "b"], series=[[1, 2], [3, -1]],
                                                        series_names=["x", "y"], orientation="h").set_margin(20)),
    *[(f"{v} sort_by", lambda v=v: styled(v).sort_by("desc"))
      for v in ["relative", "grouped_stacked", "marimekko", "pictogram", "multicategory", "prism"]],
    ("deluxe flip", lambda: styled("deluxe").sort_by("asc").flip()),
    ("prism flip", lambda: styled("prism").sort_by("asc").flip()),
    ("relative flip", lambda: styled("relative").flip()),
    *[(f"{v} flip", lambda v=v: styled(v).flip()) for v in ["grouped_stacked", "multicategory", "marimekko", "pictogram"]],
    ("pictogram bar_gap", lambda: styled("pictogram").bar_gap(0.5)),
    ("prism theme flip", lambda: zq.build_bar("Themed", LABELS, VALUES, theme="prism").flip()),
    *[(f"{v} bar_gap set_margin", lambda v=v: styled(v).bar_gap(0.4).set_margin(24))
      for v in ["relative", "grouped_stacked", "marimekko", "multicategory", "deluxe", "prism"]],
    *[(f"pie {v} sort_by", lambda v=v: zq.build_pie("Slices", LABELS, [3, 1, 4, 2], variant=v).sort_by("asc"))
      for v in ["basic", "exploded", "half", "pattern"]],
    ("donut sort_by", lambda: zq.build_donut_chart("Ring", LABELS, [3, 1, 4, 2]).sort_by("desc")),
    ("line set_margin", lambda: zq.build_line_chart("Line", LABELS, VALUES, y_label="v", gridlines=True).set_margin(40)),
    ("scatter set_margin", lambda: zq.build_scatter_chart("Points", LABELS, x_values=[1, 2, 3, 4], y_values=VALUES,
                                                          color_groups=["a", "b", "a", "b"],
                                                          show_regression=True).set_margin(30)),
    ("plot set_margin", lambda: zq.plot([1, 2, 3, 4, 5], [2, 5, 3, 6, 4]).set_margin(30)),
    *[(f"build_line {v} set_margin", lambda v=v: zq.build_line("Styled", x_labels=LABELS, series=[VALUES, [1, 2, 3, 4]],
                                                               series_names=["a", "b"], variant=v).set_margin(30))
      for v in ["dashed", "filled", "neon"]],
    ("build_line spline set_margin", lambda: zq.build_line("Curve", LABELS, VALUES, variant="spline").set_margin(30)),
    ("plot scatter set_margin", lambda: zq.plot([1, 2, 3, 4, 5], [2, 5, 3, 6, 4], kind="scatter").set_margin(30)),
    # Label chips, drawn beside the picture on every family that makes them.
    *[(f"{n} {m}", lambda b=b, f=f: f(b())) for n, b in CHIP_CHARTS
      for m, f in [("show_labels", lambda c: c.show_labels()), ("label_position top", lambda c: c.label_position("top"))]],
    ("show_labels given", lambda: bar().show_labels("right", labels=["one", "two"], colors=["#dc2626", ""])),
    ("show_labels left after sort_by", lambda: grouped().sort_by("desc").show_labels("left")),
    *[(f"bubble {v} set_margin", lambda v=v, kw=kw: zq.build_bubble(
        "Bubbles", x=[1, 2, 3, 4, 5], y=[3, 5, 2, 7, 6], sizes=[20, 40, 15, 55, 30], labels=list("ABCDE"),
        variant=v, **kw).set_margin(40))
      for v, kw in [("basic", {}), ("categorical", dict(categories=list("XYXYZ"))), ("deluxe", {}),
                    ("gradient", dict(values=[1, 2, 3, 4, 5])), ("labeled", {}), ("negative", {}),
                    ("outlined", {}), ("plasma", {})]],
    *[(f"dumbbell {v} set_margin", lambda v=v: zq.build_dumbbell(
        "Rows", labels=list("ABCDE"), start=[20, 35, 15, 42, 28], end=[60, 52, 38, 68, 55], variant=v).set_margin(40))
      for v in ["basic", "arrow", "delta", "barbell", "glow", "dotted", "ranked"]],
    *[(f"lollipop {v} set_margin", lambda v=v, kw=kw: zq.build_lollipop_chart(
        "Pins", ["Alpha", "Beta", "Gamma", "Delta", "Epsilon"], variant=v, **kw).set_margin(40))
      for v, kw in [("basic", dict(values=[24, 38, 17, 42, 29])), ("highlight", dict(values=[24, 38, 17, 42, 29])),
                    ("office", dict(values=[24, 38, 17, 42, 29])), ("diverging", dict(values=[24, -38, 17, -42, 29])),
                    ("cleveland", dict(series=[[24, 38, 17, 42, 29], [18, 28, 22, 35, 33]], series_names=["a", "b"])),
                    ("circular", dict(values=[24, 38, 17, 42, 29]))]],
    ("pictogram set_margin", lambda: styled("pictogram").set_margin(30)),
    ("sparkline set_margin", lambda: zq.build_line("Sparks", x_labels=LABELS, series=[VALUES, [1, 2, 3, 4]],
                                                   series_names=["a", "b"], variant="sparkline").set_margin(30)),
    *[(f"scatter {v} set_margin", lambda v=v, kw=kw: zq.build_scatter_chart(
        "Points", x=[1, 2, 3, 4, 5, 6], y=[2, 5, 3, 8, 7, 9], variant=v, **kw).set_margin(30))
      for v, kw in [("basic", {}), ("categorical", dict(categories=list("ABABCA"))), ("deluxe", {}), ("galaxy", {}),
                    ("gradient", dict(color_values=list(range(6)))), ("labeled", dict(labels=list("ABCDEF"))),
                    ("nova", {}), ("regression", {}), ("symbols", dict(categories=list("ABABCA")))]],
    ("multiline set_margin", lambda: zq.build_multiline_chart("Lines", LABELS, [VALUES, [1, 2, 3, 4]],
                                                              series_names=["a", "b"], gridlines=True).set_margin(30)),
    ("build_line multi set_margin", lambda: zq.build_line("Lines", x_labels=LABELS, series=[VALUES, [1, 2, 3, 4]],
                                                          series_names=["a", "b"], variant="multi").set_margin(30)),
    ("area set_margin", lambda: zq.build_area_chart("Areas", LABELS, [[3, 1, 4, 2], [1, 2, 3, 4]],
                                                    series_names=["a", "b"], stacked=True).set_margin(30)),
    # A statistical theme restyles the page's texts, axes and marks with its own rules.
    *[(f"theme {w}", lambda w=w: zq.build_bar("Themed", LABELS, VALUES, theme=w))
      for w in ["deluxe", "prism", "aurora", "inferno", "frost"]],
    ("theme pie", lambda: zq.build_pie("Themed", LABELS, [3, 1, 4, 2], theme="aurora")),
    ("theme line", lambda: zq.build_line_chart("Themed", LABELS, VALUES, gridlines=True, theme="frost")),
]

DRAWN_NOW = {c[0] for c in CASES if any(w in c[0] for w in ("show_labels", "label_position", "bubble", "dumbbell", "lollipop", "pictogram set_margin",
                                                                 "multi set_margin", "multiline", "area set_margin",
                                                                 "prism flip", "prism theme flip", "relative flip",
                                                                 "scatter ", "sparkline", " flip", "pictogram"))}

# Every visible text of the page's first drawing: its text and its box
# against the drawing's box, in CSS px.
TEXTS_JS = r"""
root => {
  const s = root.querySelector('svg'), o = s.getBoundingClientRect(), out = [];
  for (const t of s.querySelectorAll('text')) {
    const r = t.getBoundingClientRect();
    let shown = r.width > 0;
    for (let e = t; shown && e && e !== s.parentElement; e = e.parentElement) {
      const cs = getComputedStyle(e);
      shown = cs.display !== 'none' && cs.visibility !== 'hidden' && +cs.opacity > 0;
    }
    if (shown) out.push([t.textContent, r.x - o.x, r.y - o.y, r.width, r.height]);
  }
  return out;
}
"""


def picture_document(chart):
    html = chart._repr_mimebundle_()["text/html"]
    src = re.search(r'<img class="zq-nb-pic" src="([^"]*)"', html).group(1)
    head, data = src.split(",", 1)
    assert head == "data:image/svg+xml", head
    return urllib.parse.unquote(data)


@pytest.fixture(scope="module")
def browser():
    with chromium_browser() as b:
        yield b


def shot(page, element, size=None):
    """The element's pixels (from its top left corner, `size` of them when given)."""
    import io

    box = element.bounding_box()
    width, height = size or (box["width"], box["height"])
    clip = dict(x=box["x"], y=box["y"], width=width, height=height)
    return np.asarray(PIL.open(io.BytesIO(page.screenshot(clip=clip))).convert("RGB"), dtype=float)


def opened_live(browser, tmp_path, build, width, height):
    """The chart (built without showing itself) and its live page, open and at rest."""
    zq.set_auto_display(False)
    try:
        chart = build()
    finally:
        zq.set_auto_display(True)
    page = browser.new_page(viewport={"width": width, "height": height})
    path = tmp_path / "live.html"
    chart.save(str(path))
    page.goto(path.as_uri(), timeout=120_000)
    settle(page)
    return chart, page


def same_texts(live, picture, slack=3):
    """Each text of one side at the same place (within `slack` px) on the other."""
    assert sorted(t[0] for t in live) == sorted(t[0] for t in picture), (live, picture)
    left = list(picture)
    for text, x, y, w, h in live:
        near = [p for p in left if p[0] == text and abs(p[1] - x) <= slack and abs(p[2] - y) <= slack
                and abs(p[3] - w) <= slack and abs(p[4] - h) <= slack]
        assert near, (text, [x, y, w, h], [p for p in picture if p[0] == text])
        left.remove(near[0])


def picture_and_page_differ(browser, tmp_path, name, build):
    """The mean channel difference of the chart's picture against its live
    page, once their texts are found at the same places."""
    chart, page = opened_live(browser, tmp_path, build, 1200, 1000)
    live = page.evaluate(TEXTS_JS, page.query_selector("body"))
    svg = picture_document(chart)
    size = [int(v) for v in re.search(r"<svg[^>]* width=[\"'](\d+)[\"'] height=[\"'](\d+)", svg).groups()]
    # The page's card clips what its drawing reaches past (a scaled chart).
    live_pixels = shot(page, page.query_selector("body > div"), size)
    picture_path = tmp_path / "picture.svg"
    picture_path.write_text(svg)
    page.goto(picture_path.as_uri(), timeout=120_000)
    settle(page)
    pictured = page.evaluate(TEXTS_JS, page.query_selector(":root").evaluate_handle("e => e.parentNode"))
    page.goto("about:blank")
    page.set_content('<body style="margin:0"><img id="p" src="data:image/svg+xml;base64,'
                     + base64.b64encode(svg.encode()).decode() + '"></body>')
    page.wait_for_function("() => document.getElementById('p').complete")
    picture_pixels = shot(page, page.query_selector("#p"))
    page.close()
    same_texts(live, pictured)
    assert live_pixels.shape == picture_pixels.shape, name
    return np.abs(live_pixels - picture_pixels).mean()


@pytest.mark.parametrize("name, build", CASES, ids=[c[0] for c in CASES])
def test_picture_shows_what_the_live_page_shows(browser, tmp_path, name, build):
    # What the renderer draws now (chips, margins) matches as drawn pages do.
    assert picture_and_page_differ(browser, tmp_path, name, build) < (0.5 if name in DRAWN_NOW else 1.0), name


# Every way of holding the same chart again, and the methods its renderer draws.
COPIES = {
    "copy": copy.copy,
    "deepcopy": copy.deepcopy,
    "pickle": lambda c: pickle.loads(pickle.dumps(c)),
    "page text": lambda c: zq.Chart(c.html),
    "str": lambda c: zq.Chart(str(c)),
}
METHODS = {
    "sort_by": lambda c: c.sort_by("desc"),
    "flip": lambda c: c.flip(),
    "bar_gap": lambda c: c.bar_gap(0.6),
    "text_auto": lambda c: c.text_auto(),
    "set_margin": lambda c: c.set_margin(40),
}


@pytest.mark.parametrize("method", METHODS)
@pytest.mark.parametrize("held", COPIES)
def test_a_copy_is_drawn_as_the_chart(browser, tmp_path, held, method):
    # The copy keeps what the picture is drawn from: its methods redraw it
    # as on the original, and the picture shows what the page shows.
    diff = picture_and_page_differ(browser, tmp_path, held, lambda: METHODS[method](COPIES[held](bar())))
    assert diff <= 0.5, (held, method, diff)


def test_a_copy_after_methods_redraws_with_them():
    # Methods before and after the copy: the copy's page is the original's,
    # and a method on it gives the page the same calls give the original.
    zq.set_auto_display(False)
    try:
        chart = bar().text_auto().sort_by("asc")
        for held, make in COPIES.items():
            twin = make(chart)
            assert str(twin) == str(chart), held
            assert picture_document(twin.flip()) == picture_document(chart.flip()), held
            assert picture_document(twin.flip()) != picture_document(twin), held
    finally:
        zq.set_auto_display(True)


def composed_cases():
    cells = [bar("Left"), bar("Right").sort_by("asc")]
    return [
        ("grid", lambda: zq.grid(cells, cols=2, title="Grid title")),
        ("facet", lambda: zq.facet(cells, cols=2)),
        ("slideshow", lambda: zq.build_slideshow(cells, title="Show title", interval_ms=600000)),
    ]


# Each cell's drawing in a composed page: its texts against its own box,
# scaled to the drawing's own units.
CELL_TEXTS_JS = r"""
() => [...document.querySelectorAll('iframe')].filter(f => f.getBoundingClientRect().width > 0).map(f => {
  const d = f.contentDocument, s = d.querySelector('svg'), o = s.getBoundingClientRect();
  const k = (+s.getAttribute('width')) / o.width, out = [];
  for (const t of s.querySelectorAll('text')) {
    const r = t.getBoundingClientRect();
    if (r.width > 0 && getComputedStyle(t).display !== 'none')
      out.push([t.textContent, (r.x - o.x) * k, (r.y - o.y) * k, r.width * k, r.height * k]);
  }
  return out;
})
"""
PICTURE_CELLS_JS = r"""
() => [...document.querySelectorAll(':root > svg, :root > g > svg')].map(s => {
  const o = s.getBoundingClientRect(), out = [];
  for (const t of s.querySelectorAll('text')) {
    const r = t.getBoundingClientRect();
    if (r.width > 0) out.push([t.textContent, r.x - o.x, r.y - o.y, r.width, r.height]);
  }
  return out;
})
"""


@pytest.mark.parametrize("name", ["grid", "facet", "slideshow"])
def test_composed_pictures_show_their_cells_and_title(browser, tmp_path, name):
    chart, page = opened_live(browser, tmp_path, dict(composed_cases())[name], 2200, 1400)
    live_cells = page.evaluate(CELL_TEXTS_JS)
    live_text = page.evaluate("() => document.body.innerText")
    page.close()
    svg = picture_document(chart)
    (tmp_path / "picture.svg").write_text(svg)
    # A page of its own for the picture, on a machine however busy.
    page = browser.new_page(viewport={"width": 2200, "height": 1400})
    page.goto((tmp_path / "picture.svg").as_uri(), timeout=120_000)
    settle(page)
    picture_cells = page.evaluate(PICTURE_CELLS_JS)
    titles = page.evaluate("() => [...document.querySelectorAll(':root > text')].map(t => t.textContent)")
    page.close()
    # The slideshow's picture is its first slide; every cell of the others.
    assert len(picture_cells) == (1 if name == "slideshow" else 2)
    for live, pictured in zip(live_cells, picture_cells):
        same_texts(live, pictured, slack=4)
    heading = {"grid": "Grid title", "slideshow": "Show title"}.get(name)
    assert titles == ([heading] if heading else [])
    if heading:
        assert heading in live_text


def test_a_narrow_column_keeps_picture_text_whole(browser):
    # A grid of four charts, two a row, in a column of 420 px, scripts off:
    # the picture is scaled whole, and every text stays inside its cell and
    # off the bars (no text is made larger than its drawing holds).
    zq.set_auto_display(False)
    try:
        cells = [zq.build_bar_chart(f"Cell {k}", LABELS, [0.1, 0.2, 0.4, 0.3]) for k in range(4)]
        svg = picture_document(zq.grid(cells, cols=2))
    finally:
        zq.set_auto_display(True)
    context = browser.new_context(java_script_enabled=False, viewport={"width": 420, "height": 900})
    page = context.new_page()
    # The picture's drawing as an <img> lays it out: scaled to the column.
    page.set_content('<body style="margin:0;width:420px">' + svg.replace(
        "<svg ", '<svg style="display:block;width:100%;height:auto" ', 1) + "</body>")
    boxes = page.evaluate(r"""() => [...document.querySelectorAll('body > svg > svg, body > svg > g > svg')].map(cell => {
      const c = cell.getBoundingClientRect(), box = e => { const r = e.getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom]; };
      return {cell: [c.left, c.top, c.right, c.bottom],
              texts: [...cell.querySelectorAll('text')].map(t => [t.textContent, box(t)]),
              bars: [...cell.querySelectorAll('rect[rx]')].map(box)};
    })""")
    context.close()
    assert len(boxes) == 4
    for cell in boxes:
        left, top, right, bottom = cell["cell"]
        assert cell["texts"] and cell["bars"]
        for text, (l, t, r, b) in cell["texts"]:
            assert left - 0.5 <= l and r <= right + 0.5 and top - 0.5 <= t and b <= bottom + 0.5, text
            for bl, bt, br, bb in cell["bars"]:
                overlap = min(r, br) - max(l, bl) > 0.5 and min(b, bb) - max(t, bt) > 0.5
                assert not overlap, text


def test_pictures_inline_in_one_document_keep_to_themselves(browser):
    # A front end that places pictures inline puts every rule and id of each
    # into one document: two themed pictures (the same theme, so the same
    # gradient names on the page), one with a margin, and a plain one, beside
    # a live page. Each draws there as it draws alone, and the document's own
    # box is untouched.
    zq.set_auto_display(False)
    try:
        charts = [zq.build_bar("Deluxe", LABELS, VALUES, theme="deluxe").set_margin(60),
                  zq.build_bar("Deluxe too", LABELS, [1, 5, 2, 3], theme="deluxe", variant="deluxe"),
                  bar("Plain")]
        live = bar("Live")._repr_html_()
    finally:
        zq.set_auto_display(True)
    svgs = [picture_document(c) for c in charts]
    ids = [re.findall(r"\bid=[\"']([^\"']+)", s) for s in svgs]
    assert not set(ids[0]) & set(ids[1]) and not set(ids[0]) & set(ids[2])
    assert all(not re.search(r"(^|[}\]>,])\s*(body|html|:root)\b", s) for s in svgs)

    def drawn(body):
        page = browser.new_page(viewport={"width": 1000, "height": 1800})
        page.set_content('<body style="margin:0">' + body + "</body>")
        settle(page)
        boxes = page.evaluate("() => [...document.querySelectorAll('body > div > svg')].map(s => s.id)")
        pixels = {i: shot(page, page.query_selector(f"[id='{i}']")) for i in boxes}
        padding = page.evaluate("() => getComputedStyle(document.body).padding")
        page.close()
        return pixels, padding

    def wrapped(svg):
        return "<div>" + re.sub(r"^<\?xml[^>]*>", "", svg) + "</div>"

    together, padding = drawn("".join(wrapped(s) for s in svgs) + live)
    assert padding == "0px"
    assert len(together) == 3
    for svg in svgs:
        alone, _ = drawn(wrapped(svg))
        [(name, pixels)] = alone.items()
        assert together[name].shape == pixels.shape
        assert np.abs(together[name] - pixels).mean() <= 0.5, name


def sixteen_cells():
    return [zq.build_bar_chart(f"Cell {k}", LABELS, [k + 1, 2, 3, 1]) for k in range(16)]


@pytest.mark.parametrize("name, build, below", [
    # A grid of four rows: the picture's rows at the live rows' pitch, and as
    # tall as the page, whose last row then ends inside it.
    ("grid of 16", lambda: zq.grid(sixteen_cells(), cols=4), 0),
    ("grid with title", lambda: zq.grid(sixteen_cells()[:6], cols=3, title="Sheet", gap=24), 0),
    ("facet", lambda: zq.facet(sixteen_cells()[:5], cols=2), 0),
    # The slide on its rounded card over the page's grey, under the title;
    # the page's controls, below the card, are the live page's alone.
    ("slideshow", lambda: zq.build_slideshow(sixteen_cells()[:3], title="Show title", interval_ms=600000), 11),
])
def test_composed_pictures_are_laid_out_as_their_pages(browser, tmp_path, name, build, below):
    zq.set_auto_display(False)
    try:
        chart = build()
    finally:
        zq.set_auto_display(True)
    svg = picture_document(chart)
    width, height = [int(v) for v in re.search(r"<svg[^>]* width=[\"'](\d+)[\"'] height=[\"'](\d+)", svg).groups()]
    # The page at the picture's width lays its cells out at their own size.
    page = browser.new_page(viewport={"width": width, "height": height + 200})
    path = tmp_path / "live.html"
    chart.save(str(path))
    page.goto(path.as_uri(), timeout=120_000)
    page.wait_for_function("() => [...document.querySelectorAll('iframe')].every("
                           "f => f.style.display === 'none' || (f.contentDocument && f.contentDocument.readyState === 'complete'))")
    settle(page)
    live_height = page.evaluate("() => Math.ceil(document.body.getBoundingClientRect().height)")
    live_pixels = shot(page, page.query_selector("html"), (width, height - below))
    page.set_content('<body style="margin:0"><img id="p" src="data:image/svg+xml;base64,'
                     + base64.b64encode(svg.encode()).decode() + '"></body>')
    page.wait_for_function("() => document.getElementById('p').complete")
    picture_pixels = shot(page, page.query_selector("#p"), (width, height - below))
    page.close()
    if not below:
        assert live_height == height, (live_height, height)
    diff = np.abs(live_pixels - picture_pixels).mean()
    assert diff <= 0.5, (name, diff)


@pytest.mark.parametrize("variant, n", [("basic", 1000), ("stepped", 3000), ("lollipop", 3000)])
def test_a_long_waterfall_draws_each_step_in_picture_and_page(browser, tmp_path, variant, n):
    labels, values = [f"s{i}" for i in range(n)], [((i * 7) % 11) - 4.5 for i in range(n)]
    build = lambda: zq.build_waterfall("Long", labels, values, variant=variant)
    diff = picture_and_page_differ(browser, tmp_path, variant, build)
    assert diff <= 0.5, (variant, diff)
