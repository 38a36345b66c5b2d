"""Model quality against scikit-learn: three estimators whose held-out score
once trailed the peer's, each scored as the mean over five fixed splits with
the same hyperparameters on both sides.

- RandomForestClassifier(n_estimators=100, max_depth=10, max_features="sqrt")
  on the wine data (accuracy);
- SGDClassifier (hinge, alpha 1e-4, max_iter 1000, tol 1e-3) on the iris data
  (accuracy): raw features; standardised ones (the scaler fitted on the
  training part of each split); standardised with the training rows sorted by
  class; and standardised with eta0=10, the first step of the peer's
  "optimal" schedule at this alpha (alpha^-1/4), where ours starts at eta0
  (default 1.0) and decays by the same 1 / (alpha t + 1 / eta0) law;
- GradientBoostingClassifier() (defaults on both sides) on the wine data
  (accuracy), also on splits holding out a quarter;
- AdaBoostRegressor(n_estimators=50, learning_rate=1.0, depth-3 trees, linear
  loss) on make_regression(n_samples=1000, n_features=20, random_state=0)
  (R^2); ours combines its trees by their weighted mean, the peer by the
  weighted median, so a second row also scores the peer's fitted trees
  combined by the weighted mean (its estimators_ and estimator_weights_).

Splits: train_test_split(test_size=0.3, random_state=s) for s = 0..4,
stratified for the classifiers. The peer keeps its own defaults otherwise
(random_state fixed per split so its figure is repeatable). Times are the
whole fit + predict of the five splits; ours use the whole pool, the peer's
forest n_jobs=-1, its SGD and AdaBoost one thread.

`python bench/bench_ml_quality.py` prints one row per case; under
`bench/run.py ml_quality` the rows are the fit+predict times with the two
mean scores in the case name."""

import time

import numpy as np

SEEDS = range(5)


def _splits(x, y, stratify, test_size=0.3):
    from sklearn.model_selection import train_test_split

    for s in SEEDS:
        yield train_test_split(x, y, test_size=test_size, random_state=s, stratify=y if stratify else None)


def _scaled(xtr, xte):
    mean, std = xtr.mean(axis=0), xtr.std(axis=0)
    std[std == 0] = 1.0
    return (xtr - mean) / std, (xte - mean) / std


def _r2(pred, y):
    return 1.0 - float(((y - pred) ** 2).sum()) / float(((y - y.mean()) ** 2).sum())


def _accuracy(pred, y):
    return float((np.asarray(pred) == y).mean())


def _sorted_by_class(xtr, ytr):
    order = np.argsort(ytr, kind="stable")
    return np.ascontiguousarray(xtr[order]), np.ascontiguousarray(ytr[order])


class _WeightedMean:
    """The peer's AdaBoost regressor, its trees combined by their weighted mean."""

    def __init__(self, model):
        self.model = model

    def fit(self, x, y):
        self.model.fit(x, y)

    def predict(self, x):
        weights = self.model.estimator_weights_[: len(self.model.estimators_)]
        preds = np.array([e.predict(x) for e in self.model.estimators_])
        return weights @ preds / weights.sum()


def _run(make, data, score, prep, seed_peer):
    """Mean score and total seconds over the five splits for one side."""
    scores, seconds = [], 0.0
    for s, (xtr, xte, ytr, yte) in enumerate(data):
        if prep in ("scale", "sort"):
            xtr, xte = _scaled(xtr, xte)
        if prep == "sort":
            xtr, ytr = _sorted_by_class(xtr, ytr)
        model = make(s) if seed_peer else make()
        start = time.perf_counter()
        model.fit(xtr, ytr)
        pred = model.predict(xte)
        seconds += time.perf_counter() - start
        scores.append(score(np.asarray(pred), yte))
    return float(np.mean(scores)), seconds


