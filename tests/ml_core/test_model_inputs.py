"""What every model class refuses and what it reads: values that are not finite, use before fit, class
labels that are not integers, unknown parameter names, and the array-likes NumPy reads. The classes are
taken from the module, so a class added later falls under these rules (or fails `test_every_class_is_sorted`)."""

import inspect

import numpy as np
import pandas as pd
import polars as pl
import pyarrow as pa
import pytest

import vororo as v

CLASSES = [n for n in v.__all__ if isinstance(getattr(v, n), type)]
SEARCHES = ["GridSearchCV", "RandomizedSearchCV", "HalvingGridSearchCV", "HalvingRandomSearchCV"]
TEXT_INPUT = ["LabelEncoder", "OneHotEncoder", "OrdinalEncoder"]
NO_MODEL = ["StratifiedKFold", "WorkerPool", "Normalizer"] + SEARCHES + TEXT_INPUT
# Classes with a rule for values that are not finite: what they accept.
MISSING_RULES = {"SimpleImputer": {"nan", "inf"}, "KBinsDiscretizer": {"nan", "inf"},
                 "MinMaxScaler": {"nan"}, "MaxAbsScaler": {"nan"}, "DBSCAN": {"nan", "inf"}}
APPLY = ["predict", "predict_proba", "decision_function", "score", "transform", "inverse_transform"]


def fit_takes_y(cls):
    return "y" in inspect.signature(cls.fit).parameters


def is_classifier(cls):
    return hasattr(cls, "classes_")


MODELS = [n for n in CLASSES if n not in NO_MODEL]
ESTIMATORS = [n for n in MODELS if fit_takes_y(getattr(v, n))]
CLASSIFIERS = [n for n in ESTIMATORS if is_classifier(getattr(v, n))]
REGRESSORS = [n for n in ESTIMATORS if n not in CLASSIFIERS]
UNSUPERVISED = [n for n in MODELS if n not in ESTIMATORS]


def make(name):
    return getattr(v, name)(k=3) if name == "KMeans" else getattr(v, name)()


def data(n=60):
    rng = np.random.default_rng(3)
    labels = np.arange(n) % 3
    x = np.abs(rng.normal(size=(n, 3)) + labels[:, None] * 2.0)  # non-negative for MultinomialNB
    x = np.round(x * 64) / 64  # exact in float32 too
    return x, labels.astype(np.int64), x @ [1.0, -2.0, 0.5] + 0.1


def y_for(name):
    _, labels, targets = data()
    return labels if name in CLASSIFIERS else targets


def fit(model, name, x, y=None):
    if name in ESTIMATORS:
        return model.fit(x, y_for(name) if y is None else y)
    return model.fit(x)


def answers(model, name, x):
    """Every answer of a fitted model on x, as arrays."""
    out = []
    for method in APPLY:
        if method == "score" or not hasattr(model, method) or (method == "inverse_transform" and name == "PCA"):
            continue
        out.append(np.asarray(getattr(model, method)(x)))
    if name == "PCA":
        out.append(np.asarray(model.inverse_transform(model.transform(x))))
    return out


def test_every_class_is_sorted():
    assert set(CLASSES) == set(MODELS) | set(NO_MODEL)
    assert len(CLASSIFIERS) == 13 and len(REGRESSORS) == 11
    assert set(UNSUPERVISED) >= {"StandardScaler", "PCA", "SimpleImputer", "KMeans", "DBSCAN"}


