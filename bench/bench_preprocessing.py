"""Scalers, distribution transformers, polynomial features and the
decompositions against scikit-learn: fit + transform on the same data in the
same run. Where the algorithms agree (scalers, PCA variances) the case name
carries the largest difference between the two outputs.

StandardScaler's fit, partial_fit and transform are also timed one by one,
on well-spread data and on measurements near 1e6 with a small spread, with
the largest relative error of var_ against an exact reference beside each
side. With ZQ_BENCH_BEFORE naming an earlier build's python folder (the one
holding zavaroza's native file), that build is timed in the same process,
its calls interleaved with ours and scikit-learn's."""

import glob
import importlib.machinery
import importlib.util
import os
import statistics
import time

import numpy as np

from run import best_of


def _settled(fn, repeat):
    time.sleep(0.3)  # let the other side's pool threads go idle
    return best_of(fn, repeat=repeat)


def _diff(a, b):
    return float(np.max(np.abs(np.asarray(a) - np.asarray(b))))


def cases():
    import vororo as zq
    from sklearn import decomposition as dec
    from sklearn import preprocessing as pre

    rng = np.random.default_rng(0)
    big = rng.normal(size=(1_000_000, 20)) * np.arange(1, 21) + np.arange(20)
    positive = np.abs(big) + 0.1
    poly_x = rng.normal(size=(100_000, 20))
    wide = rng.normal(size=(100_000, 100)) @ rng.normal(size=(100, 100)) * 0.1

    def pair(label, ours, theirs, x, compare=None, repeat=3):
        t_ours = _settled(lambda: ours.fit(x) or ours.transform(x), repeat)
        t_theirs = _settled(lambda: theirs.fit(x).transform(x), repeat)
        note = ""
        if compare is not None:
            note = f" (max diff {compare(ours, theirs, x):.1e})"
        return f"{label}{note}", t_ours, "scikit-learn", t_theirs

    out = lambda o, t, x: _diff(o.transform(x), t.transform(x))  # noqa: E731
    yield pair("StandardScaler 1e6x20", zq.StandardScaler(), pre.StandardScaler(), big, out)
    yield pair("MinMaxScaler 1e6x20", zq.MinMaxScaler(), pre.MinMaxScaler(), big, out)
    yield pair("RobustScaler 1e6x20", zq.RobustScaler(), pre.RobustScaler(), big, out, repeat=2)
    yield pair("QuantileTransformer 1e6x20", zq.QuantileTransformer(),
               pre.QuantileTransformer(subsample=big.shape[0]), big, repeat=1)
    yield pair("PowerTransformer 1e6x20", zq.PowerTransformer(method="box-cox"),
               pre.PowerTransformer(method="box-cox", standardize=False), positive, repeat=1)
    yield pair("PolynomialFeatures deg 2 1e5x20", zq.PolynomialFeatures(degree=2), pre.PolynomialFeatures(degree=2),
               poly_x, out)
    var = lambda o, t, x: _diff(o.explained_variance_, t.explained_variance_)  # noqa: E731
    yield pair("PCA 10 covariance 1e5x100", zq.PCA(n_components=10, svd_solver="covariance_eigh"),
               dec.PCA(n_components=10, svd_solver="covariance_eigh"), wide, var)
    yield pair("PCA 10 randomized (approx.) 1e5x100", zq.PCA(n_components=10, svd_solver="randomized"),
               dec.PCA(n_components=10, svd_solver="randomized", random_state=0), wide, var)
    yield pair("TruncatedSVD 10 1e5x100", zq.TruncatedSVD(n_components=10),
               dec.TruncatedSVD(n_components=10, random_state=0), wide)
    yield from standard_scaler_cases(zq, pre, big)
    print(f"# threads: ours the oneTBB pool and OpenBLAS defaults, scikit-learn NumPy/OpenBLAS defaults "
          f"({os.cpu_count()} cores)")


def earlier_build():
    """The vororo module of the build ZQ_BENCH_BEFORE names, loaded beside ours
    under a name of its own (its native file keeps its own state), or None."""
    folder = os.environ.get("ZQ_BENCH_BEFORE")
    if not folder:
        return None
    path = glob.glob(os.path.join(folder, "zavaroza*.so"))[0]
    loader = importlib.machinery.ExtensionFileLoader("zavaroza", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_file_location("zavaroza", path, loader=loader))
    loader.exec_module(module)
    return module


def exact_variances(x):
    """Column variances in extended precision about an exactly summed mean."""
    import math
    wide = x.astype(np.longdouble)
    means = np.array([math.fsum(x[:, j]) / len(x) for j in range(x.shape[1])], dtype=np.longdouble)
    return ((wide - means) ** 2).mean(axis=0)


def standard_scaler_cases(zq, pre, big, repeat=7):
    before = earlier_build()
    rng = np.random.default_rng(5)
    measured = 1e6 + 0.01 * rng.standard_normal((100_000, 1))  # measurements with a small spread
    sides = [("ours", zq)] + ([("before", before)] if before else [])

    def fit(cls, x):
        def run():
            s = cls()
            s.fit(x)
            return s
        return run

    def partial(cls, x, batches=10):
        parts = np.array_split(x, batches)

        def run():
            s = cls()
            for b in parts:
                s.partial_fit(b)
            return s
        return run

    for label, x in (("1e6x20", big), ("1e5x1 near 1e6", measured)):
        exact = exact_variances(x)
        fitted = {name: m.StandardScaler() for name, m in sides}
        for s in fitted.values():
            s.fit(x)
        peer_fitted = pre.StandardScaler().fit(x)
        steps = [
            ("fit", {n: fit(m.StandardScaler, x) for n, m in sides}, fit(pre.StandardScaler, x)),
            ("partial_fit x10", {n: partial(m.StandardScaler, x) for n, m in sides}, partial(pre.StandardScaler, x)),
            ("transform", {n: (lambda s=fitted[n]: s.transform(x)) for n, _ in sides},
             lambda: peer_fitted.transform(x)),
        ]
        for step, ours, theirs in steps:
            times = {n: [] for n in ours}
            peer = []
            for _ in range(repeat):  # every side in turn, so a drift in load falls on all
                for n, call in ours.items():
                    start = time.perf_counter()
                    call()
                    times[n].append(time.perf_counter() - start)
                start = time.perf_counter()
                theirs()
                peer.append(time.perf_counter() - start)
            result = {n: call() for n, call in ours.items()} if step != "transform" else fitted
            peer_result = theirs() if step != "transform" else peer_fitted
            sk_error = float(np.max(np.abs(peer_result.var_ / exact - 1)))
            for n in ours:
                error = float(np.max(np.abs(np.array(result[n].var_) / exact - 1)))
                name = "" if n == "ours" else " (earlier build)"
                yield (f"StandardScaler {step} {label}{name}: var_ error {error:.0e} (sk {sk_error:.0e})",
                       statistics.median(times[n]), "scikit-learn", statistics.median(peer))
