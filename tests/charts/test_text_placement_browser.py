"""Text placed from its box, measured in headless Chromium after the page's
scripts settled (user_data_support's measure): no text past its picture's
edge, none on another text or under a mark that hides it, names that differ
told apart, and data text at 3:1 against what is behind it and at least
8 px. One table of shapes (families, sizes, long titles and names), each
measured as drawn, and again after a legend click and a zoom where the page
re-lays its texts."""

import re

import pytest
from user_data_support import MEASURE_JS, TOLERANCE, WHITE, open_viewer

from lib.catalogue_samples import catalogue_samples, demo_title

import zavaroza as z
from browser_support import settle

LONG_TITLE = ("Quarterly figures of every office in the north-eastern region, with the plan, the actual "
              "results and the forecast")
ALIKE = ["Revenue of the north-eastern office, plan", "Revenue of the north-eastern office, actual"]
# The tick texts keep their style's grey (2.5:1 on white): the checks of ink
# leave them out.
TICK_GREYS = {"rgb(156, 163, 175)", "rgb(148, 163, 184)"}


@pytest.fixture(scope="module")
def viewer(tmp_path_factory):
    with open_viewer(tmp_path_factory.mktemp("text_placement")) as viewer:
        yield viewer


def measure(viewer, contrast=3.0):
    options = {"tol": TOLERANCE, "share": 0.05, "contrast": contrast, "base": WHITE, "marks": False}
    return viewer.page.main_frame.evaluate(MEASURE_JS, options)


def opened(viewer, chart, name):
    records, errors, _ = viewer.open(chart, name, marks=False)
    assert not errors, errors
    return measure(viewer)


def outside_texts(record):
    return [(o["text"], o["box"]) for o in record["outside"] if o["tag"] == "text"]


def faint_data(record):
    return [f for f in record["faint"] if f[1] not in TICK_GREYS]


def sample_at(family, style, width, height, title=None):
    """The catalogue's sample of (family, style) at a size, its title replaced."""
    code = z.demo(family, style)
    if title is not None:
        code = code.replace(repr(demo_title(style)).replace("'", '"'), repr(title), 1)
    code = re.sub(r"\n\)\s*$", f", width={width}, height={height}\n)\n", code.rstrip() + "\n")
    scope = {}
    exec(code, scope)
    return scope["c"]


FAMILIES = sorted({family for family, _ in catalogue_samples()})


@pytest.mark.parametrize("family", FAMILIES)
def test_long_titles_are_cut_inside_the_picture(viewer, family):
    """A title too wide for a 360 px picture ends in "…" inside it, in every
    style of every family, and no other text leaves the picture either."""
    failed = []
    for fam, style in catalogue_samples():
        if fam != family:
            continue
        for record in opened(viewer, sample_at(family, style, 360, 300, LONG_TITLE), f"{family}-{style}"):
            if outside_texts(record):
                failed.append((style, outside_texts(record)[:3]))
            titles = [t for t in record["texts"] if t["text"].startswith(LONG_TITLE[:12])]
            if any(not t["text"].split(LONG_TITLE)[0].endswith("\u2026") and t["text"] != LONG_TITLE
                   for t in titles):
                failed.append((style, "title not shortened", [t["text"][:40] for t in titles]))
    assert not failed


def shown_text(text, names):
    """A text as the page shows it: its <title> (the whole name) left out."""
    for name in names:
        if text != name and text.endswith(name):
            return text[: -len(name)]
    return text


WIDE_NAMES = ["Northern Hemisphere Observatories", "Southern Hemisphere Observatories", "MMMMMMMMMMMMMMMMMMMMMMMMMM",
              "Équipe de recherche océanographique", "研究所の観測データの一覧表です"]
LEGENDS = {
    "grouped bars": lambda names, w: z.bar("G", labels=["Q1", "Q2", "Q3"], series=[[1, 2, 3]] * len(names),
                                           series_names=names, variant="grouped", width=w),
    "multi-line": lambda names, w: z.line("M", x_labels=["Q1", "Q2", "Q3"], series=[[1, 2, 3]] * len(names),
                                          series_names=names, variant="multi", width=w),
    "pie": lambda names, w: z.build_pie("P", names, list(range(len(names), 0, -1)), width=w),
    "categorical scatter": lambda names, w: z.scatter("S", x=list(range(len(names))), y=list(range(len(names))),
                                                      categories=names, variant="categorical", width=w),
    "radar": lambda names, w: z.radar("R", axes=["a", "b", "c", "d"], series=[[1, 2, 3, 4]] * len(names),
                                      series_names=names, width=w),
    "parallel": lambda names, w: z.parallel("P", axes=["a", "b", "c"], series=[[1, 2, 3]] * len(names),
                                            series_names=names, width=w),
    "stacked bars": lambda names, w: z.bar("S", labels=["Q1", "Q2", "Q3"], series=[[1, 2, 3]] * len(names),
                                           series_names=names, variant="stacked", width=w),
}


