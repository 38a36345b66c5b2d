"""What the renderer now draws stays as drawn when the page loads: no page
script moves, sizes or turns a mark, a text or an axis at load, so the live
page is its picture's drawing (Chromium)."""

import re

import pytest
from browser_support import chromium_browser, settle
from page_support import bar_style_data

import zavaroza as zq

Q4 = ["Q1", "Q2", "Q3", "Q4"]
NAMES5 = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon"]
TWO = dict(series=[[3, 1, 4, 1], [2, 7, 1, 8]], series_names=["a", "b"])


def styled(variant, **kw):
    return zq.build_bar("B", Q4, variant=variant, **bar_style_data(variant), **kw)


# (name, the chart as the methods left it)
CASES = [
    *[(f"{v} flip", lambda v=v: styled(v).flip())
      for v in ["relative", "grouped_stacked", "multicategory", "marimekko", "prism", "pictogram"]],
    ("pictogram set_margin", lambda: styled("pictogram").set_margin(30)),
    ("pictogram bar_gap", lambda: styled("pictogram").bar_gap(0.5)),
    ("multiline set_margin", lambda: zq.build_multiline_chart("M", Q4, **TWO).set_margin(30)),
    ("area set_margin", lambda: zq.build_area_chart("A", Q4, stacked=True, **TWO).set_margin(30)),
    ("scatter labeled set_margin", lambda: zq.build_scatter_chart("S", x=[1, 2, 3, 4], y=[2, 5, 3, 8], labels=Q4,
                                                                  variant="labeled").set_margin(30)),
    *[(f"bubble {v} set_margin", lambda v=v: zq.build_bubble("B", x=[1, 2, 3, 4], y=[3, 5, 2, 7], sizes=[20, 40, 15, 55],
                                                             labels=Q4, variant=v).set_margin(30))
      for v in ["basic", "labeled", "deluxe"]],
    *[(f"dumbbell {v} set_margin", lambda v=v: zq.build_dumbbell("D", labels=Q4, start=[20, 35, 15, 42],
                                                                 end=[60, 52, 38, 68], variant=v).set_margin(30))
      for v in ["basic", "ranked", "barbell"]],
    *[(f"lollipop {v} set_margin", lambda v=v: zq.build_lollipop_chart("L", NAMES5, [24, 38, 17, 42, 29],
                                                                       variant=v).set_margin(30))
      for v in ["basic", "highlight", "cleveland", "circular"]],
    *[(f"{n} show_labels", lambda b=b: b().show_labels("top"))
      for n, b in [("bar", lambda: zq.build_bar_chart("B", Q4, [3, 1, 4, 2])),
                   ("pie", lambda: zq.build_pie("P", Q4, [3, 1, 4, 2])),
                   ("waterfall", lambda: zq.build_waterfall("W", Q4, [10, 3, -2, 11]))]],
]

# The geometry every element is drawn with, by its place in the drawing.
GEOMETRY = ("x", "y", "width", "height", "cx", "cy", "r", "x1", "y1", "x2", "y2", "d", "points", "transform",
            "viewBox")
AFTER_LOAD_JS = """names => [...document.querySelector('svg').querySelectorAll('*')].concat([document.querySelector('svg')])
  .map(e => [e.tagName, ...names.map(n => e.getAttribute(n))])"""


def as_drawn(page):
    """The same list read from the page's text, before any script runs."""
    import xml.etree.ElementTree as ET
    svg = page[page.index("<svg"):page.index("</svg>") + 6]
    root = ET.fromstring(svg)
    elements = [e for e in root.iter() if e is not root] + [root]
    return [[re.sub(r"^\{.*\}", "", e.tag), *(e.get(n) for n in GEOMETRY)] for e in elements]


@pytest.fixture(scope="module")
def browser():
    with chromium_browser() as b:
        yield b


@pytest.mark.parametrize("name, build", CASES, ids=[c[0] for c in CASES])
def test_the_drawing_is_the_same_after_load(browser, tmp_path, name, build):
    zq.set_auto_display(False)
    try:
        page = str(build())
    finally:
        zq.set_auto_display(True)
    path = tmp_path / "page.html"
    path.write_text(page, encoding="utf-8")
    tab = browser.new_page()
    tab.goto(path.as_uri(), timeout=120_000)
    settle(tab)
    loaded = tab.evaluate(AFTER_LOAD_JS, list(GEOMETRY))
    tab.close()
    # Scripts may add what answers the user (a card, a focus ring), never move the drawing.
    drawn = as_drawn(page)
    loaded = [e for e in loaded if e[0] in {d[0] for d in drawn}][:len(drawn)]
    assert loaded == drawn
