"""The linear models and linear SVMs as Python classes: help texts, reprs and
parameters, fitted attributes, known answers, refusals and the task records
their fits leave."""

import numpy as np
import pytest

import vororo as v

REGRESSORS = ["LinearRegression", "Ridge", "ElasticNet", "Lasso", "SGDRegressor", "LinearSVR"]
CLASSIFIERS = ["RidgeClassifier", "LogisticRegression", "SGDClassifier", "LinearSVC"]


def noiseless(n=60, p=3, seed=0):
    rng = np.random.default_rng(seed)
    x = rng.uniform(-1, 1, (n, p))
    w = np.array([1.5, -2.0, 0.5][:p])
    return x, x @ w + 0.75, w


def blobs(n=300, k=3, seed=1):
    rng = np.random.default_rng(seed)
    centres = np.array([[-3.0, -3.0], [3.0, 3.0], [-3.0, 3.0]])
    labels = np.arange(n) % k
    x = centres[labels] + rng.uniform(-1, 1, (n, 2))
    return x, (labels * 10 - 5).astype(np.int32)


# ---------------------------------------------------------------- help texts

DOC_SHAPES = [  # first line, number of lines
    ("LinearRegression", "LinearRegression(fit_intercept=True)", 32),
    ("Ridge", "Ridge(alpha=1.0, fit_intercept=True)", 32),
    ("RidgeClassifier", "RidgeClassifier(alpha=1.0)", 32),
    ("ElasticNet", "ElasticNet(alpha=1.0, l1_ratio=0.5, max_iter=1000, tol=1e-4, fit_intercept=True)", 40),
    ("Lasso", "Lasso(alpha=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", 38),
    ("LogisticRegression", "LogisticRegression(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", 42),
    ("SGDRegressor", "SGDRegressor(loss='squared_error', alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, "
     "eta0=0.01, epsilon=0.1)", 35),
    ("SGDClassifier", "SGDClassifier(loss='hinge', alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, eta0=1.0)",
     35),
    ("LinearSVC", "LinearSVC(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", 40),
    ("LinearSVR", "LinearSVR(C=1.0, epsilon=0.1, max_iter=1000, tol=1e-4, fit_intercept=True)", 38),
]


@pytest.mark.parametrize("name,first,count", DOC_SHAPES)
def test_doc_texts(name, first, count):
    lines = getattr(v, name)().doc().split("\n")
    assert lines[0] == first and len(lines) == count and lines[-1].strip()


def test_doc_texts_word_for_word():
    # Made from the class's table: each parameter with what it takes and its
    # default, the methods with what they return.
    assert v.LinearRegression().doc() == (
        "LinearRegression(fit_intercept=True)\n\nOrdinary least squares (OLS) linear regression, solved on the centred "
        "columns (and y) brought to unit size, so the rank does not depend on a column's units: the predictions are "
        "those of numpy's lstsq on that problem, and a column that depends on others gets its minimum-norm share "
        "(two equal columns share one coefficient equally).\n\nParameters\n"
        "----------\nfit_intercept : bool, optional\n    Whether to fit an intercept term. Default True.\n\nMethods\n"
        "-------\nfit(X, y)\n    Fit the model to X (one row per sample) and y; returns None.\n"
        "predict(X) -> numpy.ndarray\n    Predicted target values, one float64 per row of X.\nscore(X, y) -> float\n"
        "    Coefficient of determination R^2 of predict(X) against y.\nget_params() -> dict\n"
        "    The parameters by name, with their current values.\nset_params(params)\n"
        "    Sets the parameters the dict names, each checked as the constructor's; returns None.\ndoc() -> str\n"
        "    This help.\n\nAttributes\n----------\ncoef_ : list[float]\n"
        "    Coefficients of the features.\nintercept_ : float\n    Independent term.\nn_features_in_ : int\n"
        "    Number of features seen in fit."
    )
    assert "    Strength of the L2 penalty on the coefficients. A number >= 0. Default 1.0." in v.Ridge().doc()
    lasso, enet = v.Lasso().doc().split("\n"), v.ElasticNet().doc().split("\n")
    assert lasso[2] == "L1-regularized linear regression (Lasso)."
    assert lasso[3:] == enet[3:8] + enet[10:]


