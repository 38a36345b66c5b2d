"""A method a renderer now draws against the page script that drew it at
load before: the page laid out by the script (a copy of the chart's page,
without the drawing it was built from) and the page drawn with the method
show the same marks, ticks and texts at the same places in Chromium."""

import pytest
from browser_support import chromium_browser, settle

import zavaroza as zq

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun"]

# (name, the plain chart, the method).
CASES = [
    ("line set_margin", lambda: zq.build_line_chart("L", MONTHS, [3, -1, 4, 1, 5, 9], x_label="month", y_label="v",
                                                    gridlines=True), lambda c: c.set_margin(30)),
    ("scatter set_margin", lambda: zq.build_scatter_chart("S", list("abcde"), x_values=[1, 2, 3, 4, 5],
                                                          y_values=[2, 4, 1, 5, 3], color_groups=list("xyxyx"),
                                                          gridlines=True), lambda c: c.set_margin(30)),
    ("plot set_margin", lambda: zq.plot([1, 2, 3, 4, 5, 6], [2, 5, 3, 6, 4, 8]), lambda c: c.set_margin(40)),
    *[(f"build_line {v} set_margin", lambda v=v: zq.build_line("L", x_labels=MONTHS, variant=v, show_points=True,
                                                               series=[[3, 1, 4, 1, 5, 9], [2, 7, 1, 8, 2, 8]],
                                                               series_names=["a", "b"]), lambda c: c.set_margin(30))
      for v in ["dashed", "filled", "connected_scatter"]],
    ("build_line stepped set_margin", lambda: zq.build_line("L", MONTHS, [3, 1, 4, 1, 5, 9], variant="stepped",
                                                            show_points=True), lambda c: c.set_margin(30)),
    ("plot scatter set_margin", lambda: zq.plot([1, 2, 3, 4, 5, 6], [2, 5, 3, 6, 4, 8], kind="scatter"),
     lambda c: c.set_margin(25)),
]

BUBBLES = dict(x=[1, 2, 3, 4, 5, 6, 7], y=[3, 5, 2, 7, 6, 8, 4], sizes=[20, 40, 15, 55, 30, 45, 25],
               labels=list("ABCDEFG"), x_label="x", y_label="y")
BUBBLE_STYLES = {"basic": {}, "categorical": dict(categories=list("XYXYZXZ")), "deluxe": {},
                 "gradient": dict(values=[1, 2, 3, 4, 5, 6, 7]), "labeled": {}, "negative": {}, "outlined": {},
                 "plasma": {}}
CASES += [(f"bubble {v} set_margin", lambda v=v, kw=kw: zq.build_bubble("Bubbles", variant=v, **BUBBLES, **kw),
           lambda c: c.set_margin(30)) for v, kw in BUBBLE_STYLES.items()]

DUMBBELLS = dict(labels=list("ABCDE"), start=[20, 35, 15, 42, 28], end=[60, 52, 38, 68, 55], x_label="x")
CASES += [(f"dumbbell {v} set_margin", lambda v=v: zq.build_dumbbell("Rows", variant=v, **DUMBBELLS),
           lambda c: c.set_margin(30))
          for v in ["basic", "arrow", "delta", "barbell", "glow", "dotted", "ranked"]]

NAMES5 = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon"]
LOLLIPOPS = {"basic": dict(values=[24, 38, 17, 42, 29]), "highlight": dict(values=[24, 38, 17, 42, 29]),
             "office": dict(values=[24, 38, 17, 42, 29]), "diverging": dict(values=[24, -38, 17, -42, 29]),
             "cleveland": dict(values=[24, 38, 17, 42, 29])}
CASES += [(f"lollipop {v} set_margin", lambda v=v, kw=kw: zq.build_lollipop_chart(
    "Pins", NAMES5, variant=v.split()[0], y_label="v", **kw), lambda c: c.set_margin(30)) for v, kw in LOLLIPOPS.items()]

DATES = ["Jan", "Feb", "Mar", "Apr", "May", "Jun"]
TWO = dict(series=[[3, 1, 4, 1, 5, 9], [2, 7, 1, 8, 2, 8]], series_names=["a", "b"], x_label="month", y_label="v")
CASES += [
    ("multiline set_margin", lambda: zq.build_multiline_chart("M", DATES, gridlines=True, **TWO),
     lambda c: c.set_margin(30)),
    ("build_line multi set_margin", lambda: zq.build_line("M", x_labels=DATES, variant="multi", **TWO),
     lambda c: c.set_margin(30)),
    ("area set_margin", lambda: zq.build_area_chart("A", DATES, **TWO), lambda c: c.set_margin(30)),
    ("area stacked set_margin", lambda: zq.build_area_chart("A", DATES, stacked=True, **TWO),
     lambda c: c.set_margin(30)),
]

