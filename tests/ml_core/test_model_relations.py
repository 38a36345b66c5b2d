"""What every model class checks between its arguments, not only in each: X and y of one length, at least
one row and one column, class labels kept as the integers given (64 bits), the column names of a DataFrame
seen at fit, values inside a model's domain and results that overflow double precision. The classes come
from the module through test_model_inputs, so a class added later falls under these rules."""

import re

import numpy as np
import pandas as pd
import pytest

import vororo as v
import zavaroza as z
from test_model_inputs import CLASSIFIERS, ESTIMATORS, MODELS, answers, data, fit, make, y_for

NAMED = [n for n in MODELS if n != "DBSCAN"]  # DBSCAN has no method that reads X after its fit
TRANSFORMERS = [n for n in NAMED if hasattr(getattr(v, n), "transform")]


def lengths(a, b):
    return "^" + re.escape(f"X and y have inconsistent numbers of samples: [{a}, {b}]") + "$"


@pytest.mark.parametrize("name", ESTIMATORS)
def test_x_and_y_of_different_lengths_are_refused(name):
    x, _, _ = data()
    y = y_for(name)
    model = make(name)
    for xs, ys, n_x, n_y in [(x[:2], y[:3], 2, 3), (x[:3], y[:2], 3, 2), (x, np.concatenate([y, y[:5]]), 60, 65),
                             (x.tolist(), list(y[:59]), 60, 59), (pd.DataFrame(x), pd.Series(y[:10]), 60, 10),
                             (x, y[:0], 60, 0)]:
        with pytest.raises(ValueError, match=lengths(n_x, n_y)):
            model.fit(xs, ys)
    with pytest.raises(ValueError, match="not fitted"):  # refused fits train nothing
        model.predict(x)
    model.fit(x, y)
    expected = model.predict(x)
    for n_y in (59, 61):
        with pytest.raises(ValueError, match=lengths(60, n_y)):
            model.score(x, np.resize(y, n_y))
    np.testing.assert_array_equal(model.predict(x), expected)


@pytest.mark.parametrize("name", MODELS)
def test_x_without_rows_or_columns_is_refused(name):
    x, _, _ = data()
    y = y_for(name)
    cases = [(np.zeros((0, 3)), y[:0], r"^X has no rows \(shape \(0, 3\)\): at least one sample is needed$"),
             ([], y[:0], r"^X has no rows \(shape \(0, 0\)\): at least one sample is needed$"),
             (np.zeros((60, 0)), y, r"^X has no columns \(shape \(60, 0\)\): at least one feature is needed$"),
             ([[]] * 60, y, r"^X has no columns \(shape \(60, 0\)\): at least one feature is needed$")]
    for xs, ys, message in cases:
        with pytest.raises(ValueError, match=message):
            fit(make(name), name, xs, ys)
    if name == "DBSCAN":
        return
    model = make(name)
    fit(model, name, x)
    for method in ("predict", "predict_proba", "decision_function", "transform"):
        if hasattr(model, method):
            with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 3\)\)"):
                getattr(model, method)(np.zeros((0, 3)))


@pytest.mark.parametrize("name", NAMED)
def test_x_keeps_the_width_of_the_fit(name):
    x, _, _ = data()
    model = make(name)
    fit(model, name, x)
    for method in ("predict", "predict_proba", "decision_function", "transform", "score"):
        if hasattr(model, method):
            for width in (2, 4):
                other = np.ones((5, width))
                args = (other, y_for(name)[:5]) if method == "score" else (other,)
                with pytest.raises(ValueError, match=f"^X has {width} features, but this model was fitted with 3"):
                    getattr(model, method)(*args)


@pytest.mark.parametrize("name", TRANSFORMERS)
def test_a_transform_keeps_every_row(name):
    x, _, _ = data()
    model = make(name)
    fit(model, name, x)
    for n in (1, 2, 7, 60):
        assert np.asarray(model.transform(x[:n])).shape[0] == n


def test_a_transform_without_output_columns_is_refused():
    x, _, _ = data()
    # The settings themselves say so at fit, before any row is read.
    model = v.PolynomialFeatures(degree=0, include_bias=False)
    for call in (model.fit, model.fit_transform):
        with pytest.raises(ValueError, match="^degree 0 without include_bias gives no output column"):
            call(x)
    assert v.PolynomialFeatures(degree=0).fit_transform(x).shape == (60, 1)


LABEL_PAIRS = [(2 ** 31 - 1, 2 ** 31 + 5), (2 ** 53, 2 ** 53 + 2), (-2 ** 63, 2 ** 63 - 1), (-2 ** 40, 7)]


