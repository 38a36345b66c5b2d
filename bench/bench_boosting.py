"""Gradient boosting against LightGBM and scikit-learn's HistGradientBoosting*:
fit and predict on the same fixed-seed data in the same run, the three sides
timed in turn within every repetition (medians), the held-out score (R^2 for
the regressors, accuracy for the classifiers) beside every fit.

Settings match: 100 stages, depth 3 (LightGBM num_leaves 8, so its leaf-wise
trees are the full depth-3 trees), learning rate 0.1, at least one row a
leaf, no row or feature sampling, no early stopping. Our classifier grows
two trees a stage for two classes, the peers one.

Threads: every side uses the CPUs this process may run on (our pool follows
the affinity mask, LightGBM gets num_threads, scikit-learn's OpenMP follows
the mask). One thread: `taskset -c 0 python bench/run.py boosting`.
`BENCH_BOOST_ROWS=100000` (or 1000000) runs one size only;
`BENCH_BOOST_REPEAT` sets the repetitions (default 3 at 1e5, 1 at 1e6);
`BENCH_BOOST_ONLY=regressor` (or classifier) runs one model only."""

import os
import time

import numpy as np

from bench_linear import _score, _split
from bench_trees import _data


def _timed(fn):
    time.sleep(0.2)  # let the other side's pool threads go idle
    start = time.perf_counter()
    fn()
    return time.perf_counter() - start


def _median(values):
    values = sorted(values)
    return values[len(values) // 2]


def _sides(classifier, threads):
    import lightgbm as lgb
    import vororo as zq
    from sklearn import ensemble as en
    common = dict(n_estimators=100, learning_rate=0.1, max_depth=3, num_leaves=8, min_child_samples=1,
                  min_child_weight=0.0, reg_lambda=0.0, subsample=1.0, colsample_bytree=1.0, num_threads=threads,
                  verbose=-1)
    hist = dict(max_iter=100, learning_rate=0.1, max_depth=3, min_samples_leaf=1, early_stopping=False)
    if classifier:
        return (zq.GradientBoostingClassifier(), {"lightgbm": lgb.LGBMClassifier(**common),
                                                  "sklearn Hist": en.HistGradientBoostingClassifier(**hist)})
    return (zq.GradientBoostingRegressor(), {"lightgbm": lgb.LGBMRegressor(**common),
                                             "sklearn Hist": en.HistGradientBoostingRegressor(**hist)})


def _case(name, data, classifier, threads, repeat):
    xtr, ytr, xte, yte = data
    ours, peers = _sides(classifier, threads)
    fit = {"ours": []} | {p: [] for p in peers}
    pred = {"ours": []} | {p: [] for p in peers}
    models = {"ours": ours} | peers
    for _ in range(repeat):
        for side, model in models.items():
            fit[side].append(_timed(lambda: model.fit(xtr, ytr)))
        for side, model in models.items():
            pred[side].append(_timed(lambda: model.predict(xte)))
    scores = {side: _score(model.predict(xte), yte, classifier) for side, model in models.items()}
    for peer in peers:
        label = f"{name} fit ({scores['ours']:.4f} vs {scores[peer]:.4f})"
        yield label, _median(fit["ours"]), f"{peer} {threads}t", _median(fit[peer])
    for peer in peers:
        yield f"{name} predict", _median(pred["ours"]), f"{peer} {threads}t", _median(pred[peer])


def cases():
    try:
        import lightgbm  # noqa: F401
    except ImportError as missing:
        raise ImportError(f"lightgbm not installed ({missing})")
    threads = len(os.sched_getaffinity(0))
    only = os.environ.get("BENCH_BOOST_ROWS")
    sizes = [int(only)] if only else [100_000, 1_000_000]
    load = os.getloadavg()[0]
    for n in sizes:
        x, y = _data(n, 20, n)
        reg = _split(x, y)
        cls = _split(x, (y > np.median(y)).astype(np.int32))
        tag = f"{n:.0e}".replace("+0", "").replace("+", "") + f"x20 {threads}t load {load:.1f}"
        repeat = int(os.environ.get("BENCH_BOOST_REPEAT", 3 if n <= 100_000 else 1))
        only_model = os.environ.get("BENCH_BOOST_ONLY", "")
        if only_model != "classifier":
            yield from _case(f"GBRegressor {tag}", reg, False, threads, repeat)
        if only_model != "regressor":
            yield from _case(f"GBClassifier {tag}", cls, True, threads, repeat)
