"""One table per class judges a value whatever the door it comes in by: the
constructor and fit, set_params, a grid of each of the four searches, and the
JSON model command that runs the same learner. Every door refuses the same
values in the same words, naming the parameter as the door names it and
quoting the value as the caller wrote it; a grid refuses before any fold."""

import json
import math

import numpy as np
import pytest

import vororo as v

SEARCHES = ["GridSearchCV", "RandomizedSearchCV", "HalvingGridSearchCV", "HalvingRandomSearchCV"]
CLASSIFIERS = {"LogisticRegression", "SGDClassifier", "KNeighborsClassifier", "DecisionTreeClassifier",
               "AdaBoostClassifier", "GaussianNB"}


@pytest.fixture(scope="module")
def data():
    rng = np.random.default_rng(3)
    x = rng.normal(size=(60, 3))
    return x, x @ [1.0, -1.0, 0.5], (x[:, 0] > 0).astype(np.int64)


def grid_arg(kind):
    return "param_grid" if "Grid" in kind else "param_distributions"


def search_refusal(kind, estimator, grid, x, y):
    s = getattr(v, kind)(estimator, grid, cv=3)
    with pytest.raises(ValueError) as caught:
        s.fit(x, y[:-1])  # refused before y is even compared with x
    assert s.best_params_ == {} and s.best_score_ == -np.inf
    return str(caught.value)


# Values of the right kind outside their range or words, through every door:
# class, parameter, value, refusal, and the JSON command with its key and
# refusal (None where no command runs the class's learner).
RANGE_CASES = [
    ("Ridge", "alpha", -1.0, "alpha must be a number >= 0; got -1",
     (v.ml_ridge, "alpha", "alpha must be a number >= 0; got -1.0")),
    ("Ridge", "alpha", math.nan, "alpha must be a number >= 0; got nan", None),
    ("Lasso", "max_iter", 0, "max_iter must be an integer >= 1; got 0",
     (v.ml_lasso, "max_iter", "max_iter must be an integer >= 1; got 0")),
    ("ElasticNet", "l1_ratio", 1.5, "l1_ratio must be a number in [0, 1]; got 1.5",
     (v.ml_elastic_net, "l1_ratio", "l1_ratio must be a number in [0, 1]; got 1.5")),
    ("LogisticRegression", "C", 0.0, "C must be a number > 0; got 0",
     (v.ml_logistic_regression, "c", "c must be a number > 0; got 0.0")),
    ("SGDClassifier", "loss", "bogus",
     "loss must be one of 'hinge', 'log_loss', 'log', 'modified_huber', 'squared_hinge'; got 'bogus'", None),
    ("KNeighborsClassifier", "weights", "Distance", "weights must be one of 'uniform', 'distance'; got 'Distance'",
     (v.ml_knn_classifier, "weights", "weights must be one of 'uniform', 'distance'; got \"Distance\"")),
    ("KNeighborsClassifier", "n_neighbors", 0, "n_neighbors must be an integer >= 1; got 0",
     (v.ml_knn_classifier, "k", "k must be an integer >= 1; got 0")),
    ("DecisionTreeClassifier", "max_depth", 0, "max_depth must be an integer >= 1 or None; got 0",
     (v.ml_decision_tree_classifier, "max_depth", "max_depth must be an integer >= 1 or null; got 0")),
    ("RandomForestRegressor", "max_features", "Log2",
     "max_features must be one of 'sqrt', 'log2', 'all', 'none'; got 'Log2'",
     (v.ml_random_forest_regressor, "max_features",
      "max_features must be one of 'sqrt', 'log2', 'all', 'none'; got \"Log2\"")),
    ("GradientBoostingRegressor", "learning_rate", -0.5, "learning_rate must be a number >= 0; got -0.5",
     (v.ml_gradient_boosting_regressor, "learning_rate", "learning_rate must be a number >= 0; got -0.5")),
    ("AdaBoostClassifier", "learning_rate", 0.0, "learning_rate must be a number > 0; got 0", None),
    ("LinearSVR", "epsilon", -1.0, "epsilon must be a number >= 0; got -1", None),
    ("GaussianNB", "var_smoothing", -1e-9, "var_smoothing must be a number >= 0; got -0.000000001", None),
]