@pytest.mark.parametrize("names", [ALIKE, WIDE_NAMES], ids=["alike", "wide"])
@pytest.mark.parametrize("width", [900, 360])
@pytest.mark.parametrize("family", sorted(LEGENDS))
def test_legend_names_stay_apart_and_inside(viewer, family, width, names):
    """Names that differ read apart in the legend after shortening (the part
    that differs kept), and every name stays inside the picture."""
    [record] = opened(viewer, LEGENDS[family](names, width), f"legend-{width}")
    legend = [shown_text(t["text"], names) for t in record["texts"] if t["legend"] and "more" not in t["text"]]
    assert legend, record["texts"]
    assert len(set(legend)) == len(legend), legend
    assert not [o for o in record["outside"] if o["tag"] == "text"], record["outside"]


def small_texts(record):
    return [(t["text"][:20], t["size"]) for t in record["texts"] if t["size"] < 8]


def overlapping(record):
    return record["overlaps"]


STAGES = [f"Stage {i}" for i in range(40)]
TILES = [f"t{i}" for i in range(150)]
REGIONS = [f"{i:03d} Region North" for i in range(12)]
WORDS = ["python", "rust", "golang", "java", "swift", "kotlin", "ruby", "haskell", "scala", "elixir"]
# (name, chart, checks): data text at 3:1 ("ink"), none under a mark that
# hides it ("cover"), none on another ("overlap"), none below 8 px ("size"),
# none past the edge ("inside").
SHAPES = [
    ("funnel conversion", lambda: z.build_funnel("F", ["Visit", "Cart", "Pay", "Done"], [1000, 520, 300, 120],
                                                 variant="conversion"), "ink cover overlap size inside"),
    ("funnel conversion 360", lambda: z.build_funnel("F", ["Visit", "Cart", "Pay", "Done"], [1000, 520, 300, 120],
                                                     variant="conversion", width=360, height=300),
     "ink cover overlap size inside"),
    ("funnel of 40 stages", lambda: z.build_funnel("F", STAGES, [400.0 - 9 * i for i in range(40)]),
     "ink cover overlap size inside"),
    ("treemap of 150 tiles", lambda: z.build_treemap("T", TILES, [150.0 - i for i in range(150)]),
     "ink cover size inside"),
    ("treemap 360", lambda: z.build_treemap("T", TILES[:24], [24.0 - i for i in range(24)], width=360, height=300),
     "ink cover size inside"),
    ("diverging slope", lambda: z.build_slope("S", ["a", "b", "c"], [], left=[10, 20, 30], right=[25, 15, 31],
                                              variant="diverging"), "ink cover overlap size inside"),
    ("waterfall delta", lambda: z.build_waterfall("W", ["a", "b", "c", "d"], [100, 30, -25, 40], variant="delta"),
     "ink size inside"),
    ("horizontal waterfall", lambda: z.build_waterfall("W", ["a", "b", "c", "d"], [100, 30, -15, 40],
                                                       variant="horizontal", width=360, height=300),
     "ink cover overlap size inside"),
    ("bubble colour bar", lambda: z.build_bubble("B", [], [], x=[1, 2, 3], y=[1, 2, 3], size=[1, 2, 3],
                                                 color=[1, 2, 3], variant="gradient"), "ink size inside"),
    ("word cloud on white", lambda: z.build_wordcloud("W", WORDS, [10.0 - i for i in range(10)], bg_color="#ffffff",
                                                      palette=[0xF59E0B, 0x10B981, 0x06B6D4, 0xFDE68A]),
     "ink size inside"),
    ("circular lollipop", lambda: z.build_lollipop_chart("Circular lollipop", WORDS[:6], [5, 3, 7, 2, 6, 4],
                                                         variant="circular"), "overlap inside"),
    ("circular lollipop 360", lambda: z.build_lollipop_chart("Circular lollipop", WORDS[:6], [5, 3, 7, 2, 6, 4],
                                                             variant="circular", width=360, height=300),
     "overlap inside"),
    ("line of 12 long labels 700", lambda: z.build_line("L", REGIONS, [float(i % 5) for i in range(12)], width=700),
     "overlap inside"),
    ("line of 12 long labels 900", lambda: z.build_line("L", REGIONS, [float(i % 5) for i in range(12)], width=900),
     "overlap inside"),
    ("multi-line of 12 long labels", lambda: z.line("L", x_labels=REGIONS, series=[[float(i % 5) for i in range(12)]] * 2,
                                                    series_names=ALIKE, variant="multi", width=700), "overlap inside"),
    ("parallel ribbons", lambda: z.parallel("P", axes=["Speed", "Power", "Range", "Cost"],
                                            series=[[80, 65, 70, 40], [60, 80, 55, 60], [40, 70, 90, 75]],
                                            series_names=["A", "B", "C"], variant="ribbon"),
     "cover ink inside"),
    ("word cloud legend", lambda: z.build_wordcloud("W", WORDS, [10.0 - i for i in range(10)],
                                                    legend_position="right"), "ink size inside"),
    ("word cloud legend of 30", lambda: z.build_wordcloud("W", [f"word{i}" for i in range(30)],
                                                          [30.0 - i for i in range(30)], legend_position="right"),
     "ink size inside"),
]


