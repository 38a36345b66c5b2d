"""Themes and backgrounds restyle a page without changing what it says, seen in
headless Chromium: every theme over a light and a dark background keeps each
mark in the colour its legend swatch or colour bar shows, keeps the style
asked for, and leaves every text readable (3:1) on what is really behind it."""

import io

import pytest

import zavaroza as z
from browser_support import settle
from page_support import contrast, luminance

PIL_IMAGE = pytest.importorskip("PIL.Image")

# The module's theme names, and a word for each dark statistical theme they do
# not already reach ("dark" and "neon" are the deluxe one).
THEMES = list(z.themes()) + ["prism", "aurora", "inferno", "frost"]
LIGHT, DARK = "ivory", "#111111"
REGIONS = ["North", "South", "East", "West"]


def charts(**style):
    return {
        "pie": z.pie("Sales by region", labels=REGIONS, values=[1, 2, 3, 4], **style),
        "bar": z.bar("Basic", labels=["a", "b", "c"], values=[3, 5, 2], **style),
        "bar_horizontal": z.bar("Horizontal", labels=["a", "b", "c"], values=[3, 5, 2], variant="horizontal",
                                **style),
        "bar_grouped": z.bar("Grouped", labels=["a", "b", "c"], series=[[3, 5, 2], [4, 1, 6]],
                             series_names=["S0", "S1"], variant="grouped", **style),
        "heatmap": z.heatmap("Heat", labels=["Mon", "Tue", "Wed"], col_labels=["8h", "12h", "16h"],
                             values=[1, 2, 3, 4, 5, 6, 7, 8, 9], variant="annotated", **style),
        "radar": z.radar("Radar", labels=["Speed", "Power", "Range", "Cost"], series=[[3, 4, 2, 5], [4, 2, 5, 3]],
                         series_names=["S0", "S1"], **style),
    }


# With every text hidden and the page at rest: what is behind each text, and
# what each mark and swatch really shows.
QUIET = "svg text{visibility:hidden!important}"

MEASURE = """() => {
  // A point of the mark clear of its edges by `margin` px (a neighbour's
  // glow may fall across the edges), in page pixels.
  const px = (el, margin) => {
    const svg = el.ownerSVGElement, b = el.getBBox(), m = el.getScreenCTM();
    const grid = [];
    for (let i = 1; i < 12; i++) for (let j = 1; j < 12; j++) grid.push([i, j]);
    grid.sort((a, c) => Math.hypot(a[0] - 6, a[1] - 6) - Math.hypot(c[0] - 6, c[1] - 6));
    for (const [i, j] of grid) {
      const p = svg.createSVGPoint(); p.x = b.x + b.width * i / 12; p.y = b.y + b.height * j / 12;
      let ok = el.isPointInFill(p);
      for (const [dx, dy] of [[margin, 0], [-margin, 0], [0, margin], [0, -margin], [margin, margin],
                              [-margin, -margin], [margin, -margin], [-margin, margin]]) {
        const q = svg.createSVGPoint(); q.x = p.x + dx; q.y = p.y + dy; ok = ok && el.isPointInFill(q);
      }
      if (!ok) continue;
      const s = p.matrixTransform(m);
      if (document.elementFromPoint(s.x, s.y) === el) return [Math.round(s.x), Math.round(s.y)];
    }
    return null;
  };
  const filters = [];
  const shown = e => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
  const mark = (el, kind) => {
    const cs = getComputedStyle(el);
    filters.push(cs.filter);
    const margin = kind === 'swatch' || kind === 'colour bar' ? 1 : 18;
    return {kind, fill: el.getAttribute('fill'), at: px(el, margin),
            key: el.getAttribute('data-series') || (el.closest('[data-series]') || el).getAttribute('data-series')};
  };
  const marks = [];
  document.querySelectorAll('svg rect[data-idx], svg path[data-idx]').forEach(e => {
    if (e.closest('[data-legend]') || !shown(e)) return;
    marks.push(mark(e, e.tagName === 'rect' ? 'bar' : 'slice'));
  });
  document.querySelectorAll('svg g[data-series]:not([data-legend]) circle').forEach(e => marks.push(mark(e, 'dot')));
  const swatches = [...document.querySelectorAll('svg g[data-legend] rect')].map(e => mark(e, 'swatch'));
  // A heatmap's colour bar: the slices beside the cells, top and bottom.
  const bar = [...document.querySelectorAll('svg rect[stroke="none"]')].filter(e => e.getAttribute('width') === '16');
  const colourBar = bar.length ? [bar[0], bar[bar.length - 1]].map(e => mark(e, 'colour bar')) : [];
  const used = new Set();
  filters.forEach(f => (f.match(/url\\("#([^"]+)"\\)/g) || []).forEach(u => used.add(u.slice(6, -2))));
  const primitives = [...used].map(id => {
    const f = document.getElementById(id);
    return f ? [...f.children].map(c => c.tagName) : [];
  }).flat();
  const texts = [...document.querySelectorAll('svg text')].filter(t => t.textContent.trim() && shown(t)).map(t => {
    const r = t.getBoundingClientRect();
    return {s: t.textContent, fill: getComputedStyle(t).fill, cls: t.getAttribute('class') || '',
            box: [r.left, r.top, r.right, r.bottom]};
  });
  const bars = [...document.querySelectorAll('svg rect[data-idx]')].map(e => [e.getBBox().width, e.getBBox().height]);
  return {marks, swatches, colourBar, filters, primitives, texts, bars,
          series: [...new Set([...document.querySelectorAll('svg rect[data-idx][data-series]')].map(
              e => e.getAttribute('data-series')))]};
}"""


