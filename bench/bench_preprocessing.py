"""Scalers, distribution transformers, polynomial features and the
decompositions against scikit-learn: fit + transform on the same data in the
same run. Where the algorithms agree (scalers, PCA variances) the case name
carries the largest difference between the two outputs."""

import os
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
    print(f"# threads: ours the oneTBB pool and OpenBLAS defaults, scikit-learn NumPy/OpenBLAS defaults "
          f"({os.cpu_count()} cores)")
