"""The shared class shape: constructors, reprs, get/set_params, parameter attributes, doc."""

import inspect

import numpy as np
import pytest

import vororo as v

GET_KEYS = {
    "LinearRegression": {"fit_intercept"},
    "Ridge": {"alpha", "fit_intercept"},
    "Lasso": {"alpha", "max_iter", "tol", "fit_intercept"},
    "ElasticNet": {"alpha", "l1_ratio", "max_iter", "tol", "fit_intercept"},
    "SGDRegressor": {"loss", "alpha", "max_iter", "tol", "fit_intercept", "eta0", "epsilon"},
    "DecisionTreeRegressor": {"max_depth", "min_samples_split", "min_samples_leaf"},
    "RandomForestRegressor": {"n_estimators", "max_depth", "min_samples_split", "min_samples_leaf"},
    "GradientBoostingRegressor": {"n_estimators", "learning_rate", "max_depth"},
    "AdaBoostRegressor": {"n_estimators", "learning_rate", "max_depth"},
    "KNeighborsRegressor": {"n_neighbors", "weights"},
    "LinearSVR": {"C", "epsilon", "max_iter", "tol", "fit_intercept"},
    "LogisticRegression": {"C", "max_iter", "tol", "fit_intercept"},
    "SGDClassifier": {"loss", "alpha", "max_iter", "tol", "fit_intercept", "eta0"},
    "DecisionTreeClassifier": {"max_depth", "min_samples_split", "min_samples_leaf"},
    "RandomForestClassifier": {"n_estimators", "max_depth", "min_samples_split", "min_samples_leaf"},
    "GradientBoostingClassifier": {"n_estimators", "learning_rate", "max_depth"},
    "AdaBoostClassifier": {"n_estimators", "learning_rate", "max_depth"},
    "KNeighborsClassifier": {"n_neighbors", "weights"},
    "NearestCentroid": set(),
    "GaussianNB": {"var_smoothing"},
    "MultinomialNB": {"alpha"},
    "BernoulliNB": {"alpha", "binarize"},
    "LinearSVC": {"C", "max_iter", "tol", "fit_intercept"},
    "RidgeClassifier": {"alpha"},
}


@pytest.mark.parametrize("name,keys", GET_KEYS.items())
def test_get_params_keys_and_defaults(name, keys):
    cls = getattr(v, name)
    params = cls().get_params()
    assert set(params) == keys
    defaults = {p.name: p.default for p in inspect.signature(cls).parameters.values()}
    for key, value in params.items():
        assert value == defaults[key] if key != "weights" else value == "uniform"
        assert type(value) is type(defaults[key])
    assert cls().get_params() is not cls().get_params()


@pytest.mark.parametrize(
    "make,text",
    [
        (lambda: v.Ridge(), "Ridge(alpha=1)"),
        (lambda: v.LinearSVC(C=0.25), "LinearSVC(C=0.25)"),
        (lambda: v.GradientBoostingRegressor(), "GradientBoostingRegressor(n_estimators=100, lr=0.1)"),
        (lambda: v.GaussianNB(var_smoothing=0.5), "GaussianNB()"),
        (lambda: v.Lasso(alpha=1e-4), "Lasso(alpha=0.0001)"),
        (lambda: v.ElasticNet(l1_ratio=0.25), "ElasticNet(alpha=1, l1_ratio=0.25)"),
        (lambda: v.Ridge(alpha=float("nan")), "Ridge(alpha=NaN)"),
        (lambda: v.Ridge(alpha=-2.5e20), "Ridge(alpha=-250000000000000000000)"),
        (lambda: v.DecisionTreeClassifier(max_depth=3), "DecisionTreeClassifier(max_depth=3)"),
        (lambda: v.KNeighborsClassifier(), "KNeighborsClassifier(n_neighbors=5)"),
        (lambda: v.NearestCentroid(), "NearestCentroid()"),
        (lambda: v.KBinsDiscretizer(), "KBinsDiscretizer(n_bins=5, strategy='quantile')"),
        (lambda: v.PowerTransformer(), "PowerTransformer(method='yeo-johnson')"),
        (lambda: v.SimpleImputer(), "SimpleImputer(strategy='mean')"),
        (lambda: v.StandardScaler(with_mean=False), "StandardScaler()"),
        (lambda: v.PCA(n_components=3), "PCA(n_components=3)"),
        (lambda: v.QuantileTransformer(), "QuantileTransformer(n_quantiles=1000)"),
    ],
)
def test_reprs(make, text):
    obj = make()
    assert repr(obj) == str(obj) == text


def test_set_params_rules():
    sgd = v.SGDClassifier()
    # loss is fixed at construction: a new value is refused by name and nothing changes.
    with pytest.raises(ValueError, match="^loss cannot be changed by set_params: SGDClassifier takes it only at "
                                         "construction$"):
        sgd.set_params({"loss": "log_loss", "alpha": 0.5})
    assert sgd.loss_ == "hinge" and sgd.alpha_ == 0.0001
    assert sgd.set_params({"loss": "hinge", "alpha": 0.5}) is None
    assert sgd.loss_ == "hinge" and sgd.alpha_ == 0.5
    assert v.NearestCentroid().set_params({}) is None
    knn = v.KNeighborsClassifier()
    knn.set_params({"weights": "distance", "n_neighbors": np.int64(7)})
    assert knn.get_params() == {"n_neighbors": 7, "weights": "distance"}


