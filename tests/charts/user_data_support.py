"""Checks of chart pages drawn from the data users bring, measured in
headless Chromium: what the page's own layout puts where, read in the page's
script context, then judged here.

`Viewer.open` returns one record per chart SVG (in the page and in its
frames): the SVG's box, the marks and texts that leave it, every visible
text with its box, the pairs of texts that overlap, the texts that hardly
stand out from what lies behind them or lie under a mark, legend texts over
marks, and the drawn data marks. `judge` turns the records into the checks
that fail, each with details:

  draws        the page holds an SVG with marks and raised no script error
  inside       every mark and text lies inside its SVG (1 px of slack)
  legend       every legend entry lies inside its SVG
  overlap      no two texts overlap by more than a fifth of the smaller box
  contrast     texts stand out from what is drawn behind them (ratio >= 1.6)
  hidden       no text lies under a mark drawn over it
  legend_clear no legend text lies over a bar, cell or dot
  ticks_distinct, ticks_increasing, ticks_readable, ticks_form
               each numeric axis: distinct texts, increasing along the axis,
               no saturated or overlong numbers (at 1e4 and above: thousands
               separators or a k/M/B suffix on a short mantissa), one form
  axis_covers  the value axis spans the data's range
  axis_fits    ... and not much more: the data fills a quarter of it at least
  values_readable  no value text reads as a saturated integer, NaN or inf
  values_long  no text other than a tick shows a number of 1e6 or more in
               plain digits (no separators, no k/M/B suffix)
  values_zero  (data of tiny values only) no text other than a tick reads 0
  marks_sized  no bar or dot of a non-zero value is drawn without extent
  proportional bars measure in proportion to their values, both signs

Which texts are ticks is a function of the page's texts: `toolkit_axes`
finds the toolkit's tick classes (`zq-xt`, `zq-yt`) and otherwise columns and
rows of aligned numeric texts; a family whose numeric texts are values, not
ticks, uses `no_axes` (or a function of its own).
"""

import contextlib
import dataclasses
import math
import re
import time

from browser_support import chromium_browser, settle

TOLERANCE = 1.0        # pixels a box may pass its SVG's edge
OVERLAP_SHARE = 0.2    # of the smaller box
MIN_CONTRAST = 1.6   # the faint greys seen on white pages measure 1.2-1.5
MAX_SIGNIFICANT = 6    # digits a readable tick shows

