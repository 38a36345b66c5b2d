"""SGDClassifier's accuracy beside scikit-learn's on the same standardised
splits. The reference figures were measured with scikit-learn 1.9
(SGDClassifier(alpha=1e-4), hinge), as the mean over ten random_state sets of
the mean over the five splits below; scikit-learn is not a test dependency."""

import pathlib

import numpy as np
import pytest

import vororo as v

REFERENCE = {"iris": 0.9411, "three_classes": 0.7823}


def iris():
    data = np.loadtxt(pathlib.Path(__file__).parent / "iris.csv", delimiter=",")
    return data[:, :4], data[:, 4].astype(np.int64)


def three_classes(seed=0):
    """1500 rows of 20 features: three classes of two Gaussian clusters each in
    ten informative features, beside ten features of noise."""
    rng = np.random.default_rng(seed)
    centres = rng.normal(0, 1.5, (6, 10))
    which = rng.integers(0, 6, 1500)
    x = np.hstack([centres[which] + rng.normal(0, 1, (1500, 10)), rng.normal(0, 1, (1500, 10))])
    return x, (which % 3).astype(np.int64)


def mean_accuracy(x, y, **params):
    """Five stratified 75/25 splits, each standardised on its training part."""
    scores = []
    for s in range(5):
        rng = np.random.default_rng(s)
        test = np.zeros(len(y), bool)
        for c in np.unique(y):
            rows = rng.permutation(np.flatnonzero(y == c))
            test[rows[: len(rows) // 4]] = True
        mu, sd = x[~test].mean(0), x[~test].std(0)
        model = v.SGDClassifier(**params)
        model.fit((x[~test] - mu) / sd, y[~test])
        scores.append(model.score((x[test] - mu) / sd, y[test]))
    return float(np.mean(scores))


@pytest.mark.parametrize("name,params,allowance", [
    ("three_classes", {}, 0.02),
    # The default initial rate of 1 (a decay offset of 1 / (alpha * eta0) =
    # 10^4 rows) steps more timidly than scikit-learn's rule, which starts at
    # alpha ** -0.25 = 10 for the hinge loss: on 112 training rows that costs
    # about 0.02 to 0.03. With that rate the two schedules are the same.
    ("iris", {}, 0.03),
    ("iris", {"eta0": 10.0}, 0.02),
])
def test_accuracy_beside_scikit_learn(name, params, allowance):
    x, y = iris() if name == "iris" else three_classes()
    assert mean_accuracy(x, y, **params) >= REFERENCE[name] - allowance
