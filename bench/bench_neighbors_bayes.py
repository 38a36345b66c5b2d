"""Nearest neighbours, nearest centroid and naive Bayes against scikit-learn
on the same data in the same run. k-NN: 10^5 training rows and 10^4 queries
at d = 8 (our tree) and d = 64 (our scan), fit plus predict, scikit-learn
with n_jobs=-1; nearest centroid and naive Bayes: fit plus predict on
10^6 x 20. The case name carries the share of equal predictions."""

import os
import time

import numpy as np

from run import best_of


def _settled(fn, repeat):
    time.sleep(0.3)  # let the other side's pool threads go idle
    return best_of(fn, repeat=repeat)


def _fit_predict(est, x, y, q):
    est.fit(x, y)
    return est.predict(q)


def _pair(label, ours, theirs, x, y, q, repeat):
    a = np.asarray(_fit_predict(ours, x, y, q))
    b = np.asarray(_fit_predict(theirs, x, y, q))
    # Regressors' means are added in another order: equal up to rounding.
    same = float(np.mean(np.isclose(a, b, rtol=1e-12, atol=0.0) if a.dtype.kind == "f" else a == b))
    t_ours = _settled(lambda: _fit_predict(ours, x, y, q), repeat)
    t_theirs = _settled(lambda: _fit_predict(theirs, x, y, q), repeat)
    return f"{label} (equal {same:.4f})", t_ours, "scikit-learn", t_theirs


def cases():
    import vororo as zq
    from sklearn import naive_bayes, neighbors

    threads = os.cpu_count()
    rng = np.random.default_rng(0)
    for d in (8, 64):
        x = rng.normal(size=(100_000, d))
        q = rng.normal(size=(10_000, d))
        labels = (x[:, 0] + x[:, 1] > 0).astype(np.int64) + (x[:, 2] > 0.5)
        targets = x[:, 0] * 2.0 + x[:, 1]
        yield _pair(f"knn classifier d={d} ({threads} threads)", zq.KNeighborsClassifier(),
                    neighbors.KNeighborsClassifier(n_jobs=-1), x, labels, q, 3)
        yield _pair(f"knn regressor d={d}", zq.KNeighborsRegressor(), neighbors.KNeighborsRegressor(n_jobs=-1),
                    x, targets, q, 3)

    x = rng.normal(size=(1_000_000, 20))
    y = (x[:, 0] > 0).astype(np.int64) + (x[:, 1] > 0) * 2
    counts = np.floor(np.abs(x) * 3.0)
    yield _pair("nearest centroid 1e6x20", zq.NearestCentroid(), neighbors.NearestCentroid(), x, y, x, 3)
    yield _pair("gaussian nb 1e6x20", zq.GaussianNB(), naive_bayes.GaussianNB(), x, y, x, 3)
    yield _pair("bernoulli nb 1e6x20", zq.BernoulliNB(), naive_bayes.BernoulliNB(), x, y, x, 3)
    yield _pair("multinomial nb 1e6x20", zq.MultinomialNB(), naive_bayes.MultinomialNB(), counts, y, counts, 3)