MEASURE_JS = r"""
(o) => {
  const TOL = o.tol, SHARE = o.share, MIN = o.contrast, LIMIT = 40;
  const NOT_DRAWN = new Set(['defs', 'clipPath', 'mask', 'pattern', 'marker', 'symbol', 'linearGradient',
                             'radialGradient', 'filter', 'title', 'desc', 'metadata', 'style', 'script']);
  const SHAPES = new Set(['rect', 'circle', 'ellipse', 'line', 'polyline', 'polygon', 'path', 'text', 'image',
                          'use']);
  const round = v => Math.round(v * 10) / 10;
  const parse = c => { const m = /rgba?\(([^)]+)\)/.exec(c || ''); if (!m) return null;
    const p = m[1].split(',').map(parseFloat); return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1]; };
  const lum = c => { const f = v => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]); };
  const ratio = (a, b) => { const x = lum(a), y = lum(b); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };
  const blend = (top, alpha, under) => top.slice(0, 3).map((v, i) => v * alpha + under[i] * (1 - alpha));
  const seen = new Map();  // element -> the opacity it is drawn with (0: not drawn)
  function drawnOpacity(el) {
    if (!el || el.localName === 'svg' || !(el instanceof SVGElement)) return 1;
    if (seen.has(el)) return seen.get(el);
    let o = 0;
    if (!NOT_DRAWN.has(el.localName)) {
      const cs = getComputedStyle(el);
      if (cs.display !== 'none' && cs.visibility !== 'hidden') o = parseFloat(cs.opacity) * drawnOpacity(el.parentElement);
    }
    seen.set(el, o);
    return o;
  }
  // A filled shape's solid colour; null for a gradient or a see-through fill,
  // undefined where it paints nothing.
  function solid(e) {
    const cs = getComputedStyle(e);
    if (cs.fill === 'none') return undefined;
    const c = parse(cs.fill);
    if (!c) return null;
    const a = c[3] * parseFloat(cs.fillOpacity) * drawnOpacity(e);
    return a === 0 ? undefined : a >= 0.9 ? c : null;
  }
  // What lies at a point of a text: whether a shape is drawn over it, and the
  // solid colour behind it (null where there is none to compare with).
  function layers(doc, x, y, text) {
    const stack = doc.elementsFromPoint(x, y);
    const at = stack.findIndex(e => e === text || text.contains(e));
    if (at < 0) return null;
    const shape = e => e instanceof SVGElement && !['svg', 'g', 'text', 'tspan'].includes(e.localName);
    const covered = stack.slice(0, at).some(e => shape(e) && solid(e));
    for (const e of stack.slice(at + 1)) {
      if (shape(e)) {
        const c = solid(e);
        if (c !== undefined) return {covered: covered, bg: c};
      } else if (!(e instanceof SVGElement)) {
        const c = parse(getComputedStyle(e).backgroundColor);
        if (c && c[3] > 0) return {covered: covered, bg: c[3] >= 0.9 ? c : null};
      }
    }
    return {covered: covered, bg: o.base};
  }
  function corners(el) {
    const b = el.getBBox(), m = el.getScreenCTM();
    if (!m) return null;
    const pt = (x, y) => [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f];
    return {pts: [pt(b.x, b.y), pt(b.x + b.width, b.y), pt(b.x + b.width, b.y + b.height), pt(b.x, b.y + b.height)],
            angle: Math.round(Math.atan2(m.b, m.a) * 1800 / Math.PI) / 10};
  }
  function frameBox(pts, angle) {  // box of the corners in a frame turned by `angle`
    const r = -angle * Math.PI / 180, c = Math.cos(r), s = Math.sin(r);
    const xs = pts.map(p => p[0] * c - p[1] * s), ys = pts.map(p => p[0] * s + p[1] * c);
    return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
  }
  function overlapShare(a, b) {
    const angle = a.angle === b.angle ? a.angle : 0;
    const p = a.angle === b.angle ? a.frame : a.aabb, q = a.angle === b.angle ? b.frame : b.aabb;
    const w = Math.min(p[2], q[2]) - Math.max(p[0], q[0]), h = Math.min(p[3], q[3]) - Math.max(p[1], q[1]);
    if (w <= 0 || h <= 0) return 0;
    const area = r => (r[2] - r[0]) * (r[3] - r[1]);
    return w * h / Math.max(1e-9, Math.min(area(p), area(q)));
  }
  function measureSvg(doc, svg) {
    const sb = svg.getBoundingClientRect();
    const rel = r => [round(r.left - sb.left), round(r.top - sb.top), round(r.right - sb.left), round(r.bottom - sb.top)];
    const out = {width: round(sb.width), height: round(sb.height), outside: [], outside_count: 0,
                 legend_outside_count: 0, texts: [], marks: [], shapes: 0, overlaps: [], overlap_count: 0,
                 faint: [], faint_count: 0, covered: [], covered_count: 0, legend_over: [],
                 legend_over_count: 0};
    const texts = [];
    for (const el of svg.querySelectorAll('*')) {
      if (!SHAPES.has(el.localName)) continue;
      if (el.parentElement && el.parentElement.localName === 'text') continue;  // tspans belong to their text
      const op = drawnOpacity(el);
      if (op <= 0) continue;
      const r = el.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) continue;
      const text = el.localName === 'text' ? el.textContent.trim() : null;
      if (text === '') continue;
      const legend = el.closest('[data-legend]') !== null;
      const box = rel(r);
      if (box[0] < -TOL || box[1] < -TOL || box[2] > out.width + TOL || box[3] > out.height + TOL) {
        out.outside_count++;
        if (legend) out.legend_outside_count++;
        if (out.outside.length < LIMIT) out.outside.push({tag: el.localName, text: text, box: box, legend: legend});
      }
      if (text !== null) {
        const k = corners(el);
        const t = {text: text, cls: el.getAttribute('class') || '', x: parseFloat(el.getAttribute('x')),
                   y: parseFloat(el.getAttribute('y')), anchor: el.getAttribute('text-anchor') || 'start',
                   size: parseFloat(getComputedStyle(el).fontSize), box: box, legend: legend,
                   value: el.getAttribute('pointer-events') === 'none' || el.hasAttribute('data-series') ||
                          el.hasAttribute('data-idx') || el.getAttribute('dominant-baseline') === 'central',
                   angle: k ? k.angle : 0};
        out.texts.push(t);
        if (el.hasAttribute('data-idx')) out.shapes++;
        if (k) texts.push({el: el, t: t, angle: k.angle, pts: k.pts, frame: frameBox(k.pts, k.angle),
                           aabb: frameBox(k.pts, 0), opacity: op});
      } else {
        if (!(box[0] <= 0.5 && box[1] <= 0.5 && box[2] >= out.width - 0.5 && box[3] >= out.height - 0.5)) out.shapes++;
        if (o.marks && el.hasAttribute('data-idx') && !el.closest('[data-legend]'))
          out.marks.push({tag: el.localName, idx: parseInt(el.getAttribute('data-idx')),
                          series: el.getAttribute('data-series'), box: box});
      }
    }
    const drawn = texts.slice();
    // Overlaps: a sweep over the left edges; one text drawn twice in one place (a glow) counts once.
    texts.sort((a, b) => a.aabb[0] - b.aabb[0]);
    for (let i = 0; i < texts.length; i++) {
      for (let j = i + 1; j < texts.length && texts[j].aabb[0] < texts[i].aabb[2]; j++) {
        const a = texts[i], b = texts[j];
        if (a.t.text === b.t.text && Math.abs(a.aabb[0] - b.aabb[0]) < 2 && Math.abs(a.aabb[1] - b.aabb[1]) < 2) continue;
        const s = overlapShare(a, b);
        if (s > SHARE) {
          out.overlap_count++;
          if (out.overlaps.length < LIMIT) out.overlaps.push([a.t.text, b.t.text, Math.round(s * 100) / 100]);
        }
      }
    }
    // Contrast and cover, for at most 150 texts spread over the drawing order: the
    // text's colour (with its opacity) against the colour behind its middle, and
    // whether a shape is drawn over a point of its middle line.
    const view = doc.defaultView, every = Math.ceil(drawn.length / 150);
    const lift = doc.createElement('style');  // hit-test every text and mark
    lift.textContent = 'svg, svg * { pointer-events: auto !important; }';
    doc.head.appendChild(lift);
    for (const [k, a] of drawn.entries()) {
      if (k % every) continue;
      const p = a.pts, mid = t => [(p[0][0] + p[3][0]) / 2 * (1 - t) + (p[1][0] + p[2][0]) / 2 * t,
                                  (p[0][1] + p[3][1]) / 2 * (1 - t) + (p[1][1] + p[2][1]) / 2 * t];
      const seen = [0.15, 0.5, 0.85].map(mid).filter(([x, y]) => x >= 0 && y >= 0 && x < view.innerWidth &&
                                                                  y < view.innerHeight)
                                        .map(([x, y]) => layers(doc, x, y, a.el)).filter(l => l);
      if (seen.some(l => l.covered)) {
        out.covered_count++;
        if (out.covered.length < LIMIT) out.covered.push(a.t.text);
      }
      const cs = getComputedStyle(a.el), fg = parse(cs.fill), middle = seen[Math.floor(seen.length / 2)];
      if (!fg || !middle || !middle.bg || middle.covered) continue;
      const bg = middle.bg, shown = blend(fg, fg[3] * parseFloat(cs.fillOpacity) * a.opacity, bg);
      const c = ratio(shown, bg);
      if (c < MIN) {
        out.faint_count++;
        if (out.faint.length < LIMIT) out.faint.push([a.t.text, cs.fill, 'rgb(' + bg.slice(0, 3).join(',') + ')',
                                                      Math.round(c * 100) / 100]);
      }
    }
    lift.remove();
    // Legends kept clear of the data: a legend text over a bar, cell or dot.
    const compact = [...svg.querySelectorAll('rect[data-idx], circle[data-idx], ellipse[data-idx]')]
      .filter(e => !e.closest('[data-legend]') && drawnOpacity(e) > 0).map(e => e.getBoundingClientRect());
    for (const a of drawn) {
      if (!a.t.legend) continue;
      const r = a.aabb;
      if (compact.some(m => Math.min(r[2], m.right) - Math.max(r[0], m.left) > 1 &&
                            Math.min(r[3], m.bottom) - Math.max(r[1], m.top) > 1)) {
        out.legend_over_count++;
        if (out.legend_over.length < LIMIT) out.legend_over.push(a.t.text);
      }
    }
    return out;
  }
  const svgs = [...document.querySelectorAll('svg')].filter(s => !s.parentElement.closest('svg'));
  return svgs.map(s => measureSvg(document, s));
}
"""

