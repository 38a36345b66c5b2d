"""Pages of every bar style, of the line styles, of areas and of pies driven
as a user drives them, in headless Chromium: a run of legend clicks, focus
and Escape, selection and its close, sort, flip, gap and margin, pan, export
and reopen, resize. After every step the picture must still read its data:
no page error, no NaN in an attribute, every shown mark inside the plot
where the value ticks say (bars ending there and standing under their own
label, stacks and shares piled up, running totals over the shown steps,
lines and points at their values, each ring's shares adding up), what
follows a mark (its value label, its highlight) with it, what is hidden
staying hidden, the first SVG back once everything is shown again, and a
card that tells the data of the mark under the pointer."""

import re

import pytest
from browser_support import chromium_browser, settle
from page_support import mark_fact

import zavaroza as zq

L5 = list("abcde")
V5 = [3, -2, 5, -4, 1]
CATS = ["a", "b", "c"]
THREE = [1, 5, 3, 2, 4, 6, 2, 2, 1]
NAMES = ["x", "y", "w"]

WL, WV = ["Start", "Q1", "Q2", "Q3", "End"], [100, 30, -15, 40, 155]
ROWS = [[24, 38, 17, 42], [18, 29, 33, 21], [12, 15, 28, 30]]
REL = dict(series=[[24, 38, 17, 42], [-18, -29, -33, 21], [12, 15, 28, 30]], series_names=["Revenue", "Cost", "Tax"])
Q4 = ["Q1", "Q2", "Q3", "Q4"]
D4, V4 = ["a", "b", "c", "d"], [4, 1, 3, -2]

