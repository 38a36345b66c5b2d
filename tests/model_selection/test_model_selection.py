"""Splits, cross-validation and the four searches from Python."""

import numpy as np
import pytest

import vororo as v


@pytest.fixture(scope="module")
def reg():
    rng = np.random.default_rng(0)
    x = rng.normal(size=(120, 4))
    return x, x @ np.array([1.0, -2.0, 0.5, 0.0]) + 3 + 0.1 * rng.normal(size=120)


@pytest.fixture(scope="module")
def cls(reg):
    x, _ = reg
    return x, (x[:, 0] + x[:, 1] > 0).astype(np.int64)


def test_stratified_kfold_split_vectors():
    assert v.StratifiedKFold(n_splits=2).split(None, [1, 0, 1, 0, 1]) == [([2, 3], [1, 0, 4]), ([0, 1, 4], [3, 2])]
    shuffled = v.StratifiedKFold(n_splits=2, shuffle=True, random_state=0).split(None, [1, 0, 1, 0, 1])
    assert shuffled == [([3, 4], [1, 0, 2]), ([0, 1, 2], [3, 4])]
    # as many folds as the largest class has members: every fold holds test and training rows
    for train, test in v.StratifiedKFold(n_splits=3).split(None, [0, 1, 1, 1, 0]):
        assert train and test and sorted(train + test) == [0, 1, 2, 3, 4]
    with pytest.raises(TypeError, match="Can't extract `str` to `Vec`"):
        v.StratifiedKFold().split(None, "ab")


@pytest.mark.parametrize("rows,test_size,n_train", [(10, 0.2, 8), (5, 0.5, 3), (2, 0.0, 1), (2, 1.0, 1), (1, 0.2, 0)])
def test_train_test_split_sizes(rows, test_size, n_train):
    x = [[float(i), 2.0 * i] for i in range(rows)]
    a, b, ya, yb = v.train_test_split(x, [float(i) for i in range(rows)], test_size=test_size)
    assert a.shape == (n_train, 2) and b.shape == (rows - n_train, 2)
    assert list(a[:, 0]) == ya and list(b[:, 0]) == yb
    assert sorted(ya + yb) == [float(i) for i in range(rows)]


def test_train_test_split_order_and_refusals():
    _, _, ya, yb = v.train_test_split([[float(i)] for i in range(10)], list(range(10)))
    assert ya + yb == [8.0, 4.0, 1.0, 9.0, 0.0, 7.0, 2.0, 6.0, 5.0, 3.0]  # the seed-42 permutation
    with pytest.raises(ValueError):
        v.train_test_split([], [])
    with pytest.raises(ValueError):
        v.train_test_split([[1.0], [2.0]], [1.0])


# y comes back as the caller holds it, taken at the split's rows: a list
# gives lists of its own items, an array arrays of its dtype (as NumPy
# indexing gives them), so labels a float cannot hold come back exact.
BIG = 2**60