@pytest.mark.parametrize("low, high", LABEL_PAIRS)
@pytest.mark.parametrize("name", CLASSIFIERS)
def test_class_labels_are_kept_as_the_integers_given(name, low, high):
    # Labels beyond 32 bits are learned as they are: the model of {low, high} answers what the model of
    # {0, 1} answers, in the labels given.
    x, labels, _ = data()
    codes = labels % 2
    given = np.where(codes == 0, low, high).astype(np.int64)
    reference = make(name)
    reference.fit(x, codes)
    for ys in (given, given.tolist(), pd.Series(given)):
        model = make(name)
        model.fit(x, ys)
        assert model.classes_ == [low, high]
        predicted = model.predict(x)
        assert predicted.dtype == np.int64
        np.testing.assert_array_equal(predicted, np.where(reference.predict(x) == 0, low, high))
        assert model.score(x, given) == reference.score(x, codes)
        if hasattr(model, "predict_proba"):
            np.testing.assert_array_equal(model.predict_proba(x), reference.predict_proba(x))
    # A label the fit never saw is never predicted, so it never scores.
    assert model.score(x, np.full(60, 12345, dtype=np.int64)) == 0.0


@pytest.mark.parametrize("name", CLASSIFIERS)
def test_labels_that_cannot_be_held_exactly_are_refused(name):
    x, labels, _ = data()
    model = make(name)
    floats = labels.astype(np.float64)
    floats[4] = 2.0 ** 63
    with pytest.raises(ValueError, match=r"^y contains a float label too large to be held exactly "
                                         r"\(9223372036854776000, beyond 2\*\*53\) at index 4: class labels must be"):
        model.fit(x, floats)
    beyond = [int(c) for c in labels]
    beyond[7] = 2 ** 64
    with pytest.raises(ValueError, match="^y contains a label beyond the 64-bit integer range at index 7"):
        model.fit(x, beyond)
    unsigned = labels.astype(np.uint64)
    unsigned[9] = 2 ** 63
    with pytest.raises(ValueError, match=r"^y contains a label beyond the 64-bit integer range "
                                         r"\(9223372036854775808\) at index 9"):
        model.fit(x, unsigned)
    with pytest.raises(ValueError, match="not fitted"):
        model.predict(x)
    exact = labels.astype(np.float64) * 2.0 ** 52  # integral and held exactly: still classes
    model.fit(x, exact)
    assert model.classes_ == [0, 2 ** 52, 2 ** 53]


@pytest.mark.parametrize("name", ["LogisticRegression", "GaussianNB"])
def test_a_refused_fit_keeps_the_labels_of_the_last_one(name):
    x, labels, _ = data()
    model = make(name)
    model.fit(x, labels + 2 ** 40)
    broken = x.copy()
    broken[1, 1] = np.nan
    for bad_x, bad_y in ((x[:10], labels), (broken, labels + 2 ** 45), (broken, labels)):
        with pytest.raises(ValueError):
            model.fit(bad_x, bad_y)
        assert model.classes_ == [2 ** 40, 2 ** 40 + 1, 2 ** 40 + 2]
        assert set(model.predict(x).tolist()) <= set(model.classes_)
    model.fit(x, labels)  # labels that fit 32 bits are learned as they are again
    assert model.classes_ == [0, 1, 2] and set(model.predict(x).tolist()) <= {0, 1, 2}


def column_difference(message):
    return "^" + re.escape("the column names of X differ from those seen in fit: " + message)


@pytest.mark.parametrize("name", NAMED)
def test_frames_must_bring_the_columns_of_the_fit(name):
    x, _, _ = data()
    frame = pd.DataFrame(x, columns=["a", "b", "c"])
    model = make(name)
    fit(model, name, frame)
    assert model.feature_names_in_.tolist() == ["a", "b", "c"]
    expected = answers(model, name, x)
    wrong = [(frame[["c", "b", "a"]], "column 0 is 'c' where fit saw 'a'"),
             (frame.rename(columns={"b": "B"}), "column 1 is 'B' where fit saw 'b'"),
             (frame[["a", "b"]], "column 2 ('c', seen in fit) is missing"),
             (frame.assign(d=1.0), "column 3 ('d') was not seen in fit")]
    for method in ("predict", "predict_proba", "decision_function", "transform"):
        if not hasattr(model, method):
            continue
        for other, difference in wrong:
            with pytest.raises(ValueError, match=column_difference(difference)):
                getattr(model, method)(other)
    if name in ESTIMATORS:
        with pytest.raises(ValueError, match=column_difference("column 0 is 'c' where fit saw 'a'")):
            model.score(frame[["c", "b", "a"]], y_for(name))
    # An array of the fit's width, and the frame itself, are read as before.
    for same in (x, frame):
        for a, b in zip(expected, answers(model, name, same)):
            np.testing.assert_array_equal(a, b)


@pytest.mark.parametrize("name", ["Ridge", "StandardScaler", "KMeans"])
def test_only_frames_with_string_names_are_remembered(name):
    x, _, _ = data()
    for unnamed in (x, pd.DataFrame(x), pd.DataFrame(x, columns=["a", 1, "c"])):
        model = make(name)
        fit(model, name, unnamed)
        with pytest.raises(AttributeError, match="has no feature_names_in_"):
            model.feature_names_in_
        method = "predict" if hasattr(model, "predict") else "transform"
        getattr(model, method)(pd.DataFrame(x, columns=["z", "y", "x"]))  # nothing to compare with
    # A later fit on an array forgets the names of an earlier one.
    model = make(name)
    fit(model, name, pd.DataFrame(x, columns=["a", "b", "c"]))
    fit(model, name, x)
    with pytest.raises(AttributeError):
        model.feature_names_in_