@pytest.mark.parametrize("bad", ["nan", "inf", "-inf"])
@pytest.mark.parametrize("name", MODELS)
def test_values_that_are_not_finite(name, bad):
    x, _, _ = data()
    broken = x.copy()
    broken[2, 1] = float(bad)
    accepted = bad.lstrip("-") in MISSING_RULES.get(name, set())
    what = "NaN" if bad == "nan" else "infinity"
    refusal = f"^X contains {what} at row 2, column 1"
    model = make(name)
    if accepted:
        fit(model, name, broken)
        return
    with pytest.raises(ValueError, match=refusal):
        fit(model, name, broken)
    if not hasattr(model, "predict") and not hasattr(model, "transform"):
        return
    fit(model, name, x)
    before = answers(model, name, x)
    with pytest.raises(ValueError, match=refusal):  # a refused fit keeps the earlier one
        fit(model, name, broken)
    for method in APPLY:
        if hasattr(model, method) and not (method == "inverse_transform" and name == "PCA"):
            args = (broken, y_for(name)) if method == "score" else (broken,)
            with pytest.raises(ValueError, match=refusal):
                getattr(model, method)(*args)
    for a, b in zip(before, answers(model, name, x)):  # the refused calls changed nothing
        np.testing.assert_array_equal(a, b)


ONE_STEP = [(n, m) for n in MODELS for m in ("fit_transform", "fit_predict", "partial_fit")
            if hasattr(getattr(v, n), m) and n not in TEXT_INPUT]


@pytest.mark.parametrize("name, method", ONE_STEP)
def test_one_step_fits_read_x_as_fit_does(name, method):
    # fit_transform, fit_predict and partial_fit: the same refusals as fit, and the answers of fit and apply.
    x, _, _ = data()
    for bad, what in [("nan", "NaN"), ("inf", "infinity")]:
        broken = x.copy()
        broken[2, 1] = float(bad)
        if bad in MISSING_RULES.get(name, set()):
            continue
        model = make(name)
        with pytest.raises(ValueError, match=f"^X contains {what} at row 2, column 1"):
            getattr(model, method)(broken)
    model, reference = make(name), make(name)
    answer = np.asarray(getattr(model, method)(pd.DataFrame(x)))
    reference.fit(x)
    if method == "fit_transform":
        np.testing.assert_array_equal(answer, reference.transform(x))
    elif method == "fit_predict":
        np.testing.assert_array_equal(answer, reference.labels_)
    else:  # one batch of running sums: fit's statistics to rounding
        np.testing.assert_allclose(model.transform(x), reference.transform(x), rtol=1e-12, atol=1e-14)


@pytest.mark.parametrize("name", SEARCHES)
def test_searches_read_frames_and_column_vectors_as_arrays(name):
    x, labels, _ = data()
    grid = {"C": [0.1, 1.0]}
    reference = getattr(v, name)("LogisticRegression", grid, cv=3)
    reference.fit(x, labels)
    for xs, ys in [(pd.DataFrame(x), pd.Series(labels)), (x, labels.reshape(-1, 1).astype(np.float64))]:
        search = getattr(v, name)("LogisticRegression", grid, cv=3)
        search.fit(xs, ys)
        assert (search.best_params_, search.best_score_) == (reference.best_params_, reference.best_score_)
    with pytest.raises(ValueError, match=r"^y contains fractional values \(0\.2\) at index 0"):
        getattr(v, name)("LogisticRegression", grid, cv=3).fit(x, labels * 0.5 + 0.2)


@pytest.mark.parametrize("name", REGRESSORS)
def test_targets_that_are_not_finite(name):
    x, _, y = data()
    for bad, what in [(np.nan, "NaN"), (np.inf, "infinity")]:
        broken = y.copy()
        broken[4] = bad
        model = make(name)
        with pytest.raises(ValueError, match=f"^y contains {what} at index 4$"):
            model.fit(x, broken)
        model.fit(x, y)
        with pytest.raises(ValueError, match=f"^y contains {what} at index 4$"):
            model.score(x, broken)


def test_searches_and_cross_validation_refuse_nan():
    x, labels, y = data()
    broken = x.copy()
    broken[7, 0] = np.nan
    for name in SEARCHES:
        search = getattr(v, name)("Ridge", {"alpha": [0.1, 1.0]}, cv=3)
        with pytest.raises(ValueError, match="^X contains NaN at row 7, column 0"):
            search.fit(broken, y)
    with pytest.raises(ValueError, match="^X contains NaN at row 7, column 0"):
        v.cross_val_score("LogisticRegression", broken, labels, cv=3)
    with pytest.raises(ValueError, match="^y contains fractional values"):
        v.cross_val_score("LogisticRegression", x, labels + 0.5, cv=3)
    with pytest.raises(ValueError, match="^X contains NaN"):
        v.parallel_cv_cls(broken, labels, [([0, 1, 2], [3, 4])])