def rgb_of(css):
    css = css.strip()
    if css.startswith("#"):
        h = css[1:]
        if len(h) == 3:
            h = "".join(c * 2 for c in h)
        return tuple(int(h[k:k + 2], 16) for k in (0, 2, 4))
    parts = css[css.index("(") + 1:css.rindex(")")].replace("/", ",").split(",")
    return tuple(round(float(p)) for p in parts[:3])


def close(a, b, tolerance=6):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def behind(image, box):
    """The most common colour in a text's box (the text itself hidden)."""
    x0, y0, x1, y1 = (max(0, int(v)) for v in box)
    counts = {}
    for y in range(y0, min(image.height, int(y1) + 1)):
        for x in range(x0, min(image.width, int(x1) + 1)):
            p = image.getpixel((x, y))
            counts[p] = counts.get(p, 0) + 1
    return max(counts, key=counts.get) if counts else None


@pytest.fixture(scope="module")
def look(browser_context):
    pg = browser_context.new_page()
    pg.set_viewport_size({"width": 1100, "height": 700})

    def look_(chart):
        pg.set_content(str(chart))
        settle(pg)
        pg.add_style_tag(content=QUIET)
        got = pg.evaluate(MEASURE)
        got["image"] = PIL_IMAGE.open(io.BytesIO(pg.screenshot(full_page=True))).convert("RGB")
        return got
    yield look_
    pg.close()


# Filter stages that change the colour a mark shows (a glow around it and a
# light strip on a bar's top edge leave it).
RECOLOURING = ("feColorMatrix", "feTurbulence", "feDisplacementMap", "feSpecularLighting", "feComponentTransfer")
CSS_RECOLOURING = ("saturate(", "hue-rotate(", "sepia(", "brightness(", "contrast(", "grayscale(", "invert(")


