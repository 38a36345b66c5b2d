"""Search and splitter classes: construction, reprs, the grid's values and the attributes before any fit."""

import math

import pytest

import vororo as v

SEARCHES = [
    (v.GridSearchCV, "param_grid"),
    (v.RandomizedSearchCV, "param_distributions"),
    (v.HalvingGridSearchCV, "param_grid"),
    (v.HalvingRandomSearchCV, "param_distributions"),
]


@pytest.mark.parametrize("cls,grid_name", SEARCHES)
def test_search_before_fit(cls, grid_name):
    s = cls("Ridge", {"alpha": [0.1, 1.0]})
    assert s.best_params_ == {} and s.best_params_ is not s.best_params_
    assert s.best_score_ == -math.inf
    for missing in ("get_params", "set_params", "doc", "predict", "score"):
        assert not hasattr(s, missing)
    with pytest.raises(TypeError, match=f"^argument '{grid_name}': 'list' object cannot be converted to 'dict'"):
        cls("Ridge", [("alpha", [1.0])])
    with pytest.raises(TypeError, match=f"^argument '{grid_name}': Can't extract `str` to `Vec`$"):
        cls("Ridge", {"alpha": "0.1"})
    with pytest.raises(TypeError, match="missing 1 required positional argument"):
        cls("Ridge")


def test_grid_cv_results_before_fit_lists_every_combination():
    s = v.GridSearchCV("Ridge", {"alpha": [0.1, 1.0], "fit_intercept": [True, False]})
    results = s.cv_results_
    assert list(results) == ["mean_test_score", "std_test_score", "params", "rank_test_score"]
    assert results["mean_test_score"] == [] and results["rank_test_score"] == []
    assert results["params"] == [
        {"alpha": 0.1, "fit_intercept": True},
        {"alpha": 1.0, "fit_intercept": True},
        {"alpha": 0.1, "fit_intercept": False},
        {"alpha": 1.0, "fit_intercept": False},
    ]
    assert list(v.RandomizedSearchCV("Ridge", {"alpha": [1]}).cv_results_) == ["mean_test_score", "std_test_score"]
    assert v.HalvingGridSearchCV("Ridge", {"alpha": [1]}).n_iterations_ == 0


def test_results_show_the_grid_values_themselves():
    values = [1, 1.0, True, "x", 1e-4, None, -0.5]
    s = v.GridSearchCV(v.Ridge(alpha=5.0), {"alpha": values})
    shown = [p["alpha"] for p in s.cv_results_["params"]]
    assert all(a is b for a, b in zip(shown, values)) and len(shown) == len(values)
    assert v.GridSearchCV(v.Ridge(alpha=5.0), {"alpha": [1]}).cv_results_ == v.GridSearchCV("Ridge", {"alpha": [1]}).cv_results_


@pytest.mark.parametrize("make,text", [
    (lambda: v.GridSearchCV("Ridge", {"alpha": [0.1, 10]}),
     "GridSearchCV(estimator='Ridge', param_grid={'alpha': [0.1, 10]})"),
    (lambda: v.GridSearchCV(v.DecisionTreeClassifier(max_depth=1), {"min_samples_leaf": (1, 5)}, cv=3),
     "GridSearchCV(estimator=DecisionTreeClassifier(max_depth=1), param_grid={'min_samples_leaf': [1, 5]}, cv=3)"),
    (lambda: v.RandomizedSearchCV(v.Ridge, {"alpha": [1.0]}, n_iter=4, seed=1, scoring="neg_mean_squared_error"),
     "RandomizedSearchCV(estimator=Ridge, param_distributions={'alpha': [1.0]}, n_iter=4, seed=1, "
     "scoring='neg_mean_squared_error')"),
    (lambda: v.HalvingGridSearchCV(v.Lasso(alpha=0.5), {}, factor=1),
     "HalvingGridSearchCV(estimator=Lasso(alpha=0.5), param_grid={}, factor=2)"),
    (lambda: v.HalvingRandomSearchCV("Ridge", {"alpha": [1]}, n_candidates=8),
     "HalvingRandomSearchCV(estimator='Ridge', param_distributions={'alpha': [1]}, n_candidates=8)"),
])
def test_search_reprs_name_the_estimator_and_the_grid(make, text):
    import zavaroza
    s = make()
    assert repr(s) == text
    # One class under both module names: the repr names neither.
    assert type(s) is getattr(zavaroza, type(s).__name__)


def test_search_settings_are_read_in_signature_order():
    with pytest.raises(OverflowError):
        v.GridSearchCV("Ridge", {}, cv=-1)
    with pytest.raises(TypeError, match="^argument 'scoring': "):
        v.GridSearchCV("Ridge", {}, scoring=3)
    with pytest.raises(TypeError, match="^argument 'factor': "):
        v.HalvingGridSearchCV("Ridge", {}, factor=1.5)
    v.HalvingRandomSearchCV("Ridge", {}, n_candidates=4, factor=1)  # a factor below 2 is stored as 2


def test_stratified_kfold_shape():
    k = v.StratifiedKFold()
    assert repr(k) == "StratifiedKFold(n_splits=5)"
    assert k.get_n_splits() == 5 and k.get_n_splits(None, None, None) == 5
    assert (k.n_splits_, k.shuffle_, k.random_state_) == (5, False, 0)
    assert v.StratifiedKFold(3, True, 7).n_splits_ == 3
    with pytest.raises(TypeError, match="^argument 'shuffle': "):
        v.StratifiedKFold(shuffle=1)
    with pytest.raises(TypeError, match=r"get_n_splits\(\) takes from 0 to 3 positional arguments but 4 were given"):
        k.get_n_splits(1, 2, 3, 4)
    assert not hasattr(k, "get_params")