@pytest.mark.parametrize("name", [n for n in MODELS if n != "DBSCAN"])
def test_use_before_fit(name):
    x, _, _ = data()
    model = make(name)
    methods = [m for m in APPLY if hasattr(model, m)]
    assert methods, name
    for method in methods:
        args = (x, y_for(name)) if method == "score" else (x,)
        with pytest.raises(ValueError, match=f"^this {name} is not fitted yet: call fit first$"):
            getattr(model, method)(*args)
    # A refused fit trains nothing either.
    with pytest.raises(TypeError):
        fit(model, name, [[1.0], ["one"]], y_for(name)[:2])
    with pytest.raises(ValueError, match="not fitted"):
        getattr(model, methods[0])(x)


def test_normalizer_needs_no_fit_the_encoders_do():
    x, _, _ = data()
    assert v.Normalizer().transform(x).shape == x.shape
    for method in ("transform", "inverse_transform"):
        with pytest.raises(ValueError, match="^this LabelEncoder is not fitted yet: call fit first$"):
            getattr(v.LabelEncoder(), method)([0])
    with pytest.raises(ValueError, match="^this OrdinalEncoder is not fitted yet: call fit first$"):
        v.OrdinalEncoder().transform([["a"]])


@pytest.mark.parametrize("name", CLASSIFIERS)
def test_class_labels(name):
    x, labels, _ = data()
    reference = make(name)
    reference.fit(x, labels)
    expected = reference.predict(x)
    for integral in (labels.astype(np.float64), labels.astype(np.float32), [float(c) for c in labels],
                     labels.astype(np.int16), labels.reshape(-1, 1)):
        model = make(name)
        model.fit(x, integral)
        assert model.classes_ == [0, 1, 2]
        np.testing.assert_array_equal(model.predict(x), expected)
    assert reference.score(x, labels.astype(np.float64)) == reference.score(x, labels)
    model = make(name)
    fractional = labels * 0.5 + 0.2  # 0.2, 0.7, 1.2: would truncate to two classes
    with pytest.raises(ValueError, match=r"^y contains fractional values \(0\.2\) at index 0: class labels must be"):
        model.fit(x, fractional)
    with pytest.raises(ValueError, match=r"^y contains fractional values \(1\.5\) at index 1"):
        model.fit(x, [0.0, 1.5] + [float(c) for c in labels[2:]])
    with pytest.raises(ValueError, match="^y contains NaN at index 5"):
        model.fit(x, np.where(np.arange(60) == 5, np.nan, labels))
    for texts in (np.array(["a", "b", "c"] * 20), ["a", "b", "c"] * 20):
        with pytest.raises(ValueError, match="^y: string class labels are not supported; encode them as integers"):
            model.fit(x, texts)
    with pytest.raises(ValueError, match=r"^y must be one-dimensional \(one value per row of X\): got an array of "
                                         r"shape \(60, 2\)$"):
        model.fit(x, np.stack([labels, labels], axis=1))
    with pytest.raises(TypeError, match="^y\\[1\\]: 'NoneType' object cannot be interpreted as an integer$"):
        model.fit(x, [0, None] * 30)
    with pytest.raises(ValueError, match="not fitted"):
        model.predict(x)


class Wrapped:
    """An object NumPy reads through its __array__."""

    def __init__(self, a):
        self.a = a

    def __array__(self, dtype=None, copy=None):
        return np.asarray(self.a, dtype=dtype)


