"""PCA(svd_solver="full") beside scikit-learn's on tall and square data.

Each case fits the same float64 array (C-contiguous, as both sides take it)
on each side in turn, A B A B, and prints the best of the repeats, the ratio
and the largest difference of the singular values relative to the largest.
Run it under `taskset -c 0-3` (and OPENBLAS_NUM_THREADS=4 for the peer) to
give both sides the same four cores; ours runs its LAPACK routine on one
thread (serial OpenBLAS), its centring and products on the pool.

    PYTHONPATH=build/dev/python python bench/bench_pca_full.py [repeats]
"""

import os
import sys
import time

import numpy as np

CASES = [("tall 1e5 x 50", 100_000, 50, 5), ("tall 1e6 x 20", 1_000_000, 20, 5), ("tall 2e4 x 400", 20_000, 400, 10),
         ("square 2000 x 2000", 2000, 2000, 5), ("near square 1500 x 2500", 1500, 2500, 5),
         ("wide 500 x 5000", 500, 5000, 5)]


def best_of(fit, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        model = fit()
        times.append(time.perf_counter() - start)
    return min(times), model


def rows(repeats=3):
    """(case, ours seconds, peer seconds, largest difference of s relative to the largest)."""
    import vororo as zq
    from sklearn import decomposition

    rng = np.random.default_rng(0)
    for name, n, d, k in CASES:
        x = rng.standard_normal((n, d)) * np.linspace(1.0, 3.0, d) + 5.0

        def ours():
            m = zq.PCA(n_components=k, svd_solver="full")
            m.fit(x)
            return m

        def peer():
            m = decomposition.PCA(n_components=k, svd_solver="full")
            m.fit(x)
            return m

        t_ours, t_peer = [], []
        for _ in range(2):  # A B A B
            t, mine = best_of(ours, repeats)
            t_ours.append(t)
            t, theirs = best_of(peer, repeats)
            t_peer.append(t)
        s_ours, s_peer = np.asarray(mine.singular_values_), theirs.singular_values_
        yield name, min(t_ours), min(t_peer), np.max(np.abs(s_ours - s_peer)) / s_peer[0]


def cases():
    for name, ours, peer, diff in rows(2):
        yield f"PCA full {name} (s within {diff:.0e})", ours, "sklearn", peer


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    threads = len(os.sched_getaffinity(0))
    print(f"cores {threads}; peer OPENBLAS_NUM_THREADS={os.environ.get('OPENBLAS_NUM_THREADS', 'unset')}")
    print(f"{'case':24} {'ours ms':>9} {'sklearn ms':>11} {'ratio':>7} {'max rel diff of s':>18}")
    for name, ours, peer, diff in rows(repeats):
        print(f"{name:24} {ours * 1e3:9.1f} {peer * 1e3:11.1f} {ours / peer:7.2f} {diff:18.1e}")


if __name__ == "__main__":
    main()
