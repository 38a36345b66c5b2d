"""k-nearest-neighbour classification at scale against faiss IndexFlatL2
(exact search, float32, as faiss is used) with a majority vote of the same
k = 5 labels. 10^5 and 10^6 normal training rows, 2000 queries, d = 10:
fit alone, predict alone, fit plus predict, on one thread (the measuring
process pinned with `taskset -c 0` and faiss.omp_set_num_threads(1)) and on
all threads. Ours and faiss alternate in the same process; each time is the
median of its runs. The first rows time the tree build alone (the C++ test
binary's disabled benchmark): the pool build against the plain recursion
it replaced. Accuracy on the query labels is printed beside each time,
and our process CPU time: on a shared machine the all-thread wall time shows
the cores we were given, the CPU time the work the parallel run did.

    python bench/bench_knn_scale.py          # all rows (via bench/run.py too)
    python bench/bench_knn_scale.py --child 1 100000 3   # one measuring process: threads, rows, runs
"""

import json
import os
import re
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

K = 5
N_QUERIES = 2000
D = 10


def _data(n):
    rng = np.random.default_rng(0)
    x = rng.normal(size=(n, D))
    q = rng.normal(size=(N_QUERIES, D))

    def label(a):
        return ((a[:, 0] + a[:, 1] > 0).astype(np.int64) + (a[:, 2] > 0.5)).astype(np.int64)

    return x, label(x), q, label(q)


def _median(values):
    values = sorted(values)
    return values[len(values) // 2]


def _child(threads, n, repeat):
    """Measures every row of one (threads, n) pair; prints JSON."""
    import faiss
    import vororo as zq

    faiss.omp_set_num_threads(threads)
    x, y, q, yq = _data(n)
    x32, q32 = x.astype(np.float32), q.astype(np.float32)

    def ours_fit():
        m = zq.KNeighborsClassifier(n_neighbors=K)
        m.fit(x, y)
        return m

    def faiss_fit():
        index = faiss.IndexFlatL2(D)
        index.add(x32)
        return index

    def faiss_predict(index):
        _, idx = index.search(q32, K)
        votes = np.zeros((N_QUERIES, int(y.max()) + 1), dtype=np.int64)
        np.add.at(votes, (np.repeat(np.arange(N_QUERIES), K), y[idx.ravel()]), 1)
        return votes.argmax(axis=1)  # ties to the smaller label, as ours

    times = {side: {"fit": [], "predict": [], "fit+predict": []} for side in ("ours", "faiss")}
    cpu = {"fit": [], "predict": [], "fit+predict": []}
    acc = {}
    for _ in range(repeat):
        for side, fit, predict in (("ours", ours_fit, lambda m: m.predict(q)), ("faiss", faiss_fit, faiss_predict)):
            time.sleep(0.2)  # the other side's pool threads go idle
            c0, t0 = time.process_time(), time.perf_counter()
            model = fit()
            c1, t1 = time.process_time(), time.perf_counter()
            pred = np.asarray(predict(model))
            c2, t2 = time.process_time(), time.perf_counter()
            if side == "ours":
                cpu["fit"].append(c1 - c0)
                cpu["predict"].append(c2 - c1)
                cpu["fit+predict"].append(c2 - c0)
            times[side]["fit"].append(t1 - t0)
            times[side]["predict"].append(t2 - t1)
            times[side]["fit+predict"].append(t2 - t0)
            acc[side] = float(np.mean(pred == yq))
    out = {side: {what: _median(v) for what, v in rows.items()} for side, rows in times.items()}
    out["accuracy"] = acc
    out["cpu"] = {what: _median(v) for what, v in cpu.items()}
    print(json.dumps(out))


def _measure(threads, n):
    repeat = 3 if n * (1 if threads > 1 else 8) <= 10**6 else 1
    cmd = [sys.executable, os.path.abspath(__file__), "--child", str(threads), str(n), str(repeat)]
    if threads == 1:
        cmd = ["taskset", "-c", "0"] + cmd
    done = subprocess.run(cmd, check=True, capture_output=True, text=True, env=dict(os.environ))
    return json.loads(done.stdout.strip().splitlines()[-1])


def _tree_build_rows():
    """The tree build alone from the C++ test binary: the pool build on one
    and on all threads against the plain recursion it replaced."""
    from run import cpp_tests_binary

    try:
        binary = cpp_tests_binary()
    except ImportError as e:
        print(f"# tree build rows skipped: {e}", file=sys.stderr)
        return
    done = subprocess.run([str(binary), "--gtest_filter=DISABLED_KnnBench.*", "--gtest_also_run_disabled_tests"],
                          capture_output=True, text=True, check=True)
    m = re.search(r"knn_tree_build n=(\d+) d=(\d+) nodes=(\d+) threads=(\d+) plain_s=([\d.]+) "
                  r"pool_one_s=([\d.]+) pool_all_s=([\d.]+)", done.stdout)
    if not m:
        raise RuntimeError(done.stdout)
    plain, one, every = float(m[5]), float(m[6]), float(m[7])
    label = f"knn tree build alone n={int(m[1]):.0e} d={m[2]} ({m[3]} nodes)"
    yield f"{label}, 1 thread", one, "plain recursion (1 thread)", plain
    yield f"{label}, {m[4]} threads", every, "plain recursion (1 thread)", plain


def cases():
    all_threads = len(os.sched_getaffinity(0))
    print(f"# load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", file=sys.stderr)
    yield from _tree_build_rows()
    for n in (100_000, 1_000_000):
        for threads in (1, all_threads):
            r = _measure(threads, n)
            acc = r["accuracy"]
            for what in ("fit", "predict", "fit+predict"):
                label = (f"knn n={n:.0e} d={D} {what}, {threads} thread(s)"
                         f" (accuracy ours {acc['ours']:.4f}, faiss {acc['faiss']:.4f}; ours cpu {r['cpu'][what]:.2f} s)")
                yield label, r["ours"][what], "faiss IndexFlatL2", r["faiss"][what]
    print(f"# load average {os.getloadavg()[0]:.1f} after", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        _child(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    else:
        for case, ours, peer, theirs in cases():
            print(f"{case:<110} ours {ours:9.4f} s  {peer} {theirs:9.4f} s  ratio {theirs / ours:6.2f}")
