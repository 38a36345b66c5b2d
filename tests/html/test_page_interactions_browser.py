"""Bar pages driven as a user drives them, in headless Chromium: a run of
legend clicks, focus and Escape, selection and its close, pan, export and
reopen, resize. After every step the picture must still read its data: no
page error, no NaN in an attribute, every shown bar inside the plot, ending
where the value ticks read and standing under its own label, nothing drawn
twice, the first SVG back once everything is shown again, and a card that
names the bar under the pointer."""

import re

import pytest
from browser_support import chromium_browser, settle

import zavaroza as zq

L5 = list("abcde")
V5 = [3, -2, 5, -4, 1]
CATS = ["a", "b", "c"]
THREE = [1, 5, 3, 2, 4, 6, 2, 2, 1]
NAMES = ["x", "y", "w"]

# name: (page, legend keys in entry order, horizontal as drawn, the legend's entry selector)
CASES = {
    "plain": (lambda: zq.build_bar_chart("B", L5, V5).legend(), L5, False, "leg"),
    "plain_horizontal": (lambda: zq.build_bar_chart("B", L5, V5, orientation="h").legend(), L5, True, "leg"),
    "sorted": (lambda: zq.build_bar_chart("B", L5, V5).sort_by("asc").legend(), L5, False, "leg"),
    "flipped": (lambda: zq.build_bar_chart("B", L5, V5).flip().legend(), L5, True, "leg"),
    "grouped": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES), ["0", "1", "2"], False, "svg"),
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
    "gestures": (lambda: zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES).zoom().crosshair()
                 .export_button().responsive(), ["0", "1", "2"], False, "svg"),
}

# What the picture says: the bars as laid out, their labels, the value ticks
# and everything a checker needs, read once per step.
READ = r"""(H) => {
  const svg = document.querySelector('svg');
  const shown = el => { for (let n = el; n && n !== document; n = n.parentNode)
    if (n.nodeType === 1 && getComputedStyle(n).display === 'none') return false; return true; };
  const num = (e, a) => parseFloat(e.getAttribute(a));
  const z = svg.getAttribute('data-zq').split(',').map(Number);
  const bars = [...svg.querySelectorAll('rect[data-slot]')].filter(shown).map(r => ({
    slot: +r.getAttribute('data-slot'), series: r.getAttribute('data-series'), lbl: r.getAttribute('data-lbl'),
    v: parseFloat(r.getAttribute('data-v')), x: num(r, 'x'), y: num(r, 'y'), w: num(r, 'width'),
    h: num(r, 'height')}));
  const labels = [...svg.querySelectorAll('text[data-slot]')].filter(shown).map(t => ({
    slot: +t.getAttribute('data-slot'), text: t.textContent, x: num(t, 'x'), y: num(t, 'y')}));
  const ticks = [...svg.querySelectorAll('.zq-xt:not([data-slot]),.zq-yt:not([data-slot])')].filter(shown)
    .map(t => ({text: t.textContent.trim(), x: num(t, 'x'), y: num(t, 'y')}))
    .filter(t => H ? Math.abs(t.y - (z[1] + z[3])) < 30 : t.x < z[0]);
  const nan = [...svg.querySelectorAll('*')].some(e => [...e.attributes].some(a => /NaN|Infinity/.test(a.value)));
  return {z, bars, labels, ticks, nan,
          legends: svg.querySelectorAll('.zq-leg-grp').length, cross: document.querySelectorAll('.zq-cross').length,
          buttons: document.querySelectorAll('button.zq-exp').length,
          mode: (svg.getAttribute('data-zq-bars') || '').split(' ')[1]};
}"""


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
    # Value ticks: distinct, rising along their own axis, never "-0".
    ticks = s["ticks"]
    values = [float(t["text"]) for t in ticks]
    at = [t["x"] if horizontal else -t["y"] for t in ticks]
    order = sorted(range(len(ticks)), key=lambda i: at[i])
    assert all(values[order[i]] < values[order[i + 1]] for i in range(len(order) - 1)), ticks
    assert not any(re.fullmatch(r"-0(\.0+)?", t["text"]) for t in ticks)
    # Bars end where the ticks read (a text sits a few px below its line on a
    # vertical axis); stack pieces pile up to their slot's sums.
    lo, hi = order[0], order[-1]
    (v0, p0), (v1, p1) = (values[lo], at[lo]), (values[hi], at[hi])
    place = lambda v: p0 + (v - v0) / (v1 - v0) * (p1 - p0)
    tol = 1.5 if horizontal else 6
    # A bar (or a slot's pile of positive or of negative pieces) as the
    # value it reaches and the far end it is drawn to, along the value axis.
    piles = {}
    for b in s["bars"]:
        key = (b["slot"], b["v"] >= 0) if s["mode"] == "stack" else id(b)
        piles.setdefault(key, []).append(b)
    for pile in piles.values():
        up = pile[0]["v"] >= 0
        if horizontal:
            far = max(b["x"] + b["w"] for b in pile) if up else min(b["x"] for b in pile)
        else:
            far = -min(b["y"] for b in pile) if up else -max(b["y"] + b["h"] for b in pile)
        # Every piece of a pile is at least a pixel long.
        assert abs(far - place(sum(b["v"] for b in pile))) <= tol + len(pile) - 1, (pile, ticks)
    # Each bar under (or beside) its own label, one label per slot.
    slots = [lb["slot"] for lb in s["labels"]]
    assert len(slots) == len(set(slots))
    for lb in s["labels"]:
        mine = [b for b in s["bars"] if b["slot"] == lb["slot"]]
        for b in mine:
            assert b["lbl"].split(" \u2014 ")[-1] == lb["text"]
        if mine and horizontal:
            assert min(b["y"] for b in mine) - 1 <= lb["y"] - 4 <= max(b["y"] + b["h"] for b in mine) + 1
        elif mine:
            assert min(b["x"] for b in mine) - 1 <= lb["x"] <= max(b["x"] + b["w"] for b in mine) + 1
    return s