@pytest.mark.parametrize("name,key,value,refusal,command", RANGE_CASES, ids=[f"{c[0]}-{c[1]}" for c in RANGE_CASES])
def test_a_value_outside_its_range_is_refused_alike_at_every_door(data, name, key, value, refusal, command):
    x, targets, labels = data
    y = labels if name in CLASSIFIERS else targets
    cls = getattr(v, name)
    model = cls(**{key: value})  # the constructor stores what it is given
    with pytest.raises(ValueError) as caught:
        model.fit(x, y)
    assert str(caught.value) == refusal
    if key in cls().get_params():
        try:
            cls().set_params({key: value})
        except ValueError as e:  # a key fixed at construction is refused as such
            assert str(e) == refusal or "cannot be changed by set_params" in str(e)
        else:
            pytest.fail("set_params took " + repr(value))
    for kind in SEARCHES:
        for estimator in (name, cls(), cls):
            assert search_refusal(kind, estimator, {key: [value]}, x, y) == f"{grid_arg(kind)}: {refusal}"
    if command:
        fn, json_key, json_refusal = command
        doc = {"x": x[:8].tolist(), "y": y[:8].tolist(), "x_test": x[:2].tolist(), json_key: value}
        assert json.loads(fn(json.dumps(doc))) == {"error": json_refusal}


# Values of another kind: the constructor and set_params refuse them as the
# argument binder does (TypeError); a grid and a JSON command name what the
# parameter takes and quote the value as given.
KIND_CASES = [
    ("Ridge", "fit_intercept", "yes", "fit_intercept must be True or False; got 'yes'",
     (v.ml_ridge, "fit_intercept must be true or false; got \"yes\"")),
    ("Ridge", "fit_intercept", "TRUE", "fit_intercept must be True or False; got 'TRUE'", None),
    ("Ridge", "fit_intercept", None, "fit_intercept must be True or False; got None",
     (v.ml_ridge, "fit_intercept must be true or false; got null")),
    ("Ridge", "fit_intercept", 2, "fit_intercept must be True or False; got 2",
     (v.ml_ridge, "fit_intercept must be true or false; got 2")),
    ("Ridge", "alpha", None, "alpha must be a number >= 0; got None", (v.ml_ridge, "alpha must be a number >= 0; got null")),
    ("Ridge", "alpha", "0.5", "alpha must be a number >= 0; got '0.5'",
     (v.ml_ridge, "alpha must be a number >= 0; got \"0.5\"")),
    ("Lasso", "max_iter", 2.5, "max_iter must be an integer >= 1; got 2.5",
     (v.ml_lasso, "max_iter must be an integer >= 1; got 2.5")),
    ("Lasso", "max_iter", "2", "max_iter must be an integer >= 1; got '2'", None),
    ("Lasso", "max_iter", -3, "max_iter must be an integer >= 1; got -3", (v.ml_lasso, "max_iter must be an integer >= 1; got -3")),
    ("SGDClassifier", "loss", True,
     "loss must be one of 'hinge', 'log_loss', 'log', 'modified_huber', 'squared_hinge'; got True", None),
    ("DecisionTreeRegressor", "max_depth", "None", "max_depth must be an integer >= 1 or None; got 'None'",
     (v.ml_decision_tree_regressor, "max_depth must be an integer >= 1 or null; got \"None\"")),
    # a flag is no number, though Python counts True as 1
    ("Ridge", "alpha", True, "alpha must be a number >= 0; got True", (v.ml_ridge, "alpha must be a number >= 0; got true")),
    ("KNeighborsRegressor", "n_neighbors", True, "n_neighbors must be an integer >= 1; got True", None),
    ("KNeighborsClassifier", "n_neighbors", np.True_, "n_neighbors must be an integer >= 1; got np.True_", None),
    ("LogisticRegression", "C", False, "C must be a number > 0; got False", None),
    ("GradientBoostingRegressor", "learning_rate", False, "learning_rate must be a number >= 0; got False",
     (v.ml_gradient_boosting_regressor, "learning_rate must be a number >= 0; got false")),
    ("DecisionTreeRegressor", "max_depth", True, "max_depth must be an integer >= 1 or None; got True",
     (v.ml_decision_tree_regressor, "max_depth must be an integer >= 1 or null; got true")),
]


