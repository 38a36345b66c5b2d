"""Page bytes, build time and build memory of every chart family, for two or
three builds of the library side by side.

The cases: every style of the catalogue (`chart_variants()`), its sample call
(`demo()`) scaled to 100, 1000 and 10^4 marks where the family takes lists
(the lists tiled, texts given a suffix per copy and fractional numbers a
small scale so that no two copies are equal), and the large pages: `plot(x, y,
kind="scatter")` of 10^3 to 3·10^6 normal points (the canvas page above 3000),
`plot(y)` of 10^5 to 3·10^6 points of a random walk, and the k-means and
DBSCAN charts of 10^3 to 10^5 points.

    python bench/bench_page_sizes.py BEFORE_DIR AFTER_DIR [THIRD_DIR]
        [--only PREFIX,...] [--sizes 100,1000,10000] [--rounds 3] [--cpus 0-3]

Each DIR holds a build's zavaroza module (a build tree's python/ folder). The
first is the yardstick: every other column of a row gives its figure and the
ratio to the first's. Each build runs in a worker process of its own; the
workers take each case in turn (A B C, then B C A, ...), so that the
machine's load falls on all of them. A row gives, per build, the page's bytes
(UTF-8), the median time of the call and its str() in milliseconds (over the
rounds, each the median of a few calls), and the call's peak memory growth
in MB (the resident set's high-water mark above where it stood, with the
high-water mark reset before the call). "-" marks a case a build cannot draw
(a style or a function it does not have, or an error, whose text goes to
standard error). The samples are those of the last build's catalogue.
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys

WORKER = r"""
import ctypes, gc, json, math, os, sys, time, traceback
sys.path.insert(0, sys.argv[1])
import numpy as np
import zavaroza as z

# The lists that keep their length: one entry per series (the series grow
# along the categories, or a radar's axes), a heatmap's columns, a parallel
# chart's axes (its rows grow, with their names). A list of lists grows
# inside, but for the box plot (a sample per label) and the parallel chart.
KEEP = {"heatmap": {"col_labels"}, "parallel": {"axes"}}
KEEP_PER_SERIES = {"series_names", "offset_groups"}
OUTER = {"boxplot", "parallel"}


class Recorder:
    def __getattr__(self, name):
        def call(*args, **kwargs):
            return {"function": name, "args": list(args), "kwargs": kwargs}
        return call


def samples():
    out = []
    for family, entry in z.chart_variants().items():
        for variant in entry["variants"]:
            scope = {}
            text = z.demo(family, variant["key"]).replace("import zavaroza as zq", "")
            exec(text, {"zq": Recorder()}, scope)
            out.append({"family": family, "style": variant["key"], **scope["c"]})
    return out


def copy_of(item, k):
    # Whole numbers (indices, counts) stay as they are.
    if isinstance(item, str):
        return item if k == 0 or item == "" else f"{item}~{k}"
    if not isinstance(item, float):
        return item
    return item if k == 0 else item * (1 + 0.001 * k)


def tiled(values, copies, inner=False):
    if inner:
        return [tiled(row, copies) for row in values]
    return [copy_of(v, k) if not isinstance(v, list) else v for k in range(copies) for v in values]


def scaled(sample, n):
    # The longest list stands for the marks: tiled to about n.
    kwargs, family = sample["kwargs"], sample["family"]
    keep = KEEP.get(family, set()) | (set() if family in OUTER else KEEP_PER_SERIES)
    lists = {k: v for k, v in kwargs.items() if isinstance(v, list) and k not in keep}
    if not lists:
        return None if n != min(SIZES) else (sample["args"], kwargs)
    inner = {k for k, v in lists.items() if v and isinstance(v[0], list) and family not in OUTER}
    longest = max(len(v[0]) if k in inner else len(v) for k, v in lists.items())
    copies = max(1, math.ceil(n / max(1, longest)))
    if copies == 1 and n != min(SIZES):
        return None
    out = dict(kwargs)
    for k, v in lists.items():
        out[k] = tiled(v, copies, k in inner)
    return sample["args"], out


def walk(n):
    return (np.cumsum(np.random.default_rng(71).standard_normal(n)) + 50.0,)


def points(n):
    rng = np.random.default_rng(72)
    return rng.standard_normal(n), rng.standard_normal(n)


def blobs(n):
    rng = np.random.default_rng(73)
    centres = rng.uniform(-10, 10, (5, 2))
    p = centres[np.arange(n) % 5] + rng.standard_normal((n, 2))
    return p[:, 0].tolist(), p[:, 1].tolist()


def count(n):
    digits = len(str(n)) - 1
    return f"{n // 10**digits}e{digits}" if n % 10**digits == 0 and n >= 10**5 else str(n)


LARGE = {}
for n in (10**3, 10**4, 10**5, 10**6, 3 * 10**6):
    LARGE[f"plot scatter n={count(n)}"] = (lambda n=n: points(n), lambda x, y: z.plot(x, y, kind="scatter"))
for n in (10**5, 10**6, 3 * 10**6):
    LARGE[f"plot line n={count(n)}"] = (lambda n=n: walk(n), lambda y: z.plot(y))
for n in (10**3, 10**4, 10**5):
    LARGE[f"kmeans n={count(n)}"] = (lambda n=n: blobs(n), lambda x, y: z.build_kmeans_chart("k", x=x, y=y, k=5))
    LARGE[f"dbscan n={count(n)}"] = (lambda n=n: blobs(n),
                                  lambda x, y: z.build_dbscan_chart("d", x=x, y=y, eps=0.3, min_samples=5))


def memory(field):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1]) / 1024