# ------------------------------------------------------ reprs and parameters

@pytest.mark.parametrize(
    "make,text",
    [
        (lambda: v.LinearRegression(fit_intercept=False), "LinearRegression()"),
        (lambda: v.Ridge(1e-10), "Ridge(alpha=0.0000000001)"),
        (lambda: v.Ridge(2.0, False), "Ridge(alpha=2)"),
        (lambda: v.RidgeClassifier(0.5), "RidgeClassifier(alpha=0.5)"),
        (lambda: v.ElasticNet(0.1, 0.25), "ElasticNet(alpha=0.1, l1_ratio=0.25)"),
        (lambda: v.Lasso(), "Lasso(alpha=1)"),
        (lambda: v.LogisticRegression(C=1e-5), "LogisticRegression(C=0.00001)"),
        (lambda: v.SGDRegressor(alpha=5.0), "SGDRegressor()"),
        (lambda: v.SGDClassifier(loss="log"), "SGDClassifier()"),
        (lambda: v.LinearSVC(0.5), "LinearSVC(C=0.5)"),
        (lambda: v.LinearSVR(epsilon=0.5), "LinearSVR(C=1)"),
    ],
)
def test_reprs(make, text):
    assert repr(make()) == text == str(make())


def test_loss_texts_select_their_code_and_report_the_canonical_name():
    assert v.SGDClassifier(loss="log").loss_ == "log_loss"
    assert v.SGDRegressor(loss="huber").get_params()["loss"] == "huber"
    # A word outside the list is kept as given and refused at fit.
    for model, word in [(v.SGDClassifier(loss="Modified_huber"), "Modified_huber"), (v.SGDRegressor(loss="HUBER"), "HUBER")]:
        assert model.loss_ == word
        with pytest.raises(ValueError, match=f"^loss must be one of '.*'; got '{word}'$"):
            model.fit([[0.0], [1.0]], [0, 1])
    s = v.SGDClassifier()
    for fixed in ({"loss": "log_loss"}, {"fit_intercept": False}):
        with pytest.raises(ValueError, match=f"^{next(iter(fixed))} cannot be changed by set_params"):
            s.set_params({**fixed, "eta0": 0.5})
    s.set_params({"loss": "hinge", "fit_intercept": True, "eta0": 0.5})
    assert (s.loss_, s.fit_intercept_, s.eta0_) == ("hinge", True, 0.5)


def test_constructor_keywords_are_the_signature():
    with pytest.raises(TypeError):
        v.LinearSVC(c=1.0)
    with pytest.raises(TypeError):
        v.RidgeClassifier(fit_intercept=False)
    with pytest.raises(OverflowError):
        v.Lasso(max_iter=-1)
    r = v.RidgeClassifier()
    with pytest.raises(ValueError, match="^invalid parameter 'fit_intercept' for RidgeClassifier: valid parameters are 'alpha'$"):
        r.set_params({"fit_intercept": False, "alpha": 3})
    assert r.get_params() == {"alpha": 1.0}
    r.set_params({"alpha": 3})
    assert r.get_params() == {"alpha": 3.0}


# ------------------------------------------------------ fitted attributes

def test_state_before_fit():
    assert (v.LinearRegression().coef_, v.LinearRegression().n_features_in_) == ([], 0)
    lr = v.LogisticRegression()
    assert lr.coef_.shape == (0,) and lr.intercept_ == 0.0 and lr.classes_ == []
    assert v.RidgeClassifier().coef_.shape == (0,) and v.RidgeClassifier().intercept_ == 0.0
    assert (v.LinearSVC().coef_, v.LinearSVC().intercept_) == ([], [])
    assert (v.ElasticNet().n_iter_, v.SGDRegressor().n_iter_) == (0, 0)
    # Answers need a fit (the attributes above read as empty until then).
    for call, name in [(lambda: v.LinearRegression().predict([[1.0, 2.0]]), "LinearRegression"),
                       (lambda: lr.predict_proba([[1.0], [2.0]]), "LogisticRegression"),
                       (lambda: v.LinearSVC().decision_function([[1.0]]), "LinearSVC"),
                       (lambda: v.SGDClassifier().decision_function([[1.0], [2.0]]), "SGDClassifier")]:
        with pytest.raises(ValueError, match=f"^this {name} is not fitted yet: call fit first$"):
            call()


