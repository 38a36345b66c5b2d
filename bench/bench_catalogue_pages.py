"""Page builds of every catalogue sample, and of a few families at 10^4 marks,
set against another build of the library. A reorganisation of the renderers
(the family descriptors, the style record) should leave these times as they
were. Each build runs in a child process of its own, pinned to one core; the
two builds alternate A B A B over --rounds, and each row is the median over
rounds of the per-round minimum.

    python bench/bench_catalogue_pages.py --against OTHER_DIR [--cpu N] [--rounds 5]

DIRs are build python/ folders (this tree's build/dev/python by default).
"""

import argparse
import json
import pathlib
import statistics
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent

WORKER = r"""
import json, os, sys, time
sys.path.insert(0, sys.argv[1])
os.sched_setaffinity(0, {int(sys.argv[2])})
import numpy as np
import zavaroza as zq

def sample(kind, variant):
    code = compile(zq.demo(kind, variant).replace("import zavaroza as zq\n", ""), "<demo>", "exec")
    def run():
        scope = {"zq": zq}
        exec(code, scope)
        return str(scope["c"])
    return run

rng = np.random.default_rng(3)
n = 10_000
labels = [f"c{i}" for i in range(n)]
values = rng.uniform(1, 100, n).tolist()
large = {
    "bar 10^4": lambda: str(zq.build_bar("b", labels, values)),
    "grouped bar 2x10^4": lambda: str(zq.build_grouped_bar("g", labels, series=[values, values[::-1]])),
    "hbar 10^4": lambda: str(zq.build_hbar("h", labels, values)),
    "histogram 10^5": lambda: str(zq.build_histogram("h", values=rng.normal(size=100_000).tolist())),
    "lollipop 10^4": lambda: str(zq.build_lollipop_chart("l", labels, values)),
    "line 10^4": lambda: str(zq.build_line_chart("l", labels, values)),
    "pie 10^3": lambda: str(zq.build_pie("p", labels[:1000], values[:1000])),
}

def best(fn, reps):
    fn()
    t = []
    for _ in range(reps):
        t0 = time.perf_counter(); fn(); t.append(time.perf_counter() - t0)
    return min(t)

out = {}
total = 0.0
for kind, rows in zq.params().items():
    for variant in rows:
        total += best(sample(kind, variant), 7)
out["every catalogue sample (sum)"] = total
for name, fn in large.items():
    out[name] = best(fn, 9)
print(json.dumps(out))
"""


def run(build, cpu):
    done = subprocess.run([sys.executable, "-c", WORKER, str(build), str(cpu)], capture_output=True, text=True,
                          timeout=1800)
    if done.returncode != 0:
        raise SystemExit(done.stderr)
    return json.loads(done.stdout)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(HERE.parent / "build/dev/python"))
    ap.add_argument("--against", required=True)
    ap.add_argument("--cpu", type=int, default=1)
    ap.add_argument("--rounds", type=int, default=5)
    a = ap.parse_args()
    ours, theirs = [], []
    for _ in range(a.rounds):
        theirs.append(run(a.against, a.cpu))
        ours.append(run(a.build, a.cpu))
    print(f"{'case':34} {'against ms':>11} {'this ms':>9} {'ratio':>6}")
    for key in ours[0]:
        t = statistics.median(r[key] for r in theirs) * 1e3
        o = statistics.median(r[key] for r in ours) * 1e3
        print(f"{key:34} {t:11.2f} {o:9.2f} {t / o:6.2f}")
    print("ratio: against / this; above 1, this build is faster")


if __name__ == "__main__":
    main()