@pytest.mark.parametrize("name", [n for n in MODELS if n != "DBSCAN"])
def test_array_likes_give_the_fit_of_the_array(name):
    x, _, _ = data()
    y = y_for(name)
    reference = make(name)
    fit(reference, name, x, y)
    expected = answers(reference, name, x)
    frame = pd.DataFrame(x, columns=["a", "b", "c"])
    inputs = [(frame, pd.Series(y)), (Wrapped(x), Wrapped(y)), (x.tolist(), list(y)), (np.asfortranarray(x), y),
              (x.astype(np.float32).astype(np.float64), y.reshape(-1, 1)), (pd.DataFrame({"a": x[:, 0],
              "b": x[:, 1].astype(np.float32), "c": x[:, 2]}), y),
              # tables of the other libraries and pandas' nullable types, read by their columns
              (pl.DataFrame(frame), pl.Series(y)), (pa.Table.from_pandas(frame), pa.chunked_array([y])),
              (frame.astype("Float64"), pd.Series(y, dtype="Int64" if name in CLASSIFIERS else "Float64"))]
    for xs, ys in inputs:
        model = make(name)
        fit(model, name, xs, ys)
        for a, b in zip(expected, answers(model, name, frame)):
            np.testing.assert_array_equal(a, b)


def test_matrix_refusals_tell_where_and_what_is_accepted():
    ridge = v.Ridge()
    with pytest.raises(TypeError, match=r"^X\[1\]\[0\]: must be real number, not NoneType$"):
        ridge.fit([[1.0], [None]], [1.0, 2.0])
    with pytest.raises(TypeError, match=r"^X\[1\]: 'float' object cannot be converted to 'Sequence'$"):
        ridge.fit([[1.0], 2.0], [1.0, 2.0])
    with pytest.raises(TypeError, match="^X: 'dict' object cannot be converted to 'Sequence'; X must be 2-D: a NumPy "
                                        "array, a pandas DataFrame, any object with __array__, or a list of rows"):
        ridge.fit({}, [1.0])
    with pytest.raises(ValueError, match=r"^X must be 2-D \(one row per sample\): got an array of shape \(3,\); "
                                         r"reshape one feature with x.reshape\(-1, 1\)"):
        ridge.fit(np.ones(3), [1.0, 2.0, 3.0])
    with pytest.raises(TypeError, match=r"^y\[1\]: must be real number, not str$"):
        ridge.fit([[1.0], [2.0]], [1.0, "2"])
    with pytest.raises(TypeError, match="^y: 'set' object cannot be converted to 'Sequence'; y must be 1-D"):
        ridge.fit([[1.0], [2.0]], {1.0, 2.0})


@pytest.mark.parametrize("name", [n for n in CLASSES if hasattr(getattr(v, n), "set_params")])
def test_set_params_refuses_unknown_names(name):
    model = make(name)
    before = model.get_params()
    with pytest.raises(ValueError, match=f"^invalid parameter 'bogus' for {name}: "):
        model.set_params({**before, "bogus": 1})
    assert model.get_params() == before
    assert model.set_params(before) is None


@pytest.mark.parametrize("name", [n for n in MODELS if n != "DBSCAN"])
def test_long_inputs_give_the_answers_of_their_pieces(name):
    # Long inputs may be tested block by block as the work reads them: the answers are those of short
    # pieces, and the value named is still the first one refused.
    rng = np.random.default_rng(5)
    x = np.round(np.abs(rng.normal(size=(2000, 40))) * 64) / 64
    y = np.arange(2000) % 3 if name in CLASSIFIERS else x[:, 0] - x[:, 1]
    model = make(name)
    model.fit(x, y) if name in ESTIMATORS else model.fit(x)
    whole = answers(model, name, x)
    pieces = [answers(model, name, x[i:i + 100]) for i in range(0, 2000, 100)]
    for k, answer in enumerate(whole):
        joined = np.concatenate([p[k] for p in pieces])
        if answer.dtype.kind == "f":
            # BLAS picks its kernels by block size and CPU: floats agree to rounding, not to the bit.
            np.testing.assert_allclose(answer, joined, rtol=1e-12, atol=1e-12 * max(1.0, np.abs(answer).max()))
        else:
            np.testing.assert_array_equal(answer, joined)
    if name in MISSING_RULES:
        return
    broken = x.copy()
    broken[1900, 7] = np.inf
    for method in APPLY:
        if hasattr(model, method) and not (method == "inverse_transform" and name == "PCA"):
            args = (broken, y) if method == "score" else (broken,)
            with pytest.raises(ValueError, match="^X contains infinity at row 1900, column 7"):
                getattr(model, method)(*args)
            broken[3, 2] = np.nan
            with pytest.raises(ValueError, match="^X contains NaN at row 3, column 2"):
                getattr(model, method)(*args)
            broken[3, 2] = x[3, 2]


