"""Every class's parameters against their ranges and words: a value outside them is stored by the
constructor (as scikit-learn does) and refused at fit and in set_params with a ValueError that names
the parameter, the value and what it accepts; the defaults fit; keys fixed at construction are refused
by name in set_params; a negative count names its keyword; each help text lists the constructor's
keywords. The ranges follow scikit-learn's constraints for the estimators that mirror its own."""

import ast
import inspect
import math
import re

import numpy as np
import pytest

import vororo as v

# Accepted values, by class and parameter: ">=0", ">0" (numbers), "int>=1" (counts), "int>=1|None",
# "[0,1]" (closed interval), or the tuple of accepted words.
LINEAR = {"alpha": ">=0", "max_iter": "int>=1", "tol": ">=0"}
TREE = {"max_depth": "int>=1|None", "min_samples_split": "int>=2", "min_samples_leaf": "int>=1",
        "max_features": "int>=1|None"}
FOREST = {"n_estimators": "int>=1", "max_depth": "int>=1|None", "min_samples_split": "int>=2",
          "min_samples_leaf": "int>=1", "max_features": ("sqrt", "log2", "all", "none")}
BOOSTING = {"n_estimators": "int>=1", "learning_rate": ">=0", "max_depth": "int>=1", "min_samples_split": "int>=2",
            "min_samples_leaf": "int>=1"}
ADABOOST = {"n_estimators": "int>=1", "learning_rate": ">0", "max_depth": "int>=1"}
NEIGHBORS = {"n_neighbors": "int>=1", "weights": ("uniform", "distance")}
RANGES = {
    "Ridge": {"alpha": ">=0"},
    "RidgeClassifier": {"alpha": ">=0"},
    "Lasso": LINEAR,
    "ElasticNet": {**LINEAR, "l1_ratio": "[0,1]"},
    "SGDRegressor": {**LINEAR, "eta0": ">0", "epsilon": ">=0",
                     "loss": ("squared_error", "huber", "epsilon_insensitive")},
    "SGDClassifier": {**LINEAR, "eta0": ">0", "loss": ("hinge", "log_loss", "log", "modified_huber", "squared_hinge")},
    "LogisticRegression": {"C": ">0", "max_iter": "int>=1", "tol": ">=0"},
    "LinearSVC": {"C": ">0", "max_iter": "int>=1", "tol": ">=0"},
    "LinearSVR": {"C": ">0", "epsilon": ">=0", "max_iter": "int>=1", "tol": ">=0"},
    "DecisionTreeRegressor": TREE,
    "DecisionTreeClassifier": {**TREE, "criterion": ("gini", "entropy")},
    "RandomForestRegressor": FOREST,
    "RandomForestClassifier": FOREST,
    "GradientBoostingRegressor": BOOSTING,
    "GradientBoostingClassifier": BOOSTING,
    "AdaBoostRegressor": ADABOOST,
    "AdaBoostClassifier": ADABOOST,
    "KNeighborsRegressor": NEIGHBORS,
    "KNeighborsClassifier": NEIGHBORS,
    "GaussianNB": {"var_smoothing": ">=0"},
    "MultinomialNB": {"alpha": ">=0"},
    "BernoulliNB": {"alpha": ">=0", "binarize": "finite"},
    "MinMaxScaler": {"feature_range_min": "finite", "feature_range_max": "finite"},
    "Normalizer": {"norm": ("l2", "l1", "max")},
    "PCA": {"n_components": "int>=1", "svd_solver": ("auto", "full", "randomized", "covariance_eigh")},
    "TruncatedSVD": {"n_components": "int>=1"},
    "SimpleImputer": {"strategy": ("mean", "median", "most_frequent", "constant")},
    "PolynomialFeatures": {"degree": "int>=0"},
    "KBinsDiscretizer": {"n_bins": "int>=2", "strategy": ("quantile", "uniform")},
    "PowerTransformer": {"method": ("yeo-johnson", "box-cox")},
    "QuantileTransformer": {"n_quantiles": "int>=1", "output_distribution": ("uniform", "normal")},
    "KMeans": {"k": "int>=1", "n_clusters": "int>=1|None", "max_iter": "int>=1", "tol": ">=0",
               "batch_size": "int>=1", "n_init": "int>=1"},
    "DBSCAN": {"eps": ">0", "min_samples": "int>=1"},
}
# Keywords without a range: flags, free numbers, seeds, and the searches' own (checked elsewhere).
FREE = {"fit_intercept", "with_mean", "with_std", "with_centering", "with_scaling", "whiten", "interaction_only",
        "include_bias", "mini_batch", "fill_value", "random_state", "quantile_range", "shuffle", "n_splits",
        "n_workers", "estimator", "param_grid", "param_distributions", "cv", "seed", "scoring", "factor", "n_iter",
        "n_candidates"}