@pytest.mark.parametrize("name,key,value,refusal,command", KIND_CASES, ids=[f"{c[0]}-{c[1]}-{c[2]!r}" for c in KIND_CASES])
def test_a_value_of_another_kind_is_refused_by_what_the_parameter_takes(data, name, key, value, refusal, command):
    x, targets, labels = data
    y = labels if name in CLASSIFIERS else targets
    cls = getattr(v, name)
    with pytest.raises((TypeError, OverflowError), match=f"^argument '{key}': "):
        cls(**{key: value})
    if key in cls().get_params() and name != "SGDClassifier":
        with pytest.raises((TypeError, OverflowError), match=f"^argument '{key}': "):
            cls().set_params({key: value})
    for kind in SEARCHES:
        assert search_refusal(kind, cls(), {key: [value]}, x, y) == f"{grid_arg(kind)}: {refusal}"
    if command:
        fn, json_refusal = command
        doc = {"x": x[:8].tolist(), "y": y[:8].tolist(), "x_test": x[:2].tolist(), key: value}
        assert json.loads(fn(json.dumps(doc))) == {"error": json_refusal}


@pytest.mark.parametrize("make,argument", [
    (lambda: v.KMeans(k=True), "k"), (lambda: v.KMeans(n_clusters=np.True_), "n_clusters"),
    (lambda: v.KMeans(tol=False), "tol"), (lambda: v.DBSCAN(eps=True), "eps"),
    (lambda: v.DBSCAN(min_samples=True), "min_samples"), (lambda: v.RobustScaler(quantile_range=(True, 75)), "quantile_range"),
    (lambda: v.StratifiedKFold(n_splits=True), "n_splits"), (lambda: v.PCA(n_components=True), "n_components"),
])
def test_the_other_classes_refuse_a_flag_for_a_number(make, argument):
    with pytest.raises(TypeError, match=f"^argument '{argument}': .*bool"):
        make()
    assert json.loads(v.ml_knn_regressor(json.dumps({"x": [[0], [1]], "y": [0, 1], "k": True}))) == {
        "error": "k must be an integer >= 1; got true"}


def test_a_flag_is_a_bool_and_a_grid_reads_its_values_as_the_constructor_does(data):
    x, targets, _ = data
    # True and False fit with and without an intercept; a NumPy bool is a bool.
    g = v.GridSearchCV(v.Ridge(), {"fit_intercept": [np.bool_(False), True]}, cv=3)
    g.fit(x + 5.0, targets + 100.0)
    assert g.best_params_ == {"fit_intercept": True}
    assert g.cv_results_["mean_test_score"][0] < g.cv_results_["mean_test_score"][1]
    # A number the constructor converts the grid converts too (an int is a float).
    one = v.GridSearchCV(v.Ridge(), {"alpha": [1]}, cv=3)
    one.fit(x, targets)
    assert one.best_score_ == pytest.approx(np.mean(v.cross_val_score(v.Ridge(alpha=1.0), x, targets, cv=3)), abs=1e-12)
    assert one.best_params_ == {"alpha": 1}  # the grid's own value, as given
    # A bool given for a number is quoted as given when its value is refused.
    with pytest.raises(ValueError, match=r"^param_grid: C must be a number > 0; got False$"):
        v.GridSearchCV("LogisticRegression", {"C": [False]}).fit(x, (x[:, 0] > 0).astype(int))


def test_an_estimator_of_another_library_is_judged_by_the_same_table(data):
    x, targets, _ = data

    class Ridge:
        def get_params(self):
            return {"alpha": "strong", "solver": "auto"}

    with pytest.raises(ValueError, match=r"^estimator: alpha must be a number >= 0; got 'strong'$"):
        v.cross_val_score(Ridge(), x, targets)