# name: (page, legend keys in entry order, horizontal as drawn, the legend's entry selector)
CASES = {
    "plain": (lambda: zq.build_bar_chart("B", L5, V5).legend(), L5, False, "leg"),
    "plain_horizontal": (lambda: zq.build_bar_chart("B", L5, V5, orientation="h").legend(), L5, True, "leg"),
    "plain_values": (lambda: zq.build_bar_chart("B", L5, V5, show_text=True).legend(), L5, False, "leg"),
    "sorted": (lambda: zq.build_bar_chart("B", L5, V5).sort_by("asc").legend(), L5, False, "leg"),
    "flipped": (lambda: zq.build_bar_chart("B", L5, V5).flip().legend(), L5, True, "leg"),
    "gap_margin_radius": (lambda: zq.build_bar_chart("B", L5, V5).bar_gap(0.5).set_margin(12).corner_radius_bars("50%")
                          .legend(), L5, False, "leg"),
    "grouped": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES), ["0", "1", "2"], False, "svg"),
    "grouped_values": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES, show_values=True),
                       ["0", "1", "2"], False, "svg"),
    "grouped_horizontal": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES,
                                                        orientation="horizontal"), ["0", "1", "2"], True, "svg"),
    "grouped_legend_bottom": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES).legend("bottom"),
                              ["0", "1", "2"], False, "leg"),
    "stacked": (lambda: zq.build_stacked_bar("S", CATS, THREE, series_names=NAMES), ["0", "1", "2"], False, "svg"),
    "stacked_horizontal": (lambda: zq.build_stacked_bar("S", CATS, THREE, series_names=NAMES,
                                                        orientation="horizontal").legend(), ["0", "1", "2"], True,
                           "leg"),
    "stacked_mixed_sign": (lambda: zq.build_stacked_bar("S", CATS, [1, -5, 3, 2, 4, -6, 2, 2, 1],
                                                        series_names=NAMES), ["0", "1", "2"], False, "svg"),
    "stacked_sorted_flipped": (lambda: zq.build_stacked_bar("S", CATS, [1, -5, 3, 2, 4, -6, 2, 2, 1],
                                                            series_names=NAMES).sort_by("desc").flip(),
                               ["0", "1", "2"], True, "svg"),
    "relative": (lambda: zq.build_bar("BR", Q4, variant="relative", **REL), ["0", "1", "2"], False, "svg"),
    "marimekko": (lambda: zq.build_bar("BM", Q4, variant="marimekko", widths=[2, 1.5, 1, 1.2], show_values=True,
                                       series=ROWS, series_names=["A", "B", "C"]), ["0", "1", "2"], False, "svg"),
    "grouped_stacked": (lambda: zq.build_bar("B", Q4, variant="grouped_stacked", series=ROWS + [[20, -25, 18, 22]],
                                             series_names=["a1", "a2", "b1", "b2"], offset_groups=["a", "a", "b", "b"]),
                        ["0", "1", "2", "3"], False, "svg"),
    "multicategory": (lambda: zq.build_bar("B", Q4, variant="multicategory", series=ROWS[:2], series_names=["x", "y"],
                                           super_categories=["H1", "H1", "H2", "H2"]).sort_by("desc"),
                      ["0", "1"], False, "svg"),
    "pictogram": (lambda: zq.build_bar("BP", ["a", "b", "c"], [25, 7, 12], variant="pictogram").legend(),
                  ["a", "b", "c"], False, "leg"),
    "deluxe": (lambda: zq.build_bar("BD", D4, V4, variant="deluxe", show_values=True).legend(), D4, False, "leg"),
    "prism": (lambda: zq.build_bar("BP", D4, V4, variant="prism", show_values=True).legend(), D4, False, "leg"),
    "prism_flipped": (lambda: zq.build_bar("BP", D4, V4, variant="prism", show_values=True).flip().legend(), D4, True,
                      "leg"),
    **{f"waterfall_{v}": (lambda v=v: zq.build_waterfall("WL", WL, WV, variant=v, show_text=True).legend(), WL,
                          v == "horizontal", "leg")
       for v in ["basic", "stepped", "lollipop", "arrowed", "delta", "horizontal"]},
    # What the renderer drew for a method, driven as the plain pages are.
    "waterfall_sorted_gap_margin": (lambda: zq.build_waterfall("WL", WL, WV, show_text=True).sort_by("asc")
                                    .bar_gap(0.4).set_margin(20).legend(), WL, False, "leg"),
    "waterfall_flipped": (lambda: zq.build_waterfall("WL", WL, WV, variant="delta", show_text=True).flip().legend(),
                          WL, True, "leg"),
    "grouped_gap_margin": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES, show_values=True)
                           .bar_gap(0.5).set_margin(16), ["0", "1", "2"], False, "svg"),
    "marimekko_sorted": (lambda: zq.build_bar("BM", Q4, variant="marimekko", widths=[2, 1.5, 1, 1.2], series=ROWS,
                                              series_names=["A", "B", "C"]).sort_by("desc"), ["0", "1", "2"], False,
                         "svg"),
    "pictogram_sorted": (lambda: zq.build_bar("BP", ["a", "b", "c"], [25, 7, 12], variant="pictogram").sort_by("asc")
                         .legend(), ["a", "b", "c"], False, "leg"),
    "deluxe_flipped": (lambda: zq.build_bar("BD", D4, V4, variant="deluxe", show_values=True).sort_by("desc").flip()
                       .legend(), D4, True, "leg"),
    "gestures": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES).zoom().crosshair()
                 .export_button().responsive(), ["0", "1", "2"], False, "svg"),
}
# Cases whose layout a case before them already drives entry by entry.
QUICK = {"multicategory", "plain_values", "prism_flipped", "stacked_sorted_flipped", "waterfall_stepped", "waterfall_lollipop",
         "waterfall_arrowed", "waterfall_delta", "waterfall_horizontal", "deluxe", "grouped_values",
         "waterfall_sorted_gap_margin", "waterfall_flipped", "grouped_gap_margin", "marimekko_sorted",
         "pictogram_sorted", "deluxe_flipped"}