# The colour a frame's page shows through: the first background set on the
# frame element or one of its ancestors.
BACKDROP_JS = r"""
(el) => {
  for (let e = el; e; e = e.parentElement) {
    const m = /rgba?\(([^)]+)\)/.exec(getComputedStyle(e).backgroundColor);
    if (m) { const p = m[1].split(',').map(parseFloat); if (p.length < 4 || p[3] > 0) return [p[0], p[1], p[2], 1]; }
  }
  return [255, 255, 255, 1];
}
"""

WHITE = [255, 255, 255, 1]


@contextlib.contextmanager
def open_viewer(folder):
    """A Viewer on a fresh browser at the suite's 1280 x 900 window, pages
    written into `folder`."""

    with chromium_browser() as browser:
        context = browser.new_context(viewport={"width": 1280, "height": 900})
        try:
            yield Viewer(context, folder)
        finally:
            context.close()


class Viewer:
    """One browser page that opens chart pages one after another from files
    and measures them. `open` returns the records of every chart SVG, the
    script errors the page raised, and the seconds until it had loaded and
    come to rest (every frame's entry animations finished, as `settle` does):
    what a user sees once the page has opened."""

    def __init__(self, context, folder):
        self.page = context.new_page()
        self.folder = folder
        self.errors = []
        self.page.on("pageerror", lambda e: self.errors.append(str(e)))

    def open(self, chart, name, timeout_ms=30000, marks=True):
        path = self.folder / (name + ".html")
        path.write_text(str(chart), encoding="utf-8")
        self.errors = []
        start = time.perf_counter()
        self.page.goto(path.as_uri(), wait_until="load", timeout=timeout_ms)
        settle(self.page)
        seconds = time.perf_counter() - start
        return self.measure(marks), list(self.errors), seconds

    def measure(self, marks=True):
        options = {"tol": TOLERANCE, "share": OVERLAP_SHARE, "contrast": MIN_CONTRAST, "base": WHITE, "marks": marks}
        records = self.page.main_frame.evaluate(MEASURE_JS, options)
        for frame in self.page.main_frame.child_frames:
            base = frame.frame_element().evaluate(BACKDROP_JS)
            records += frame.evaluate(MEASURE_JS, dict(options, base=base))
        return records

    def close(self):
        self.page.close()


