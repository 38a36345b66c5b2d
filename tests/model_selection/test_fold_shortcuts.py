"""The estimator's own score taken from fold statistics equals a full fit and score.

Under "auto" the linear models and k-NN are scored from per-fold cross products
and neighbour lists; under a scoring name that means the same number (accuracy
for a classifier under "neg_mean_squared_error", R² for a regressor under "f1")
every candidate is fitted and predicted in full. The two must agree.
"""

import numpy as np
import pytest

import vororo as v

CLASSIFIERS = {"LogisticRegression", "KNeighborsClassifier"}


def _data(kind):
    rng = np.random.default_rng(11)
    x = rng.normal(size=(150, 5))
    if kind == "overlap":  # two classes, standardised, not separable
        y = (x @ np.array([1.0, -1.0, 0.5, 0.0, 0.3]) + rng.normal(size=150) > 0).astype(np.int64)
        return (x - x.mean(0)) / x.std(0), y
    if kind == "labels_2_5":
        y = np.where(x[:, 0] + 0.8 * rng.normal(size=150) > 0, 5, 2)
        return x, y
    if kind == "three_class":
        return x, np.digitize(x[:, 0] + 0.5 * x[:, 1] + 0.4 * rng.normal(size=150), [-0.5, 0.5]).astype(np.int64)
    if kind == "grid_points":  # integer features: many equal distances
        xi = np.round(x * 1.5)
        return xi, (xi[:, 0] + xi[:, 1] + rng.integers(-1, 2, size=150) > 0).astype(np.int64)
    y = x @ np.array([2.0, -1.0, 0.5, 0.0, 1.0]) + 4 + 0.5 * rng.normal(size=150)
    if kind == "constant_column":
        x = np.hstack([x, np.full((150, 1), 2.5)])
    if kind == "grid_points_target":
        x = np.round(x * 1.5)
    return x, y


def _general(name):
    return "neg_mean_squared_error" if name in CLASSIFIERS else "f1"


CASES = [
    ("LogisticRegression", "overlap", {"C": [0.001, 0.05, 1.0, 100.0], "fit_intercept": [True, False]}),
    ("LogisticRegression", "overlap", {"C": [0.01, 1.0], "max_iter": [3, 100], "tol": [1e-2, 1e-6]}),
    ("LogisticRegression", "labels_2_5", {"C": [0.1, 10.0]}),
    ("LogisticRegression", "three_class", {"C": [0.1, 10.0]}),
    ("Ridge", "plain", {"alpha": [0.0, 0.1, 10.0], "fit_intercept": [True, False]}),
    ("Ridge", "constant_column", {"alpha": [0.0, 1.0], "fit_intercept": [True, False]}),
    ("LinearRegression", "plain", {"fit_intercept": [True, False]}),
    ("LinearRegression", "constant_column", {"fit_intercept": [True, False]}),
    ("Lasso", "constant_column", {"alpha": [0.01, 0.5], "max_iter": [2, 1000], "fit_intercept": [True, False]}),
    ("ElasticNet", "plain", {"alpha": [0.05, 1.0], "l1_ratio": [0.2, 0.8], "fit_intercept": [True, False]}),
    ("KNeighborsRegressor", "plain", {"n_neighbors": [1, 4, 12], "weights": ["uniform", "distance"]}),
    ("KNeighborsRegressor", "grid_points_target", {"n_neighbors": [1, 2, 5, 9], "weights": ["uniform", "distance"]}),
    ("KNeighborsClassifier", "three_class", {"n_neighbors": [1, 2, 4, 10], "weights": ["uniform", "distance"]}),
    ("KNeighborsClassifier", "grid_points", {"n_neighbors": [1, 2, 3, 6], "weights": ["uniform", "distance"]}),
]


@pytest.mark.parametrize("name,kind,grid", CASES, ids=[f"{c[0]}-{c[1]}-{i}" for i, c in enumerate(CASES)])
def test_shortcut_scores_equal_full_fits(name, kind, grid):
    x, y = _data(kind)
    fast = v.cross_val_score(name, x, y, cv=4, seed=5)
    full = v.cross_val_score(name, x, y, cv=4, seed=5, scoring=_general(name))
    assert fast == pytest.approx(full, abs=1e-6)
    searches = []
    for scoring in ("auto", _general(name)):
        s = v.GridSearchCV(name, grid, cv=3, seed=2, scoring=scoring)
        s.fit(x, y)
        searches.append(s)
    a, b = (np.array(s.cv_results_["mean_test_score"]) for s in searches)
    np.testing.assert_allclose(a, b, rtol=0, atol=1e-6)
    assert searches[0].best_params_ == searches[1].best_params_



# The fold scores judge a constant target by its values, as r2_score does:
# targets in units of 1e-150 or 1e150 score as those in units of 1, by the
# shortcuts and by full fits alike.
@pytest.mark.parametrize("scale", [1e-150, 1e-10, 1e10, 1e150])
@pytest.mark.parametrize("name,scoring", [("LinearRegression", "auto"), ("Ridge", "auto"), ("Ridge", "f1"),
                                          ("KNeighborsRegressor", "auto"), ("KNeighborsRegressor", "f1")])
def test_fold_scores_do_not_depend_on_the_targets_units(name, scoring, scale):
    x, y = _data("plain")
    at_one = v.cross_val_score(name, x, y, cv=4, seed=5, scoring=scoring)
    scaled = v.cross_val_score(name, x, y * scale, cv=4, seed=5, scoring=scoring)
    assert scaled == pytest.approx(at_one, rel=1e-9)
    s = v.GridSearchCV(name, {}, cv=3, seed=2, scoring=scoring)
    s.fit(x, y * scale)
    assert s.best_score_ == pytest.approx(np.mean(v.cross_val_score(name, x, y, cv=3, seed=2, scoring=scoring)),
                                          rel=1e-9)
    constant = v.cross_val_score(name, x, np.full(len(y), 3.0 * scale), cv=4, seed=5, scoring=scoring)
    assert constant == [0.0] * 4