# The commands that read a record of their own (clustering, the isolation
# forest, fit-transform, permutation importance) judge their settings by the
# same tables: a value the class refuses at fit is refused by the command in
# the same words, the value quoted as the JSON wrote it. Rows: the class and
# its keywords (None where no class runs the learner), the refusal, the
# command, the record, the command's refusal.
ROWS = [[0.0, 0.0], [0.1, 0.2], [1.0, 1.0], [0.9, 1.1], [5.0, 5.0]]
RECORD_CASES = [
    ("KMeans", {"k": 0}, "k must be an integer >= 1; got 0", v.ml_kmeans_fit_predict, {"k": 0}, None),
    ("KMeans", {"max_iter": 0}, "max_iter must be an integer >= 1; got 0", v.ml_kmeans_fit_predict, {"max_iter": 0}, None),
    ("KMeans", {"n_init": 0}, "n_init must be an integer >= 1; got 0", v.ml_kmeans_fit_predict, {"n_init": 0}, None),
    ("DBSCAN", {"eps": -1.0}, "eps must be a number > 0; got -1", v.ml_dbscan_fit_predict, {"eps": -1.0},
     "eps must be a number > 0; got -1.0"),
    ("DBSCAN", {"min_samples": 0}, "min_samples must be an integer >= 1; got 0", v.ml_dbscan_fit_predict,
     {"min_samples": 0}, None),
    ("KBinsDiscretizer", {"n_bins": 1}, "n_bins must be an integer >= 2; got 1", v.ml_fit_transform,
     {"name": "KBinsDiscretizer", "n_bins": 1}, None),
    ("KBinsDiscretizer", {"strategy": "kmeans"}, "strategy must be one of 'quantile', 'uniform'; got 'kmeans'",
     v.ml_fit_transform, {"name": "KBinsDiscretizer", "strategy": "kmeans"},
     "strategy must be one of 'quantile', 'uniform'; got \"kmeans\""),
    ("SimpleImputer", {"strategy": "avg"}, "strategy must be one of 'mean', 'median', 'most_frequent', 'constant'; got 'avg'",
     v.ml_fit_transform, {"name": "SimpleImputer", "strategy": "avg"},
     "strategy must be one of 'mean', 'median', 'most_frequent', 'constant'; got \"avg\""),
    ("PowerTransformer", {"method": "box"}, "method must be one of 'yeo-johnson', 'box-cox'; got 'box'",
     v.ml_fit_transform, {"name": "PowerTransformer", "method": "box"},
     "method must be one of 'yeo-johnson', 'box-cox'; got \"box\""),
    ("QuantileTransformer", {"n_quantiles": 0}, "n_quantiles must be an integer >= 1; got 0", v.ml_fit_transform,
     {"name": "QuantileTransformer", "n_quantiles": 0}, None),
    ("QuantileTransformer", {"output_distribution": "Normal"},
     "output_distribution must be one of 'uniform', 'normal'; got 'Normal'", v.ml_fit_transform,
     {"name": "QuantileTransformer", "output_distribution": "Normal"},
     "output_distribution must be one of 'uniform', 'normal'; got \"Normal\""),
    ("PolynomialFeatures", {"degree": 0, "include_bias": False},
     "degree 0 without include_bias gives no output column: give degree >= 1 or include_bias=True", v.ml_fit_transform,
     {"name": "PolynomialFeatures", "degree": 0, "include_bias": False}, None),
    # values of another kind: the class's binder refuses them as TypeError
    (None, None, None, v.ml_kmeans_fit_predict, {"k": "3"}, "k must be an integer >= 1; got \"3\""),
    (None, None, None, v.ml_fit_transform, {"name": "PolynomialFeatures", "include_bias": 1},
     "include_bias must be true or false; got 1"),
    (None, None, None, v.ml_isolation_forest, {"contamination": 0.7}, "contamination must be a number in [0, 0.5]; got 0.7"),
    (None, None, None, v.ml_isolation_forest, {"max_samples": 2.5}, "max_samples must be an integer >= 1; got 2.5"),
    (None, None, None, v.ml_permutation_importance, {"n_repeats": 0}, "n_repeats must be an integer >= 1; got 0"),
]


@pytest.mark.parametrize("name,kwargs,refusal,command,record,json_refusal", RECORD_CASES,
                         ids=[f"{c[3].__name__}-{'-'.join(map(str, c[4]))}" for c in RECORD_CASES])
def test_record_commands_refuse_a_setting_as_its_class_does(name, kwargs, refusal, command, record, json_refusal):
    if name:
        with pytest.raises(ValueError) as caught:
            getattr(v, name)(**kwargs).fit(np.array(ROWS))
        assert str(caught.value) == refusal
    doc = {"data": ROWS, **record}
    if command is v.ml_permutation_importance:
        doc.update(baseline_pred=[1, 2, 3, 4, 5], perm_preds=[[[1, 2, 3, 4, 5]]])
    out = json.loads(command(json.dumps(doc)))
    assert out.pop("error") == (json_refusal or refusal)
    assert all(value == [] for value in out.values())  # nothing computed beside the refusal
