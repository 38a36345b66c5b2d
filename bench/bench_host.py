"""The fits and transforms that lean on matrix products, at 1, 2 and all cores.

Each case runs in a child process whose CPU affinity holds only the cores of
the row (the pool and every BLAS size themselves from it), so both sides get
the same cores; the two sides take turns, three rounds each, and each prints
its median round (a round: the best of two calls). The peer is scikit-learn, or an earlier build of this library
when ZQ_BENCH_BEFORE names its python folder (the folder holding zavaroza's
native file): then each row compares the earlier build with this one.
ZQ_BENCH_CASES (words, comma-separated) keeps the cases whose names hold one.

Rows beyond the timings: what an import costs (threads started, address
space reserved, seconds), and how long a process that imported the library
takes to end under a 2 GB address-space limit.
"""

import json
import os
import pathlib
import statistics
import subprocess
import sys
import textwrap

HERE = pathlib.Path(__file__).resolve().parent
ROUNDS = 3

# name: (data, estimator of ours, estimator of the peer, call)
CASES = {
    "KMeans(8) fit 400000x20": ("blobs(400000, 20)", "v.KMeans(n_clusters=8, n_init=1, random_state=0)",
                                "sk.cluster.KMeans(n_clusters=8, n_init=1, random_state=0)", "m.fit(x)"),
    "KMeans(64) fit 200000x16": ("blobs(200000, 16)", "v.KMeans(n_clusters=64, n_init=1, random_state=0)",
                                 "sk.cluster.KMeans(n_clusters=64, n_init=1, random_state=0)", "m.fit(x)"),
    "PCA(16) fit_transform 200000x300": ("dense(200000, 300)", "v.PCA(n_components=16)",
                                         "sk.decomposition.PCA(n_components=16, svd_solver='full')",
                                         "m.fit_transform(x)"),
    "TruncatedSVD(20) fit_transform 100000x400": ("dense(100000, 400)", "v.TruncatedSVD(n_components=20)",
                                                  "sk.decomposition.TruncatedSVD(n_components=20)",
                                                  "m.fit_transform(x)"),
    "Ridge fit 200000x400": ("dense(200000, 400)", "v.Ridge(alpha=1.0)", "sk.linear_model.Ridge(alpha=1.0)",
                             "m.fit(x, target(x))"),
    "LogisticRegression fit 100000x100": ("dense(100000, 100)", "v.LogisticRegression(max_iter=100)",
                                          "sk.linear_model.LogisticRegression(max_iter=100)",
                                          "m.fit(x, target(x) > 0)"),
    "KNeighbors predict 20000 on 100000x16": ("dense(120000, 16)", "v.KNeighborsClassifier(n_neighbors=5)",
                                              "sk.neighbors.KNeighborsClassifier(n_neighbors=5)",
                                              "m.fit(x[:100000], target(x[:100000]) > 0); m.predict(x[100000:])"),
}

CHILD = textwrap.dedent("""
    import json, os, sys, time
    os.sched_setaffinity(0, set(range({cores})))
    import numpy as np
    side = {side!r}
    if side == "peer":
        import sklearn as sk, sklearn.cluster, sklearn.decomposition, sklearn.linear_model, sklearn.neighbors
    else:
        import vororo as v
    rng = np.random.default_rng(0)
    def dense(n, p):
        return rng.standard_normal((n, p))
    def blobs(n, p):
        centres = rng.uniform(-10, 10, (8, p))
        return centres[rng.integers(0, 8, n)] + rng.standard_normal((n, p))
    def target(x):
        return x @ np.linspace(-1.0, 1.0, x.shape[1]) + 0.1 * rng.standard_normal(len(x))
    x = {data}
    best = float("inf")
    for _ in range({repeat}):
        m = {estimator}
        start = time.perf_counter()
        {call}
        best = min(best, time.perf_counter() - start)
    print(json.dumps(best))
""")


def _python_path(folder):
    paths = [str(folder)] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p]
    return os.pathsep.join(paths)


def _env(folder):
    env = dict(os.environ)
    if folder is not None:
        env["PYTHONPATH"] = _python_path(folder)
    return env


def _child_seconds(case, side, folder, cores, repeat=2):
    data, ours, theirs, call = CASES[case]
    code = CHILD.format(cores=cores, side=side, data=data, estimator=theirs if side == "peer" else ours,
                        call=call, repeat=repeat)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=_env(folder),
                          timeout=1800)
    if done.returncode != 0:
        raise RuntimeError(done.stderr[-2000:])
    return json.loads(done.stdout)


def _core_counts():
    every = len(os.sched_getaffinity(0))
    return sorted({1, min(2, every), every})


def _import_figures(folder):
    code = textwrap.dedent("""
        import json, time
        start = time.perf_counter()
        import zavaroza
        seconds = time.perf_counter() - start
        status = dict(l.split(":", 1) for l in open("/proc/self/status"))
        print(json.dumps([seconds, int(status["Threads"]), int(status["VmSize"].split()[0]) // 1024]))
    """)
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=_env(folder),
                          timeout=120)
    return json.loads(done.stdout) if done.returncode == 0 else None


def _exit_seconds(folder, limit=2_000_000_000, bound=60.0):
    """Seconds from start to end of `import numpy, zavaroza` under an
    address-space limit; `bound` when it did not end by then."""
    import time
    code = ("import resource\n"
            f"resource.setrlimit(resource.RLIMIT_AS, ({limit}, {limit}))\n"
            "import numpy, zavaroza\nprint('done')\n")
    start = time.perf_counter()
    try:
        subprocess.run([sys.executable, "-c", code], capture_output=True, env=_env(folder), timeout=bound)
    except subprocess.TimeoutExpired:
        return bound
    return time.perf_counter() - start


def cases():
    before = os.environ.get("ZQ_BENCH_BEFORE")
    peer_name = "earlier build" if before else "scikit-learn"
    only = [c for c in CASES if any(w in c for w in os.environ.get("ZQ_BENCH_CASES", "").split(","))]
    for case in only or CASES:
        for cores in _core_counts():
            # Rounds alternate the two sides, so a machine whose load drifts
            # weighs on both alike; each side's figure is its median round.
            ours, theirs = [], []
            for _ in range(ROUNDS):
                ours.append(_child_seconds(case, "ours", None, cores))
                theirs.append(_child_seconds(case, "ours", before, cores) if before
                              else _child_seconds(case, "peer", None, cores))
            yield f"{case} ({cores} cores)", statistics.median(ours), peer_name, statistics.median(theirs)
    if before:
        now, then = _import_figures(None), _import_figures(before)
        if now and then:
            print(f"# import: {now[1]} threads, {now[2]} MB address space (earlier: {then[1]} threads, "
                  f"{then[2]} MB)", file=sys.stderr)
            yield "import zavaroza", now[0], peer_name, then[0]
        yield "end of a process under a 2 GB limit", _exit_seconds(None), peer_name, _exit_seconds(before)


if __name__ == "__main__":
    sys.path.insert(0, str(HERE))
    for name, ours, peer, theirs in cases():
        print(f"{name:55s} ours {ours:8.4f}s  {peer} {theirs:8.4f}s  ratio {theirs / ours:6.2f}", flush=True)
