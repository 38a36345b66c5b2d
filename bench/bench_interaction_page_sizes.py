"""Page bytes and build time of every family and style (or the core set of
bench_interactions) at about 10^2, 10^3 and 10^4 of its unit, this build
against another: the same calls as the interaction benchmark
(interaction_cases.case_call), from the Python call to the page text. The
builds run in worker processes in turn, A B A B, so that the machine's load
falls on both; each time is the smaller of the two rounds' medians of 3
builds. Each row: the page's bytes in both builds and their ratio (ours /
theirs; below 1: our page is smaller), and the build times in ms and their
ratio. One thread a worker: the page writers' pool as the library sizes it.

    python bench/bench_interaction_page_sizes.py --against /work/main/build/dev/python [--core] [--sizes 100,1000,10000]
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
import json, statistics, sys, time
sys.path[:0] = [sys.argv[1], sys.argv[2]]
import zavaroza as zq
from interaction_cases import case_call
for line in sys.stdin:
    family, style, n = json.loads(line)
    name, kwargs = case_call(family, style, n)
    fn = getattr(zq, name)
    times = []
    try:
        for _ in range(3):
            t0 = time.perf_counter()
            page = fn(**kwargs)
            times.append((time.perf_counter() - t0) * 1000)
        out = {"bytes": len(str(page).encode()), "ms": statistics.median(times)}
    except Exception as e:  # a call one build refuses (a size limit)
        out = {"error": str(e)[:80]}
    print(json.dumps(out), flush=True)
"""


def run(build, cases):
    proc = subprocess.run([sys.executable, "-c", WORKER, build, str(HERE)], capture_output=True, text=True,
                          input="".join(json.dumps(c) + "\n" for c in cases))
    rows = [json.loads(line) for line in proc.stdout.splitlines()]
    if len(rows) != len(cases):
        raise SystemExit(f"worker of {build} failed: {proc.stderr.strip().splitlines()[-1:]}")
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.environ.get("ZQ_BENCH_BUILD", str(ROOT / "build/dev/python")))
    ap.add_argument("--against", required=True)
    ap.add_argument("--sizes", default="100,1000,10000")
    ap.add_argument("--core", action="store_true")
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    sys.path[:0] = [args.build, str(HERE)]
    from interaction_cases import all_cases, core_cases
    only = [w for w in args.only.split(",") if w]
    cases = [(f, s, n) for f, s in (core_cases() if args.core else all_cases(only))
             for n in (int(x) for x in args.sizes.split(","))]
    rounds = [(run(args.build, cases), run(args.against, cases)) for _ in range(2)]
    print(f"ours {args.build} / theirs {args.against}")
    print("case | bytes ours | bytes theirs | ours/theirs | build ms ours | theirs | ours/theirs")
    for k, (family, style, n) in enumerate(cases):
        a = [r[0][k] for r in rounds]
        b = [r[1][k] for r in rounds]
        if "error" in a[0] or "error" in b[0]:
            print(f"{family}:{style} {n} | {a[0].get('error', a[0].get('bytes'))} | {b[0].get('error', b[0].get('bytes'))}")
            continue
        ms_a, ms_b = min(x["ms"] for x in a), min(x["ms"] for x in b)
        print(f"{family}:{style} {n} | {a[0]['bytes']} | {b[0]['bytes']} | {a[0]['bytes'] / b[0]['bytes']:.3f} | "
              f"{ms_a:.2f} | {ms_b:.2f} | {ms_a / ms_b:.2f}", flush=True)


if __name__ == "__main__":
    main()
