"""The tree and ensemble classes: their class surface, known answers, the
refusals of the learners and the rules that tie predictions to parameters."""

import json
import os
import pathlib

import numpy as np
import pytest

import vororo as v

REGRESSORS = ["DecisionTreeRegressor", "RandomForestRegressor", "AdaBoostRegressor", "GradientBoostingRegressor"]
CLASSIFIERS = ["DecisionTreeClassifier", "RandomForestClassifier", "AdaBoostClassifier", "GradientBoostingClassifier"]
DOCS = json.loads((pathlib.Path(__file__).parent / "tree_docs.json").read_text())


def data(n=400, p=4, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.uniform(-1, 1, (n, p))
    y = 2.0 * x[:, 0] + np.sin(3 * x[:, 1])
    labels = np.where(x[:, 0] + x[:, 1] > 0, 7, -2).astype(np.int32)
    labels[x[:, 2] > 0.6] = 3
    return x, y, labels


# ------------------------------------------------------------- class surface

SURFACE = [  # class, text signature, default repr, get_params keys
    ("DecisionTreeRegressor", "(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None)",
     "DecisionTreeRegressor(max_depth=10)", {"max_depth", "min_samples_split", "min_samples_leaf"}),
    ("DecisionTreeClassifier",
     '(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None, criterion="gini")',
     "DecisionTreeClassifier(max_depth=10)", {"max_depth", "min_samples_split", "min_samples_leaf"}),
    ("RandomForestRegressor",
     '(n_estimators=100, max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features="sqrt")',
     "RandomForestRegressor(n_estimators=100)", {"n_estimators", "max_depth", "min_samples_split", "min_samples_leaf"}),
    ("RandomForestClassifier",
     '(n_estimators=100, max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features="sqrt")',
     "RandomForestClassifier(n_estimators=100)", {"n_estimators", "max_depth", "min_samples_split", "min_samples_leaf"}),
    ("AdaBoostRegressor", "(n_estimators=50, learning_rate=1.0, max_depth=3)", "AdaBoostRegressor(n_estimators=50)",
     {"n_estimators", "learning_rate", "max_depth"}),
    ("AdaBoostClassifier", "(n_estimators=50, learning_rate=1.0, max_depth=1)", "AdaBoostClassifier(n_estimators=50)",
     {"n_estimators", "learning_rate", "max_depth"}),
    ("GradientBoostingRegressor",
     "(n_estimators=100, learning_rate=0.1, max_depth=3, min_samples_split=2, min_samples_leaf=1)",
     "GradientBoostingRegressor(n_estimators=100, lr=0.1)", {"n_estimators", "learning_rate", "max_depth"}),
    ("GradientBoostingClassifier",
     "(n_estimators=100, learning_rate=0.1, max_depth=3, min_samples_split=2, min_samples_leaf=1)",
     "GradientBoostingClassifier(n_estimators=100, lr=0.1)", {"n_estimators", "learning_rate", "max_depth"}),
]


@pytest.mark.parametrize("name,signature,text,keys", SURFACE)
def test_signature_repr_doc_and_params(name, signature, text, keys):
    cls = getattr(v, name)
    assert cls.__text_signature__ == signature
    assert cls.__doc__ in (None, "")
    obj = cls()
    assert repr(obj) == text
    assert obj.doc() == DOCS[name]
    assert set(obj.get_params()) == keys
    assert obj.fit(*data()[:1], data()[2] if name in CLASSIFIERS else data()[1]) is None
    assert hasattr(cls, "predict_proba") == (name in CLASSIFIERS)


def test_doc_lengths_of_boosting_texts():
    assert len(v.GradientBoostingRegressor().doc()) == 1127
    assert len(v.GradientBoostingClassifier().doc()) == 1248


def test_canonical_words():
    for word, canonical in [("entropy", "entropy"), ("gini", "gini")]:
        assert v.DecisionTreeClassifier(criterion=word).criterion_ == canonical
    for word, canonical in [("none", "all"), ("all", "all"), ("log2", "log2"), ("sqrt", "sqrt")]:
        assert v.RandomForestClassifier(max_features=word).max_features_ == canonical
        assert v.RandomForestRegressor(max_features=word).max_features_ == canonical
    # Any other word is kept as given and refused at fit, naming the parameter and the words.
    x, y, labels = data()
    for word in ("ENTROPY", "mse", ""):
        tree = v.DecisionTreeClassifier(criterion=word)
        assert tree.criterion_ == word
        with pytest.raises(ValueError, match=f"^criterion must be one of 'gini', 'entropy'; got '{word}'$"):
            tree.fit(x, labels)
    for word in ("Log2", "auto", ""):
        forest = v.RandomForestRegressor(max_features=word, n_estimators=2)
        assert forest.max_features_ == word
        with pytest.raises(ValueError, match=f"^max_features must be one of 'sqrt', 'log2', 'all', 'none'; got '{word}'$"):
            forest.fit(x, y)


@pytest.mark.parametrize(
    "make,error",
    [
        (lambda: v.DecisionTreeClassifier(criterion=1), TypeError),
        (lambda: v.RandomForestRegressor(max_features=0.5), TypeError),
        (lambda: v.RandomForestRegressor(max_features=None), TypeError),
        (lambda: v.RandomForestRegressor(n_jobs=2), TypeError),
        (lambda: v.GradientBoostingRegressor(subsample=0.5), TypeError),
        (lambda: v.AdaBoostRegressor(loss="linear"), TypeError),
        (lambda: v.RandomForestRegressor(n_estimators=-1), OverflowError),
        (lambda: v.GradientBoostingClassifier(n_estimators=-1), OverflowError),
        (lambda: v.AdaBoostClassifier(max_depth=1.5), TypeError),
    ],
)
def test_constructor_refusals(make, error):
    with pytest.raises(error):
        make()


@pytest.mark.parametrize("name", ["DecisionTreeRegressor", "DecisionTreeClassifier", "RandomForestRegressor",
                                  "RandomForestClassifier"])
def test_max_depth_none_grows_without_a_depth_limit(name):
    # Memorising 4096 random targets takes more than the default 10 levels:
    # None fits them like a huge limit does.
    rng = np.random.default_rng(3)
    x = rng.uniform(0, 1, (4096, 8))
    target = rng.integers(0, 2, 4096).astype(np.int32) if name in CLASSIFIERS else rng.normal(0, 1, 4096)
    extra = {"n_estimators": 3} if name.startswith("Random") else {}
    cls = getattr(v, name)
    unlimited = cls(max_depth=None, **extra)
    assert unlimited.get_params()["max_depth"] is None and unlimited.max_depth_ is None
    assert "max_depth=None" in repr(unlimited) or name.startswith("Random")
    fits = []
    for model in (unlimited, cls(max_depth=10**9, **extra), cls(**extra)):
        model.fit(x, target)
        fits.append(model.predict(x))
    assert np.array_equal(fits[0], fits[1]) and not np.array_equal(fits[0], fits[2])
    unlimited.set_params({"max_depth": 3})
    assert unlimited.max_depth_ == 3
    unlimited.set_params({"max_depth": None})
    assert unlimited.get_params()["max_depth"] is None


def test_search_candidate_none_depth_is_unlimited():
    rng = np.random.default_rng(4)
    x = rng.uniform(0, 1, (3000, 8))
    y = rng.normal(0, 1, 3000)
    best = [v.GridSearchCV("DecisionTreeRegressor", {"max_depth": [d]}, cv=3) for d in (None, 10**9, 10)]
    for s in best:
        s.fit(x, y)
    assert best[0].best_score_ == best[1].best_score_ != best[2].best_score_


def test_positional_arguments_and_set_params():
    t = v.DecisionTreeRegressor(5, 3)
    assert (t.max_depth_, t.min_samples_split_) == (5, 3)
    forest = v.RandomForestRegressor()
    with pytest.raises(ValueError, match="^max_features cannot be changed by set_params: RandomForestRegressor takes it "
                                         "only at construction$"):
        forest.set_params({"n_estimators": 5, "max_features": "log2"})
    assert repr(forest) == "RandomForestRegressor(n_estimators=100)" and forest.max_features_ == "sqrt"
    forest.set_params({"n_estimators": 5, "max_features": "sqrt"})
    assert repr(forest) == "RandomForestRegressor(n_estimators=5)" and forest.max_features_ == "sqrt"
    with pytest.raises(TypeError, match="^argument 'max_depth': "):
        forest.set_params({"n_estimators": 7, "max_depth": 3.5})
    assert forest.n_estimators_ == 5 and forest.max_depth_ == 10
    gb = v.GradientBoostingRegressor(learning_rate=1.0)
    assert repr(gb) == "GradientBoostingRegressor(n_estimators=100, lr=1)"
    with pytest.raises(ValueError, match="^min_samples_leaf cannot be changed by set_params"):
        gb.set_params({"min_samples_leaf": 5, "learning_rate": 0.5})
    assert gb.min_samples_leaf_ == 1 and gb.learning_rate_ == 1.0
    gb.set_params({"learning_rate": 0.5})
    assert gb.learning_rate_ == 0.5
    with pytest.raises(TypeError):
        t.set_params(max_depth=2)


def test_attributes_are_new_lists():
    x, _, labels = data()
    forest = v.RandomForestClassifier(n_estimators=5)
    assert forest.feature_importances_ == [] and forest.classes_ == []
    forest.fit(x, labels)
    assert forest.classes_ == [-2, 3, 7]
    first = forest.feature_importances_
    assert len(first) == 4 and all(type(f) is float for f in first)
    first.append(1.0)
    assert len(forest.feature_importances_) == 4
    assert v.GradientBoostingClassifier().classes_ == [] and v.AdaBoostClassifier().classes_ == []


# ------------------------------------------------------------- known answers

@pytest.mark.parametrize("name", REGRESSORS + CLASSIFIERS)
def test_fit_predict_score_and_input_forms(name):
    x, y, labels = data()
    target = labels if name in CLASSIFIERS else y
    model = getattr(v, name)()
    model.fit(x, target)
    pred = model.predict(x)
    assert pred.dtype == (np.int64 if name in CLASSIFIERS else np.float64) and pred.shape == (400,)
    assert model.score(x, target) > 0.8
    # Fortran order, float32 widening and nested lists read the same values.
    assert np.array_equal(model.predict(np.asfortranarray(x)), pred)
    assert np.array_equal(model.predict(x.tolist()), pred)
    wide = getattr(v, name)()
    wide.fit(x.astype(np.float32), target)
    assert np.array_equal(wide.predict(x.astype(np.float32)), model.predict(x.astype(np.float32).astype(np.float64)))
    for empty in (lambda: model.predict(np.zeros((0, 4))), lambda: model.score(np.zeros((0, 4)), target[:0])):
        with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 4\)\): at least one sample is needed$"):
            empty()


