"""What a chart's notebook display costs beside its build: the time of the
first display and of a second display of the same Chart, the bytes of the
display bundle, and the memory the first display takes above what the
built chart holds (peak resident size, reset before the display), against
the page's size. One row per case, each case in a child process of its own
that loads the zavaroza found in the folder given (default: this checkout's
build tree), so that two builds can be compared on the same machine:

    python bench/bench_notebook_display.py [module folder] [--big] [--only NAME ...]

`--big` adds the 100,000-row ridgeline (gigabytes before the display was
made lean). A display here is the bundle IPython asks for
(`_repr_mimebundle_`), with every entry it holds.
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_MODULE = os.path.join(HERE, "..", "build", "dev", "python")

SETUP = """
import numpy as np
import zavaroza as zq
zq.set_auto_display(False)
rng = np.random.default_rng(11)
def cats(n): return [f"c{k}" for k in range(n)]
def bar(title, n=4): return zq.build_bar_chart(title, cats(n), rng.integers(1, 9, n).tolist())
"""

# (name, the call that builds the chart)
CASES = [
    ("bar 4", "bar('Four bars')"),
    ("bar 3000", "zq.build_bar_chart('Bars', cats(3000), rng.random(3000).tolist())"),
    ("bar sorted+flipped", "bar('Methods', 12).sort_by('desc').flip().text_auto()"),
    ("scatter 1500", "zq.build_scatter_chart('Points', x=rng.normal(size=1500).tolist(), y=rng.normal(size=1500).tolist())"),
    ("scatter 3000", "zq.build_scatter_chart('Points', x=rng.normal(size=3000).tolist(), y=rng.normal(size=3000).tolist())"),
    ("scatter 6000 canvas", "zq.build_scatter_chart('Points', x=rng.normal(size=6000).tolist(), y=rng.normal(size=6000).tolist())"),
    ("waterfall h 1000", "zq.build_waterfall('Steps', cats(1000), rng.normal(size=1000).tolist(), variant='horizontal')"),
    ("heatmap 100x100", "zq.build_heatmap('Heat', cats(100), series=rng.random((100, 100)).tolist())"),
    ("line 100k", "zq.plot(np.arange(100_000), np.sin(np.arange(100_000) / 4000), title='Long line')"),
    ("pie", "zq.build_pie('Pie', cats(6), [3, 1, 4, 1, 5, 9])"),
    ("ridgeline 10k rows", "zq.build_ridgeline_chart('Rows', categories=cats(10000), values=rng.normal(size=10000).tolist())"),
    ("map", "zq.build_choropleth('Countries', ['France', 'Brazil', 'Japan'], [3, 5, 2])"),
    ("bar 3D", "zq.build_bar3d_chart('Bars in space', labels=cats(5), values=[3, 1, 4, 1, 5])"),
    ("canvas 20k", "zq.plot(rng.normal(size=20_000), rng.normal(size=20_000), kind='scatter', title='Many points')"),
    ("grid 36", "zq.grid([bar(f'Cell {k}') for k in range(36)], cols=6)"),
    ("facet 4", "zq.facet([bar(f'Cell {k}') for k in range(4)])"),
    ("slideshow 3", "zq.build_slideshow([bar(f'Slide {k}') for k in range(3)], title='Show')"),
]
BIG = [("ridgeline 100k rows",
        "zq.build_ridgeline_chart('Rows', categories=cats(100000), values=rng.normal(size=100000).tolist())")]

CHILD = r"""
import json, sys, time
def status(key):
    for line in open('/proc/self/status'):
        if line.startswith(key):
            return int(line.split()[1]) * 1024
def reset_peak():
    with open('/proc/self/clear_refs', 'w') as f:
        f.write('5')
exec(SETUP)
started = time.perf_counter()
chart = eval(CALL)
built = time.perf_counter() - started
page = len(str(chart))
reset_peak()
before = status('VmRSS:')
started = time.perf_counter()
bundle = chart._repr_mimebundle_()
first = time.perf_counter() - started
peak = status('VmHWM:') - before
started = time.perf_counter()
again = chart._repr_mimebundle_()
second = time.perf_counter() - started
size = sum(len(v) if isinstance(v, (str, bytes)) else 0 for v in bundle.values())
print(json.dumps({"build": built, "first": first, "second": second, "page": page, "bundle": size,
                  "peak": peak, "types": sorted(bundle)}))
"""


def run_case(module_dir, call):
    code = CHILD.replace("exec(SETUP)", "exec(" + repr(SETUP) + ")").replace("eval(CALL)", "eval(" + repr(call) + ")")
    env = dict(os.environ, PYTHONPATH=module_dir)
    done = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=1800)
    if done.returncode != 0:
        return {"error": done.stderr.strip().splitlines()[-1] if done.stderr.strip() else f"exit {done.returncode}"}
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    args = sys.argv[1:]
    big = "--big" in args
    only = []
    if "--only" in args:
        only = args[args.index("--only") + 1:]
        args = args[:args.index("--only")]
    folders = [a for a in args if not a.startswith("--")]
    module_dir = os.path.abspath(folders[0] if folders else DEFAULT_MODULE)
    print(f"module {module_dir}  (one child process a case; times in ms, sizes in bytes; "
          f"peak = resident memory the first display adds, and its ratio to the page)")
    print(f"{'case':22} {'build':>9} {'display':>9} {'again':>9} {'page':>12} {'bundle':>12} {'peak':>12} {'peak/page':>9}")
    for name, call in CASES + (BIG if big else []):
        if only and name not in only:
            continue
        r = run_case(module_dir, call)
        if "error" in r:
            print(f"{name:22} {r['error']}")
            continue
        print(f"{name:22} {r['build'] * 1e3:9.1f} {r['first'] * 1e3:9.1f} {r['second'] * 1e3:9.1f} {r['page']:12,} "
              f"{r['bundle']:12,} {r['peak']:12,} {r['peak'] / max(r['page'], 1):9.2f}", flush=True)


if __name__ == "__main__":
    main()