# The texts that a painted shape (solid, see-through or a gradient) is drawn
# over, at points of their middle line.
DRAWN_OVER_JS = r"""
() => {
  const lift = document.createElement('style');
  lift.textContent = 'svg, svg * { pointer-events: auto !important; }';
  document.head.appendChild(lift);
  const shapes = ['path', 'circle', 'line', 'ellipse', 'polygon', 'polyline', 'rect'];
  const over = [];
  for (const t of document.querySelectorAll('svg text')) {
    const r = t.getBoundingClientRect();
    if (!r.width || getComputedStyle(t).display === 'none') continue;
    const y = (r.top + r.bottom) / 2;
    for (const f of [0.2, 0.5, 0.8]) {
      const stack = document.elementsFromPoint(r.left + f * r.width, y);
      const at = stack.findIndex(e => e === t || t.contains(e));
      if (at > 0 && stack.slice(0, at).some(e => shapes.includes(e.localName) && !e.closest('[data-legend]'))) {
        over.push(t.textContent.trim().slice(0, 20));
        break;
      }
    }
  }
  lift.remove();
  return over;
}
"""


@pytest.mark.parametrize("name, build, checks", SHAPES, ids=[s[0] for s in SHAPES])
def test_texts_read_clear_of_marks_and_each_other(viewer, name, build, checks):
    for record in opened(viewer, build(), "shape"):
        under = viewer.page.evaluate(DRAWN_OVER_JS) if "cover" in checks else []
        found = {"ink": faint_data(record), "cover": record["covered"] + under, "overlap": overlapping(record),
                 "size": small_texts(record), "inside": outside_texts(record)}
        failed = {check: found[check][:5] for check in checks.split() if found[check]}
        assert not failed, name


RING_JS = r"""
() => {
  // [r, g, b] of an opaque colour, [] for a see-through one or none.
  const rgb = c => {
    const m = /rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?/.exec(c || '');
    return m && (m[4] === undefined || +m[4] > 0.5) ? [+m[1], +m[2], +m[3]] : [];
  };
  const lum = c => { const f = v => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]); };
  const e = document.activeElement, svg = e.ownerSVGElement || e.closest('svg');
  const bgRect = svg && svg.querySelector('.zq-bg');
  let bg = bgRect ? rgb(getComputedStyle(bgRect).fill) : [];
  for (let n = svg; bg.length < 3 && n && n.nodeType === 1; n = n.parentNode) bg = rgb(getComputedStyle(n).backgroundColor);
  if (bg.length < 3) bg = [255, 255, 255];
  const ring = rgb(getComputedStyle(e).outlineColor), a = lum(ring), b = lum(bg);
  return {role: e.getAttribute('role'), ratio: (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)};
}
"""


@pytest.mark.parametrize("background", ["#0b1020", "black", "#ffffff", None, "theme-dark"])
def test_focus_ring_stands_out_from_the_painted_background(viewer, background):
    """The keyboard focus ring of a legend entry reaches 3:1 against the
    background the page really paints, whatever set_bg put there."""
    kw = {"theme": "dark"} if background == "theme-dark" else {}
    chart = z.bar("G", labels=["Q1", "Q2"], series=[[1, 2], [2, 3]], series_names=["A", "B"], variant="grouped",
                  **kw)
    if background not in (None, "theme-dark"):
        chart = z.set_bg(chart, background)
    opened(viewer, chart, "ring")
    viewer.page.keyboard.press("Tab")
    found = viewer.page.evaluate(RING_JS)
    assert found["role"] == "button"
    assert found["ratio"] >= 3.0, found


# The marks (paths, circles, lines; filled or stroked) drawn at points of a
# text's middle line, the picture's backdrop left out.
MARKS_UNDER_JS = r"""
(wanted) => {
  const lift = document.createElement('style');
  lift.textContent = 'svg, svg * { pointer-events: auto !important; }';
  document.head.appendChild(lift);
  const found = {};
  for (const t of document.querySelectorAll('svg text')) {
    const text = t.textContent.trim();
    if (!wanted.includes(text)) continue;
    const r = t.getBoundingClientRect(), y = (r.top + r.bottom) / 2;
    const under = [];
    for (const f of [0.2, 0.5, 0.8]) {
      for (const e of document.elementsFromPoint(r.left + f * r.width, y)) {
        if (['path', 'circle', 'line', 'ellipse', 'polygon'].includes(e.localName)) under.push(e.localName);
      }
    }
    found[text] = under;
  }
  lift.remove();
  return found;
}
"""


@pytest.mark.parametrize("style", ["basic", "glow", "segmented"])
@pytest.mark.parametrize("size", [(1600, 900), (900, 480), (360, 300)])
def test_gauge_ends_stand_clear_of_the_arc(viewer, style, size):
    """The scale's ends ("0", "100") stand beside the arc, not on its caps,
    at every size (a larger picture draws a thicker arc)."""
    opened(viewer, z.build_gauge("G", [], [], value=40, width=size[0], height=size[1], variant=style), "gauge")
    found = viewer.page.evaluate(MARKS_UNDER_JS, ["0", "100"])
    assert found and not any(found.values()), found
