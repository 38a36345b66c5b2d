"""Trees and ensembles against scikit-learn: fit and predict on the same
fixed-seed data in the same run, with the held-out score of both (R^2 for the
regressors, accuracy for the classifiers) in the case name.

Settings match: max_depth 10 for the trees and forests (forests 100 trees,
n_jobs=-1 on the peer's side, max_features "sqrt" for both regressors),
AdaBoost with the peers' default weak learners (depth-3 regression trees,
stumps), gradient boosting with 100 stages of depth 3 and learning rate 0.1,
also against HistGradientBoosting* (max_depth=3, early_stopping=False).
Threads: ours use the whole pool; single trees, AdaBoost and
GradientBoosting* of the peer run on one thread, its forests and
HistGradientBoosting* on all cores. `BENCH_TREES_ROWS=100000` (or 1000000)
runs one size only."""

import os

import numpy as np

from bench_linear import _score, _settled, _split


def _data(n, p, seed):
    rng = np.random.default_rng(seed)
    x = rng.uniform(-1.0, 1.0, (n, p))
    y = np.sin(3.0 * x[:, 0]) + x[:, 1] ** 2 + 0.5 * x[:, 2] * x[:, 3] + 0.2 * rng.uniform(-1.0, 1.0, n)
    return x, y


def _pair(label, ours, theirs, peer, data, classifier, repeat):
    xtr, ytr, xte, yte = data
    t_fit_ours = _settled(lambda: ours.fit(xtr, ytr), repeat)
    t_fit_theirs = _settled(lambda: theirs.fit(xtr, ytr), repeat)
    t_pred_ours = _settled(lambda: ours.predict(xte), 3)
    t_pred_theirs = _settled(lambda: theirs.predict(xte), 3)
    scores = f"{_score(ours.predict(xte), yte, classifier):.4f} vs {_score(theirs.predict(xte), yte, classifier):.4f}"
    yield f"{label} fit ({scores})", t_fit_ours, peer, t_fit_theirs
    yield f"{label} predict", t_pred_ours, peer, t_pred_theirs


def cases():
    import vororo as zq
    from sklearn import ensemble as en
    from sklearn import tree as tr

    only = os.environ.get("BENCH_TREES_ROWS")
    sizes = [int(only)] if only else [100_000, 1_000_000]
    for n in sizes:
        x, y = _data(n, 20, n)
        reg = _split(x, y)
        cls = _split(x, (y > np.median(y)).astype(np.int32))
        tag = "1e5x20" if n == 100_000 else "1e6x20"
        rep = 2 if n == 100_000 else 1
        rows = [
            ("DecisionTreeRegressor", zq.DecisionTreeRegressor(max_depth=10), tr.DecisionTreeRegressor(max_depth=10),
             "sklearn 1 thread", reg, False),
            ("DecisionTreeClassifier", zq.DecisionTreeClassifier(max_depth=10),
             tr.DecisionTreeClassifier(max_depth=10), "sklearn 1 thread", cls, True),
            ("RandomForestRegressor", zq.RandomForestRegressor(max_depth=10),
             en.RandomForestRegressor(max_depth=10, max_features="sqrt", n_jobs=-1), "sklearn all cores", reg, False),
            ("RandomForestClassifier", zq.RandomForestClassifier(max_depth=10),
             en.RandomForestClassifier(max_depth=10, n_jobs=-1), "sklearn all cores", cls, True),
        ]
        if n == 100_000:
            rows += [
                ("AdaBoostRegressor", zq.AdaBoostRegressor(), en.AdaBoostRegressor(), "sklearn 1 thread", reg, False),
                ("AdaBoostClassifier", zq.AdaBoostClassifier(), en.AdaBoostClassifier(), "sklearn 1 thread", cls, True),
                ("GradientBoostingRegressor", zq.GradientBoostingRegressor(), en.GradientBoostingRegressor(),
                 "sklearn 1 thread", reg, False),
                ("GradientBoostingClassifier", zq.GradientBoostingClassifier(), en.GradientBoostingClassifier(),
                 "sklearn 1 thread", cls, True),
            ]
        rows += [
            ("GradientBoostingRegressor", zq.GradientBoostingRegressor(),
             en.HistGradientBoostingRegressor(max_iter=100, learning_rate=0.1, max_depth=3, early_stopping=False),
             "sklearn Hist all cores", reg, False),
            ("GradientBoostingClassifier", zq.GradientBoostingClassifier(),
             en.HistGradientBoostingClassifier(max_iter=100, learning_rate=0.1, max_depth=3, early_stopping=False),
             "sklearn Hist all cores", cls, True),
        ]
        for name, ours, theirs, peer, data, classifier in rows:
            yield from _pair(f"{name} {tag}", ours, theirs, peer, data, classifier, rep)