CLASSES = [n for n in v.__all__ if isinstance(getattr(v, n), type)]
HELPED = [n for n in CLASSES if hasattr(getattr(v, n), "doc")]


def keywords(name):
    return list(inspect.signature(getattr(v, name)).parameters)


def is_classifier(name):
    return hasattr(getattr(v, name), "classes_")


def data():
    rng = np.random.default_rng(7)
    labels = np.arange(60) % 3
    x = np.abs(rng.normal(size=(60, 4))) + labels[:, None]  # positive: every transform's domain
    return x, labels, x @ [1.0, -2.0, 0.5, 0.25] + 0.1


def fit(model, name):
    x, labels, targets = data()
    if name == "Normalizer":
        return model.transform(x)
    if "y" in inspect.signature(model.fit).parameters:
        return model.fit(x, labels if is_classifier(name) else targets)
    return model.fit(x)


def refused(spec):
    """(value, accepted text) pairs that a parameter's rule refuses, and the rule's accepted text."""
    if isinstance(spec, tuple):
        return ["bogus", spec[0].upper(), ""], "one of " + ", ".join(f"'{w}'" for w in spec)
    if spec == "finite":
        return [math.nan, math.inf], "a finite number"
    optional = spec.endswith("|None")
    spec = spec.removesuffix("|None")
    if spec == "[0,1]":
        return [-0.25, 1.5, math.nan], "a number in [0, 1]"
    if spec.startswith("int>="):
        low = int(spec[5:])
        return ([low - 1] if low > 0 else []), "an integer >= " + str(low) + (" or None" if optional else "")
    op, low = (">=", spec[2:]) if spec.startswith(">=") else (">", spec[1:])
    bad = [-1.0, math.nan, math.inf] + ([0.0] if op == ">" else [])
    return bad, f"a number {op} {low}"


def shown(value):
    return f"'{value}'" if isinstance(value, str) else "nan" if value != value else repr(value).removesuffix(".0")


CASES = [(name, key, value, text) for name, keys in RANGES.items() for key, spec in keys.items()
         for text in [refused(spec)[1]] for value in refused(spec)[0]]


def test_every_keyword_has_a_range_or_is_free():
    for name in CLASSES:
        for key in keywords(name):
            assert key in RANGES.get(name, {}) or key in FREE, (name, key)


@pytest.mark.parametrize("name,key,value,text", CASES, ids=[f"{c[0]}-{c[1]}-{c[2]!r}" for c in CASES])
def test_a_value_outside_its_range_is_refused_at_fit_and_in_set_params(name, key, value, text):
    cls = getattr(v, name)
    if isinstance(value, float) and math.isinf(value):  # infinity is named for what it is
        text = "finite" if text == "a finite number" else f"finite ({text})"
    message = f"^{re.escape(f'{key} must be {text}; got {shown(value)}')}$"
    model = cls(**{key: value})  # stored as given
    with pytest.raises(ValueError, match=message):
        fit(model, name)
    if not hasattr(cls, "set_params") or key not in cls().get_params() or key in FIXED.get(name, {}):
        return
    model = cls()
    before = model.get_params()
    with pytest.raises(ValueError, match=message):
        model.set_params({key: value})
    assert model.get_params() == before