# What the picture says: the bars as laid out, their labels, what follows
# them, the value ticks and everything a checker needs, read once per step.
READ = r"""(H) => {
  const svg = document.querySelector('svg');
  const shown = el => { for (let n = el; n && n !== document; n = n.parentNode)
    if (n.nodeType === 1 && getComputedStyle(n).display === 'none') return false; return true; };
  const num = (e, a) => parseFloat(e.getAttribute(a));
  const z = svg.getAttribute('data-zq').split(',').map(Number);
  const box = e => { const t = e.tagName.toLowerCase();
    if (t === 'line') { const x1 = num(e, 'x1'), x2 = num(e, 'x2'), y1 = num(e, 'y1'), y2 = num(e, 'y2');
      return {x: Math.min(x1, x2), y: Math.min(y1, y2), w: Math.abs(x2 - x1), h: Math.abs(y2 - y1)}; }
    if (t === 'g') { const b = e.getBoundingClientRect(), m = svg.getScreenCTM().inverse();
      const p = new DOMPoint(b.x, b.y).matrixTransform(m), q = new DOMPoint(b.right, b.bottom).matrixTransform(m);
      return {x: p.x, y: p.y, w: q.x - p.x, h: q.y - p.y}; }
    return {x: num(e, 'x'), y: num(e, 'y'), w: num(e, 'width'), h: num(e, 'height')}; };
  // A mark's facts as the page reads them: its own attributes, else its page's.
  const fact = (e, n) => svg.zqFact ? svg.zqFact(e, n) : e.getAttribute(n);
  const bars = [...svg.querySelectorAll('[data-slot]:not(text),[data-idx]:not(text)')]
    .filter(r => fact(r, 'data-slot') !== null).filter(shown).map(r => ({
    slot: +fact(r, 'data-slot'), series: fact(r, 'data-series'), lbl: fact(r, 'data-lbl'),
    idx: r.getAttribute('data-idx'), v: parseFloat(fact(r, 'data-v') ?? fact(r, 'data-y')),
    total: r.hasAttribute('data-total'), stack: r.getAttribute('data-stack'), tag: r.tagName.toLowerCase(),
    ...box(r)}));
  const labels = [...svg.querySelectorAll('text[data-slot]')].filter(shown).map(t => ({
    slot: +t.getAttribute('data-slot'), text: t.textContent, x: num(t, 'x'), y: num(t, 'y')}));
  const followers = [...svg.querySelectorAll('[data-of]:not([data-link])')].filter(shown).map(f => {
    const b = f.getBBox(); return {of: f.getAttribute('data-of'), x: b.x + b.width / 2, y: b.y + b.height / 2}; });
  // The plot's edges as the axis lines stand (a margin moves them in).
  const ax = svg.querySelector('.zq-ax-x'), ay = svg.querySelector('.zq-ax-y');
  const bottom = ax ? num(ax, 'y1') : z[1] + z[3], left = ay ? num(ay, 'x1') : z[0];
  const ticks = [...svg.querySelectorAll('.zq-xt:not([data-slot]),.zq-yt:not([data-slot])')].filter(shown)
    .map(t => ({text: t.textContent.trim(), x: num(t, 'x'), y: num(t, 'y')}))
    .filter(t => H ? Math.abs(t.y - bottom) < 30 : t.x < left);
  const nan = [...svg.querySelectorAll('*')].some(e => [...e.attributes].some(a => /NaN|Infinity/.test(a.value)));
  return {z, bars, labels, followers, ticks, nan,
          legends: svg.querySelectorAll('.zq-leg-grp').length, cross: document.querySelectorAll('.zq-cross').length,
          buttons: document.querySelectorAll('button.zq-exp').length,
          mode: (svg.getAttribute('data-zq-bars') || '').split(' ')[1]};
}"""


def tick_value(text):
    """A tick text's value: plain, two decimals, or with a k/M/B/T suffix."""
    units = {"k": 1e3, "M": 1e6, "B": 1e9, "T": 1e12}
    t = text.replace(",", "")
    return float(t[:-1]) * units[t[-1]] if t and t[-1] in units else float(t)


def check(pg, horizontal, hidden=()):
    """The picture after a step reads its data (see the module's docstring)."""
    settle(pg)
    s = pg.evaluate(READ, horizontal)
    pL, pT, pW, pH = s["z"]
    assert not s["nan"]
    assert s["legends"] <= 1 and s["cross"] in (0, 2) and s["buttons"] <= 1
    for b in s["bars"]:
        assert b["series"] not in hidden and b["lbl"].split(" \u2014 ")[-1] not in hidden
        assert pL - 0.5 <= b["x"] and b["x"] + b["w"] <= pL + pW + 0.5, b
        assert pT - 0.5 <= b["y"] and b["y"] + b["h"] <= pT + pH + 0.5, b
    # What follows a bar goes with it: shown only with its bar, across the
    # bar's own band.
    by_idx = {b["idx"]: b for b in s["bars"]}
    for f in s["followers"]:
        b = by_idx.get(f["of"])
        assert b is not None, f
        c, lo, hi = (f["y"], b["y"], b["y"] + b["h"]) if horizontal else (f["x"], b["x"], b["x"] + b["w"])
        assert lo - 3 <= c <= hi + 3, (f, b)
    if s["mode"] != "icons":
        check_value_axis(s, horizontal)
    check_labels(s, horizontal)
    return s