LIBC = ctypes.CDLL("libc.so.6")


def measure(make, build):
    data = make()
    # What earlier calls freed goes back to the system, so that the resident
    # set grows by what this call takes.
    gc.collect()
    LIBC.malloc_trim(0)
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")  # the high-water mark starts again from here
    before = memory("VmRSS:")
    start = time.perf_counter()
    page = str(build(*data))
    times = [time.perf_counter() - start]
    peak = memory("VmHWM:") - before
    size = len(page.encode("utf-8"))
    del page
    # A few more calls, within about a fifth of a second, for the time.
    spent = times[0]
    while len(times) < 9 and spent < 0.2:
        start = time.perf_counter()
        str(build(*data))
        times.append(time.perf_counter() - start)
        spent += times[-1]
    return {"bytes": size, "ms": 1e3 * sorted(times)[len(times) // 2], "mb": peak}


CASES = {}
SIZES = []
for line in sys.stdin:
    command, _, rest = line.rstrip("\n").partition(" ")
    if command == "samples":
        print(json.dumps(samples()), flush=True)
    elif command == "load":
        given = json.loads(rest)
        SIZES[:] = given["sizes"]
        CASES.clear()
        for sample in given["samples"]:
            for n in SIZES:
                call = scaled(sample, n)
                if call is None:
                    continue
                key = f"{sample['family']}.{sample['style']} n={n}"
                function = getattr(z, sample["function"], None)
                CASES[key] = (lambda call=call: call,
                              lambda args, kwargs, f=function: f(*args, **kwargs))
        CASES.update(LARGE)
        print(json.dumps(list(CASES)), flush=True)
    elif command == "case":
        try:
            print(json.dumps(measure(*CASES[rest])), flush=True)
        except Exception:
            print(f"{rest}: {traceback.format_exc(limit=1).strip()}", file=sys.stderr, flush=True)
            print("null", flush=True)
"""


class Worker:
    def __init__(self, module_dir, cpus):
        env = dict(os.environ)
        # No case calls BLAS; idle pool threads spinning beside the build only add noise.
        env.setdefault("OPENBLAS_NUM_THREADS", "1")
        command = [sys.executable, "-c", WORKER, str(module_dir)]
        if cpus:
            command = ["taskset", "-c", cpus] + command
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def name_of(folder):
    """The part of a build folder's path that tells builds apart."""
    parts = [p for p in pathlib.Path(folder).resolve().parts if p not in ("/", "work", "wt", "build", "dev", "python")]
    return (parts[-1] if parts else str(folder))[:10]


def cell(values, key, form):
    return [form.format(v[key]) if v else "-" for v in values]


def ratios(values, key):
    first = values[0]
    return [f"{v[key] / first[key]:.2f}" if v and first and first[key] else "-" for v in values[1:]]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("builds", nargs="+", help="two or three module folders, the yardstick first")
    ap.add_argument("--only", default="", help="comma-separated case prefixes")
    ap.add_argument("--sizes", default="100,1000,10000", help="marks of the scaled samples")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--cpus", default="", help="run every worker on these CPUs (taskset list, e.g. 0-3)")
    args = ap.parse_args()
    if not 2 <= len(args.builds) <= 3:
        ap.error("give two or three module folders")
    workers = [Worker(b, args.cpus) for b in args.builds]
    samples = workers[-1].ask("samples")
    load = json.dumps({"samples": samples, "sizes": [int(s) for s in args.sizes.split(",")]})
    keys = workers[-1].ask("load " + load)
    for w in workers[:-1]:
        w.ask("load " + load)
    names = [name_of(b) for b in args.builds]
    cpus = f"CPUs {args.cpus}" if args.cpus else f"all {os.cpu_count()} CPUs"
    print(f"builds: {', '.join(f'{n} = {b}' for n, b in zip(names, args.builds))}; each worker on {cpus}, "
          "the library's pool as it comes")
    head = (f"{'case':38s}" + "".join(f"{'bytes ' + n:>16s}" for n in names) + "".join(f"{'/' + n:>8s}" for n in names[1:]) +
            "".join(f"{'ms ' + n:>12s}" for n in names) + "".join(f"{'/' + n:>8s}" for n in names[1:]) +
            "".join(f"{'MB ' + n:>11s}" for n in names) + "".join(f"{'/' + n:>8s}" for n in names[1:]))
    print(head)
    prefixes = [p for p in args.only.split(",") if p]
    for key in keys:
        if prefixes and not any(key.startswith(p) for p in prefixes):
            continue
        runs = [[] for _ in workers]
        for r in range(args.rounds):
            for k in range(len(workers)):
                at = (k + r) % len(workers)
                runs[at].append(workers[at].ask("case " + key))
        figures = []
        for got in runs:
            got = [g for g in got if g]
            figures.append(None if not got else {
                "bytes": got[0]["bytes"], "ms": statistics.median(g["ms"] for g in got),
                "mb": statistics.median(g["mb"] for g in got)})
        row = (f"{key:38s}" + "".join(f"{c:>16s}" for c in cell(figures, "bytes", "{:,}")) +
               "".join(f"{c:>8s}" for c in ratios(figures, "bytes")) +
               "".join(f"{c:>12s}" for c in cell(figures, "ms", "{:.2f}")) +
               "".join(f"{c:>8s}" for c in ratios(figures, "ms")) +
               "".join(f"{c:>11s}" for c in cell(figures, "mb", "{:.1f}")) +
               "".join(f"{c:>8s}" for c in ratios(figures, "mb")))
        print(row, flush=True)
    for w in workers:
        w.close()


if __name__ == "__main__":
    main()