# ---- numbers as the page writes them ----------------------------------------

SUFFIXES = {"": 1.0, "k": 1e3, "K": 1e3, "M": 1e6, "B": 1e9, "G": 1e9, "T": 1e12, "%": 1.0}
NUMBER = re.compile(r"^(?P<sign>[-\u2212+]?)(?P<cur>[$\u20ac\u00a3\u00a5]?)(?P<digits>\d{1,3}(?:,\d{3})+|\d*)"
                    r"(?P<frac>\.\d+)?(?P<exp>[eE][-+]?\d+)?(?P<suffix>[kKMBGT%]?)$")
SATURATED = {2147483647.0, 2147483648.0, 4294967295.0, 21474836.47, 21474836.48, 9223372036854775807.0}


@dataclasses.dataclass
class Number:
    value: float
    form: str         # "plain", "grouped" (thousands separators), "suffix" or "exponent"
    precision: float  # half a unit of the last digit shown
    significant: int  # digits shown once leading and trailing zeros are dropped
    mantissa: float   # the value before its suffix


def parse_number(text):
    """The number a tick or value text shows, or None when it shows none."""
    s = text.strip().replace("\u2009", "").replace(" ", "")
    if s.lower() in ("nan", "inf", "-inf", "+inf", "infinity", "-infinity"):
        return Number(float(s.lower().replace("infinity", "inf")), "plain", 0.0, 99, 0.0)
    m = NUMBER.match(s)
    if not m or not (m["digits"] or m["frac"]):
        return None
    body = m["digits"].replace(",", "") + (m["frac"] or "")
    scale = SUFFIXES[m["suffix"]] if m["suffix"] != "%" else 1.0
    value = float(body + (m["exp"] or "")) * scale
    if m["sign"] in ("-", "\u2212"):
        value = -value
    decimals = len(m["frac"]) - 1 if m["frac"] else 0
    precision = 0.5 * 10.0 ** -decimals * scale * (10.0 ** int(m["exp"][1:]) if m["exp"] else 1.0)
    form = ("exponent" if m["exp"] else "suffix" if m["suffix"] and m["suffix"] != "%" else
            "grouped" if "," in m["digits"] else "plain")
    shown = (m["digits"].replace(",", "") + (m["frac"] or "")[1:]).strip("0")
    return Number(value, form, precision, len(shown), value / scale)