def check_value_axis(s, horizontal):
    # Value ticks: distinct, rising along their own axis, never "-0".
    ticks = s["ticks"]
    values = [tick_value(t["text"]) for t in ticks]
    at = [t["x"] if horizontal else -t["y"] for t in ticks]
    order = sorted(range(len(ticks)), key=lambda i: at[i])
    assert all(values[order[i]] < values[order[i + 1]] for i in range(len(order) - 1)), ticks
    assert not any(re.fullmatch(r"-0(\.0+)?", t["text"]) for t in ticks)
    if min(values) < 0 < max(values):
        assert 0 in values, ticks
    # Bars end where the ticks read (a text sits a few px below its line on a
    # vertical axis); stack pieces pile up to their slot's sums.
    lo, hi = order[0], order[-1]
    (v0, p0), (v1, p1) = (values[lo], at[lo]), (values[hi], at[hi])
    place = lambda v: p0 + (v - v0) / (v1 - v0) * (p1 - p0)
    tol = 1.5 if horizontal else 6
    ends = lambda b: (b["x"], b["x"] + b["w"]) if horizontal else (-(b["y"] + b["h"]), -b["y"])
    if s["mode"] == "steps":
        # Each shown step from the running total before it to the one after
        # it, in the order shown; a total from zero.
        running = 0.0
        for b in sorted(s["bars"], key=lambda b: b["y"] if horizontal else b["x"]):
            start, end = (0.0, running) if b["total"] else (running, running + b["v"])
            running = running if b["total"] else end
            a, z = ends(b)
            assert abs(a - place(min(start, end))) <= tol + 2 and abs(z - place(max(start, end))) <= tol + 2, (b, ticks)
        return
    # A bar (or a slot's pile of positive or of negative pieces) as the
    # value it reaches and the far end it is drawn to, along the value axis.
    piles = {}
    for b in s["bars"]:
        key = (b["slot"], b["stack"], b["v"] >= 0) if s["mode"] in ("stack", "share", "stacks") else id(b)
        piles.setdefault(key, []).append(b)
    for pile in piles.values():
        up = pile[0]["v"] >= 0
        far = max(ends(b)[1] for b in pile) if up else min(ends(b)[0] for b in pile)
        reach = 100.0 if s["mode"] == "share" else sum(b["v"] for b in pile)
        # Every piece of a pile is at least a pixel long.
        assert abs(far - place(reach)) <= tol + len(pile) - 1, (pile, ticks)


def check_labels(s, horizontal):
    # Each bar under (or beside) its own label, one label per slot (a slot's
    # further captions, such as a Marimekko width, below the first).
    firsts = {}
    for lb in s["labels"]:
        firsts.setdefault(lb["slot"], lb)
    for lb in firsts.values():
        mine = [b for b in s["bars"] if b["slot"] == lb["slot"]]
        for b in mine:
            assert b["lbl"].split(" \u2014 ")[-1] == lb["text"]
        if mine and horizontal:
            assert min(b["y"] for b in mine) - 1 <= lb["y"] - 4 <= max(b["y"] + b["h"] for b in mine) + 1
        elif mine:
            assert min(b["x"] for b in mine) - 1 <= lb["x"] <= max(b["x"] + b["w"] for b in mine) + 1


def svg_html(pg):
    """The picture's markup, the crosshair lines (which follow the pointer) left out."""
    settle(pg)
    return pg.evaluate("""() => { const c = document.querySelector('svg').cloneNode(true);
        c.querySelectorAll('.zq-cross').forEach(l => l.remove()); return c.outerHTML; }""")


def click_entry(pg, how, key):
    sel = f"g[data-leg-se='{key}']" if how == "leg" else f"g[data-legend][data-series='{key}']"
    pg.evaluate("s => document.querySelector(s).dispatchEvent(new MouseEvent('click', {bubbles: true}))", sel)


def card_names_bar_under_pointer(pg, selector="[data-idx]:not(text)"):
    """The card under the pointer names the mark there and reads its value."""
    marks = pg.locator(selector)
    for i in range(min(marks.count(), 2)):
        mark = marks.nth(i)
        if not mark.is_visible() or mark_fact(mark, "data-slot") is None:
            continue
        box = mark.bounding_box()
        pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        text = pg.evaluate("document.getElementById('zq-tip').textContent")
        assert mark_fact(mark, "data-lbl") in text
        value = mark_fact(mark, "data-y") or mark_fact(mark, "data-v")
        assert value is None or value in text or f"{float(value):.2f}" in text, (text, value)


