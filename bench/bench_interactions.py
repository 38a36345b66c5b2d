"""Interaction times of the chart pages in headless Chromium, per family and
style at about 10^2, 10^3 and 10^4 marks: a legend entry and its return,
Chart.legend() and Chart.show_labels() entries, sort and flip (the page
state events that Chart.sort_by() and Chart.flip() send), double-click focus
and Escape, a drag selection and its close, and the wheel zoom, the pan and
the crosshair of Chart.zoom() and Chart.crosshair(), and the hover (the card
of the mark under the pointer). Each row gives, per interaction, the time to the next frame (ms from the dispatched event to the
frame after it: the handler, the styles and layout it caused), the script
time and the main thread's busy time until the page is at rest again (the
fade, the timers and the transitions it started; both from the DevTools
protocol's metrics, which also keep the style and layout time in --json). The
result check beside the times: "ok" where showing everything again (the
legend, the chips, closing a selection) gives the first SVG back, "DIFF"
where not; the marks count is the page's [data-idx] elements.

    python bench/bench_interactions.py [--build DIR] [--sizes 100,1000,10000]
        [--only bar,pie:donut] [--json out.json] [--limit 60]

DIR is a build's python/ folder (this tree's build/dev/python by default;
/work/main/build/dev/python for the main build). Every page (the chart,
its Chart.legend(), Chart.show_labels() and Chart.zoom().crosshair()
forms) runs in a browser of its own; a page whose interactions take longer
than --limit seconds in all is stopped and what was left is reported as
"> limit". Canvas pages (points drawn by their own script) are measured on
the pointer, the wheel and a drag.
Browser threads: Chromium's own; our script runs on its one main thread.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

WORKER = r"""
import json, os, pathlib, sys, time
sys.path[:0] = [sys.argv[1], sys.argv[2], sys.argv[3]]
import zavaroza as zq
from interaction_cases import case_call
from browser_support import chromium_browser, settle

family, style, n, folder, only = sys.argv[4], sys.argv[5], int(sys.argv[6]), pathlib.Path(sys.argv[7]), sys.argv[8]
name, kwargs = case_call(family, style, n)
fn = getattr(zq, name)
t0 = time.perf_counter()
chart = fn(**kwargs)
build_ms = (time.perf_counter() - t0) * 1000
# sort_by("none") brings the re-layout into pages that do not carry it
# from the start (a basic bar page), so that sort and flip have something to
# lay out; it sorts nothing.
pages = {}
for key, make in (("base", lambda: chart.sort_by("none")), ("legend", lambda: chart.legend()),
                  ("chips", lambda: chart.show_labels()), ("zoom", lambda: chart.zoom().crosshair())):
    if key != only:
        continue
    try:
        pages[key] = make()
    except ValueError:  # show_labels on a page with nothing to make chips of
        pass

def emit(**row):
    print(json.dumps(row), flush=True)

if only == "base":
    emit(kind="build", ms=build_ms, bytes=len(chart.html.encode()))

