"""Large pages and a few small ones, from the Python call to the page text:
plot(y) of 10^5 and 10^6 points, bar pages of 1000 and 10^4 bars (and
10^4 of unrounded values, written in their shortest round-trip text), a
10^5-point line chart, scatter plots of 10^3 (SVG) and 10^5 points
(canvas), and small line, bar and pie pages. Every call gets data of its
own (drawn before the clock starts), so no call finds the last one's input
in the caches. Each row gives the minimum and the median of one page's
build, of its str and of both, in milliseconds, and the page's size (the
result to check: both builds draw the same data).

    python bench/bench_big_pages.py                              # this build
    python bench/bench_big_pages.py --build DIR                  # another build
    python bench/bench_big_pages.py --against OTHER_DIR [--cpu N] [--only "plot,bar 1000"]

DIR is a directory holding a build's zavaroza module (a build tree's
python/ folder); ZQ_BENCH_BUILD names it too. With --against, both builds
run in worker processes called in turn, A B A B, so that the machine's load
falls on both, and each row ends with ours / theirs of the medians (above 1:
this build is slower).
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

WORKER = r"""
import json, os, sys, time
sys.path.insert(0, sys.argv[1])
if sys.argv[2] != "-":
    os.sched_setaffinity(0, {int(sys.argv[2])})
import numpy as np
import zavaroza as z

rng = np.random.default_rng(71)

def walk(n):
    return lambda: (np.cumsum(rng.standard_normal(n)) + 50.0,)

def bars(n, decimals=2):
    def make():
        labels = [f"b{i}" for i in range(n)]
        values = rng.uniform(-40.0, 100.0, n)
        return labels, (values if decimals is None else values.round(decimals)).tolist()
    return make

CASES = {
    "plot 1e6": (walk(10**6), lambda y: z.plot(y)),
    "plot 1e5": (walk(10**5), lambda y: z.plot(y)),
    "bar 1000": (bars(1000), lambda l, v: z.build_bar_chart("1000 bars", l, v)),
    "bar 1e4": (bars(10**4), lambda l, v: z.build_bar_chart("10^4 bars", l, v)),
    "bar 1e4 unrounded": (bars(10**4, None), lambda l, v: z.build_bar_chart("10^4 bars", l, v)),
    "line chart 1e5": (bars(10**5), lambda l, v: z.build_line_chart("10^5 points", l, v)),
    "plot 1e5 scatter": (lambda: (rng.standard_normal(10**5), rng.standard_normal(10**5)),
                         lambda x, y: z.plot(x, y, kind="scatter")),
    "line 15": (bars(15), lambda l, v: z.build_line_chart("line", l, v)),
    "bar 15": (bars(15), lambda l, v: z.build_bar_chart("bar", l, v)),
    "pie 6": (lambda: ([f"s{i}" for i in range(6)], rng.uniform(1.0, 9.0, 6).tolist()),
              lambda l, v: z.build_pie_chart("pie", l, v)),
    "plot 1e3 scatter": (lambda: (rng.standard_normal(1000), rng.standard_normal(1000)),
                         lambda x, y: z.plot(x, y, kind="scatter")),
}
print(json.dumps(list(CASES)), flush=True)
for line in sys.stdin:
    key, calls = line.rsplit(" ", 1)
    make, build = CASES[key]
    built = strs = 0.0
    size = 0
    for _ in range(int(calls)):
        data = make()
        t0 = time.perf_counter()
        chart = build(*data)
        t1 = time.perf_counter()
        page = str(chart)
        t2 = time.perf_counter()
        built += t1 - t0
        strs += t2 - t1
        size = len(page)
        del page, chart
    print(built / int(calls), strs / int(calls), size, flush=True)
"""


class Worker:
    def __init__(self, module_dir, cpu):
        # NumPy's BLAS threads spin for a while after each call and take
        # cores from the page writers; no case here calls BLAS.
        env = dict(os.environ)
        env.setdefault("OPENBLAS_NUM_THREADS", "1")
        self.proc = subprocess.Popen(
            [sys.executable, "-c", WORKER, str(module_dir), "-" if cpu is None else str(cpu)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
        self.cases = json.loads(self.proc.stdout.readline())

    def time(self, key, calls):
        self.proc.stdin.write(f"{key} {calls}\n")
        self.proc.stdin.flush()
        built, strs, size = self.proc.stdout.readline().split()
        self.size = int(size)
        return float(built), float(strs)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2]


def summary(runs):
    build = [b for b, _ in runs]
    total = [b + s for b, s in runs]
    strs = [s for _, s in runs]
    return min(build), median(build), min(strs), median(strs), min(total), median(total)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.environ.get("ZQ_BENCH_BUILD", str(ROOT / "build" / "dev" / "python")))
    ap.add_argument("--against")
    ap.add_argument("--rounds", type=int, default=21)
    ap.add_argument("--cpu", type=int, help="run the workers on this one CPU")
    ap.add_argument("--only", default="", help="comma-separated case prefixes")
    args = ap.parse_args()
    ours = Worker(args.build, args.cpu)
    theirs = Worker(args.against, args.cpu) if args.against else None
    if args.cpu is None:
        print(f"threads: each build's page writers share a pool of all {os.cpu_count()} CPUs")
    else:
        print(f"threads: one, every worker on CPU {args.cpu}")
    head = "case                build min/med ms     str min/med ms   total min/med ms   page KB"
    print(head + ("   theirs total min/med ms  page KB   ours/theirs" if theirs else ""))
    keys = [k for k in ours.cases if not args.only or any(k.startswith(p) for p in args.only.split(","))]
    for key in keys:
        # Batches of about 20 ms of page building, each build first in turn.
        once = sum(ours.time(key, 1))
        calls = max(1, int(0.02 / max(once, 1e-6)))
        a, b = [], []
        for r in range(args.rounds):
            if theirs and r % 2:
                b.append(theirs.time(key, calls))
            a.append(ours.time(key, calls))
            if theirs and not r % 2:
                b.append(theirs.time(key, calls))
        s = summary(a)
        row = (f"{key:18s} {s[0] * 1e3:8.3f} {s[1] * 1e3:8.3f}   {s[2] * 1e3:7.3f} {s[3] * 1e3:7.3f}"
               f"   {s[4] * 1e3:8.3f} {s[5] * 1e3:8.3f}  {ours.size / 1e3:8.1f}")
        if theirs:
            t = summary(b)
            row += f"        {t[4] * 1e3:8.3f} {t[5] * 1e3:8.3f} {theirs.size / 1e3:8.1f}        {s[5] / t[5]:6.3f}"
        print(row, flush=True)
    ours.close()
    if theirs:
        theirs.close()


if __name__ == "__main__":
    main()