def test_ridge_worked_example():
    r = v.Ridge()
    assert r.fit([[0.0], [1.0], [2.0]], [1.0, 3.0, 5.0]) is None
    assert r.coef_ == pytest.approx([4 / 3], abs=1e-15) and r.intercept_ == pytest.approx(5 / 3, abs=1e-15)
    assert r.predict(np.array([[3.0]]))[0] == pytest.approx(17 / 3, abs=1e-14)
    flat = v.Ridge(1.0, False)
    flat.fit([[0.0], [1.0], [2.0]], [1.0, 3.0, 5.0])
    assert flat.coef_ == pytest.approx([13 / 6], abs=1e-15) and flat.intercept_ == 0.0


def test_classifier_attribute_shapes_follow_the_class_count():
    x3, y3 = [[0.0], [1.0], [2.0]], [0, 1, 2]
    rc = v.RidgeClassifier()
    rc.fit(x3, y3)
    assert rc.coef_.shape == (3, 1) and rc.intercept_.shape == (3,) and rc.classes_ == [0, 1, 2]
    rc.fit([[0.0], [1.0], [2.0], [3.0]], [0, 0, 1, 1])
    assert rc.coef_.shape == (1,) and isinstance(rc.intercept_, float)
    assert rc.coef_[0] == pytest.approx(2 / 3) and rc.intercept_ == pytest.approx(-1.0)

    lr = v.LogisticRegression(fit_intercept=False)
    lr.fit(x3, y3)
    assert lr.coef_.shape == (3, 1) and lr.intercept_.shape == (3,) and lr.predict_proba(x3).shape == (3, 3)
    lr.fit([[0.0], [3.0]], [3, 7])
    assert lr.coef_.shape == (1,) and isinstance(lr.intercept_, float) and lr.classes_ == [3, 7]
    assert lr.predict_proba([[1.0]]).sum() == pytest.approx(1.0)

    sgd = v.SGDClassifier()
    sgd.fit(x3, y3)
    assert np.asarray(sgd.coef_).shape == (3, 1) and len(sgd.intercept_) == 3
    assert sgd.decision_function([[1.0], [2.0]]).shape == (2, 3)
    svc = v.LinearSVC()
    svc.fit([[0.0], [1.0], [5.0], [6.0]], [3, 3, 8, 8])
    assert len(svc.coef_) == 1 and len(svc.intercept_) == 1 and svc.classes_ == [3, 8]
    assert svc.decision_function([[0.0], [6.0]]).shape == (2,)


DECIDERS = sorted(n for n in dir(v) if isinstance(getattr(v, n), type) and hasattr(getattr(v, n), "decision_function"))


@pytest.mark.parametrize("name", DECIDERS)
def test_decision_function_has_one_column_per_class(name):
    x, labels = blobs()
    model = getattr(v, name)()
    model.fit(x, labels)
    d = model.decision_function(x)
    classes = np.array(model.classes_)
    assert d.shape == (300, 3) and np.array_equal(classes[d.argmax(axis=1)], model.predict(x))
    assert np.asarray(model.coef_).shape == (3, 2) and np.asarray(model.intercept_).shape == (3,)
    rows = x @ np.asarray(model.coef_).T + np.asarray(model.intercept_)
    np.testing.assert_allclose(d, rows, rtol=1e-12, atol=1e-12)
    two = labels != labels.max()
    model.fit(x[two], labels[two])
    d = model.decision_function(x)
    assert d.shape == (300,) and np.array_equal(np.where(d > 0, labels.min() + 10, labels.min()), model.predict(x))


# ------------------------------------------------------------ known answers

@pytest.mark.parametrize(
    "make",
    [
        lambda: v.LinearRegression(),
        lambda: v.Ridge(alpha=0.0),
        lambda: v.ElasticNet(alpha=0.0, tol=1e-14, max_iter=100000),
        lambda: v.Lasso(alpha=0.0, tol=1e-14, max_iter=100000),
    ],
)
def test_noiseless_problem_recovered(make):
    x, y, w = noiseless()
    m = make()
    m.fit(x, y)
    assert np.allclose(m.coef_, w, atol=1e-9) and m.intercept_ == pytest.approx(0.75, abs=1e-9)
    assert m.score(x, y) == pytest.approx(1.0, abs=1e-12)