@pytest.mark.parametrize("name", MODELS)
def test_large_finite_values_are_accepted(name):
    # Sums of finite values may overflow; that alone never refuses X as not finite. What the fit learned
    # from them is kept, or refused as an overflow when it is not finite itself.
    x, _, _ = data()
    try:
        fit(make(name), name, x * 1e300)
    except ValueError as e:
        assert str(e).startswith("the values overflow double precision: X is finite, but "), e


def test_scores_the_model_leaves_non_finite_do_not_refuse_x():
    # Predictions that watch their scores scan X only when a score is not finite; a score the model
    # itself makes NaN (a zero probability or variance) leaves a finite X accepted.
    x = np.array([[1.0, 0.0, 2.0], [2.0, 0.0, 2.0], [0.0, 3.0, 2.0]])
    y = np.array([0, 0, 1])
    for model in (v.MultinomialNB(alpha=0.0), v.GaussianNB(var_smoothing=0.0)):
        model.fit(x, y)
        assert len(model.predict(x)) == 3 and 0.0 <= model.score(x, y) <= 1.0


@pytest.mark.parametrize("name", CLASSIFIERS)
def test_one_class_models_refuse_nan_too(name):
    x, _, _ = data()
    model = make(name)
    try:
        model.fit(x, np.zeros(len(x), dtype=np.int64))
    except ValueError:
        return  # a class that needs two classes
    broken = x.copy()
    broken[5, 2] = np.nan
    with pytest.raises(ValueError, match="^X contains NaN at row 5, column 2"):
        model.predict(broken)


def test_float32_input_is_checked_while_widened():
    x = np.random.default_rng(0).normal(size=(3000, 3)).astype(np.float32)  # more than one widening block
    y = x[:, 0].astype(np.float64)
    for bad, what in [(np.nan, "NaN"), (np.inf, "infinity")]:
        broken = x.copy()
        broken[2900, 2] = bad
        with pytest.raises(ValueError, match=f"^X contains {what} at row 2900, column 2"):
            v.Ridge().fit(broken, y)
    nan = x.copy()
    nan[2900, 2] = np.nan
    scaler = v.MinMaxScaler()
    scaler.fit(nan)  # NaN is a missing value to this scaler
    assert np.isnan(scaler.transform(nan)[2900, 2])
    nan[1, 1] = -np.inf
    with pytest.raises(ValueError, match="^X contains infinity at row 1, column 1"):
        scaler.transform(nan)


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
def test_linear_predictions_stand_in_for_the_scan_of_x(bad):
    # Linear regressors test their n predictions instead of the n x d values of X: a value that is not
    # finite must spoil its row's prediction even where its weight is zero.
    x, _, y = data()
    sparse = v.Lasso(alpha=1e9)
    sparse.fit(x, y)
    assert sparse.coef_ == [0.0, 0.0, 0.0]
    for model in (sparse, v.LinearRegression(), v.Ridge(), v.ElasticNet(), v.SGDRegressor(), v.LinearSVR()):
        if model is not sparse:
            model.fit(x, y)
        broken = x.copy()
        broken[59, 0] = bad
        for call in (lambda: model.predict(broken), lambda: model.score(broken, y)):
            with pytest.raises(ValueError, match="^X contains (NaN|infinity) at row 59, column 0"):
                call()
        assert np.isfinite(model.predict(x)).all()
