"""Page builds of a few hundred marks, positive data that fits, set against
another build of the library: a bullet chart of 200 rows, waterfalls of 1000
steps, a treemap of 300 tiles and a sunburst of 300 nodes, from the Python
call to the page text. Each row is the median time of one page. The driver
is bench_small_pages' (the same options):

    python bench/bench_page_build.py                                  # this build
    python bench/bench_page_build.py --against OTHER_DIR [--cpu N]    # and another
"""

import bench_small_pages

WORKER = r"""
import json, os, sys, time
sys.path.insert(0, sys.argv[1])
if sys.argv[4] != "-":
    os.sched_setaffinity(0, {int(sys.argv[4])})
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
print(json.dumps([k.replace(" ", "_") for k in CASES]), flush=True)
for line in sys.stdin:
    key, calls = line.rsplit(" ", 1)
    key = key.replace("_", " ")
    build = CASES[key]
    start = time.perf_counter()
    for _ in range(int(calls)):
        build().html
    print((time.perf_counter() - start) / int(calls), flush=True)
"""

if __name__ == "__main__":
    # One BLAS thread: idle pool threads spinning beside the page build only add noise.
    import os
    os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
    bench_small_pages.WORKER = WORKER
    bench_small_pages.main()