@pytest.mark.parametrize("name", [n for n in CLASSES if n in RANGES])
def test_defaults_and_every_listed_word_fit(name):
    cls = getattr(v, name)
    assert fit(cls(), name) is None or name == "Normalizer"
    for key, spec in RANGES[name].items():
        if isinstance(spec, tuple):
            for word in spec:
                fit(cls(**{key: word}), name)


@pytest.mark.parametrize("make,message", [
    # The cases of the report that came back as wrong answers or silent defaults.
    (lambda: v.LogisticRegression(C=-1), "C must be a number > 0; got -1"),
    (lambda: v.LogisticRegression(C=0), "C must be a number > 0; got 0"),
    (lambda: v.Ridge(alpha=math.nan), "alpha must be a number >= 0; got nan"),
    (lambda: v.GradientBoostingClassifier(learning_rate=-0.1), "learning_rate must be a number >= 0; got -0.1"),
    (lambda: v.GradientBoostingClassifier(n_estimators=0), "n_estimators must be an integer >= 1; got 0"),
    (lambda: v.DecisionTreeClassifier(max_depth=0), "max_depth must be an integer >= 1 or None; got 0"),
    (lambda: v.DecisionTreeClassifier(min_samples_split=0), "min_samples_split must be an integer >= 2; got 0"),
    (lambda: v.ElasticNet(l1_ratio=1.5), "l1_ratio must be a number in [0, 1]; got 1.5"),
    (lambda: v.GaussianNB(var_smoothing=-1), "var_smoothing must be a number >= 0; got -1"),
    (lambda: v.LinearSVC(C=-1), "C must be a number > 0; got -1"),
    (lambda: v.DBSCAN(eps=-1), "eps must be a number > 0; got -1"),
    (lambda: v.DBSCAN(eps=math.inf), "eps must be finite (a number > 0); got inf"),
    (lambda: v.Ridge(alpha=math.inf), "alpha must be finite (a number >= 0); got inf"),
    (lambda: v.KMeans(tol=math.inf), "tol must be finite (a number >= 0); got inf"),
    (lambda: v.KBinsDiscretizer(n_bins=0), "n_bins must be an integer >= 2; got 0"),
    (lambda: v.MinMaxScaler(1.0, 0.0), "feature_range_min must be below feature_range_max; got 1 and 0"),
    (lambda: v.MinMaxScaler(2.0, 2.0), "feature_range_min must be below feature_range_max; got 2 and 2"),
    (lambda: v.KMeans(k=0), "k must be an integer >= 1; got 0"),
    (lambda: v.PCA(n_components=0), "n_components must be an integer >= 1; got 0"),
    (lambda: v.KNeighborsClassifier(weights="bogus"), "weights must be one of 'uniform', 'distance'; got 'bogus'"),
    (lambda: v.SGDClassifier(loss="bogus"),
     "loss must be one of 'hinge', 'log_loss', 'log', 'modified_huber', 'squared_hinge'; got 'bogus'"),
    (lambda: v.Lasso(tol=-1), "tol must be a number >= 0; got -1"),
    (lambda: v.RobustScaler(quantile_range=(75.0, 25.0)),
     "quantile_range must hold two percentiles with 0 <= low <= high <= 100; got (75, 25)"),
    (lambda: v.RobustScaler(quantile_range=(-1.0, 50.0)),
     "quantile_range must hold two percentiles with 0 <= low <= high <= 100; got (-1, 50)"),
    (lambda: v.PolynomialFeatures(degree=0, include_bias=False),
     "degree 0 without include_bias gives no output column: give degree >= 1 or include_bias=True"),
])
def test_reported_cases(make, message):
    model = make()
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        fit(model, type(model).__name__)


def test_a_refused_fit_keeps_the_fitted_model():
    x, labels, _ = data()
    model = v.LogisticRegression()
    model.fit(x, labels)
    before = model.predict_proba(x)
    with pytest.raises(ValueError, match="^C must be a number > 0; got 0$"):
        model.set_params({"C": 0.0})
    assert model.C_ == 1.0 and np.array_equal(model.predict_proba(x), before)


