"""Legend clicks and label chips at 10^4 marks, in headless Chromium: the
grouped, stacked and relative bars of 2 x 5000 marks, every waterfall style
and the pictogram at 10^4. Per case and interaction the script time (ms,
from the DevTools protocol's metrics) of the first click, its return and a
second click, and "ok" where the return gives the first SVG back.

    python bench/bench_legend_clicks.py [--build DIR] [--repeat 3] [--only grouped,waterfall:basic]
        [--profile case:act out.cpuprofile]

DIR is a build's python/ folder (this tree's build/dev/python by default).
Each page runs in a context of its own; the browser's own threads, our
script on its one main thread. Measure two builds interleaved (A B A B).
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

WORKER = r"""
import json, pathlib, sys
sys.path[:0] = [sys.argv[1], sys.argv[2]]
import zavaroza as zq
from browser_support import chromium_browser, settle

cases = json.loads(sys.argv[3])
folder = pathlib.Path(sys.argv[4])
profile = sys.argv[5] if len(sys.argv) > 5 else ""

def series_bars(variant):
    labels = [f"c{i}" for i in range(5000)]
    series = [[(i * 7 % 13) + 1.0 for i in range(5000)], [(i * 5 % 11) - 3.0 for i in range(5000)]]
    if variant == "grouped":
        series[1] = [abs(v) + 1 for v in series[1]]
    return zq.bar("b", labels=labels, series=series, series_names=["North", "South"], variant=variant)

def single(family, variant):
    labels = [f"c{i}" for i in range(10000)]
    values = [((i * 7) % 13) - 4.0 for i in range(10000)]
    if family == "bar":
        values = [abs(v) + 1 for v in values]
    return getattr(zq, family)("w", labels=labels, values=values, variant=variant)

ACTS = {
    # The page's own legend entry (the series bars), Chart.legend()'s entry,
    # the label chips.
    "legend": "g[data-legend]",
    "chart_legend": "g[data-leg-se]",
    "chips": ".zq-lbl-ov > span",
}

def metric(cdp):
    m = {x["name"]: x["value"] for x in cdp.send("Performance.getMetrics")["metrics"]}
    return m["ScriptDuration"] * 1000

with chromium_browser() as browser:
    for case in cases:
        family, variant = case.split(":")
        chart = series_bars(variant) if family == "bar" and variant != "pictogram" else single(family, variant)
        pages = {"legend": chart.sort_by("none"), "chart_legend": chart.legend(), "chips": chart.show_labels()}
        for act, page in pages.items():
            path = folder / f"{act}.html"
            path.write_text(page.html)
            ctx = browser.new_context(viewport={"width": 1400, "height": 1000})
            pg = ctx.new_page()
            cdp = ctx.new_cdp_session(pg)
            cdp.send("Performance.enable")
            pg.goto(path.as_uri(), wait_until="load", timeout=600000)
            settle(pg, 600000)
            pg.wait_for_timeout(500)
            sel = ACTS[act]
            ready = pg.evaluate("sel => { const e = document.querySelector(sel); window.__zqSvg0 = "
                                "document.querySelector('svg').outerHTML; return !!e; }", sel)
            if not ready:
                print(json.dumps({"case": case, "act": act, "skipped": True}), flush=True)
                ctx.close()
                continue
            marks = pg.evaluate("() => document.querySelectorAll('svg [data-idx]').length")
            times = []
            for k in range(3):
                want = profile == f"{case}:{act}:{k}"
                if want:
                    cdp.send("Profiler.enable")
                    cdp.send("Profiler.setSamplingInterval", {"interval": 100})
                    cdp.send("Profiler.start")
                s0 = metric(cdp)
                pg.evaluate("sel => new Promise(r => { document.querySelector(sel).dispatchEvent(new MouseEvent('click', "
                            "{bubbles: true, cancelable: true})); requestAnimationFrame(() => setTimeout(r, 0)); })", sel)
                settle(pg, 600000)
                times.append(metric(cdp) - s0)
                if want:
                    prof = cdp.send("Profiler.stop")["profile"]
                    pathlib.Path(sys.argv[6]).write_text(json.dumps(prof))
                if k == 1:
                    same = pg.evaluate("() => document.querySelector('svg').outerHTML === window.__zqSvg0")
            print(json.dumps({"case": case, "act": act, "marks": marks, "ms": times, "same": same}), flush=True)
            ctx.close()
"""

CASES = ["bar:grouped", "bar:stacked", "bar:relative", "bar:pictogram", "waterfall:basic", "waterfall:stepped",
         "waterfall:lollipop", "waterfall:arrowed", "waterfall:delta", "waterfall:horizontal"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(ROOT / "build/dev/python"))
    ap.add_argument("--only", default="")
    ap.add_argument("--profile", nargs=2, default=None)
    args = ap.parse_args()
    only = [w for w in args.only.split(",") if w]
    cases = [c for c in CASES if not only or c in only or c.split(":")[1] in only or c.split(":")[0] in only]
    print(f"build {args.build}")
    print("case | act | marks | script ms: click / return / click again | first SVG back")
    with tempfile.TemporaryDirectory() as folder:
        cmd = [sys.executable, "-c", WORKER, args.build, str(ROOT / "tests"), json.dumps(cases), folder]
        if args.profile:
            cmd += [args.profile[0], os.path.abspath(args.profile[1])]
        proc = subprocess.run(cmd, capture_output=True, text=True)
        for line in proc.stdout.splitlines():
            r = json.loads(line)
            if r.get("skipped"):
                print(f"{r['case']} | {r['act']} | - | - | -")
                continue
            print(f"{r['case']} | {r['act']} | {r['marks']} | " + " / ".join(f"{t:.0f}" for t in r["ms"])
                  + f" | {'ok' if r['same'] else 'DIFF'}", flush=True)
        if proc.returncode:
            print(proc.stderr.strip().splitlines()[-3:])


if __name__ == "__main__":
    main()
