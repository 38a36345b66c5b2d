"""Fit times of the iterative linear models on well-posed data (10^5 x 20,
standard normal columns) beside scikit-learn's on the same data, with the
held-out score of both in the case name. Run it under two builds in turn
(A B A B) to compare them: the figures are medians of five fits.

    PYTHONPATH=<build>/python python bench/bench_iterative_fits.py
"""

import sys
import time
import warnings

import numpy as np

sys.path.insert(0, __import__("os").path.dirname(__file__))
from run import median_of  # noqa: E402


def _data(n=100_000, p=20, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.normal(size=(n, p))
    w = np.linspace(-1.0, 1.0, p)
    y = x @ w + 0.5 + 0.5 * rng.normal(size=n)
    t = (x @ w + rng.logistic(size=n) > 0).astype(np.int64)
    t3 = np.digitize(x @ w + 0.5 * rng.normal(size=n), [-1.0, 1.0]).astype(np.int64)
    return x, y, t, t3


def _cases():
    import vororo as zq
    x, y, t, t3 = _data()
    out = [
        ("LogisticRegression", zq.LogisticRegression, {}, t, True),
        ("LogisticRegression 3 classes", zq.LogisticRegression, {}, t3, True),
        ("Lasso(alpha=0.01)", zq.Lasso, {"alpha": 0.01}, y, False),
        ("ElasticNet(alpha=0.01)", zq.ElasticNet, {"alpha": 0.01}, y, False),
        ("LinearSVC", zq.LinearSVC, {}, t, True),
        ("LinearSVR", zq.LinearSVR, {}, y, False),
        ("SGDClassifier", zq.SGDClassifier, {}, t, True),
        ("SGDRegressor", zq.SGDRegressor, {}, y, False),
    ]
    return x, out


def _peer(name):
    try:
        from sklearn import linear_model as lm
        from sklearn import svm
    except ImportError:
        return None
    return {
        "LogisticRegression": lambda: lm.LogisticRegression(),
        "LogisticRegression 3 classes": lambda: lm.LogisticRegression(),
        "Lasso(alpha=0.01)": lambda: lm.Lasso(alpha=0.01),
        "ElasticNet(alpha=0.01)": lambda: lm.ElasticNet(alpha=0.01),
        "LinearSVC": lambda: svm.LinearSVC(),
        "LinearSVR": lambda: svm.LinearSVR(),
        "SGDClassifier": lambda: lm.SGDClassifier(),
        "SGDRegressor": lambda: lm.SGDRegressor(),
    }[name]()


def _score(model, x, target, classifier):
    pred = np.asarray(model.predict(x))
    if classifier:
        return float(np.mean(pred == target))
    return 1.0 - float(np.sum((target - pred) ** 2)) / float(np.sum((target - target.mean()) ** 2))


def main():
    warnings.filterwarnings("ignore")
    x, cases = _cases()
    cut = 80_000
    for name, cls, params, target, classifier in cases:
        ours = cls(**params)
        t_ours = median_of(lambda: ours.fit(x[:cut], target[:cut]), repeat=5)
        s_ours = _score(ours, x[cut:], target[cut:], classifier)
        line = f"{name:32s} ours {t_ours * 1e3:8.1f} ms (score {s_ours:.4f})"
        peer = _peer(name)
        if peer is not None:
            time.sleep(0.2)
            t_peer = median_of(lambda: peer.fit(x[:cut], target[:cut]), repeat=5)
            line += f"   scikit-learn {t_peer * 1e3:8.1f} ms (score {_score(peer, x[cut:], target[cut:], classifier):.4f})"
        print(line, flush=True)


if __name__ == "__main__":
    main()