def unreadable(number):
    """Why a number's text cannot be read as meant ('' when it can)."""
    if math.isnan(number.value) or math.isinf(number.value):
        return "not a number"
    if round(abs(number.value), 2) in SATURATED:
        return "a saturated integer"
    return ""


def hard_to_read(number):
    """Why a tick's text is hard to read ('' when it is not)."""
    if unreadable(number):
        return unreadable(number)
    if number.significant > MAX_SIGNIFICANT:
        return "too many digits"
    if number.form == "plain" and abs(number.value) >= 1e4:
        return "no separators"
    if number.form == "suffix" and abs(number.mantissa) >= 1e4:
        return "a long mantissa"
    return ""


# ---- which texts are ticks ---------------------------------------------------

@dataclasses.dataclass
class Axis:
    orient: str      # "x": a row of ticks, "y": a column
    texts: list      # the text records, in order along the axis
    numbers: list    # their parsed numbers


def _axis(texts):
    xs = [(t["box"][0] + t["box"][2]) / 2 for t in texts]
    ys = [(t["box"][1] + t["box"][3]) / 2 for t in texts]
    orient = "x" if max(xs) - min(xs) >= max(ys) - min(ys) else "y"
    # along the axis: left to right, bottom to top
    order = sorted(range(len(texts)), key=(lambda i: xs[i]) if orient == "x" else (lambda i: -ys[i]))
    texts = [texts[i] for i in order]
    return Axis(orient, texts, [parse_number(t["text"]) for t in texts])


def _is_title(t):
    return "zq-ttl" in t["cls"] or t["size"] >= 14


def toolkit_axes(texts):
    """The toolkit's tick classes where a page writes them; otherwise columns
    (one x and anchor) and then rows (one y) of two or more aligned numeric
    texts that are neither titles, legend entries nor value labels."""
    axes = []
    for cls in ("zq-xt", "zq-yt"):
        group = [t for t in texts if cls in t["cls"].split()]
        if group and all(parse_number(t["text"]) for t in group):
            axes.append(_axis(group))
    if axes:
        return axes
    free = [t for t in texts if not (t["value"] or t["legend"] or _is_title(t)) and parse_number(t["text"])]
    columns, rows, used = {}, {}, set()
    for i, t in enumerate(free):
        columns.setdefault((t["anchor"], round(t["x"]), t["angle"]), []).append(i)
    for members in columns.values():
        if len(members) >= 2:
            axes.append(_axis([free[i] for i in members]))
            used.update(members)
    for i, t in enumerate(free):
        if i not in used:
            rows.setdefault((round(t["y"]), t["angle"]), []).append(i)
    for members in rows.values():
        if len(members) >= 2:
            axes.append(_axis([free[i] for i in members]))
    return axes


def no_axes(texts):
    return []


# ---- judging one page --------------------------------------------------------

def _extent(axis):
    values = [n.value for n in axis.numbers if n is not None and math.isfinite(n.value)]
    return (min(values), max(values)) if values else None