@pytest.mark.parametrize(
    "make",
    [lambda: v.SGDRegressor(alpha=0.0, tol=1e-12, max_iter=500, eta0=0.05),
     lambda: v.LinearSVR(C=100.0, epsilon=0.0, tol=1e-10, max_iter=5000)],
)
def test_iterative_regressors_fit_a_noiseless_problem(make):
    x, y, _ = noiseless(400)
    m = make()
    m.fit(x, y)
    assert m.score(x, y) > 0.9999


@pytest.mark.parametrize("name", CLASSIFIERS)
@pytest.mark.parametrize("k", [2, 3])
def test_separable_classes_classified_perfectly(name, k):
    x, y = blobs(k=k)
    m = getattr(v, name)()
    m.fit(x, y)
    assert m.predict(x).dtype == np.int64  # the labels given, whatever their size
    assert m.predict(x).tolist() == y.tolist() and m.score(x, y) == 1.0


def test_input_layouts_agree():
    x, y, _ = noiseless()
    m = v.Ridge()
    m.fit(x, y)
    expect = m.predict(x)
    assert np.array_equal(m.predict(np.asfortranarray(x)), expect)
    assert np.array_equal(m.predict(x.tolist()), expect)
    x32 = x.astype(np.float32)
    assert np.array_equal(m.predict(x32), m.predict(x32.astype(np.float64)))


def test_scores_need_one_target_per_row():
    m = v.LinearRegression()
    m.fit([[1.0], [2.0], [3.0]], [2.0, 4.0, 6.0])
    # Predictions 2, 4, 6 against the targets 2, 4, 7 (mean 13/3).
    assert m.score([[1.0], [2.0], [3.0]], [2.0, 4.0, 7.0]) == pytest.approx(1 - 9 / 114)
    assert m.score([[1.0], [2.0]], [3.0, 3.0]) == 0.0  # a constant target scores 0
    with pytest.raises(ValueError, match=r"^X and y have inconsistent numbers of samples: \[3, 5\]$"):
        m.score([[1.0], [2.0], [3.0]], [2.0, 4.0, 7.0, 100.0, -100.0])
    with pytest.raises(ValueError, match=r"^X and y have inconsistent numbers of samples: \[1, 0\]$"):
        m.score([[1.0]], [])
    c = v.LinearSVC()
    c.fit([[-1.0], [1.0]], [0, 1])
    assert c.score([[-1.0], [1.0], [2.0]], [0, 0, 1]) == pytest.approx(2 / 3)
    with pytest.raises(ValueError, match=r"^X and y have inconsistent numbers of samples: \[3, 2\]$"):
        c.score([[-1.0], [1.0], [2.0]], [0, 0])


def test_lasso_equals_elastic_net_with_l1_ratio_one():
    x, y, _ = noiseless(80)
    a, b = v.Lasso(alpha=0.05), v.ElasticNet(alpha=0.05, l1_ratio=1.0)
    a.fit(x, y)
    b.fit(x, y)
    assert (a.coef_, a.intercept_, a.n_iter_) == (b.coef_, b.intercept_, b.n_iter_)


# ---------------------------------------------------------------- refusals

def fewer(n):
    return rf"X and y have inconsistent numbers of samples: \[{n}, {n - 1}\]"


@pytest.mark.parametrize("name", REGRESSORS)
def test_fewer_targets_than_rows_refused_before_any_change(name):
    x, y, _ = noiseless()
    m = getattr(v, name)()
    m.fit(x, y)
    before = m.coef_
    with pytest.raises(ValueError, match=f"^{fewer(len(x))}$"):
        m.fit(x, y[:-1])
    assert m.coef_ == before


