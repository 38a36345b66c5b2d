"""Page builds of a few hundred marks, positive data that fits, set against
another build of the library: a bullet chart of 200 rows, a horizontal
waterfall of 1000 steps, a treemap of 300 tiles and a sunburst of 300 nodes,
from the Python call to the page text. Each row is the median time of one
page.

    python bench/bench_page_build.py                       # this build
    python bench/bench_page_build.py --against OTHER_DIR   # and another

With --against (a directory holding another build's zavaroza module, such
as an older commit's build/dev/python), each build runs in a worker process
of its own and the two are called in turn, batch by batch, so that the
machine's load falls on both; the rows give both medians and ours / theirs
(above 1: this build is slower). --only takes a comma-separated list of case
prefixes.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

WORKER = r"""
import json, sys, time
sys.path.insert(0, sys.argv[1])
import numpy as np
import zavaroza as z

def bullet(n):
    rng = np.random.default_rng(5)
    values = rng.uniform(20, 100, n).tolist()
    labels = [f"m{i}" for i in range(n)]
    return lambda: z.build_bullet("bench", labels, values, targets=[v * 1.1 for v in values],
                                  max_vals=[120.0] * n)

def waterfall(n, variant):
    rng = np.random.default_rng(38)
    values = rng.normal(0, 100, n)
    values[0] = 1000
    labels = [f"step {i}" for i in range(n)]
    labels[-1] = "Total"
    values = values.tolist()
    return lambda: z.build_waterfall("bench", labels, values, variant=variant)

def treemap(n):
    rng = np.random.default_rng(5)
    values = rng.uniform(1, 100, n).tolist()
    labels = [f"t{i}" for i in range(n)]
    return lambda: z.build_treemap("bench", labels, values, sort_order="desc")

def sunburst(n):
    # Three levels: 10 roots, 10 children each, the rest leaves under the children.
    rng = np.random.default_rng(3)
    labels = [f"r{i}" for i in range(10)] + [f"c{i}" for i in range(100)]
    parents = [""] * 10 + [f"r{i // 10}" for i in range(100)]
    leaves = n - len(labels)
    labels += [f"l{i}" for i in range(leaves)]
    parents += [f"c{i % 100}" for i in range(leaves)]
    values = [0.0] * 110 + rng.uniform(1, 100, leaves).tolist()
    return lambda: z.build_sunburst("bench", labels, values, parents=parents)

CASES = {
    "bullet n=200": bullet(200),
    "waterfall.horizontal n=1000": waterfall(1000, "horizontal"),
    "waterfall.basic n=1000": waterfall(1000, "basic"),
    "treemap n=300": treemap(300),
    "sunburst n=300": sunburst(300),
}
print(json.dumps(list(CASES)), flush=True)
for line in sys.stdin:
    key, calls = line.rsplit(" ", 1)
    build = CASES[key]
    start = time.perf_counter()
    for _ in range(int(calls)):
        build().html
    print((time.perf_counter() - start) / int(calls), flush=True)
"""


class Worker:
    def __init__(self, module_dir, cpu=None):
        # One BLAS thread: idle pool threads spinning beside the page build only add noise.
        env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
        self.proc = subprocess.Popen([sys.executable, "-c", WORKER, str(module_dir)], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if cpu is not None:
            os.sched_setaffinity(self.proc.pid, {cpu})
        self.cases = json.loads(self.proc.stdout.readline())

    def time(self, key, calls):
        self.proc.stdin.write(f"{key} {calls}\n")
        self.proc.stdin.flush()
        return float(self.proc.stdout.readline())

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(ROOT / "build" / "dev" / "python"))
    ap.add_argument("--against")
    ap.add_argument("--only", default="")
    ap.add_argument("--rounds", type=int, default=61)
    ap.add_argument("--cpu", type=int, help="run both workers on this CPU only")
    args = ap.parse_args()
    ours = Worker(args.build, args.cpu)
    theirs = Worker(args.against, args.cpu) if args.against else None
    keys = [k for k in ours.cases if not theirs or k in theirs.cases]
    if args.only:
        keys = [k for k in keys if any(k.startswith(p) for p in args.only.split(","))]
    for key in keys:
        # Batches of about 10 ms, after a warm-up.
        once = ours.time(key, 5)
        calls = max(1, int(0.01 / max(once, 1e-6)))
        if theirs:
            theirs.time(key, calls)
        a, b = [], []
        for _ in range(args.rounds):
            a.append(ours.time(key, calls))
            if theirs:
                b.append(theirs.time(key, calls))
        if theirs:
            # The ratio of each batch to the other build's batch beside it:
            # a change in the machine's load between batches falls out.
            ratio = median([x / y for x, y in zip(a, b)])
            print(f"{key:30s} {median(a) * 1e6:9.1f} us  {median(b) * 1e6:9.1f} us  {ratio:6.3f}", flush=True)
        else:
            print(f"{key:30s} {median(a) * 1e6:9.1f} us", flush=True)
    ours.close()
    if theirs:
        theirs.close()


if __name__ == "__main__":
    main()