def _covers(axis, lo, hi):
    ends = _extent(axis)
    if ends is None:
        return False
    # the finest label says how closely the ticks are written
    shown = [n.precision for n in axis.numbers if n.value != 0] or [n.precision for n in axis.numbers]
    slack = min(shown) + 0.005 * max(hi - lo, abs(hi), abs(lo), 1e-300)
    return ends[0] <= lo + slack and ends[1] >= hi - slack


def _fits(axis, lo, hi):
    low, high = _extent(axis)
    return high - low <= 4 * max(hi - lo, abs(hi), abs(lo))


def judge_axes(axes, spans, down=False):
    """Failures of the numeric axes, and of the value axes that must span
    `spans` ({"x" or "y": (low, high)})."""
    failed = {}

    def fail(check, detail):
        failed.setdefault(check, []).append(detail)

    for axis in axes:
        texts = [t["text"] for t in axis.texts]
        values = [n.value for n in axis.numbers]
        if len(set(texts)) < len(texts):
            fail("ticks_distinct", f"{axis.orient}: {texts}")
        step = values[::-1] if (down and axis.orient == "y") else values
        if any(b <= a for a, b in zip(step, step[1:])) and len(set(texts)) == len(texts):
            fail("ticks_increasing", f"{axis.orient}: {texts}")
        bad = [t for t, n in zip(texts, axis.numbers) if hard_to_read(n)]
        if bad:
            fail("ticks_readable", f"{axis.orient}: {bad}")
        forms = {n.form for n in axis.numbers if n.value != 0} - {"plain"} | \
            ({"plain"} if any(n.form == "plain" and abs(n.value) >= 1e4 for n in axis.numbers) else set())
        if len(forms) > 1:
            fail("ticks_form", f"{axis.orient}: {texts}")
    for orient, (lo, hi) in spans.items():
        mine = [a for a in axes if a.orient == orient]
        covering = [a for a in mine if _covers(a, lo, hi)]
        if not covering:
            fail("axis_covers", f"{orient} must span {lo:g}..{hi:g}; ticks "
                                f"{[[t['text'] for t in a.texts] for a in mine] or 'none'}")
        elif not any(_fits(a, lo, hi) for a in covering):
            fail("axis_fits", f"{orient}: data {lo:g}..{hi:g} on ticks {[t['text'] for t in covering[0].texts]}")
    return failed


def judge_marks(marks, expected, along, baseline):
    """Bars measure in proportion to |value| (`along` is "h" for heights, "w"
    for widths) and, with a baseline, grow from one zero line both ways."""
    marks = sorted((m for m in marks if m["tag"] == "rect"), key=lambda m: m["idx"])
    if len(marks) != len(expected):
        return [f"{len(marks)} bars for {len(expected)} values"]
    size = (lambda b: b[3] - b[1]) if along == "h" else (lambda b: b[2] - b[0])
    pairs = [(size(m["box"]), v) for m, v in zip(marks, expected) if v != 0]
    if not pairs:
        return []
    scale = max(s for s, _ in pairs) / max(abs(v) for _, v in pairs)
    wrong = [f"{v:g}: {s:.1f}px" for s, v in pairs if abs(s - scale * abs(v)) > max(1.5, 0.05 * scale * abs(v))]
    if wrong:
        return [f"extent not in proportion (scale {scale:.3g} px per unit): {wrong[:6]}"]
    if baseline:
        # the edge at the zero line: bottom (or left) for positive values, top (or right) for negative ones
        lo, hi = (3, 1) if along == "h" else (0, 2)
        edges = [m["box"][lo] if v > 0 else m["box"][hi] for m, v in zip(marks, expected) if v != 0]
        if max(edges) - min(edges) > 1.5:
            return [f"bars do not share a zero line: edges {sorted(set(round(e) for e in edges))[:8]}"]
    return []