def test_set_params_wrong_type_names_the_parameter_and_changes_nothing():
    r = v.Ridge()
    with pytest.raises(TypeError, match="^argument 'alpha': "):
        r.set_params({"alpha": "2.0"})
    with pytest.raises(TypeError, match="^argument 'fit_intercept': 'int' object cannot be converted to 'bool'"):
        r.set_params({"alpha": 2.0, "fit_intercept": 1})
    assert r.alpha_ == 1.0 and r.fit_intercept_ is True
    with pytest.raises(OverflowError):
        v.Lasso().set_params({"max_iter": -1})
    for bad in ([("alpha", 2.0)], {1: 2.0}, None):
        with pytest.raises(TypeError, match="^argument 'params': "):
            r.set_params(bad)
    assert repr(r) == "Ridge(alpha=1)"


def test_constructor_conversions():
    # A word outside the list is kept as given and refused at fit, naming the parameter.
    nearest = v.KNeighborsClassifier(weights="nearest")
    assert nearest.weights_ == "nearest"
    with pytest.raises(ValueError, match="^weights must be one of 'uniform', 'distance'; got 'nearest'$"):
        nearest.fit([[0.0], [1.0]], [0, 1])
    assert v.KNeighborsClassifier(weights="distance").get_params()["weights"] == "distance"
    assert v.LinearSVC(0.5).C_ == 0.5 and v.LinearSVC(C=0.5).C_ == 0.5
    with pytest.raises(TypeError, match=r"^LinearSVC.__new__\(\) got an unexpected keyword argument 'c'$"):
        v.LinearSVC(c=1.0)
    assert v.Ridge(alpha=-1).alpha_ == -1.0
    with pytest.raises(OverflowError):
        v.DecisionTreeClassifier(max_depth=-1)
    with pytest.raises(TypeError, match="^argument 'fit_intercept': "):
        v.Ridge(fit_intercept=1)
    assert v.Ridge(fit_intercept=np.bool_(False)).fit_intercept_ is False
    with pytest.raises(TypeError, match="^argument 'alpha': "):
        v.Ridge(alpha=None)
    assert v.DecisionTreeRegressor().max_features_ is None
    assert v.DecisionTreeRegressor(max_features=None).max_features_ is None
    assert v.DecisionTreeRegressor(max_features=3).max_features_ == 3
    assert v.RandomForestRegressor().max_features_ == "sqrt"
    assert v.LinearSVR().get_params()["epsilon"] == 0.1 and v.LinearSVR().C_ == 1.0


def test_transformer_parameter_attributes():
    assert v.MinMaxScaler().feature_range_ == (0.0, 1.0)
    assert v.MinMaxScaler(feature_range_min=-1).feature_range_ == (-1.0, 1.0)
    assert v.RobustScaler().quantile_range_ == (25.0, 75.0)
    assert v.RobustScaler(quantile_range=(10, 90)).quantile_range_ == (10.0, 90.0)
    with pytest.raises(TypeError, match="^argument 'quantile_range': "):
        v.RobustScaler(quantile_range=[10, 90])
    with pytest.raises(ValueError, match=r"^expected tuple of length 2, but got tuple of length 3$"):
        v.RobustScaler(quantile_range=(1, 2, 3))
    s = v.StandardScaler(with_std=False)
    assert (s.with_mean_, s.with_std_) == (True, False)
    assert v.PCA(whiten=True, svd_solver="full").whiten_ is True
    assert v.PolynomialFeatures(degree=3).degree_ == 3
    assert v.SimpleImputer(strategy="median").strategy_ == "median"
    for name in ("StandardScaler", "PCA", "LabelEncoder", "OneHotEncoder"):
        assert not hasattr(getattr(v, name)(), "get_params")
    assert not hasattr(v.Normalizer(), "fit")


def test_attributes_are_read_only_and_instances_closed():
    r = v.Ridge()
    with pytest.raises(AttributeError):
        r.alpha_ = 2.0
    with pytest.raises(AttributeError):
        r.anything = 1
    assert r != v.Ridge() and hash(r) != hash(v.Ridge())


# Classes whose family fixes its own help text word for word (tested with the family).
FAMILY_DOCS = {"LinearRegression", "Ridge", "RidgeClassifier", "Lasso", "ElasticNet", "LogisticRegression",
               "SGDRegressor", "SGDClassifier", "LinearSVC", "LinearSVR", "DecisionTreeRegressor",
               "DecisionTreeClassifier", "RandomForestRegressor", "RandomForestClassifier", "AdaBoostRegressor",
               "AdaBoostClassifier", "GradientBoostingRegressor", "GradientBoostingClassifier",
               "KNeighborsRegressor", "KNeighborsClassifier", "NearestCentroid", "GaussianNB", "BernoulliNB",
               "MultinomialNB"}


@pytest.mark.parametrize("name", sorted(set(GET_KEYS) - FAMILY_DOCS))
def test_doc_first_line_and_summary(name):
    cls = getattr(v, name)
    text = cls().doc()
    first, summary = text.split("\n\n")[:2]
    assert first == name + cls.__text_signature__
    assert summary.strip() and "\n" not in summary
    assert "\nParameters\n----------\n" in text or name == "NearestCentroid"
    assert "\nMethods\n-------\nfit(X, y)\n" in text
    with pytest.raises(TypeError):
        cls().doc(1)


def test_doc_attributes_section_only_where_listed():
    assert "\nAttributes\n----------\ncoef_ : list[float]\n" in v.Ridge().doc()


def test_family_operations_answer_not_implemented_until_filled():
    assert v.Lasso.fit.__text_signature__ == "($self, x, y, checkpoint_id=None)"
    assert hasattr(v.LogisticRegression, "predict_proba") and not hasattr(v.Ridge, "predict_proba")
    assert hasattr(v.LinearSVC, "decision_function")
