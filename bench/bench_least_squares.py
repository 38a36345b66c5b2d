"""Least squares, ridge and the decompositions against scikit-learn, interleaved
in one process (ours, theirs, ours, ...; the median of each), on the same
float64 arrays and the same problems. Each case name carries a result check:
the largest difference of the predictions (relative to the target's size) or
of the singular values (relative to the largest), and the product cases the
largest difference from numpy's product.

Threads: ours the library's one pool (every core the process may use) over
the serial OpenBLAS it links; scikit-learn NumPy's and SciPy's OpenBLAS with
their default threads. Run `python bench/bench_least_squares.py [module folder]`
to time the module in that folder (e.g. another build, for before and after),
or through `python bench/run.py least_squares`."""

import os
import sys
import time

import numpy as np

from run import interleaved_medians, peak_mb


def _regression(n, p, seed):
    rng = np.random.default_rng(seed)
    x = rng.uniform(-1.0, 1.0, (n, p))
    y = x @ rng.normal(size=p) + 0.5 + 0.1 * rng.normal(size=n)
    return x, y


def _timed(ours, theirs, repeat):
    time.sleep(0.2)  # the other side's BLAS threads spin for a moment after a call
    return interleaved_medians(ours, theirs, repeat=repeat, pause=0.05)


def _fit_pair(label, ours, theirs, x, y, repeat=5):
    t_ours, t_theirs = _timed(lambda: ours.fit(x, y), lambda: theirs.fit(x, y), repeat)
    scale = float(np.abs(y).max())
    diff = float(np.abs(np.asarray(ours.predict(x)) - theirs.predict(x)).max()) / scale
    return f"{label} fit (predictions differ by {diff:.1e})", t_ours, "scikit-learn", t_theirs


def _variances_check(ours, theirs):
    a, b = np.asarray(ours.singular_values_), np.asarray(theirs.singular_values_)
    return float(np.abs(a - b).max() / b.max())


def _decomposition_pair(label, ours, theirs, x, repeat=5, check=True):
    t_ours, t_theirs = _timed(lambda: ours.fit(x), lambda: theirs.fit(x), repeat)
    note = f" (singular values differ by {_variances_check(ours, theirs):.1e})" if check else ""
    return f"{label} fit{note}", t_ours, "scikit-learn", t_theirs


def cases():
    import vororo as zq
    from sklearn import decomposition as dec
    from sklearn import linear_model as lm

    for n, p in ((1_000_000, 10), (100_000, 100)):
        x, y = _regression(n, p, n + p)
        yield _fit_pair(f"LinearRegression {n:.0e}x{p}", zq.LinearRegression(), lm.LinearRegression(), x, y)
        yield _fit_pair(f"Ridge {n:.0e}x{p}", zq.Ridge(alpha=1.0), lm.Ridge(alpha=1.0), x, y)
    # A column twice another: the SVD solver, as scikit-learn's.
    x, y = _regression(100_000, 100, 7)
    x[:, 1] = 2.0 * x[:, 0]
    yield _fit_pair("LinearRegression 1e5x100, a dependent column", zq.LinearRegression(), lm.LinearRegression(), x, y,
                    repeat=3)
    # More columns than rows: the n x n form.
    x, y = _regression(50, 4000, 3)
    yield _fit_pair("Ridge 50x4000", zq.Ridge(alpha=1.0), lm.Ridge(alpha=1.0), x, y, repeat=15)
    x, y = _regression(50, 20_000, 4)
    ours, theirs = zq.Ridge(alpha=1.0), lm.Ridge(alpha=1.0)
    label = _fit_pair("Ridge 50x20000", ours, theirs, x, y, repeat=5)
    megabytes = peak_mb(lambda: zq.Ridge(alpha=1.0).fit(x, y))
    yield (label[0] + f" (ours {megabytes:.0f} MB at the peak)",) + label[1:]
    x, y = _regression(6_250, 2_000, 5)
    yield _fit_pair("Ridge 6250x2000", zq.Ridge(alpha=1.0), lm.Ridge(alpha=1.0), x, y, repeat=3)

    rng = np.random.default_rng(0)
    wide = rng.normal(size=(100_000, 100)) @ rng.normal(size=(100, 100)) * 0.1
    yield _decomposition_pair("PCA 10 covariance 1e5x100", zq.PCA(n_components=10, svd_solver="covariance_eigh"),
                              dec.PCA(n_components=10, svd_solver="covariance_eigh"), wide)
    square = rng.normal(size=(1000, 1000)) * np.linspace(1.0, 3.0, 1000)
    yield _decomposition_pair("PCA 10 full 1000x1000", zq.PCA(n_components=10, svd_solver="full"),
                              dec.PCA(n_components=10, svd_solver="full"), square, repeat=3)
    yield _decomposition_pair("PCA 10 randomized (approx.) 1e5x100", zq.PCA(n_components=10, svd_solver="randomized"),
                              dec.PCA(n_components=10, svd_solver="randomized", random_state=0), wide, check=False)
    yield _decomposition_pair("TruncatedSVD 10 1e5x100", zq.TruncatedSVD(n_components=10),
                              dec.TruncatedSVD(n_components=10, algorithm="arpack"), wide)

    # The products: X times the components, 1e6 x 20.
    big = rng.normal(size=(1_000_000, 20)) * np.arange(1, 21) + np.arange(20)
    for k in (2, 10):
        ours, theirs = zq.PCA(n_components=k), dec.PCA(n_components=k, svd_solver="covariance_eigh")
        ours.fit(big)
        theirs.fit(big)
        t_ours, t_theirs = _timed(lambda: ours.transform(big), lambda: theirs.transform(big), 11)
        c = np.asarray(ours.components_)
        diff = float(np.abs(np.asarray(ours.transform(big)) - (big - ours.mean_) @ c.T).max())
        yield f"PCA.transform {k} of 1e6x20 (differs from numpy's by {diff:.1e})", t_ours, "scikit-learn", t_theirs
        tsvd = zq.TruncatedSVD(n_components=k)
        tsvd.fit(big)
        peer = dec.TruncatedSVD(n_components=k, algorithm="arpack").fit(big)
        t_ours, t_theirs = _timed(lambda: tsvd.transform(big), lambda: peer.transform(big), 11)
        yield f"TruncatedSVD.transform {k} of 1e6x20", t_ours, "scikit-learn", t_theirs
    print(f"# threads: ours the library's pool over {len(os.sched_getaffinity(0))} cores (serial OpenBLAS inside), "
          f"scikit-learn NumPy/SciPy OpenBLAS defaults")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        sys.path.insert(0, sys.argv[1])
    for case, ours, peer, theirs in cases():
        print(f"{case:78s} ours {ours * 1e3:9.2f} ms  {peer} {theirs * 1e3:9.2f} ms  ratio {theirs / ours:6.2f}")