HELPERS = '''
() => {
  const svg = document.querySelector('svg');
  window.__zqSvg0 = svg ? svg.outerHTML : '';
  window.__zqMarks = svg ? svg.querySelectorAll('[data-idx]').length : 0;
  window.__zqTime = async (act) => {
    const t0 = performance.now();
    act();
    await new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)));
    return performance.now() - t0;
  };
  window.__zqSame = () => {
    const s = document.querySelector('svg');
    return s && s.outerHTML === window.__zqSvg0;
  };
  const plot = () => {
    const r = svg.getBoundingClientRect();
    const a = (svg.getAttribute('data-zq') || '').split(',').map(Number);
    const vb = svg.viewBox && svg.viewBox.baseVal;
    const sx = vb && vb.width ? r.width / vb.width : 1, sy = vb && vb.height ? r.height / vb.height : 1;
    if (a.length === 4 && !a.some(isNaN)) return [r.left + a[0] * sx, r.top + a[1] * sy, a[2] * sx, a[3] * sy];
    return [r.left, r.top, r.width, r.height];
  };
  const ptr = (target, type, x, y, extra) => target.dispatchEvent(new PointerEvent(type,
      Object.assign({bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0, buttons: 1,
                     pointerId: 1, isPrimary: true}, extra || {})));
  const click = (el) => el.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true}));
  const state = (detail) => svg.dispatchEvent(new CustomEvent('zq-state', {detail, cancelable: true}));
  const visibleMark = () => {
    const all = svg.querySelectorAll('[data-idx]');
    for (let k = Math.floor(all.length / 2); k < all.length; k++) {
      const b = all[k].getBoundingClientRect();
      if (b.width > 0 && b.height > 0 && getComputedStyle(all[k]).display !== 'none') return all[k];
    }
    return all[0];
  };
  window.__zqActs = {
    legend: () => { const e = svg.querySelector('[data-legend]'); if (!e) return false; return () => click(e); },
    legend_show: () => { const e = svg.querySelector('[data-legend]'); if (!e) return false; return () => click(e); },
    chart_legend: () => { const e = svg.querySelector('g[data-leg-se]'); if (!e) return false; return () => click(e); },
    chart_legend_show: () => { const e = svg.querySelector('g[data-leg-se]'); if (!e) return false; return () => click(e); },
    chips: () => { const e = document.querySelector('.zq-lbl-ov > span'); if (!e) return false; return () => click(e); },
    chips_reset: () => { const e = document.querySelector('.zq-lbl-ov > span[title="Show all"]'); if (!e) return false; return () => click(e); },
    sort: () => svg ? () => state({order: 'asc'}) : false,
    sort_back: () => svg ? () => state({order: 'none'}) : false,
    flip: () => svg && svg.hasAttribute('data-zq-bars') ? () => state({flip: 1}) : false,
    hover: () => { if (!svg) return false; const m = visibleMark(); if (!m) return false;
      const b = m.getBoundingClientRect(), x = b.left + b.width / 2, y = b.top + b.height / 2;
      return () => svg.parentElement.dispatchEvent(new PointerEvent('pointermove', {bubbles: true, clientX: x, clientY: y})); },
    focus: () => { if (!svg) return false; const m = visibleMark(); if (!m) return false;
      return () => m.dispatchEvent(new MouseEvent('dblclick', {bubbles: true, cancelable: true})); },
    escape: () => () => document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true})),
    select: () => {
      if (!svg) return false;
      const wrap = svg.parentElement, p = plot();
      const x0 = p[0] + p[2] * 0.25, y0 = p[1] + p[3] * 0.05, x1 = p[0] + p[2] * 0.75, y1 = p[1] + p[3] * 0.95;
      ptr(wrap, 'pointerdown', x0, y0, {shiftKey: true});
      ptr(document, 'pointermove', x1, y1, {shiftKey: true});
      return () => ptr(document, 'pointerup', x1, y1, {buttons: 0, shiftKey: true});
    },
    select_close: () => { const e = document.querySelector('.zq-cls-x'); if (!e) return false; return () => click(e); },
    wheel: () => svg ? () => svg.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, bubbles: true, cancelable: true})) : false,
    pan: () => {
      if (!svg) return false;
      const p = plot(), x = p[0] + p[2] / 2, y = p[1] + p[3] / 2;
      ptr(svg, 'pointerdown', x, y);
      return () => { window.dispatchEvent(new PointerEvent('pointermove', {clientX: x + 40, clientY: y + 20, buttons: 1}));
                     window.dispatchEvent(new PointerEvent('pointerup', {clientX: x + 40, clientY: y + 20})); };
    },
    // A canvas page (points drawn by its own script): the pointer over the
    // points (the nearest point's card), the wheel and a drag on its wrapper.
    canvas_hover: () => { const c = document.querySelector('canvas'); if (svg || !c) return false;
      const r = c.getBoundingClientRect();
      return () => c.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, clientX: r.left + r.width / 2, clientY: r.top + r.height / 2})); },
    canvas_wheel: () => { const c = document.querySelector('canvas'); if (svg || !c) return false;
      const r = c.getBoundingClientRect();
      return () => c.dispatchEvent(new WheelEvent('wheel', {bubbles: true, cancelable: true, deltaY: -100, clientX: r.left + r.width / 2, clientY: r.top + r.height / 2})); },
    canvas_pan: () => { const c = document.querySelector('canvas'); if (svg || !c) return false;
      const r = c.getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;
      c.dispatchEvent(new MouseEvent('mousedown', {bubbles: true, button: 0, clientX: x, clientY: y}));
      return () => { window.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, clientX: x + 40, clientY: y + 20}));
                     window.dispatchEvent(new MouseEvent('mouseup', {bubbles: true, clientX: x + 40, clientY: y + 20})); }; },
    crosshair: () => { if (!svg) return false; const p = plot();
      return () => svg.dispatchEvent(new PointerEvent('pointermove', {bubbles: true, clientX: p[0] + p[2] / 3, clientY: p[1] + p[3] / 2})); },
  };
  return window.__zqMarks;
}
'''