@pytest.fixture(scope="module")
def browser():
    with chromium_browser() as b:
        yield b


@pytest.fixture
def open_page(browser, tmp_path):
    contexts = []

    def run(page_text, name="chart.html", width=1280):
        context = browser.new_context(viewport={"width": width, "height": 800}, accept_downloads=True)
        pg = context.new_page()
        pg.errors = []
        pg.on("pageerror", lambda e: pg.errors.append(str(e)))
        path = tmp_path / name
        path.write_text(page_text, encoding="utf-8")
        pg.goto(path.as_uri())
        contexts.append((context, pg))
        return pg

    yield run
    for context, pg in contexts:
        errors = pg.errors
        context.close()
        assert errors == []


@pytest.mark.parametrize("name", sorted(CASES))
def test_legend_runs_keep_the_picture_true(open_page, name):
    make, keys, horizontal, how = CASES[name]
    pg = open_page(str(make()))
    check(pg, horizontal)
    first = svg_html(pg)
    middle = keys[len(keys) // 2]
    # Each entry alone, the middle one twice over, then all of them (the
    # styles that share a layout with a case above: the first and the last
    # entry alone).
    alone = [keys[0], keys[-1]] if name in QUICK else keys + [middle]
    for key in alone:
        click_entry(pg, how, key)
        check(pg, horizontal, hidden=(key,))
        card_names_bar_under_pointer(pg)
        click_entry(pg, how, key)
        check(pg, horizontal)
        assert svg_html(pg) == first
    for i, key in enumerate(keys):
        click_entry(pg, how, key)
        check(pg, horizontal, hidden=tuple(keys[: i + 1]))
    for key in keys:
        click_entry(pg, how, key)
    check(pg, horizontal)
    assert svg_html(pg) == first


@pytest.mark.parametrize("name", ["grouped", "stacked_horizontal", "sorted", "flipped"])
def test_hidden_stays_hidden_through_focus_and_selection(open_page, name):
    make, keys, horizontal, how = CASES[name]
    pg = open_page(str(make()))
    first = svg_html(pg)
    click_entry(pg, how, keys[0])
    hidden = (keys[0],)
    laid = check(pg, horizontal, hidden)
    target = pg.locator("rect[data-idx]:visible").first
    box = target.bounding_box()
    pg.mouse.dblclick(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    settle(pg)
    pg.keyboard.press("Escape")
    assert check(pg, horizontal, hidden)["bars"] == laid["bars"]
    svg_box = pg.locator("svg").bounding_box()
    pg.mouse.move(svg_box["x"] + 5, svg_box["y"] + 5)
    pg.mouse.down()
    pg.mouse.move(svg_box["x"] + svg_box["width"] - 5, svg_box["y"] + svg_box["height"] - 5, steps=4)
    pg.mouse.up()
    settle(pg)
    pg.locator(".zq-cls-x").click()
    assert check(pg, horizontal, hidden)["bars"] == laid["bars"]
    click_entry(pg, how, keys[0])
    check(pg, horizontal)
    # The viewBox eases back; its transition is taken off once it has run.
    pg.wait_for_function("!document.querySelector('svg').hasAttribute('style')")
    assert svg_html(pg) == first


def test_gestures_pan_map_the_pointer_and_export_as_built(open_page):
    make, keys, horizontal, how = CASES["gestures"]
    pg = open_page(str(make()), width=700)
    svg = pg.locator("svg")
    assert "Shift+drag: select" in pg.locator(".zq-help").inner_text()
    # The crosshair passes through the pointer in SVG units at any scale.
    box = svg.bounding_box()
    pg.mouse.move(box["x"] + box["width"] * 0.75, box["y"] + box["height"] * 0.5)
    x = float(pg.locator(".zq-cross").first.get_attribute("x1"))
    assert x == pytest.approx(0.75 * float(svg.get_attribute("width")), abs=1.5)
    # A drag pans and selects nothing; Shift + drag selects.
    pg.mouse.down()
    pg.mouse.move(box["x"] + box["width"] * 0.75 + 60, box["y"] + box["height"] * 0.5 + 30, steps=4)
    pg.mouse.up()
    settle(pg)
    assert "translate(60px, 30px)" in pg.evaluate("document.querySelector('svg').style.transform")
    assert not pg.locator(".zq-cpanel").is_visible()
    check(pg, horizontal)
    pg.mouse.dblclick(box["x"] + 3, box["y"] + 3)
    # Export while a series is hidden: the saved page opens as built, live.
    click_entry(pg, how, keys[1])
    with pg.expect_download() as info:
        pg.locator("button.zq-exp").click()
    saved = open(info.value.path(), encoding="utf-8").read()
    again = open_page(saved, name="saved.html", width=1000)
    s = check(again, horizontal)
    assert len(s["bars"]) == len(keys) * len(CATS) and s["buttons"] == 1 and s["cross"] == 2
    card_names_bar_under_pointer(again)
    click_entry(again, how, keys[1])
    check(again, horizontal, hidden=(keys[1],))
    # Resized, the card still names the bar under the pointer.
    again.set_viewport_size({"width": 520, "height": 600})
    card_names_bar_under_pointer(again)


CONTRAST = r"""() => {
  const rgba = c => c.match(/[\d.]+/g).map(Number), rgb = c => rgba(c).slice(0, 3);
  const lum = c => { const r = c.map(v => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * r[0] + 0.7152 * r[1] + 0.0722 * r[2]; };
  // What is painted behind the legend: the background rectangle, else the
  // first painted background up the page, else white.
  const opaque = c => c && (rgba(c).length < 4 || rgba(c)[3] > 0.5);
  let paint = getComputedStyle(document.querySelector('.zq-bg')).fill;
  for (let n = document.querySelector('svg'); !opaque(paint) && n && n.nodeType === 1; n = n.parentNode)
    paint = getComputedStyle(n).backgroundColor;
  const bg = opaque(paint) ? rgb(paint) : [255, 255, 255];
  return [...document.querySelectorAll('.zq-leg-tx')].map(t => {
    const a = lum(rgb(getComputedStyle(t).fill)), b = lum(bg);
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05); });
}"""


@pytest.mark.parametrize("theme", ["dark", "light"])
def test_legend_and_chips_read_and_share_the_state(open_page, theme):
    pg = open_page(str(zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES, theme=theme).legend()
                       .show_labels()))
    settle(pg)
    assert min(pg.evaluate(CONTRAST)) >= 3
    # The chips are drawn beside a builder page's picture too, and hide
    # through the page state: the legend entry of the same series reads
    # hidden with them.
    chips = pg.locator("g.zq-chip")
    assert chips.count() == len(NAMES)
    chips.nth(1).click()
    check(pg, False, hidden=("1",))
    assert pg.locator("g[data-leg-se='1']").evaluate("e => e.style.opacity") == "0.35"
    pg.locator("g.zq-chip-all").click()
    check(pg, False)


def test_saved_page_of_a_strict_policy_page_opens_live(open_page):
    # Its scripts run from one gathered text, yet the copy it saves still finds its chart.
    pg = open_page(str(zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES).export_button().csp_safe()))
    with pg.expect_download() as info:
        pg.locator("button.zq-exp").click()
    again = open_page(open(info.value.path(), encoding="utf-8").read(), name="saved.html")
    assert check(again, False)["buttons"] == 1
    card_names_bar_under_pointer(again)


