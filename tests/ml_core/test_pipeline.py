"""Pipeline: step identities, skipped methods, propagated errors, score fallback, repr."""

import numpy as np
import pytest

import vororo
import zavaroza
from zavaroza import Pipeline


class Log:
    def __init__(self):
        self.calls = []


class Scale:
    """A transformer: fit(x), transform(x) doubles every value."""

    def __init__(self, log, tag="scale"):
        self.log, self.tag = log, tag

    def fit(self, x):
        self.log.calls.append((self.tag, "fit", x))

    def transform(self, x):
        self.log.calls.append((self.tag, "transform", x))
        return [[2 * v for v in row] for row in x]


class Model:
    """A supervised last step."""

    def __init__(self, log, predictions=None, has_score=True):
        self.log, self.predictions = log, predictions
        if not has_score:
            self.score = None

    def fit(self, x, y):
        self.log.calls.append(("model", "fit", x, y))

    def predict(self, x):
        self.log.calls.append(("model", "predict", x))
        return self.predictions if self.predictions is not None else [len(x)]

    def predict_proba(self, x):
        return ("proba", x)

    def decision_function(self, x):
        return ("decision", x)

    def score(self, x, y):
        return np.float64(0.25)


class Predictor:
    """A last step without score."""

    def __init__(self, predictions):
        self.predictions = predictions

    def fit(self, x, y=None):
        pass

    def predict(self, x):
        return self.predictions


X = [[1.0, 2.0]]


def test_empty_pipeline_identities():
    p = Pipeline([])
    x = object()
    assert p.fit(x) is None
    for method in (p.predict, p.transform, p.predict_proba, p.decision_function):
        assert method(x) is x
    assert p.score(x, [1]) == 0.0
    assert p.step_names == []
    assert repr(p) == str(p) == "Pipeline(steps=[])"


def test_fit_passes_transformed_x_and_y_to_the_last_step():
    log = Log()
    p = Pipeline([("scale", Scale(log)), ("model", Model(log))])
    assert p.fit(X, [1]) is None
    assert log.calls == [
        ("scale", "fit", X),
        ("scale", "transform", X),
        ("model", "fit", [[2.0, 4.0]], [1]),
    ]
    assert p.predict(X) == [1]
    assert p.predict_proba(X) == ("proba", [[2.0, 4.0]])
    assert p.decision_function(X) == ("decision", [[2.0, 4.0]])
    assert p.transform(X) == [[2.0, 4.0]]  # the model has no transform: passed over
    assert p.score(X, [1]) == 0.25 and type(p.score(X, [1])) is float


def test_steps_without_a_method_are_passed_over():
    log = Log()

    class FitOnly:
        def fit(self, x):
            log.calls.append(("fit_only", x))

    p = Pipeline([("a", Scale(log, "a")), ("gap", FitOnly()), ("b", Scale(log, "b"))])
    assert p.transform(X) == [[4.0, 8.0]]
    skipped = Pipeline([("none", None), ("skip", "passthrough")])  # said on purpose: passed over
    assert skipped.fit(X, [1]) is None and skipped.transform(X) is X
    # a step with no method at all is no estimator: refused when the pipeline is made
    with pytest.raises(TypeError, match=r"^argument 'steps': step 'nothing' is <object object at .*> \(object\), "
                                        "which is not an estimator"):
        Pipeline([("nothing", object())])


def test_fit_and_fit_predict_use_the_callers_x():
    log = Log()
    p = Pipeline([("scale", Scale(log)), ("model", Model(log))])
    assert p.fit_predict(X, [1]) == [1]
    assert log.calls[-1] == ("model", "predict", [[2.0, 4.0]])
    assert p.fit_transform(X, [1]) == [[2.0, 4.0]]
    with pytest.raises(TypeError, match="'y'"):
        p.fit_transform(X)  # the model's fit needs y: its error propagates


def test_unsupervised_last_step_is_fitted_on_x_alone():
    log = Log()
    p = Pipeline([("scale", Scale(log)), ("last", Scale(log, "last"))])
    assert p.fit(X, [1]) is None
    assert ("last", "fit", [[2.0, 4.0]]) in log.calls
    log.calls.clear()
    p.fit(X, None)  # y None is the same as no y
    assert ("last", "fit", [[2.0, 4.0]]) in log.calls


class Failing:
    def __init__(self, where, error):
        self.where, self.error = where, error

    def fit(self, x, y=None):
        if self.where == "fit":
            raise self.error

    def transform(self, x):
        if self.where == "transform":
            raise self.error
        return x

    def predict(self, x):
        if self.where == "predict":
            raise self.error
        return [0]


@pytest.mark.parametrize("where", ["fit", "transform"])
@pytest.mark.parametrize("position", [0, 1])
def test_step_errors_propagate(where, position):
    steps = [("ok", Scale(Log())), ("ok2", Scale(Log()))]
    steps.insert(position, ("bad", Failing(where, KeyError("boom"))))
    p = Pipeline(steps)
    with pytest.raises(KeyError, match="boom"):
        p.fit(X, [1])
    if where == "transform":
        with pytest.raises(KeyError):
            p.transform(X)
        with pytest.raises(KeyError):
            p.predict(X)