# A new value for each key that only the constructor takes.
FIXED = {"SGDRegressor": {"loss": "huber", "fit_intercept": False},
         "SGDClassifier": {"loss": "log_loss", "fit_intercept": False},
         "DecisionTreeRegressor": {"max_features": 2},
         "DecisionTreeClassifier": {"max_features": 2, "criterion": "entropy"},
         "RandomForestRegressor": {"max_features": "log2"}, "RandomForestClassifier": {"max_features": "log2"},
         "GradientBoostingRegressor": {"min_samples_split": 5, "min_samples_leaf": 3},
         "GradientBoostingClassifier": {"min_samples_split": 5, "min_samples_leaf": 3}}


@pytest.mark.parametrize("name", [n for n in CLASSES if hasattr(getattr(v, n), "set_params")])
def test_keys_fixed_at_construction_are_refused_by_name(name):
    model = getattr(v, name)()
    before = model.get_params()
    assert model.set_params(before) is None  # the dict of get_params given back whole
    for key, new in FIXED.get(name, {}).items():
        message = f"^{key} cannot be changed by set_params: {name} takes it only at construction$"
        with pytest.raises(ValueError, match=message):
            model.set_params({**before, key: new})
        assert model.get_params() == before
        fit(getattr(v, name)(**{key: new}), name)  # the constructor takes it


def int_keywords(name):
    params = inspect.signature(getattr(v, name)).parameters
    return [k for k, p in params.items() if type(p.default) is int and k not in ("random_state", "seed", "cv")]


INT_CASES = [(n, k) for n in CLASSES for k in int_keywords(n)]


@pytest.mark.parametrize("name,key", INT_CASES)
def test_a_negative_count_names_its_keyword(name, key):
    cls = getattr(v, name)
    head = ["Ridge", {}] if name in ("GridSearchCV", "RandomizedSearchCV", "HalvingGridSearchCV",
                                      "HalvingRandomSearchCV") else []
    with pytest.raises(OverflowError, match=f"^argument '{key}': -3 is negative: a count must be 0 or more$"):
        cls(*head, **{key: -3})
    with pytest.raises(OverflowError, match=f"^argument '{key}': {2**70} is too large: a count must be at most "
                                            f"{2**64 - 1}$"):
        cls(*head, **{key: 2**70})
    if hasattr(cls, "set_params") and key in cls().get_params():
        with pytest.raises(OverflowError, match=f"^argument '{key}': -3 is negative"):
            cls().set_params({key: -3})


def documented_keywords(text):
    head = ast.parse(f"def f{text.split(chr(10))[0][text.index('('):]}: pass").body[0].args
    section = text.split("\nParameters\n----------\n", 1)[1].split("\n\n", 1)[0] if "\nParameters\n" in text else ""
    return [a.arg for a in head.args], re.findall(r"^(\w+) : ", section, re.M)


@pytest.mark.parametrize("name", HELPED)
def test_every_help_text_lists_the_constructor_keywords(name):
    cls = getattr(v, name)
    first_line, listed = documented_keywords(cls().doc())
    assert first_line == keywords(name) == listed
    if hasattr(cls, "get_params"):
        assert set(cls().get_params()) <= set(listed)


@pytest.mark.parametrize("search,grid,message", [
    ("GridSearchCV", {"C": [1.0, -1.0]}, "param_grid: C must be a number > 0; got -1"),
    ("GridSearchCV", {"max_iter": [0]}, "param_grid: max_iter must be an integer >= 1; got 0"),
    ("RandomizedSearchCV", {"tol": [1e-4, math.nan]}, "param_distributions: tol must be a number >= 0; got nan"),
    ("HalvingGridSearchCV", {"C": ["x"]}, "param_grid: C must be a number > 0; got 'x'"),
    ("HalvingRandomSearchCV", {"max_iter": [2.5]}, "param_distributions: max_iter must be an integer >= 1; got 2.5"),
])
def test_search_grids_are_checked_against_the_estimator_table(search, grid, message):
    x, labels, _ = data()
    cls = getattr(v, search)
    s = cls("LogisticRegression", grid, cv=2)
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        s.fit(x, labels)
    assert s.best_params_ == {}
    cls("LogisticRegression", {"C": [0.5, 2.0]}, cv=2).fit(x, labels)