DATES = ["2024-01-01", "2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05"]
BIG = [[3, -2, 1e9, 1, 5], [1, 2, 3, 4, 5]]
TWO = [[3, 2, 4, 1, 5], [1, 2, 3, 4, 5]]

# name: (page, legend keys in entry order)
PLOTS = {
    **{f"line_{v}": (lambda v=v: zq.build_line("L", x_labels=DATES, series=BIG, series_names=["big", "small"],
                                               variant=v), ["0", "1"])
       for v in ["dashed", "filled", "gapped", "neon", "connected_scatter"]},
    "line_multi": (lambda: zq.build_multiline_chart("M", DATES, [[3, -2, 4, 1, 5], [1, 2, 3, 4, 5]],
                                                    series_names=["a", "b"]), ["0", "1"]),
    "line_filled_stacked": (lambda: zq.build_line("L", x_labels=DATES, series=TWO, series_names=["a", "b"],
                                                  variant="filled", stack_fill=True), ["0", "1"]),
    "area_stacked": (lambda: zq.build_area_chart("A", DATES, [[3, 2, -4, 1, 5], [1, 2, 3, 4, 5]],
                                                 series_names=["a", "b"], stacked=True), ["0", "1"]),
    "area_margin": (lambda: zq.build_area_chart("A", DATES, TWO, series_names=["a", "b"]).set_margin(20), ["0", "1"]),
}