def svg_html(pg):
    """The picture's markup, the crosshair lines (which follow the pointer) left out."""
    settle(pg)
    return pg.evaluate("""() => { const c = document.querySelector('svg').cloneNode(true);
        c.querySelectorAll('.zq-cross').forEach(l => l.remove()); return c.outerHTML; }""")


def click_entry(pg, how, key):
    sel = f"g[data-leg-se='{key}']" if how == "leg" else f"g[data-legend][data-series='{key}']"
    pg.evaluate("s => document.querySelector(s).dispatchEvent(new MouseEvent('click', {bubbles: true}))", sel)


def card_names_bar_under_pointer(pg):
    bars = pg.locator("rect[data-slot]")
    for i in range(min(bars.count(), 2)):
        bar = bars.nth(i)
        if not bar.is_visible():
            continue
        box = bar.bounding_box()
        pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
        text = pg.evaluate("document.getElementById('zq-tip').textContent")
        assert bar.get_attribute("data-lbl") in text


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
    # Each entry alone, the middle one twice over, then all of them.
    for key in keys + [middle]:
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
    target = pg.locator("rect[data-slot]:visible").first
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
    # The chips lie over a builder page too, and hide through the page state:
    # the legend entry of the same series reads hidden with them.
    chips = pg.locator(".zq-lbl-ov > span")
    assert chips.count() == len(NAMES) + 1
    chips.nth(1).click()
    check(pg, False, hidden=("1",))
    assert pg.locator("g[data-leg-se='1']").evaluate("e => e.style.opacity") == "0.35"
    pg.locator("span[title='Show all']").click()
    check(pg, False)


def test_saved_page_of_a_strict_policy_page_opens_live(open_page):
    # Its scripts run from one gathered text, yet the copy it saves still finds its chart.
    pg = open_page(str(zq.build_grouped_bar("G", CATS, THREE, series_names=NAMES).export_button().csp_safe()))
    with pg.expect_download() as info:
        pg.locator("button.zq-exp").click()
    again = open_page(open(info.value.path(), encoding="utf-8").read(), name="saved.html")
    assert check(again, False)["buttons"] == 1
    card_names_bar_under_pointer(again)