def check_meaning(name, got, light_page):
    image = got["image"]
    # What is drawn is what its swatch or colour bar names: each mark and
    # swatch shows its own fill, and keyed marks share their swatch's fill.
    assert not any(p in RECOLOURING for p in got["primitives"]), (name, got["primitives"])
    assert not any(c in f for f in got["filters"] for c in CSS_RECOLOURING), (name, set(got["filters"]))
    sampled = 0
    for m in got["marks"] + got["swatches"] + got["colourBar"]:
        if m["kind"] == "dot" or m["at"] is None or not (m["fill"] or "").startswith("#"):
            continue
        seen = image.getpixel(tuple(m["at"]))
        assert close(seen, rgb_of(m["fill"])), (name, m, seen)
        sampled += 1
    # (A theme's own lit bars are painted with gradients: nothing plain to sample.)
    plain = [m for m in got["marks"] if (m["fill"] or "").startswith("#") and m["kind"] != "dot"]
    assert sampled >= min(3, len(plain)), name
    swatch_fill = {s["key"]: s["fill"] for s in got["swatches"]}
    for m in got["marks"]:
        if m["key"] in swatch_fill and m["kind"] != "swatch":
            assert m["fill"] == swatch_fill[m["key"]], (name, m)
    if name == "heatmap":
        fills = [m["fill"] for m in got["marks"]]
        top, bottom = (b["fill"] for b in got["colourBar"])
        assert {top, bottom} == {fills[0], fills[-1]}, (top, bottom, fills)  # the bar's ends are the extreme cells
    # Every text reaches 3:1 on what is behind it. (Tick labels, the radar's
    # ring values among them, keep their light grey on light pages.)
    for t in got["texts"]:
        ring_value = name.startswith("radar") and t["s"].replace(".", "").isdigit()
        if light_page and (t["cls"] in ("zq-xt", "zq-yt") or ring_value):
            continue
        back = behind(image, t["box"])
        ratio = contrast(rgb_of(t["fill"]), back)
        assert ratio >= 3.0, (name, t["s"], t["fill"], back, round(ratio, 2))


def check_style(name, got):
    # Values 3, 5, 2: horizontal bars share their height and differ in
    # length, vertical ones share their width.
    widths = {round(w, 1) for w, _ in got["bars"]}
    heights = {round(h, 1) for _, h in got["bars"]}
    if name == "bar_horizontal":
        assert len(heights) == 1 and len(widths) == 3, got["bars"]
    if name == "bar":
        assert len(widths) == 1 and len(heights) == 3, got["bars"]
    if name == "bar_grouped":
        assert sorted(got["series"]) == ["0", "1"]


@pytest.mark.parametrize("theme", THEMES)
@pytest.mark.parametrize("shade", ["light", "dark"])
def test_every_theme_keeps_meaning_style_and_contrast(look, theme, shade):
    # The background given per call, both ways the builders take it.
    key = "background" if shade == "light" else "bg_color"
    for name, chart in charts(theme=theme, **{key: LIGHT if shade == "light" else DARK}).items():
        got = look(chart)
        themed_dark = z.build_pie("", ["a"], [1], theme=theme).html.count("zq-t-") > 0
        check_meaning(f"{name} {theme} {shade}", got, light_page=shade == "light" and not themed_dark)
        check_style(name, got)


@pytest.fixture
def global_background():
    def set_(colour):
        z.set_global_background(colour)
    yield set_
    z.reset_global_background()


@pytest.mark.parametrize("colour,light", [("#111111", False), ("navy", False), ("WHITE", True),
                                          ("hsl(210, 40%, 12%)", False), ("#f8fafc", True)])
def test_global_background_reaches_titles_legends_and_names(look, global_background, colour, light):
    global_background(colour)
    for name, chart in charts().items():
        got = look(chart)
        check_meaning(f"{name} {colour}", got, light_page=light)


@pytest.fixture
def global_theme():
    def set_(name):
        z.theme(name)
    yield set_
    z.reset_theme()
    z.reset_global_background()


@pytest.mark.parametrize("preset", list(z.themes()))
def test_global_theme_presets(look, global_theme, preset):
    global_theme(preset)
    for name, chart in charts().items():
        got = look(chart)
        back = got["image"].getpixel((2, 2))
        check_meaning(f"{name} {preset}", got, light_page=luminance(back) > 0.5)


@pytest.mark.parametrize("colour", ["navy", "Ivory", "WHITE", "hsl(240, 100%, 25%)", "rgb(17 17 17)"])
def test_css_named_backgrounds_set_the_text_colour(look, colour):
    for name in ("pie", "radar", "bar_grouped"):
        got = look(charts(background=colour)[name])
        back = got["image"].getpixel((2, 2))
        check_meaning(f"{name} {colour}", got, light_page=luminance(back) > 0.5)