@pytest.mark.parametrize("name", CLASSIFIERS)
def test_probabilities(name):
    x, _, labels = data()
    model = getattr(v, name)()
    model.fit(x, labels)
    p = model.predict_proba(x[:6])
    assert p.shape == (6, 3) and p.dtype == np.float64
    assert np.allclose(p.sum(axis=1), 1.0)
    with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 4\)\)"):
        model.predict_proba(np.zeros((0, 4)))


def test_tree_importances_and_criterion_changes_nothing():
    x, _, labels = data()
    gini, entropy = v.DecisionTreeClassifier(), v.DecisionTreeClassifier(criterion="entropy")
    gini.fit(x, labels)
    entropy.fit(x, labels)
    assert np.array_equal(gini.predict_proba(x), entropy.predict_proba(x))
    assert abs(sum(gini.feature_importances_) - 1.0) < 1e-12
    stump = v.DecisionTreeRegressor(max_depth=1)
    stump.fit(x, np.full(400, 3.0))
    assert stump.feature_importances_ == [0.0] * 4 and np.all(stump.predict(x) == 3.0)


def test_learning_rate_is_read_at_predict():
    x, y, _ = data()
    gb = v.GradientBoostingRegressor(n_estimators=20)
    gb.fit(x, y)
    before = gb.predict(x)
    gb.set_params({"learning_rate": 0.0})
    flat = gb.predict(x)
    assert np.all(flat == flat[0]) and flat[0] == pytest.approx(np.mean(y), abs=1e-15)
    gb.set_params({"learning_rate": 0.1})
    assert np.array_equal(gb.predict(x), before)