def judge(records, errors, expect):
    """Failed checks of one page: {check: [details]}. `expect` says what the
    page shows: `axes` (a function of the texts), `spans`, `down`,
    `bars` ((values, along, baseline) or None), `sized` (bars and dots of
    non-zero values must have extent), `tiny` (the data are tiny values, none 0)."""
    failed = {}

    def fail(check, detail):
        failed.setdefault(check, []).append(detail)

    if errors:
        fail("draws", f"script errors: {errors[:3]}")
    if not records or not any(r["shapes"] for r in records):
        fail("draws", f"{len(records)} SVGs and no marks")
    for n, r in enumerate(records):
        where = f"svg {n} ({r['width']:g}x{r['height']:g})" if len(records) > 1 else f"{r['width']:g}x{r['height']:g}"
        if r["outside_count"] > r["legend_outside_count"]:
            items = [f"{o['tag']} {o['text'] or ''} {o['box']}".replace("  ", " ") for o in r["outside"]
                     if not o["legend"]]
            fail("inside", f"{where}: {r['outside_count'] - r['legend_outside_count']} outside, e.g. {items[:5]}")
        if r["legend_outside_count"]:
            items = [f"{o['tag']} {o['text'] or ''} {o['box']}" for o in r["outside"] if o["legend"]]
            fail("legend", f"{where}: {r['legend_outside_count']} legend parts outside, e.g. {items[:5]}")
        if r["overlap_count"]:
            fail("overlap", f"{where}: {r['overlap_count']} pairs, e.g. {r['overlaps'][:4]}")
        if r["faint_count"]:
            fail("contrast", f"{where}: {r['faint_count']} texts, e.g. {r['faint'][:3]}")
        if r["covered_count"]:
            fail("hidden", f"{where}: {r['covered_count']} texts under marks, e.g. {r['covered'][:5]}")
        if r["legend_over_count"]:
            fail("legend_clear", f"{where}: {r['legend_over_count']} legend texts over marks, e.g. "
                                 f"{r['legend_over'][:5]}")
        bad_values = [t["text"] for t in r["texts"] if any(
            unreadable(n) for n in map(parse_number, re.findall(r"-?\d[\d,]*(?:\.\d+)?|\b(?:nan|inf)\b", t["text"],
                                                                re.I)) if n)]
        if bad_values:
            fail("values_readable", f"{where}: {bad_values[:6]}")
    if records:
        main = records[0]
        axes = expect["axes"](main["texts"])
        for check, details in judge_axes(axes, expect.get("spans", {}), expect.get("down", False)).items():
            failed.setdefault(check, []).extend(details)
        ticks = {id(t) for a in axes for t in a.texts}
        numbers = {id(t): [n for n in map(parse_number, re.findall(r"-?\d[\d,]*(?:\.\d+)?", t["text"])) if n]
                   for r in records for t in r["texts"] if id(t) not in ticks}
        long = [t["text"] for r in records for t in r["texts"] if id(t) not in ticks
                and any(n.form == "plain" and abs(n.value) >= 1e6 for n in numbers[id(t)])]
        if long:
            fail("values_long", f"{len(long)} texts, e.g. {long[:5]}")
        if expect.get("tiny"):
            zeros = [t["text"] for t in main["texts"] if id(t) not in ticks
                     and any(n.value == 0 for n in numbers[id(t)])]
            if zeros:
                fail("values_zero", f"{len(zeros)} texts read 0, e.g. {zeros[:5]}")
        if expect.get("sized"):
            flat = [m for m in main["marks"] if m["tag"] in ("rect", "circle", "ellipse")
                    and min(m["box"][2] - m["box"][0], m["box"][3] - m["box"][1]) < 0.5]
            if flat:
                fail("marks_sized", f"{len(flat)} of {len(main['marks'])} marks without extent, e.g. "
                                    f"{[m['box'] for m in flat[:3]]}")
        if expect.get("bars"):
            values, along, baseline = expect["bars"]
            for detail in judge_marks(main["marks"], values, along, baseline):
                fail("proportional", detail)
    return failed


def label_drawn(label, texts):
    """Whether one of `texts` shows `label`: whole, inside a longer text, or
    cut short (with or without an ellipsis, before a value in brackets)
    after at least three characters."""
    for t in texts:
        if label in t:
            return True
        for cut in (t, t.split(" (")[0]):
            cut = cut[:-1].rstrip() if cut.endswith("\u2026") else cut
            if len(cut) >= 3 and label.startswith(cut):
                return True
    return False
