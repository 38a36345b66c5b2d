"""Pages of 10^4 marks driven in headless Chromium: bars (by colour group
and grouped by series), a pie of 10^4 slices and lines of 10^4 points. After
every interaction the picture still reads its data: what is hidden is
hidden and everything else shown, the value axis re-laid over what is shown
(the tallest shown mark ends where the ticks read its value), a ring's shown
slices closing the ring, and once everything is shown again the first SVG
back. How fast they answer is the benchmark's business
(bench/bench_interactions.py), never a test's."""

import math

import pytest
from browser_support import settle

import zavaroza as zq

N = 10_000
GROUPS = ["north", "south", "east"]


def bars():
    labels = [f"b{i}" for i in range(N)]
    # The largest values belong to the first group, so hiding it lowers the axis.
    values = [(60 + i % 40) if i % 3 == 0 else (1 + i % 23) for i in range(N)]
    return zq.build_bar_chart("bars", labels, values, color_groups=[GROUPS[i % 3] for i in range(N)])


def grouped():
    n = N // 3 + 1
    series = [[50 + (i * 7) % 50 for i in range(n)], [(i * 3) % 20 + 1 for i in range(n)],
              [(i * 5) % 30 + 2 for i in range(n)]]
    return zq.bar("grouped", labels=[f"c{i}" for i in range(n)], series=series, series_names=GROUPS,
                  variant="grouped")


def pie():
    return zq.pie("pie", labels=[f"s{i}" for i in range(N)], values=[1 + i % 9 for i in range(N)])


def lines():
    xs = [f"t{i}" for i in range(N)]
    series = [[100 + math.sin(i / 50) * 40 for i in range(N)], [10 + (i % 17) for i in range(N)],
              [20 + math.cos(i / 80) * 5 for i in range(N)]]
    return zq.line("lines", x_labels=xs, series=series, series_names=GROUPS, variant="multi")


# What the picture says, in a few numbers: per series how many marks are
# shown and hidden, marks outside the plot, the value ticks, and the shown
# mark that reaches highest with its value.
READ = r"""() => {
  const svg = document.querySelector('svg');
  const fact = (e, n) => svg.zqFact ? svg.zqFact(e, n) : e.getAttribute(n);
  const z = svg.getAttribute('data-zq').split(',').map(Number);
  const marks = [...svg.querySelectorAll('[data-idx],polyline[data-series]')].filter(e => !e.closest('[data-legend]'));
  const series = {};
  let outside = 0, top = null;
  for (const e of marks) {
    const s = fact(e, 'data-series'), on = getComputedStyle(e).display !== 'none';
    const count = series[s] || (series[s] = [0, 0]);
    count[on ? 0 : 1]++;
    if (!on || e.tagName !== 'rect') continue;
    const x = +e.getAttribute('x'), y = +e.getAttribute('y'), w = +e.getAttribute('width'), h = +e.getAttribute('height');
    // A bar of the least pixel at the plot's far edge may reach a pixel past it.
    if (x < z[0] - 0.5 || y < z[1] - 0.5 || x + w > z[0] + z[2] + 1.5 || y + h > z[1] + z[3] + 0.5) outside++;
    const v = parseFloat(fact(e, 'data-v'));
    if (top === null || y < top.y) top = {y, v};
  }
  for (const p of marks.filter(e => e.tagName === 'polyline' && getComputedStyle(e).display !== 'none')) {
    const values = p.getAttribute('data-pts').split(',').map(Number);
    const ys = p.getAttribute('points').trim().split(/\s+/).map(q => +q.split(',')[1]);
    const k = ys.indexOf(Math.min(...ys));
    if (top === null || ys[k] < top.y) top = {y: ys[k], v: values[k]};
  }
  const ticks = [...svg.querySelectorAll('.zq-yt')].filter(t => getComputedStyle(t).display !== 'none')
    .map(t => [parseFloat(t.textContent.replace(/,/g, '')), +t.getAttribute('y')]);
  return {series, outside, top, ticks, plot: z};
}"""

# The last shown slice of the ring ends where the first one starts.
RING = r"""() => {
  const slices = [...document.querySelectorAll('svg [data-ring] path[data-idx]')];
  const shown = slices.filter(e => getComputedStyle(e).display !== 'none');
  const ends = d => { const n = d.match(/-?\d+(\.\d+)?/g).map(Number); return [n[n.length - 2], n[n.length - 1]]; };
  const starts = d => { const n = d.match(/-?\d+(\.\d+)?/g).map(Number); return [n[2], n[3]]; };
  return {shown: shown.length, hidden: slices.length - shown.length,
          first: starts(shown[0].getAttribute('d')), last: ends(shown[shown.length - 1].getAttribute('d'))};
}"""


def read(pg):
    settle(pg)
    return pg.evaluate(READ)