def test_unfitted_answers():
    x, y, labels = data()
    for name in REGRESSORS + CLASSIFIERS:
        model = getattr(v, name)()
        not_fitted = f"^this {name} is not fitted yet: call fit first$"
        with pytest.raises(ValueError, match=not_fitted):
            model.predict(x)
        with pytest.raises(ValueError, match=not_fitted):
            model.score(x, labels if name in CLASSIFIERS else y)
        if name in CLASSIFIERS:
            with pytest.raises(ValueError, match=not_fitted):
                model.predict_proba(x)


def test_boosting_edge_answers():
    # An ensemble of no estimators is refused at fit; the smallest, of one, answers every class it saw.
    x, y, labels = data()
    targets = {"AdaBoostRegressor": y, "AdaBoostClassifier": labels, "GradientBoostingClassifier": [3, 1, 3, 2] * 100}
    for name, target in targets.items():
        with pytest.raises(ValueError, match="^n_estimators must be an integer >= 1; got 0$"):
            getattr(v, name)(n_estimators=0).fit(x, target)
        one = getattr(v, name)(n_estimators=1)
        one.fit(x, target)
        assert len(one.predict(x)) == len(x)
        if name.endswith("Classifier"):
            assert one.classes_ == sorted(set(target)) and one.predict_proba(x[:2]).shape == (2, len(one.classes_))