def rows():
    """(case, metric, ours mean, peer mean, ours seconds, peer seconds)."""
    import vororo as zq
    from sklearn import datasets, ensemble, linear_model, tree

    wine = datasets.load_wine()
    xw, yw = np.ascontiguousarray(wine.data, dtype=np.float64), wine.target.astype(np.int32)
    iris = datasets.load_iris()
    xi, yi = np.ascontiguousarray(iris.data, dtype=np.float64), iris.target.astype(np.int32)
    xr, yr = datasets.make_regression(n_samples=1000, n_features=20, random_state=0)
    xr = np.ascontiguousarray(xr, dtype=np.float64)

    def sgd(eta0=1.0):
        return lambda: zq.SGDClassifier(loss="hinge", alpha=0.0001, max_iter=1000, tol=0.001, eta0=eta0)

    def peer_sgd(s):
        return linear_model.SGDClassifier(loss="hinge", alpha=0.0001, max_iter=1000, tol=0.001, random_state=s)

    def ada():
        return lambda: zq.AdaBoostRegressor(n_estimators=50, learning_rate=1.0, max_depth=3)

    def peer_ada(s):
        return ensemble.AdaBoostRegressor(tree.DecisionTreeRegressor(max_depth=3), n_estimators=50,
                                          learning_rate=1.0, loss="linear", random_state=s)

    cases = [
        ("RandomForestClassifier wine", "accuracy", xw, yw, True, None, _accuracy,
         lambda: zq.RandomForestClassifier(n_estimators=100, max_depth=10, max_features="sqrt"),
         lambda s: ensemble.RandomForestClassifier(n_estimators=100, max_depth=10, max_features="sqrt",
                                                   n_jobs=-1, random_state=s)),
        ("SGDClassifier iris", "accuracy", xi, yi, True, None, _accuracy, sgd(), peer_sgd),
        ("SGDClassifier iris scaled", "accuracy", xi, yi, True, "scale", _accuracy, sgd(), peer_sgd),
        ("SGDClassifier iris scaled, sorted", "accuracy", xi, yi, True, "sort", _accuracy, sgd(), peer_sgd),
        ("SGDClassifier iris scaled, eta0=10", "accuracy", xi, yi, True, "scale", _accuracy, sgd(10.0), peer_sgd),
        ("AdaBoostRegressor make_regression", "R^2", xr, yr, False, None, _r2, ada(), peer_ada),
        ("AdaBoostRegressor, peer by weighted mean", "R^2", xr, yr, False, None, _r2, ada(),
         lambda s: _WeightedMean(peer_ada(s))),
        # The default split (a quarter held out), where the stage trees once
        # split on residual noise: 0.947 against 0.956 before that.
        ("GradientBoostingClassifier wine, test 0.25", "accuracy", xw, yw, True, None, _accuracy,
         lambda: zq.GradientBoostingClassifier(), lambda s: ensemble.GradientBoostingClassifier(random_state=s), 0.25),
        ("GradientBoostingClassifier wine", "accuracy", xw, yw, True, None, _accuracy,
         lambda: zq.GradientBoostingClassifier(), lambda s: ensemble.GradientBoostingClassifier(random_state=s)),
    ]
    for name, metric, x, y, stratify, prep, score, ours, peer, *test_size in cases:
        data = list(_splits(x, y, stratify, *test_size))
        m_ours, t_ours = _run(ours, data, score, prep, False)
        m_peer, t_peer = _run(peer, data, score, prep, True)
        yield name, metric, m_ours, m_peer, t_ours, t_peer


def cases():
    for name, metric, m_ours, m_peer, t_ours, t_peer in rows():
        yield f"{name} {metric} {m_ours:.4f} vs {m_peer:.4f}", t_ours, "sklearn", t_peer


def main():
    print(f"{'case':44} {'metric':8} {'ours':>7} {'sklearn':>7} {'diff':>7} {'ours s':>8} {'sklearn s':>9}")
    for name, metric, m_ours, m_peer, t_ours, t_peer in rows():
        print(f"{name:44} {metric:8} {m_ours:7.4f} {m_peer:7.4f} {m_ours - m_peer:+7.4f} {t_ours:8.3f} {t_peer:9.3f}")


if __name__ == "__main__":
    main()
