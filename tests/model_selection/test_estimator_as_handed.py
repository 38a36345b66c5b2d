"""Searches and cross-validation score the estimator they are handed.

An instance's parameters are the base of every candidate (the grid replaces
its own keys), a name or a class keeps the defaults, and a grid names only
parameters the estimator has.
"""

import json

import numpy as np
import pytest

import vororo as v

SEARCHES = ["GridSearchCV", "RandomizedSearchCV", "HalvingGridSearchCV", "HalvingRandomSearchCV"]

# Every estimator a search can name, with parameters away from its defaults.
INSTANCES = [
    ("Ridge", dict(alpha=100.0)),
    ("Lasso", dict(alpha=0.3, max_iter=50)),
    ("ElasticNet", dict(alpha=0.5, l1_ratio=0.2)),
    ("LinearRegression", dict(fit_intercept=False)),
    ("LinearSVC", dict(C=0.01, fit_intercept=False)),
    ("LinearSVR", dict(C=0.05, epsilon=0.5, fit_intercept=False)),
    ("GaussianNB", dict(var_smoothing=0.5)),
    ("SGDRegressor", dict(alpha=0.1, loss="huber")),
    ("SGDClassifier", dict(alpha=0.1, loss="log_loss", eta0=0.5)),
    ("RidgeClassifier", dict(alpha=1000.0)),
    ("AdaBoostRegressor", dict(n_estimators=5)),
    ("AdaBoostClassifier", dict(n_estimators=5, learning_rate=0.5)),
    ("LogisticRegression", dict(C=0.02, tol=1e-6)),
    ("KNeighborsRegressor", dict(n_neighbors=15, weights="distance")),
    ("KNeighborsClassifier", dict(n_neighbors=25)),
    ("DecisionTreeRegressor", dict(max_depth=2, min_samples_leaf=4)),
    ("DecisionTreeClassifier", dict(max_depth=1, criterion="entropy")),
    ("RandomForestRegressor", dict(n_estimators=10, max_depth=3)),
    ("RandomForestClassifier", dict(n_estimators=10, max_depth=2, max_features="log2")),
    ("GradientBoostingRegressor", dict(n_estimators=10, learning_rate=0.3)),
    ("GradientBoostingClassifier", dict(n_estimators=10, max_depth=1, min_samples_leaf=5)),
]
CLASSIFIERS = {"LinearSVC", "GaussianNB", "SGDClassifier", "RidgeClassifier", "AdaBoostClassifier",
               "LogisticRegression", "KNeighborsClassifier", "DecisionTreeClassifier", "RandomForestClassifier",
               "GradientBoostingClassifier"}


@pytest.fixture(scope="module")
def data():
    rng = np.random.default_rng(0)
    x = rng.normal(size=(240, 5))
    targets = x @ np.array([1.0, -2.0, 0.5, 0.0, 0.3]) + 0.5 * rng.normal(size=240)
    labels = (x[:, 0] + 0.5 * x[:, 1] + 0.7 * rng.normal(size=240) > 0).astype(np.int64)
    return x, targets, labels


def refit_scores(name, params, x, y, cv, seed):
    """Each fold scored by a fresh instance fitted on the same rows cross_val_score uses."""
    kind = {"kind": "stratified", "y": y.tolist()} if name in CLASSIFIERS else {"n": len(y)}
    folds = json.loads(v.ml_kfold_split(json.dumps({**kind, "k": cv, "seed": seed})))
    scores = []
    for fold in folds:
        model = getattr(v, name)(**params)
        model.fit(x[fold["train"]], y[fold["train"]])
        scores.append(model.score(x[fold["test"]], y[fold["test"]]))
    return scores


@pytest.mark.parametrize("name,params", INSTANCES, ids=[n for n, _ in INSTANCES])
def test_cross_val_score_equals_a_refit_of_the_instance(data, name, params):
    x, targets, labels = data
    y = labels if name in CLASSIFIERS else targets
    scores = v.cross_val_score(getattr(v, name)(**params), x, y, cv=3, seed=7)
    assert scores == pytest.approx(refit_scores(name, params, x, y, 3, 7), abs=1e-9)


@pytest.mark.parametrize("name,params", [("DecisionTreeClassifier", dict(max_depth=1)), ("Ridge", dict(alpha=100.0)),
                                         ("LogisticRegression", dict(C=0.001))])