def test_a_supervised_fits_own_type_error_is_not_swallowed():
    class Picky:
        def fit(self, x, y):
            raise TypeError("y must be labels")

    with pytest.raises(TypeError, match="y must be labels"):
        Pipeline([("m", Picky())]).fit(X, [1])


def test_last_step_predict_errors_are_raised():
    p = Pipeline([("m", Failing("predict", ValueError("no model")))])
    for call in (lambda: p.predict(X), lambda: p.fit_predict(X, [1]), lambda: p.score(X, [1])):
        with pytest.raises(ValueError, match="no model"):
            call()
    with pytest.raises(AttributeError):
        Pipeline([("t", Scale(Log()))]).predict(X)


@pytest.mark.parametrize(
    "y,predictions,expected",
    [
        ([1, 0, 1], [1, 1, 1], 2 / 3),
        ([1, 0, 1], np.array([1, 1, 1], dtype=np.int32), 2 / 3),
        ([1.5, 2.5], [1.5, 2.5], 1.0),
        ([1, 2, 3], [1, 2], 0.0),
        ("123", [1, 2, 3], 0.0),
        # Integral targets with real-valued predictions score as a regression.
        ([1.0, 2.0, 3.0, 4.0], np.array([1.1, 1.9, 3.2, 3.9]), 1 - 0.07 / 5.0),
        ([2.0, 2.0], [2.0, 2.5], 0.0),
    ],
)
def test_score_fallback_without_a_score_method(y, predictions, expected):
    p = Pipeline([("m", Predictor(predictions))])
    assert p.score(X, y) == pytest.approx(expected)


def test_score_result_must_convert_to_float():
    class Odd(Predictor):
        def score(self, x, y):
            return "high"

    with pytest.raises(TypeError):
        Pipeline([("m", Odd([1]))]).score(X, [1])


def test_reentrant_calls_are_refused():
    holder = {}

    class Reenter:
        def fit(self, x, y=None):
            holder["p"].step_names

        def predict(self, x):
            return holder["p"].fit(x)

    p = Pipeline([("r", Reenter())])
    holder["p"] = p
    with pytest.raises(RuntimeError, match="Already mutably borrowed"):
        p.fit(X)
    with pytest.raises(RuntimeError, match="Already borrowed"):
        p.predict(X)


def test_constructor_refusals():
    with pytest.raises(TypeError, match="^argument 'steps': Can't extract `str` to `Vec`$"):
        Pipeline("steps")
    with pytest.raises(TypeError, match="^argument 'steps': 'int' object cannot be converted to 'Sequence'"):
        Pipeline(3)
    with pytest.raises(ValueError, match="^expected tuple of length 2, but got tuple of length 1$"):
        Pipeline([("a",)])
    with pytest.raises(TypeError, match="^argument 'steps': 'list' object cannot be converted to 'tuple'"):
        Pipeline([["a", 1]])
    with pytest.raises(TypeError, match="^argument 'steps': 'int' object cannot be converted to 'str'"):
        Pipeline([(1, 2)])
    with pytest.raises(TypeError, match=r"^argument 'steps': step 'a' is 3 \(int\), which is not an estimator: every "
                                        "step needs a fit, transform or predict method$"):
        Pipeline([("a", 3)])
    with pytest.raises(TypeError, match=r"^Pipeline.__new__\(\) missing 1 required positional argument: 'steps'$"):
        Pipeline()
    with pytest.raises(TypeError, match=r"^Pipeline.fit\(\) missing 1 required positional argument: 'x'$"):
        Pipeline([]).fit()


@pytest.mark.parametrize(
    "names,expected",
    [
        (["scale", "model"], 'Pipeline(steps=["scale", "model"])'),
        (['q"b\\s', "it's"], 'Pipeline(steps=["q\\"b\\\\s", "it\'s"])'),
        (["a\tb\nc\rd\0"], 'Pipeline(steps=["a\\tb\\nc\\rd\\0"])'),
        (["\x07", "\u0301e", "e\u0301", "é"], 'Pipeline(steps=["\\u{7}", "\\u{301}e", "e\u0301", "é"])'),
    ],
)
def test_repr_and_step_names(names, expected):
    p = Pipeline([(n, None) for n in names])
    assert repr(p) == expected
    assert p.step_names == names
    assert p.step_names is not p.step_names


def test_class_surface():
    assert Pipeline.__text_signature__ == "(steps)"
    assert Pipeline.__module__ == "zavaroza"
    assert not hasattr(vororo, "Pipeline")
    assert zavaroza.__all__.count("Pipeline") == 1
    assert Pipeline.fit.__text_signature__ == "($self, x, y=None)"
    with pytest.raises(AttributeError):
        Pipeline([]).extra = 1
    with pytest.raises(AttributeError):
        Pipeline([]).step_names = []
