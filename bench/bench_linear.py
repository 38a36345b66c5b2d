"""Linear models and linear SVMs against scikit-learn: fit and predict on the
same data in the same run, with the held-out score of both (R^2 for the
regressors, accuracy for the classifiers) in the case name."""

import time

import numpy as np

from run import best_of


def _settled(fn, repeat):
    # Both libraries leave BLAS or pool threads spinning for a moment after a
    # call; a short pause keeps one side's leftovers out of the other's times.
    time.sleep(0.3)
    return best_of(fn, repeat=repeat)


def _regression(n, p, seed):
    rng = np.random.default_rng(seed)
    x = rng.uniform(-1.0, 1.0, (n, p))
    w = np.array([0.1 * (j % 7) - 0.3 for j in range(p)])
    y = x @ w + 0.5 + 0.3 * rng.uniform(-1.0, 1.0, n)
    return x, y


def _split(x, y):
    cut = int(len(y) * 0.8)
    return x[:cut], y[:cut], x[cut:], y[cut:]


def _score(pred, y, classifier):
    pred = np.asarray(pred)
    if classifier:
        return float(np.mean(pred == y))
    sst = float(np.sum((y - y.mean()) ** 2))
    return 1.0 - float(np.sum((y - pred) ** 2)) / sst


def _pair(label, ours, theirs, data, classifier, repeat):
    xtr, ytr, xte, yte = data
    t_fit_ours = _settled(lambda: ours.fit(xtr, ytr), repeat)
    t_fit_theirs = _settled(lambda: theirs.fit(xtr, ytr), repeat)
    t_pred_ours = _settled(lambda: ours.predict(xte), 10)
    t_pred_theirs = _settled(lambda: theirs.predict(xte), 10)
    s_ours = _score(ours.predict(xte), yte, classifier)
    s_theirs = _score(theirs.predict(xte), yte, classifier)
    scores = f"{s_ours:.4f} vs {s_theirs:.4f}"
    yield f"{label} fit ({scores})", t_fit_ours, "scikit-learn", t_fit_theirs
    yield f"{label} predict", t_pred_ours, "scikit-learn", t_pred_theirs


def cases():
    import warnings

    import vororo as zq
    from sklearn import linear_model as lm
    from sklearn import svm

    warnings.filterwarnings("ignore")  # convergence notices of the peer
    x, y = _regression(100_000, 50, 0)
    reg = _split(x, y)
    labels = (y > 0.5).astype(np.int32)
    cls = _split(x, labels)
    three = _split(x, np.digitize(y, [0.2, 0.8]).astype(np.int32))

    rows = [
        ("LinearRegression 1e5x50", zq.LinearRegression(), lm.LinearRegression(), reg, False, 5),
        ("Ridge 1e5x50", zq.Ridge(alpha=1.0), lm.Ridge(alpha=1.0), reg, False, 5),
        ("RidgeClassifier 1e5x50", zq.RidgeClassifier(alpha=1.0), lm.RidgeClassifier(alpha=1.0), cls, True, 5),
        ("ElasticNet 1e5x50", zq.ElasticNet(alpha=0.01, l1_ratio=0.5), lm.ElasticNet(alpha=0.01, l1_ratio=0.5),
         reg, False, 3),
        ("Lasso 1e5x50", zq.Lasso(alpha=0.01), lm.Lasso(alpha=0.01), reg, False, 3),
        ("LogisticRegression 1e5x50", zq.LogisticRegression(C=1.0), lm.LogisticRegression(C=1.0, max_iter=1000),
         cls, True, 3),
        ("LogisticRegression 3 classes", zq.LogisticRegression(C=1.0), lm.LogisticRegression(C=1.0, max_iter=1000),
         three, True, 3),
        ("SGDRegressor 1e5x50", zq.SGDRegressor(), lm.SGDRegressor(), reg, False, 3),
        ("SGDClassifier 1e5x50", zq.SGDClassifier(), lm.SGDClassifier(), cls, True, 3),
        ("LinearSVC 1e5x50", zq.LinearSVC(C=1.0), svm.LinearSVC(C=1.0), cls, True, 3),
        ("LinearSVR 1e5x50", zq.LinearSVR(C=1.0, epsilon=0.1), svm.LinearSVR(C=1.0, epsilon=0.1), reg, False, 1),
    ]
    for row in rows:
        yield from _pair(*row)

    bx, by = _regression(1_000_000, 20, 1)
    big = _split(bx, by)
    big_cls = _split(bx, (by > 0.5).astype(np.int32))
    yield from _pair("LinearRegression 1e6x20", zq.LinearRegression(), lm.LinearRegression(), big, False, 3)
    yield from _pair("Ridge 1e6x20", zq.Ridge(alpha=1.0), lm.Ridge(alpha=1.0), big, False, 3)
    yield from _pair("RidgeClassifier 1e6x20", zq.RidgeClassifier(alpha=1.0), lm.RidgeClassifier(alpha=1.0),
                     big_cls, True, 3)

    # Wide rows: the normal equations' d x d sums and the Cholesky factor dominate.
    wx, wy = _regression(6_250, 2_000, 2)
    wide = _split(wx, wy)
    yield from _pair("Ridge 5e3x2000 (wide)", zq.Ridge(alpha=1.0), lm.Ridge(alpha=1.0), wide, False, 3)
    yield from _pair("LinearRegression 5e3x2000 (wide)", zq.LinearRegression(), lm.LinearRegression(), wide, False, 3)
