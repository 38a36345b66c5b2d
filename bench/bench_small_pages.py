"""Small pages, the ones users make most: every chart family of the
user-data suite (tests/charts/user_data_cases.py) drawn with 15 categories
of positive data that fits, two series where the family takes them (about
30 marks). Each row is the median time of one page, from the Python call to
the page text.

    python bench/bench_small_pages.py                       # this build
    python bench/bench_small_pages.py --against OTHER_DIR   # and another

With --against (a directory holding another build's zavaroza module, such
as an older commit's build/dev/python), both builds run in worker processes
called in turn, batch by batch, so that the machine's load falls on both;
the rows give both medians and ours / theirs (above 1: this build is
slower). --only takes a comma-separated list of family prefixes; --cpu N
runs both workers on one CPU (the same core for both, no migrations).
"""

import argparse
import json
import pathlib
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
CHARTS_TESTS = ROOT / "tests" / "charts"

WORKER = r"""
import json, os, sys, time
sys.path[:0] = [sys.argv[1], sys.argv[2], sys.argv[3]]
if sys.argv[4] != "-":
    os.sched_setaffinity(0, {int(sys.argv[4])})
import user_data_cases as u
labels = [f"R{i + 1}" for i in range(15)]
values = [10.0 + (i * 37) % 90 + 0.25 * i for i in range(15)]
data = u._data(labels, values, 21)
builds = {}
for key, family in u.FAMILIES.items():
    try:
        str(family.build(data))
        builds[key] = family.build
    except Exception:
        pass
print(json.dumps(sorted(builds)), flush=True)
for line in sys.stdin:
    key, calls = line.split()
    build = builds[key]
    start = time.perf_counter()
    for _ in range(int(calls)):
        str(build(data))
    print((time.perf_counter() - start) / int(calls), flush=True)
"""


class Worker:
    def __init__(self, module_dir, cpu):
        self.proc = subprocess.Popen(
            [sys.executable, "-c", WORKER, str(module_dir), str(CHARTS_TESTS), str(ROOT / "tests"),
             "-" if cpu is None else str(cpu)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.families = set(json.loads(self.proc.stdout.readline()))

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
    ap.add_argument("--rounds", type=int, default=31)
    ap.add_argument("--cpu", type=int, help="run both workers on this one CPU")
    args = ap.parse_args()
    ours = Worker(args.build, args.cpu)
    theirs = Worker(args.against, args.cpu) if args.against else None
    keys = sorted(ours.families & theirs.families) if theirs else sorted(ours.families)
    if args.only:
        keys = [k for k in keys if any(k.startswith(p) for p in args.only.split(","))]
    for key in keys:
        # Batches of about 10 ms, the two builds first in turn.
        once = ours.time(key, 3)
        calls = max(1, int(0.01 / max(once, 1e-6)))
        a, b = [], []
        for r in range(args.rounds):
            if theirs and r % 2:
                b.append(theirs.time(key, calls))
            a.append(ours.time(key, calls))
            if theirs and not r % 2:
                b.append(theirs.time(key, calls))
        if theirs:
            print(f"{key:28s} {median(a) * 1e6:9.1f} us  {median(b) * 1e6:9.1f} us  {median(a) / median(b):6.3f}",
                  flush=True)
        else:
            print(f"{key:28s} {median(a) * 1e6:9.1f} us", flush=True)
    ours.close()
    if theirs:
        theirs.close()


if __name__ == "__main__":
    main()