# ------------------------------------------------------------------ refusals

@pytest.mark.parametrize("name", REGRESSORS + CLASSIFIERS)
def test_refusals_raise_value_error(name):
    x, y, labels = data()
    target = labels if name in CLASSIFIERS else y
    model = getattr(v, name)()
    for bad in (np.nan, np.inf, -np.inf):
        broken = x.copy()
        broken[5, 2] = bad
        with pytest.raises(ValueError, match="^X contains (NaN|infinity) at row 5, column 2"):
            model.fit(broken, target)
    with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 4\)\): at least one sample is needed$"):
        model.fit(np.zeros((0, 4)), target[:0])
    with pytest.raises(ValueError, match=r"^X and y have inconsistent numbers of samples: \[400, 10\]$"):
        model.fit(x, target[:10])
    model.fit(x, target)
    with pytest.raises(ValueError, match="^X has 3 features, but this model was fitted with 4 features$"):
        model.predict(x[:, :3])
    with pytest.raises(ValueError, match="^X has 5 features, but this model was fitted with 4 features$"):
        model.score(np.hstack([x, x[:, :1]]), target)


def test_forest_without_trees_is_refused():
    x, y, labels = data()
    with pytest.raises(ValueError, match="n_estimators"):
        v.RandomForestRegressor(n_estimators=0).fit(x, y)
    with pytest.raises(ValueError, match="n_estimators"):
        v.RandomForestClassifier(n_estimators=0).fit(x, labels)
    with pytest.raises(ValueError, match="^n_estimators is too large: 18446744073709551615 trees do not fit in memory$"):
        v.RandomForestRegressor(n_estimators=2**64 - 1).fit(x, y)


def test_stumps_need_a_column():
    with pytest.raises(ValueError, match="no columns"):
        v.AdaBoostClassifier().fit(np.zeros((3, 0)), [1, 2, 1])