@pytest.mark.parametrize("name", CLASSIFIERS)
def test_classifier_refusals(name):
    x, y = blobs(k=2)
    m = getattr(v, name)()
    with pytest.raises(ValueError, match=f"^this {name} is not fitted yet: call fit first$"):
        m.predict(x)
    with pytest.raises(ValueError, match=rf"^X and y have inconsistent numbers of samples: \[{len(x)}, 0\]$"):
        m.fit(x, [])
    with pytest.raises(ValueError, match=f"^{fewer(len(x))}$"):
        m.fit(x, y[:-1])
    assert m.classes_ == []
    with pytest.raises(ValueError, match="not fitted"):  # refused fits train nothing
        m.predict(np.zeros((0, 2)))


def test_checkpoint_id_is_converted_first():
    for cls in (v.ElasticNet, v.Lasso, v.LogisticRegression, v.SGDRegressor, v.SGDClassifier):
        with pytest.raises(OverflowError):
            cls().fit("not a matrix", "nor targets", checkpoint_id=-1)
        with pytest.raises(TypeError, match="^argument 'checkpoint_id': "):
            cls().fit("not a matrix", "nor targets", checkpoint_id="7")


# ------------------------------------------------------------- task records

def test_fits_leave_completed_task_records(run_with_tasks):
    out = run_with_tasks(
        """
        x = [[0.0, 1.0], [1.0, 0.5], [2.0, 0.0], [3.0, 2.0]]
        v.Ridge().fit(x, [1.0, 2.0, 3.0, 4.0])
        v.LinearSVC().fit(x, [0, 0, 1, 1])
        v.Lasso().fit(x, [1.0, 2.0, 3.0, 4.0])
        try:
            v.LogisticRegression().fit(x, [])
        except ValueError:
            pass
        e = v.ElasticNet(max_iter=45, tol=0.0)
        e.fit([[float(i), float(i % 3)] for i in range(30)], [float(i) for i in range(30)], checkpoint_id=4242)
        print(json.dumps([[t["task_type"], t["status"]] for t in v.task_list()], sort_keys=True))
        """
    )
    kinds = sorted(map(tuple, out))
    # Lasso opens no record, a refused fit none either; the checkpoint of id 4242 stays running.
    assert kinds == sorted([("PyRidge.fit", "completed"), ("PyLinearSVC.fit", "completed"),
                            ("ElasticNet.fit", "completed"), ("fit", "running")])


def test_checkpoint_id_resumes_from_the_task_file(run_with_tasks):
    out = run_with_tasks(
        """
        x = [[float(i), float(i % 3)] for i in range(30)]
        y = [float(i) for i in range(30)]
        first = v.ElasticNet(max_iter=45, tol=0.0)
        first.fit(x, y, checkpoint_id=99)           # saves after sweeps 20 and 40
        again = v.ElasticNet(max_iter=40, tol=0.0)
        again.fit(x, y, checkpoint_id=99)           # resumes at sweep 40: nothing left to run
        other = v.ElasticNet(alpha=0.5, max_iter=40, tol=0.0)
        other.fit(x, y, checkpoint_id=99)           # another fit never takes those weights
        print(json.dumps([first.n_iter_, again.n_iter_, other.n_iter_, v.task_info(99)["status"]]))
        """
    )
    assert out == [45, 0, 40, "running"]


def _methods(m):
    names = ["predict", "decision_function", "predict_proba"]
    return [getattr(m, n) for n in names if hasattr(m, n)]


@pytest.mark.parametrize("name", REGRESSORS + CLASSIFIERS)
@pytest.mark.parametrize("delta", [1, -1])
def test_predictions_refuse_another_width(name, delta):
    x, y = noiseless()[:2] if name in REGRESSORS else blobs(k=2)
    m = getattr(v, name)()
    m.fit(x, y)
    before = np.asarray(m.predict(x)).copy()
    coef = np.asarray(m.coef_).copy()
    other = np.ones((4, x.shape[1] + delta))
    expected = f"^X has {x.shape[1] + delta} features, but this model was fitted with {x.shape[1]} features$"
    for method in _methods(m):
        with pytest.raises(ValueError, match=expected):
            method(other)
        with pytest.raises(ValueError, match=expected):
            method(other.tolist())
    with pytest.raises(ValueError, match=expected):
        m.score(other, y[:4])
    assert np.array_equal(np.asarray(m.coef_), coef)
    assert np.array_equal(np.asarray(m.predict(x)), before)