def test_pipelines_refuse_the_columns_their_first_step_refuses():
    x, labels, _ = data()
    frame = pd.DataFrame(x, columns=["a", "b", "c"])
    pipe = z.Pipeline([("scale", v.StandardScaler()), ("model", v.LogisticRegression())])
    pipe.fit(frame, labels)
    np.testing.assert_array_equal(pipe.predict(frame), pipe.predict(x))
    with pytest.raises(ValueError, match=column_difference("column 0 is 'c' where fit saw 'a'")):
        pipe.predict_proba(frame[["c", "b", "a"]])


def test_values_outside_a_domain_are_refused():
    x, labels, _ = data()
    negative = x.copy()
    negative[5, 1] = -1.5
    nb = v.MultinomialNB()
    with pytest.raises(ValueError, match=r"^X contains a negative value \(-1.5\) at row 5, column 1: MultinomialNB "
                                         r"reads counts, which are 0 or more$"):
        nb.fit(negative, labels)
    with pytest.raises(ValueError, match="not fitted"):
        nb.predict(x)
    big = np.abs(np.random.default_rng(1).normal(size=(20000, 3)))  # fitted on the pool, in chunks
    big[19000, 2] = -0.25
    with pytest.raises(ValueError, match=r"^X contains a negative value \(-0.25\) at row 19000, column 2"):
        v.MultinomialNB().fit(big, np.arange(20000) % 2)
    big[19000, 2] = -0.0  # a count of 0 whatever its sign
    signed_zero = v.MultinomialNB()
    signed_zero.fit(big, np.arange(20000) % 2)
    big[19000, 2] = 0.0
    reference = v.MultinomialNB()
    reference.fit(big, np.arange(20000) % 2)
    np.testing.assert_array_equal(signed_zero.predict_proba(big[:50]), reference.predict_proba(big[:50]))
    box = v.PowerTransformer(method="box-cox")
    message = (r"^X contains a value of 0 or less \({}\) at row {}, column 0: the box-cox method needs strictly "
               r"positive values; method=\"yeo-johnson\" takes values of any sign$")
    for bad, value, row in ([[-1.0], [0.0], [2.0]], "-1", 0), ([[3.0], [0.0], [2.0]], "0", 1):
        with pytest.raises(ValueError, match=message.format(value, row)):
            box.fit(bad)
        with pytest.raises(ValueError, match=message.format(value, row)):
            v.PowerTransformer(method="box-cox").fit_transform(bad)
    box.fit([[1.0], [2.0], [4.0]])
    with pytest.raises(ValueError, match=message.format("-1", 1)):
        box.transform([[1.0], [-1.0]])
    assert np.isfinite(v.PowerTransformer().fit_transform([[-1.0], [0.0], [2.0]])).all()


OVERFLOWING = ["LinearRegression", "Ridge", "Lasso", "ElasticNet", "SGDRegressor", "PCA", "TruncatedSVD",
               "StandardScaler"]


@pytest.mark.parametrize("name", OVERFLOWING)
def test_results_that_overflow_are_refused(name):
    # Finite values near the largest double: the sums the fits make overflow, and what they would learn
    # is not finite. It is refused, and the model keeps its last fit.
    x, _, _ = data()
    huge = np.vstack([x, -x]) * (1e308 / 4)
    model = make(name)
    fit(model, name, x, y_for(name))
    before = answers(model, name, x)
    with pytest.raises(ValueError, match="^the values overflow double precision: X is finite, but the "):
        fit(model, name, huge, np.concatenate([y_for(name), y_for(name)]) * 1e300)
    for a, b in zip(before, answers(model, name, x)):
        np.testing.assert_array_equal(a, b)


def test_min_max_ranges_that_overflow_are_refused():
    scaler = v.MinMaxScaler()
    with pytest.raises(ValueError, match="^the values overflow double precision: X is finite, but the column "
                                         "ranges are not"):
        scaler.fit([[-1e308], [1e308]])
    scaler.fit([[-1e307], [1e307]])
    np.testing.assert_allclose(scaler.transform([[0.0]]), [[0.5]])


def test_input_forms_are_named_in_the_users_words():
    scipy_sparse = pytest.importorskip("scipy.sparse")
    x, _, y = data()
    for form in (scipy_sparse.csc_matrix, scipy_sparse.csr_matrix):
        with pytest.raises(TypeError, match=r"^X is a sparse matrix \(c[sr][cr]_matrix\), which is not supported: "
                                            r"give a dense array, for example X.toarray\(\)$"):
            v.Ridge().fit(form(x), y)
    reference = v.Ridge()
    reference.fit(x, y)
    model = v.Ridge()
    model.fit(memoryview(x), memoryview(y))
    assert model.coef_ == reference.coef_
    scaler = v.MaxAbsScaler()
    scaler.fit(x)
    broken = x.copy()
    broken[2, 0] = np.inf
    with pytest.raises(ValueError, match=r"^X contains infinity at row 2, column 0: every value must be finite or "
                                         r"NaN \(NaN is read as a missing value\)$"):
        scaler.transform(broken)