# A plot's marks with their values and what the value axis says.
READ_PLOT = r"""() => {
  const svg = document.querySelector('svg');
  const shown = el => { for (let n = el; n && n !== document; n = n.parentNode)
    if (n.nodeType === 1 && getComputedStyle(n).display === 'none') return false; return true; };
  const vals = e => (e.getAttribute('data-pts') || '').split(',').filter(t => t).map(Number);
  const marks = [...svg.querySelectorAll('[data-series]:not([data-legend])')].filter(e => !e.closest('[data-legend]'));
  const read = e => ({series: e.getAttribute('data-series'), tag: e.tagName.toLowerCase(), shown: shown(e),
    pts: vals(e), points: e.tagName.toLowerCase() === 'polyline' ?
      e.getAttribute('points').trim().split(/\s+/).map(p => p.split(',').map(Number)) : [],
    x: +e.getAttribute('cx'), y: +e.getAttribute('cy'), v: parseFloat(e.getAttribute('data-y'))});
  const ticks = [...svg.querySelectorAll('.zq-yt')].filter(shown)
    .map(t => ({text: t.textContent.trim(), y: +t.getAttribute('y')}));
  const nan = [...svg.querySelectorAll('*')].some(e => [...e.attributes].some(a => /NaN|Infinity/.test(a.value) &&
    a.name !== 'data-pts'));
  return {marks: marks.map(read), ticks, nan, z: svg.getAttribute('data-zq').split(',').map(Number),
          stacked: / stack/.test(svg.getAttribute('data-zq-values') || '')};
}"""


def check_plot(pg, hidden=()):
    settle(pg)
    s = pg.evaluate(READ_PLOT)
    assert not s["nan"]
    pL, pT, pW, pH = s["z"]
    for m in s["marks"]:
        assert not (m["shown"] and m["series"] in hidden), m
    values = [tick_value(t["text"]) for t in s["ticks"]]
    order = sorted(range(len(values)), key=lambda i: -s["ticks"][i]["y"])
    assert all(values[order[i]] < values[order[i + 1]] for i in range(len(order) - 1)), s["ticks"]
    if min(values) < 0 < max(values):
        assert 0 in values, s["ticks"]
    (v0, y0), (v1, y1) = ((values[order[k]], s["ticks"][order[k]]["y"] - 3) for k in (0, -1))
    place = lambda v: y0 + (v - v0) / (v1 - v0) * (y1 - y0)
    # Each shown series' heights: its values, or piled on the shown series
    # before it on its own side of zero.
    shown = sorted({m["series"] for m in s["marks"] if m["shown"]}, key=int)
    own = {m["series"]: m["pts"] for m in s["marks"] if m["pts"]}
    heights, up, down = {}, {}, {}
    for k in shown:
        row = own.get(k, [])
        if not s["stacked"]:
            heights[k] = row
            continue
        heights[k] = []
        for i, v in enumerate(row):
            side = up if v >= 0 else down
            side[i] = side.get(i, 0.0) + v
            heights[k].append(side[i])
    for m in s["marks"]:
        if not m["shown"]:
            continue
        if m["tag"] == "polyline" and len(m["points"]) == len(heights.get(m["series"], [])):
            for (x, y), h in zip(m["points"], heights[m["series"]]):
                if h == h:
                    assert abs(y - place(h)) <= 2.5 and pL - 0.5 <= x <= pL + pW + 0.5, (m, s["ticks"])
        if m["tag"] == "circle" and m["v"] == m["v"] and not s["stacked"]:
            assert abs(m["y"] - place(m["v"])) <= 2.5, (m, s["ticks"])
    return s


@pytest.mark.parametrize("name", sorted(PLOTS))
def test_plot_legend_runs_keep_the_picture_true(open_page, name):
    make, keys = PLOTS[name]
    pg = open_page(str(make()))
    check_plot(pg)
    first = svg_html(pg)
    for key in keys:
        click_entry(pg, "svg", key)
        check_plot(pg, hidden=(key,))
        card_names_bar_under_pointer(pg, "circle[data-idx]:not([style*='none'])")
        click_entry(pg, "svg", key)
        check_plot(pg)
        assert svg_html(pg) == first
    for i, key in enumerate(keys):
        click_entry(pg, "svg", key)
        check_plot(pg, hidden=tuple(keys[: i + 1]))
    for key in keys:
        click_entry(pg, "svg", key)
    assert svg_html(pg) == first