@pytest.mark.parametrize("y", [
    [BIG + 1, BIG + 2, BIG + 1, BIG + 2, BIG + 1],
    np.array([BIG + 1, BIG + 2, BIG + 1, BIG + 2, BIG + 1], dtype=np.int64),
    np.array([2**64 - 1, 2**64 - 2, 1, 0, 7], dtype=np.uint64),
    ["north", "south", "east", "west", "north"],
    np.array(["north", "south", "east", "west", "north"]),
    (0.5, 1.5, 2.5, 3.5, 4.5),
    np.arange(10.0).reshape(5, 2),
], ids=["int-list", "int64", "uint64", "str-list", "str-array", "float-tuple", "2-d"])
def test_train_test_split_keeps_the_targets_as_given(y):
    x = np.arange(10.0).reshape(5, 2)
    a, b, ya, yb = v.train_test_split(x, y, test_size=0.4)
    order = [int(r[0]) // 2 for r in np.vstack([a, b])]
    as_array = np.asarray(y)
    if isinstance(y, np.ndarray):
        assert ya.dtype == y.dtype and yb.dtype == y.dtype
        np.testing.assert_array_equal(np.concatenate([ya, yb]), as_array[order])
    else:
        assert isinstance(ya, list) and ya + yb == [y[i] for i in order]
        assert all(type(t) is type(y[0]) for t in ya + yb)


def test_a_split_of_labels_beyond_two_to_the_53_fits_as_the_labels_do():
    rng = np.random.default_rng(0)
    x = rng.normal(size=(60, 2))
    y = np.where(x[:, 0] > 0, BIG + 2, BIG + 1)
    a, b, ya, yb = v.train_test_split(x, y)
    assert set(ya.tolist()) == {BIG + 1, BIG + 2}
    model = v.LogisticRegression()
    model.fit(a, ya)
    assert model.classes_ == [BIG + 1, BIG + 2]
    assert set(model.predict(b).tolist()) <= {BIG + 1, BIG + 2}


@pytest.mark.parametrize("y,error,says", [
    ("abcd", TypeError, "^y must hold one target per row of x .*; got str$"),
    (7, TypeError, "^y must hold one target per row of x .*; got int$"),
    ([1, 2], ValueError, "^y holds 2 targets for 3 rows of x: train_test_split needs one for every row$"),
])
def test_train_test_split_refuses_targets_it_cannot_split(y, error, says):
    with pytest.raises(error, match=says):
        v.train_test_split([[1.0], [2.0], [3.0]], y)


# The converted arguments are read before the objects taken as they are
# (estimator, x, y), so their errors win even when x and y are unreadable.
@pytest.mark.parametrize(
    "call,error,pattern",
    [
        (lambda: v.cross_val_score("LinearRegression", None, None, cv="5"), TypeError, "^argument 'cv': "),
        (lambda: v.cross_val_score(3, None, None, cv="5"), TypeError, "^argument 'cv': "),
        (lambda: v.cross_val_score("LinearRegression", None, None, scoring=1), TypeError, "^argument 'scoring': "),
        (lambda: v.cross_val_score("LinearRegression", None, None, cv=-1, scoring=1), OverflowError, "negative"),
        (lambda: v.cross_val_score("LinearRegression", None, None, seed=-1), OverflowError, "negative"),
        (lambda: v.train_test_split(None, None, random_state=-1), OverflowError, "negative"),
        (lambda: v.train_test_split(None, None, test_size="a", random_state=-1), TypeError, "^argument 'test_size': "),
    ],
)
def test_conversions_come_before_reading_x(call, error, pattern):
    with pytest.raises(error, match=pattern) as info:
        call()
    assert type(info.value) is error


def test_cross_val_score(reg, cls):
    x, y = reg
    scores = v.cross_val_score("Ridge", x, y)
    assert len(scores) == 5 and min(scores) > 0.95
    assert v.cross_val_score(v.Ridge(), x, y) == scores
    errors = v.cross_val_score("Ridge", x, y, scoring="neg_mean_absolute_error")
    assert all(e < 0 for e in errors)
    xc, yc = cls
    assert len(v.cross_val_score("LogisticRegression", xc, yc, cv=3)) == 3
    assert min(v.cross_val_score("KNeighborsClassifier", xc, yc)) > 0.7
    with pytest.raises(ValueError, match='unknown estimator "MultinomialNB": expected one of "Ridge", '):
        v.cross_val_score("MultinomialNB", x, y)
    with pytest.raises(ValueError):
        v.cross_val_score("Ridge", x, y, cv=0)
    with pytest.raises(ValueError):
        v.cross_val_score("Ridge", x, y[:-1])
    with pytest.raises(ValueError, match="^cv asks for 4611686018427387904 folds, too many to hold in memory$"):
        v.cross_val_score("Ridge", x, y, cv=2**62)
    with pytest.raises(TypeError, match="estimator must be a string name or zavaroza estimator instance"):
        v.cross_val_score(object.__new__(type("N", (), {"__class__": property(lambda s: 1)})), x, y)


SCORING_NAMES = ["", "auto", "accuracy", "r2", "f1", "f1_weighted", "f1_macro", "precision", "precision_weighted",
                 "precision_macro", "recall", "recall_weighted", "recall_macro", "neg_mean_squared_error",
                 "neg_mean_absolute_error"]


def test_scoring_table(reg):
    x, y = reg
    rng = np.random.default_rng(1)
    labels = np.where(x[:, 0] + 0.8 * rng.normal(size=120) > 0.9, 1, 0)  # uneven, noisy classes
    cls_scores = {s: v.cross_val_score("LogisticRegression", x, labels, cv=3, scoring=s) for s in SCORING_NAMES}
    reg_scores = {s: v.cross_val_score("Ridge", x, y, cv=3, scoring=s) for s in SCORING_NAMES}
    accuracy, r2 = cls_scores["auto"], reg_scores["auto"]
    # The own-score names, and the names of the other kind, give accuracy or R^2.
    for s in ["", "accuracy", "r2", "neg_mean_squared_error", "neg_mean_absolute_error"]:
        assert cls_scores[s] == pytest.approx(accuracy, abs=1e-12)
    for s in SCORING_NAMES[:13]:
        assert reg_scores[s] == pytest.approx(r2, abs=1e-12)
    for metric in ("f1", "precision", "recall"):
        assert cls_scores[metric] == cls_scores[metric + "_weighted"] != cls_scores[metric + "_macro"]
    assert cls_scores["recall"] == pytest.approx(accuracy, abs=1e-12)  # weighted recall is accuracy
    mse, mae = reg_scores["neg_mean_squared_error"], reg_scores["neg_mean_absolute_error"]
    assert all(m < 0 for m in mse + mae) and mse != mae


@pytest.mark.parametrize("name", ["roc_auc", "neg_log_loss", "balanced_accuracy", "acuracy", "F1", " auto"])
def test_unknown_scoring_names_are_refused(reg, name):
    x, y = reg
    listed = 'expected one of "auto", "accuracy", "r2", "f1", '
    with pytest.raises(ValueError, match=f'^scoring: unknown name "{name}": {listed}.*"neg_mean_absolute_error"$'):
        v.cross_val_score("Ridge", x, y, scoring=name)
    for make in (lambda: v.GridSearchCV("Ridge", {"alpha": [1.0]}, scoring=name),
                 lambda: v.RandomizedSearchCV("Ridge", {"alpha": [1.0]}, scoring=name),
                 lambda: v.HalvingGridSearchCV("Ridge", {"alpha": [1.0]}, scoring=name),
                 lambda: v.HalvingRandomSearchCV("Ridge", {"alpha": [1.0]}, scoring=name)):
        with pytest.raises(ValueError, match=listed):
            make()
    for scoring in SCORING_NAMES:
        v.GridSearchCV("Ridge", {"alpha": [1.0]}, scoring=scoring)


def test_grid_search_results(reg):
    x, y = reg
    g = v.GridSearchCV("Ridge", {"alpha": [0.01, 1.0, 1000.0], "fit_intercept": [True, False]}, cv=4)
    g.fit(x, y)
    res = g.cv_results_
    assert list(res) == ["mean_test_score", "std_test_score", "params", "rank_test_score"]
    assert g.best_params_ == {"alpha": 0.01, "fit_intercept": True}
    assert g.best_score_ == max(res["mean_test_score"]) and res["rank_test_score"][0] == 1
    # Combination 1 is Ridge's defaults: the same folds and scores as cross_val_score.
    assert res["mean_test_score"][1] == pytest.approx(np.mean(v.cross_val_score("Ridge", x, y, cv=4)), rel=1e-12)
    r = v.RandomizedSearchCV("Ridge", {"alpha": [0.01, 1.0, 1000.0], "fit_intercept": [True, False]}, n_iter=50, cv=4)
    r.fit(x, y)
    assert (r.best_score_, r.best_params_) == (g.best_score_, g.best_params_)
    assert list(r.cv_results_) == ["mean_test_score", "std_test_score"]
    empty = v.GridSearchCV("Lasso", {})
    empty.fit(x, y)
    assert empty.best_params_ == {} and len(empty.cv_results_["params"]) == 1 and empty.best_score_ > 0.3
    with pytest.raises(ValueError, match="no candidate"):
        v.GridSearchCV("Ridge", {"alpha": []}).fit(x, y)
    with pytest.raises(ValueError, match="^n_iter must be an integer >= 1; got 0$"):
        v.RandomizedSearchCV("Ridge", {"alpha": [1]}, n_iter=0).fit(x, y)
    with pytest.raises(ValueError, match='unknown estimator "ridge"'):
        v.GridSearchCV("ridge", {})


@pytest.mark.parametrize("alphas", [[1000, 2, 2.0], [1000, 2.0, 2], [1000.0, np.float64(2.0)], [1000, np.int64(2)]])
def test_best_params_are_the_grid_values(reg, alphas):
    # 2 and 2.0 score alike; the later tie wins and is reported as it was given.
    x, y = reg
    g = v.GridSearchCV("Ridge", {"alpha": alphas}, cv=3)
    g.fit(x, y)
    assert g.best_params_["alpha"] is alphas[-1]
    assert [type(p["alpha"]) for p in g.cv_results_["params"]] == [type(a) for a in alphas]
    h = v.HalvingGridSearchCV("Ridge", {"alpha": alphas}, cv=3)
    h.fit(x, y)
    assert type(h.best_params_["alpha"]) in {type(a) for a in alphas[1:]}


def test_ties_and_nan_means():
    # Three identical candidates: best is the later tie, rank 1 the earlier.
    g = v.GridSearchCV("KNeighborsRegressor", {"n_neighbors": [3, 3, 3]}, cv=2)
    x = [[float(i)] for i in range(10)]
    g.fit(x, [float(i % 3) for i in range(10)])
    assert g.cv_results_["rank_test_score"] == [1, 2, 3]
    # A candidate the estimator cannot use (n_neighbors 0) is refused before any fold is fitted, naming the
    # grid and the parameter; the search keeps no result.
    n = v.GridSearchCV("KNeighborsRegressor", {"n_neighbors": [2, 0]}, cv=2)
    with pytest.raises(ValueError, match="^param_grid: n_neighbors must be an integer >= 1; got 0$"):
        n.fit(x, [float(i) for i in range(10)])
    assert n.best_params_ == {} and n.cv_results_["mean_test_score"] == []


@pytest.mark.parametrize("name,data,grid", [("LogisticRegression", "cls", {"C": [0.1, 10.0]}),
                                            ("Ridge", "reg", {"alpha": [0.1, 10.0]})])
def test_scores_do_not_depend_on_the_layout_of_x(request, name, data, grid):
    # A C-ordered float64 array is read in place, every other form copied:
    # the same numbers either way, and x is left as it was.
    x, y = request.getfixturevalue(data)
    before = x.copy()
    base = v.cross_val_score(name, x, y, cv=4)
    search = v.GridSearchCV(name, grid, cv=3)
    search.fit(x, y)
    for other in (np.asfortranarray(x), np.repeat(x, 2, axis=1)[:, ::2], x.tolist()):
        assert v.cross_val_score(name, other, y, cv=4) == base
        again = v.GridSearchCV(name, grid, cv=3)
        again.fit(other, y)
        assert again.cv_results_["mean_test_score"] == search.cv_results_["mean_test_score"]
    np.testing.assert_array_equal(x, before)


def test_halving_searches(reg, cls):
    x, y = reg
    h = v.HalvingGridSearchCV("Ridge", {"alpha": [0.01, 0.1, 1, 10, 100, 1000, 1e4, 1e5, 1e6, 1e7]}, factor=3)
    h.fit(x[:100], y[:100])
    assert h.n_iterations_ == 2 and h.best_params_["alpha"] in (0.01, 0.1, 1)
    one = v.HalvingGridSearchCV("Ridge", {})
    one.fit(x, y)
    assert one.n_iterations_ == 0 and one.best_params_ == {}
    assert one.best_score_ == pytest.approx(np.mean(v.cross_val_score("Ridge", x, y)))
    xc, yc = cls
    r = v.HalvingRandomSearchCV("DecisionTreeClassifier", {"max_depth": [1, 2, 3, 4, 5, 6]}, n_candidates=4)
    r.fit(xc, yc)
    assert r.n_iterations_ >= 1 and r.best_params_["max_depth"] in range(1, 7)
    with pytest.raises(ValueError, match="^n_candidates must be an integer >= 1; got 0$"):
        v.HalvingRandomSearchCV("Ridge", {"alpha": [1]}, n_candidates=0).fit(x, y)


def test_parallel_cv_cls(cls):
    x, y = cls
    folds = [(list(range(0, 60)), list(range(60, 120))), (list(range(60, 120)), list(range(0, 60)))]
    scores = v.parallel_cv_cls(x, y, folds)
    assert len(scores) == 2 and min(scores) > 0.8
    assert v.parallel_cv_cls(x, y, []) == []
    # a fold without test or training rows is refused, never scored
    for folds, says in [([([0, 1, 2, 80], [])], r"^folds\[0\] has no test rows"),
                        ([(list(range(60)), [61]), ([], [1])], r"^folds\[1\] has no training rows")]:
        with pytest.raises(ValueError, match=says):
            v.parallel_cv_cls(x, y, folds)
    with pytest.raises(ValueError):
        v.parallel_cv_cls(x, y, [([0, 500], [1])])
    with pytest.raises(TypeError, match="^argument 'folds': "):
        v.parallel_cv_cls(x, y, [([0], [1], [2])])