def test_an_instance_is_not_scored_as_its_defaults(data, name, params):
    x, targets, labels = data
    y = labels if name in CLASSIFIERS else targets
    defaults = v.cross_val_score(name, x, y, cv=3)
    assert v.cross_val_score(getattr(v, name), x, y, cv=3) == defaults  # a class keeps the defaults
    handed = v.cross_val_score(getattr(v, name)(**params), x, y, cv=3)
    assert abs(np.mean(handed) - np.mean(defaults)) > 0.02


def search(kind, estimator, grid, **settings):
    return getattr(v, kind)(estimator, grid, cv=3, seed=5, **settings)


@pytest.mark.parametrize("kind", SEARCHES)
def test_searches_start_every_candidate_from_the_instance(data, kind):
    x, _, labels = data
    base = dict(max_depth=1, criterion="entropy")
    s = search(kind, v.DecisionTreeClassifier(**base), {"min_samples_leaf": [30]})
    s.fit(x, labels)
    expected = np.mean(v.cross_val_score(v.DecisionTreeClassifier(**base, min_samples_leaf=30), x, labels,
                                         cv=3, seed=5))
    assert s.best_score_ == pytest.approx(expected, abs=1e-12)
    # The grid overrides the instance's own value of its keys.
    r = search(kind, v.Ridge(alpha=1e6), {"alpha": [0.5]})
    r.fit(x, x[:, 0])
    assert r.best_score_ == pytest.approx(np.mean(v.cross_val_score(v.Ridge(alpha=0.5), x, x[:, 0], cv=3, seed=5)),
                                          abs=1e-12)


def test_a_search_reads_the_instance_when_it_fits(data):
    x, _, labels = data
    tree = v.DecisionTreeClassifier(max_depth=6)
    s = v.GridSearchCV(tree, {"min_samples_leaf": [1, 2]}, cv=3)
    tree.set_params({"max_depth": 1})
    s.fit(x, labels)
    depth_one = [np.mean(v.cross_val_score(v.DecisionTreeClassifier(max_depth=1, min_samples_leaf=k), x, labels, cv=3))
                 for k in (1, 2)]
    assert s.cv_results_["mean_test_score"] == pytest.approx(depth_one, abs=1e-12)


@pytest.mark.parametrize("kind", SEARCHES)
@pytest.mark.parametrize("estimator", ["LogisticRegression", v.LogisticRegression(C=0.5), v.LogisticRegression])
def test_a_grid_key_the_estimator_lacks_is_refused_before_any_fold(data, kind, estimator):
    x, _, labels = data
    grid_arg = "param_grid" if "Grid" in kind else "param_distributions"
    s = search(kind, estimator, {"C": [1.0], "Cx": [1.0, 2.0]})
    message = (f'{grid_arg}: "Cx" is not a parameter of LogisticRegression; its parameters are "C", "max_iter", '
               f'"tol", "fit_intercept"')
    with pytest.raises(ValueError, match=f"^{message}$"):
        s.fit(x, labels[:-1])  # refused before y is even compared with x
    assert s.best_params_ == {} and s.best_score_ == -np.inf


class Ridge:
    """An estimator of another library, known by its class name and get_params()."""

    def __init__(self, alpha=1.0, solver="auto"):
        self.alpha, self.solver = alpha, solver

    def get_params(self):
        return {"alpha": self.alpha, "solver": self.solver}


def test_another_librarys_instance_is_read_through_get_params(data):
    x, targets, _ = data
    assert v.cross_val_score(Ridge(alpha=100.0), x, targets) == v.cross_val_score(v.Ridge(alpha=100.0), x, targets)
    g = v.GridSearchCV(Ridge(alpha=100.0), {"solver": ["auto", "svd"]})
    g.fit(x, targets)
    assert g.best_score_ == pytest.approx(np.mean(v.cross_val_score(v.Ridge(alpha=100.0), x, targets)), abs=1e-12)
    with pytest.raises(ValueError, match='^param_grid: "alpah" is not a parameter of Ridge; its parameters are '
                                         '"alpha", "solver"$'):
        v.GridSearchCV(Ridge(), {"alpah": [1.0]}).fit(x, targets)


@pytest.mark.parametrize("call", [
    lambda x, y: v.cross_val_score(v.Ridge(alpha=-1.0), x, y),
    lambda x, y: v.GridSearchCV(v.Ridge(alpha=-1.0), {"fit_intercept": [True]}).fit(x, y),
])
def test_an_instance_parameter_out_of_range_is_refused(data, call):
    x, targets, _ = data
    with pytest.raises(ValueError, match="^estimator: alpha must be a number >= 0; got -1$"):
        call(x, targets)
    # A grid value replaces the instance's: nothing to refuse.
    v.GridSearchCV(v.Ridge(alpha=-1.0), {"alpha": [1.0]}).fit(x, targets)