FRUIT = ["Apple", "Banana", "Cherry", "Date", "Fig"]
PIES = {
    "pie_nested": lambda: zq.build_pie("N", labels=FRUIT, values=[40, 25, 20, 10, 5], secondary_labels=["X", "Y", "Z"],
                                       secondary_values=[55, 30, 15], variant="nested"),
    "pie_donut": lambda: zq.build_pie("D", labels=FRUIT, values=[40, 25, 20, 10, 5], variant="donut"),
    "pie_subplots": lambda: zq.build_pie("S", FRUIT[:3], series=[[1, 2, 3], [3, 2, 1]], variant="subplots"),
}

READ_PIE = r"""() => {
  const svg = document.querySelector('svg');
  const shown = el => { for (let n = el; n && n !== document; n = n.parentNode)
    if (n.nodeType === 1 && getComputedStyle(n).display === 'none') return false; return true; };
  // A slice's ring: its own, or its group's.
  const slices = [...svg.querySelectorAll('path[data-ring],[data-ring] path[data-idx]')].map(e => ({
    ring: e.closest('[data-ring]').getAttribute('data-ring'),
    idx: e.getAttribute('data-idx'), series: e.getAttribute('data-series'), shown: shown(e),
    part: parseFloat(e.getAttribute('data-kv-part'))}));
  const entries = [...svg.querySelectorAll('g[data-legend]')].map(g => ({series: g.getAttribute('data-series'),
    text: g.textContent}));
  return {slices, entries};
}"""


def check_pie(pg, hidden=()):
    settle(pg)
    s = pg.evaluate(READ_PIE)
    rings = {}
    for sl in s["slices"]:
        assert not (sl["shown"] and sl["series"] in hidden), sl
        if sl["shown"]:
            rings.setdefault(sl["ring"], []).append(sl)
    # Each ring's shown shares add up to the whole ring, and a slice's own
    # legend entry says its share.
    for ring in rings.values():
        assert abs(sum(sl["part"] for sl in ring) - 100) <= 0.05 * len(ring), ring
    parts = {sl["series"]: sl["part"] for sl in s["slices"] if sl["shown"]}
    for e in s["entries"]:
        m = re.search(r"\((\d+\.\d\d)%\)", e["text"])
        if m and e["series"] in parts and len({sl["ring"] for sl in s["slices"]}) <= 2:
            assert abs(float(m.group(1)) - parts[e["series"]]) <= 0.01, (e, parts)
    # Every slice of every ring and cell has its own index.
    idx = [sl["idx"] for sl in s["slices"]]
    assert len(idx) == len(set(idx))
    return s


def card_names_slice_under_pointer(pg):
    """Over a slice's percentage (which lies inside it) the card names that
    slice and its share of its own ring."""
    done = 0
    for label in pg.locator("text[data-of]").all():
        if done == 2 or not label.is_visible():
            continue
        idx = label.get_attribute("data-of")
        box = label.bounding_box()
        pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        text = pg.evaluate("document.getElementById('zq-tip').textContent")
        sl = pg.locator(f'path[data-idx="{idx}"]')
        assert sl.get_attribute("data-lbl") in text and sl.get_attribute("data-kv-part") in text, text
        done += 1


@pytest.mark.parametrize("name", sorted(PIES))
def test_pie_legend_runs_keep_each_ring_whole(open_page, name):
    pg = open_page(str(PIES[name]()))
    check_pie(pg)
    first = svg_html(pg)
    keys = pg.evaluate("[...document.querySelectorAll('g[data-legend]')].map(g => g.getAttribute('data-series'))")
    # The first entry of each ring alone, then one entry after another.
    for key in [keys[0], keys[-1]]:
        click_entry(pg, "svg", key)
        check_pie(pg, hidden=(key,))
        card_names_slice_under_pointer(pg)
        click_entry(pg, "svg", key)
        check_pie(pg)
        assert svg_html(pg) == first
    for i, key in enumerate(keys[:-1]):
        click_entry(pg, "svg", key)
        check_pie(pg, hidden=tuple(keys[: i + 1]))