PLAN = {
    "base": ["hover", "legend", "legend_show", "sort", "sort_back", "focus", "escape", "select", "select_close", "flip",
             "canvas_hover", "canvas_wheel", "canvas_pan"],
    "legend": ["chart_legend", "chart_legend_show"],
    "chips": ["chips", "chips_reset"],
    "zoom": ["wheel", "pan", "crosshair"],
}
CHECKED = {"legend_show", "select_close", "chart_legend_show", "chips_reset"}

def metric(cdp):
    m = {x["name"]: x["value"] for x in cdp.send("Performance.getMetrics")["metrics"]}
    return m["TaskDuration"], m["ScriptDuration"], m["RecalcStyleDuration"] + m["LayoutDuration"]

with chromium_browser() as browser:
    for key, page_chart in pages.items():
        path = folder / f"{key}.html"
        path.write_text(page_chart.html)
        ctx = browser.new_context(viewport={"width": 1400, "height": 1000})
        pg = ctx.new_page()
        cdp = ctx.new_cdp_session(pg)
        cdp.send("Performance.enable")
        pg.goto(path.as_uri(), wait_until="load", timeout=600000)
        settle(pg, 600000)
        # As a user's first click comes: after the page has had a moment.
        pg.wait_for_timeout(700)
        marks = pg.evaluate(HELPERS)
        for act in PLAN[key]:
            # An interaction the page does not offer (no legend, no SVG) is left out.
            ready = pg.evaluate(f"() => {{ try {{ return !!(window.__zqAct = window.__zqActs[{act!r}]()); }}"
                                " catch (e) { return false; } }")
            if not ready:
                emit(kind="act", page=key, act=act, skipped=True, marks=marks)
                continue
            task0, script0, style0 = metric(cdp)
            frame = pg.evaluate("() => window.__zqTime(window.__zqAct)")
            # What the interaction started (a fade, its timers, transitions)
            # runs out within 0.7 s (the longest is the viewBox's 0.5 s); the
            # page is then at rest.
            pg.wait_for_timeout(700)
            pg.evaluate("() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
            task1, script1, style1 = metric(cdp)
            row = dict(kind="act", page=key, act=act, marks=marks, frame=frame, busy=(task1 - task0) * 1000,
                       script=(script1 - script0) * 1000, style=(style1 - style0) * 1000)
            if act in CHECKED:
                settle(pg, 600000)
                row["same"] = pg.evaluate("() => window.__zqSame()")
            emit(**row)
        ctx.close()
"""

ALL_ACTS = ["legend", "legend_show", "sort", "sort_back", "focus", "escape", "select", "select_close", "flip",
            "chart_legend", "chart_legend_show", "chips", "chips_reset", "wheel", "pan", "crosshair"]
SHOWN = ["hover", "legend", "legend_show", "chart_legend", "chips", "sort", "flip", "focus", "escape", "select",
         "select_close", "wheel", "pan", "crosshair", "canvas_hover", "canvas_wheel", "canvas_pan"]
PAGES = ["base", "legend", "chips", "zoom"]
PLAN_PAGES = {"base": ["hover", "legend", "legend_show", "sort", "flip", "focus", "escape", "select", "select_close",
                       "canvas_hover", "canvas_wheel", "canvas_pan"],
              "legend": ["chart_legend"], "chips": ["chips"], "zoom": ["wheel", "pan", "crosshair"]}


def run_case(build, family, style, n, limit, python):
    """The rows of every page of one case, each page in a browser of its
    own; whether a page ran out of time."""
    rows, late = [], False
    for page in PAGES:
        page_rows, timed_out = run_page(build, family, style, n, limit, python, page)
        rows += page_rows
        late = late or timed_out
        if timed_out:
            rows.append({"kind": "late", "page": page})
    return rows, late


def run_page(build, family, style, n, limit, python, page):
    import tempfile
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        cmd = [python, "-c", WORKER, build, str(HERE), str(ROOT / "tests"), family, style, str(n), folder, page]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                start_new_session=True)
        try:
            out, err = proc.communicate(timeout=limit)
            timed_out = False
        except subprocess.TimeoutExpired:
            # The worker and the browser it started, by the group it leads.
            os.killpg(proc.pid, 9)
            out, err = proc.communicate()
            timed_out = True
        for line in out.splitlines():
            try:
                rows.append(json.loads(line))
            except ValueError:
                pass
        if proc.returncode not in (0, None) and not timed_out:
            rows.append({"kind": "error", "text": err.strip().splitlines()[-1:] or ["?"]})
    return rows, timed_out


def row_text(family, style, n, rows, limit):
    build = next((r for r in rows if r.get("kind") == "build"), {})
    acts = {r["act"]: r for r in rows if r.get("kind") == "act"}
    marks = next((r["marks"] for r in acts.values()), 0)
    late_pages = {r["page"] for r in rows if r.get("kind") == "late"}
    cells = []
    for a in SHOWN:
        r = acts.get(a)
        page_of = next(k for k, acts_of in PLAN_PAGES.items() if a in acts_of)
        if r is None:
            cells.append(f">{limit:.0f}s" if page_of in late_pages else "-")
        elif r.get("skipped"):
            cells.append("-")
        else:
            mark = ""
            if a in ("legend", "chart_legend", "chips", "select"):
                back = acts.get({"legend": "legend_show", "chart_legend": "chart_legend_show",
                                 "chips": "chips_reset", "select": "select_close"}[a])
                if back and "same" in back:
                    mark = " ok" if back["same"] else " DIFF"
            cells.append(f"{r['frame']:.0f}/{r['script']:.0f}/{r['busy']:.0f}{mark}")
    err = next((r["text"] for r in rows if r.get("kind") == "error"), None)
    return (f"{family}:{style} {n} | {marks} | {build.get('bytes', '?')} | {build.get('ms', 0):.1f} | "
            + " | ".join(cells) + (f"  ERROR {err}" if err else ""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.environ.get("ZQ_BENCH_BUILD", str(ROOT / "build/dev/python")))
    ap.add_argument("--sizes", default="100,1000,10000")
    ap.add_argument("--only", default="", help="families or family:style words, comma-separated")
    ap.add_argument("--core", action="store_true",
                    help="every style of the bar, pie and line families and the first style of the others")
    ap.add_argument("--jobs", type=int, default=1, help="cases measured at once (each its own browser)")
    ap.add_argument("--json", default="")
    ap.add_argument("--limit", type=float, default=90.0)
    args = ap.parse_args()
    sys.path.insert(0, args.build)
    sys.path.insert(0, str(HERE))
    from concurrent.futures import ThreadPoolExecutor
    from interaction_cases import all_cases, core_cases
    only = [w for w in args.only.split(",") if w]
    sizes = [int(s) for s in args.sizes.split(",")]
    cases = [(f, s, n) for f, s in (core_cases() if args.core else all_cases(only)) for n in sizes]
    print(f"build {args.build}, {args.jobs} case(s) at once")
    print("case | marks | bytes | build ms | " + " | ".join(SHOWN) + "   (frame / script / busy ms; ok: first SVG back)")
    results = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = [pool.submit(run_case, args.build, f, s, n, args.limit, sys.executable) for f, s, n in cases]
        for (family, style, n), run in zip(cases, runs):
            rows, timed_out = run.result()
            print(row_text(family, style, n, rows, args.limit), flush=True)
            results.append({"family": family, "style": style, "n": n, "timed_out": timed_out, "rows": rows})
    if args.json:
        pathlib.Path(args.json).write_text(json.dumps(results, indent=1))


if __name__ == "__main__":
    main()