POINTS = dict(x=[1, 2, 3, 4, 5, 6, 7, 8, 9, 10], y=[2, 5, 3, 8, 7, 9, 6, 11, 9, 13], x_label="x", y_label="y")
SCATTER_STYLES = {"basic": {}, "categorical": dict(categories=list("ABABCACBAC")), "deluxe": {}, "galaxy": {},
                  "gradient": dict(color_values=list(range(10))), "labeled": dict(labels=list("ABCDEFGHIJ")),
                  "nova": {}, "regression": {}, "symbols": dict(categories=list("ABABCACBAC"))}
CASES += [(f"scatter {v} set_margin", lambda v=v, kw=kw: zq.build_scatter_chart("Points", variant=v, **POINTS, **kw),
           lambda c: c.set_margin(30)) for v, kw in SCATTER_STYLES.items()]

# The page's drawing after load: each circle's centre and fill, each line's
# ends by its class, each text and its anchor point, in document order.
# Polylines are left out, and so are the names over a scatter's points: the
# script moves the marks that carry a card or a series and the texts that
# name one, so a line without a series and most names stay where they were
# drawn (the renderer draws them with their points).
PARTS_JS = r"""
() => [...document.querySelector('svg').querySelectorAll('circle, line, text')].map(e => {
  const n = k => +e.getAttribute(k);
  // What the script lays out: the marks with a card, the axes, ticks and gridlines.
  const laid = e.hasAttribute('data-idx') || /^zq-(ax-[xy]|[xy]t|gl)$/.test(e.getAttribute('class') || '');
  const tail = laid ? '' : ' unmarked';
  if (e.tagName === 'circle') return ['circle ' + e.getAttribute('fill') + tail, n('cx'), n('cy')];
  if (e.tagName === 'line') return ['line ' + e.getAttribute('class') + tail, n('x1'), n('y1'), n('x2'), n('y2')];
  return ['text ' + e.textContent + tail, n('x'), n('y')];
})
"""


@pytest.fixture(scope="module")
def browser():
    with chromium_browser() as b:
        yield b


def laid_out(browser, tmp_path, chart):
    page = browser.new_page()
    path = tmp_path / "page.html"
    chart.save(str(path))
    page.goto(path.as_uri(), timeout=120_000)
    settle(page)
    parts = page.evaluate(PARTS_JS)
    page.close()
    return parts


@pytest.mark.parametrize("name, build, method", CASES, ids=[c[0] for c in CASES])
def test_the_drawn_page_is_the_one_the_script_laid_out(browser, tmp_path, name, build, method):
    zq.set_auto_display(False)
    try:
        plain = build()
        # A page this process did not make (one line more) keeps no drawing:
        # its methods go to the page's script.
        scripted, drawn = method(zq.Chart(html=str(plain) + "\n")), method(plain)
    finally:
        zq.set_auto_display(True)
    assert "__zq_margin_px__" in str(scripted) and "__zq_margin_px__" not in str(drawn)
    by_script, by_renderer = laid_out(browser, tmp_path, scripted), laid_out(browser, tmp_path, drawn)
    if any(w in name for w in ("labeled", "dumbbell", "lollipop", "scatter ")):
        # The script leaves what carries no card where it was drawn (a
        # bubble's or a row's name, a pin's value, a row's connector, ring
        # or guide) and moves a row's name as a tick; the renderer draws
        # them with their marks.
        names = {f"text {n}" for n in [*BUBBLES["labels"], *NAMES5, *(f"#{k}" for k in range(1, 6)), *"ABCDEFGHIJ"]}
        by_script, by_renderer = ([p for p in parts if not p[0].endswith(" unmarked") and p[0] not in names]
                                  for parts in (by_script, by_renderer))
    assert [p[0] for p in by_renderer] == [p[0] for p in by_script]
    # The renderer's whole pixels against the script's scaled ones (a
    # value's pixel taken again on the smaller axis, or the drawn one scaled).
    for ours, theirs in zip(by_renderer, by_script):
        assert max(abs(a - b) for a, b in zip(ours[1:], theirs[1:])) <= 1.51, (ours, theirs)
    # And the script did move them: the plain page is another.
    assert laid_out(browser, tmp_path, plain) != by_script