def check_axis(state):
    """The shown marks inside the plot, and the one reaching highest drawn
    where the value ticks put its value (the axis laid over what is shown)."""
    assert state["outside"] == 0
    ticks = sorted(state["ticks"])
    (v0, y0), (v1, y1) = ticks[0], ticks[-1]
    top = state["top"]
    assert v0 <= top["v"] <= v1, (top, ticks)
    # The top tick is the first nice step at or above the tallest value.
    step = (v1 - v0) / (len(ticks) - 1)
    assert v1 - step < top["v"], (top, ticks)
    # Tick texts stand 3 or 4 px below their line.
    place = y0 + (top["v"] - v0) / (v1 - v0) * (y1 - y0) - 3.5
    assert abs(top["y"] - place) <= 2.5, (top, ticks)


def svg_text(pg):
    return pg.evaluate("() => document.querySelector('svg').outerHTML")


def entry(pg, series):
    pg.evaluate("s => document.querySelector(`svg g[data-legend][data-series=\"${s}\"]`)"
                ".dispatchEvent(new MouseEvent('click', {bubbles: true}))", series)


def state_event(pg, detail):
    pg.evaluate("d => document.querySelector('svg').dispatchEvent(new CustomEvent('zq-state', "
                "{detail: d, cancelable: true}))", detail)


@pytest.mark.parametrize("make", [bars, grouped, lines], ids=["bars", "grouped", "lines"])
def test_hiding_a_series_of_many_marks_relays_the_axis_and_comes_back(open_page, make):
    pg = open_page(make().sort_by("none"), "many.html")
    first, drawn = svg_text(pg), read(pg)
    check_axis(drawn)
    entry(pg, "0")
    hidden = read(pg)
    assert hidden["series"]["0"][0] == 0 and hidden["series"]["0"][1] == drawn["series"]["0"][0]
    assert all(hidden["series"][s][1] == 0 for s in ("1", "2"))
    check_axis(hidden)
    assert max(v for v, _ in hidden["ticks"]) < max(v for v, _ in drawn["ticks"])
    # Focus and Escape, a selection and its close: the series stays hidden.
    box = pg.locator("svg").bounding_box()
    pg.mouse.dblclick(box["x"] + box["width"] * 0.6, box["y"] + box["height"] * 0.85)
    settle(pg)
    pg.keyboard.press("Escape")
    assert read(pg)["series"] == hidden["series"]
    pg.mouse.move(box["x"] + box["width"] * 0.3, box["y"] + 40)
    pg.mouse.down()
    pg.mouse.move(box["x"] + box["width"] * 0.7, box["y"] + box["height"] - 40, steps=4)
    pg.mouse.up()
    settle(pg)
    if pg.locator(".zq-cls-x").count():
        pg.locator(".zq-cls-x").click()
    again = read(pg)
    assert again["series"] == hidden["series"] and again["ticks"] == hidden["ticks"]
    entry(pg, "0")
    check_axis(read(pg))
    pg.wait_for_function("!document.querySelector('svg').hasAttribute('style')")
    assert svg_text(pg) == first


def test_sorting_and_turning_many_bars_keeps_them_true(open_page):
    pg = open_page(bars().sort_by("none"), "bars.html")
    first = svg_text(pg)
    state_event(pg, {"order": "asc"})
    settle(pg)
    order = pg.evaluate("""() => { const svg = document.querySelector('svg');
      return [...svg.querySelectorAll('rect[data-idx]')].map(r => [+r.getAttribute('x'), +svg.zqFact(r, 'data-v')])
        .sort((a, b) => a[0] - b[0]).map(p => p[1]); }""")
    assert order == sorted(order)
    check_axis(read(pg))
    state_event(pg, {"order": "none"})
    settle(pg)
    assert svg_text(pg) == first
    # Laid across: every bar inside the plot, as long as its value says.
    state_event(pg, {"flip": 1})
    across = pg.evaluate("""() => { const svg = document.querySelector('svg'), z = svg.getAttribute('data-zq').split(',').map(Number);
      const rs = [...svg.querySelectorAll('rect[data-idx]')];
      return {inside: rs.every(r => +r.getAttribute('x') >= z[0] - 0.5 && +r.getAttribute('x') + +r.getAttribute('width') <= z[0] + z[2] + 0.5
                                    && +r.getAttribute('y') >= z[1] - 0.5 && +r.getAttribute('y') + +r.getAttribute('height') <= z[1] + z[3] + 0.5),
              ratio: rs.map(r => +r.getAttribute('width') / +svg.zqFact(r, 'data-v'))}; }""")
    assert across["inside"]
    assert max(across["ratio"]) - min(across["ratio"]) <= 0.05 * max(across["ratio"])


def test_a_pie_of_many_slices_closes_its_ring_and_comes_back(open_page):
    pg = open_page(pie(), "pie.html")
    first = svg_text(pg)
    entry(pg, "0")
    settle(pg)
    ring = pg.evaluate(RING)
    assert ring["hidden"] == 1 and ring["shown"] == N - 1
    assert all(abs(a - b) <= 0.5 for a, b in zip(ring["first"], ring["last"])), ring
    entry(pg, "0")
    settle(pg)
    assert svg_text(pg) == first