def test_fits_leave_completed_task_records(run_with_tasks):
    out = run_with_tasks(
        """
        x = [[0.0, 1.0], [1.0, 0.5], [2.0, 0.0], [3.0, 2.0]]
        v.DecisionTreeRegressor().fit(x, [1.0, 2.0, 3.0, 4.0])
        v.GradientBoostingClassifier(n_estimators=3).fit(x, [0, 0, 1, 1])
        try:
            v.RandomForestClassifier().fit(x, [])
        except ValueError:
            pass
        print(json.dumps([[t["task_type"], t["status"]] for t in v.task_list()]))
        """
    )
    # A refused fit opens no record.
    assert sorted(map(tuple, out)) == [("PyDecisionTreeRegressor.fit", "completed"),
                                       ("PyGradientBoostingClassifier.fit", "completed")]


# A node stops for want of spread only when its targets are all the same,
# whatever their units: targets scaled by a power of two (exact) grow the
# same trees, where a fixed floor of 1e-15 on the variance left every tree a
# single leaf below units of about 1e-8.
@pytest.mark.parametrize("scale", [2.0**-500, 2.0**-40, 2.0**480])
@pytest.mark.parametrize("name", ["DecisionTreeRegressor", "RandomForestRegressor", "GradientBoostingRegressor",
                                  "AdaBoostRegressor"])
def test_regression_trees_grow_alike_in_every_unit(name, scale):
    rng = np.random.default_rng(0)
    x = rng.normal(size=(120, 3))
    y = x @ [1.0, 2.0, 3.0] + 0.1 * rng.normal(size=120)
    at_one = getattr(v, name)(n_estimators=10) if name != "DecisionTreeRegressor" else v.DecisionTreeRegressor()
    scaled = getattr(v, name)(**at_one.get_params())
    at_one.fit(x, y)
    scaled.fit(x, y * scale)
    np.testing.assert_array_equal(scaled.predict(x), at_one.predict(x) * scale)
    constant = getattr(v, name)(**at_one.get_params())
    constant.fit(x, np.full(120, 3.0 * scale))
    np.testing.assert_array_equal(constant.predict(x[:5]), np.full(5, 3.0 * scale))


# Two neighbouring doubles (and values near the largest double, whose sum
# overflows) are still split: the threshold falls back to the lower value
# where the midpoint rounds onto the upper one.
@pytest.mark.parametrize("low", [2.0**30 + 2.0**-22, 1.0, -3.5, 1.7e308, -1.7e308, 5e-324])
@pytest.mark.parametrize("name", REGRESSORS + CLASSIFIERS)
def test_neighbouring_values_are_split(name, low):
    high = np.nextafter(low, np.inf)
    x = np.array([[low], [high]] * 4)
    y = np.array([0, 1] * 4)
    model = getattr(v, name)()
    model.fit(x, y)
    got = np.asarray(model.predict(np.array([[low], [high]])))
    if name in CLASSIFIERS:
        assert got.tolist() == [0, 1] and model.score(x, y) == 1.0
    else:  # ensembles average or shrink: the two values are told apart
        assert got[1] - got[0] > 0.5


def wine():
    d = np.loadtxt(os.path.join(os.path.dirname(__file__), "wine.csv"), delimiter=",", skiprows=1)
    return np.ascontiguousarray(d[:, :13]), d[:, 13].astype(np.int64)


def stratified_splits(y, held_out, seeds):
    for s in seeds:
        rng = np.random.default_rng(s)
        test = np.zeros(len(y), bool)
        for c in np.unique(y):
            rows = rng.permutation(np.flatnonzero(y == c))
            test[rows[: round(held_out * len(rows))]] = True
        yield np.flatnonzero(~test), np.flatnonzero(test)


# The stage trees stop where the residuals vary by no more than rounding in
# their own unit: trees that split on that noise scored about 0.93 here.
@pytest.mark.parametrize("held_out", [0.25, 0.3])
def test_gradient_boosting_on_the_wine_data_holds_its_quality(held_out):
    x, y = wine()
    scores = []
    for train, test in stratified_splits(y, held_out, range(20)):
        model = v.GradientBoostingClassifier()
        model.fit(x[train], y[train])
        scores.append(model.score(x[test], y[test]))
    assert np.mean(scores) >= 0.935
