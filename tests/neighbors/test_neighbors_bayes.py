"""The nearest-neighbour, nearest-centroid and naive Bayes classes: their
surface (constructors, reprs, parameters, attributes, help texts), answers
through every input form, parameters read at prediction, and refusals."""

import json
import pathlib

import numpy as np
import pytest

import vororo as v

CLASSES = ["KNeighborsRegressor", "KNeighborsClassifier", "NearestCentroid", "GaussianNB", "BernoulliNB",
           "MultinomialNB"]
CLASSIFIERS = CLASSES[1:]

DOCS = json.loads((pathlib.Path(__file__).parent / "neighbors_bayes_docs.json").read_text())

# name: (constructor kwargs, repr, get_params, attributes before fit)
SURFACE = {
    "KNeighborsRegressor": ({}, "KNeighborsRegressor(n_neighbors=5)", {"n_neighbors": 5, "weights": "uniform"},
                            {"n_neighbors_": 5, "weights_": "uniform"}),
    # A word outside the list is kept as given (and refused at fit).
    "KNeighborsClassifier": ({"n_neighbors": 3, "weights": "Distance"}, "KNeighborsClassifier(n_neighbors=3)",
                             {"n_neighbors": 3, "weights": "Distance"},
                             {"n_neighbors_": 3, "weights_": "Distance", "classes_": []}),
    "NearestCentroid": ({}, "NearestCentroid()", {}, {"classes_": []}),
    "GaussianNB": ({"var_smoothing": 0.5}, "GaussianNB()", {"var_smoothing": 0.5},
                   {"classes_": [], "theta_": [], "var_": [], "class_prior_": [], "var_smoothing_": 0.5}),
    "BernoulliNB": ({"alpha": 2.5, "binarize": 3.0}, "BernoulliNB(alpha=2.5)", {"alpha": 2.5, "binarize": 3.0},
                    {"classes_": [], "alpha_": 2.5, "binarize_": 3.0}),
    "MultinomialNB": ({"alpha": 2}, "MultinomialNB(alpha=2)", {"alpha": 2.0}, {"classes_": [], "alpha_": 2.0}),
}


@pytest.mark.parametrize("name", CLASSES)
def test_surface(name):
    cls = getattr(v, name)
    kwargs, text, params, attributes = SURFACE[name]
    est = cls(**kwargs)
    assert repr(est) == text
    assert est.get_params() == params
    for attr, value in attributes.items():
        got = getattr(est, attr)
        assert got == value and type(got) is type(value), attr
    assert cls().doc() == DOCS[name]
    assert cls.__doc__ is None or cls.__doc__ == ""


def test_doc_lengths_and_defaults():
    assert len(v.KNeighborsRegressor().doc().encode()) == 830
    assert len(v.KNeighborsClassifier().doc().encode()) == 951
    assert [repr(c()) for c in (v.GaussianNB, v.BernoulliNB, v.MultinomialNB)] == [
        "GaussianNB()", "BernoulliNB(alpha=1)", "MultinomialNB(alpha=1)"]
    assert v.GaussianNB().var_smoothing_ == 1e-9


def test_constructor_and_set_params_rules():
    with pytest.raises(TypeError, match="weights"):
        v.KNeighborsRegressor(weights=None)
    with pytest.raises(TypeError):
        v.KNeighborsClassifier(algorithm="brute")
    with pytest.raises(OverflowError):
        v.KNeighborsClassifier(n_neighbors=-1)
    with pytest.raises(TypeError):
        v.NearestCentroid(metric="euclidean")
    g = v.GaussianNB()
    g.set_params({"var_smoothing": 0.5})
    assert repr(g) == "GaussianNB()" and g.var_smoothing_ == 0.5
    b = v.BernoulliNB()
    with pytest.raises(ValueError, match="^invalid parameter 'ALPHA' for BernoulliNB: valid parameters are 'alpha' and 'binarize'$"):
        b.set_params({"alpha": 2, "ALPHA": 7})
    assert b.alpha_ == 1.0
    b.set_params({"alpha": 2})
    assert b.alpha_ == 2.0 and b.get_params() == {"alpha": 2.0, "binarize": 0.0}
    assert v.NearestCentroid().set_params({}) is None
    with pytest.raises(ValueError, match="^invalid parameter 'metric' for NearestCentroid: NearestCentroid has no parameters$"):
        v.NearestCentroid().set_params({"metric": "manhattan"})
    for bad in ([("metric", "x")], {1: 2}):
        with pytest.raises(TypeError, match="_params"):
            v.NearestCentroid().set_params(bad)


def blobs(n=240, d=3, k=3, seed=0):
    rng = np.random.default_rng(seed)
    y = np.arange(n) % k
    x = rng.normal(size=(n, d)) + y[:, None] * 4.0
    return x, y


def test_knn_parameters_act_without_refit():
    x = np.array([[0.0], [1.0], [2.0], [10.0]])
    t = np.array([0.0, 1.0, 2.0, 10.0])
    r = v.KNeighborsRegressor(n_neighbors=2)
    assert r.fit(x, t) is None
    q = np.array([[0.1]])
    assert r.predict(q)[0] == pytest.approx(0.5)
    r.set_params({"n_neighbors": 1})
    assert r.predict(q)[0] == 0.0
    r.set_params({"n_neighbors": 2, "weights": "distance"})
    assert r.predict(q)[0] == pytest.approx((0.0 / 0.1 + 1.0 / 0.9) / (1 / 0.1 + 1 / 0.9))
    assert repr(r) == "KNeighborsRegressor(n_neighbors=2)"


def test_knn_classifier_answers():
    x = np.array([[0.0], [1.0], [2.0], [3.0]])
    c = v.KNeighborsClassifier(n_neighbors=3)
    c.fit(x, [7, 3, 7, 5])
    assert c.classes_ == [3, 5, 7]
    p = c.predict_proba(np.array([[0.0]]))
    assert p.shape == (1, 3) and p[0].tolist() == pytest.approx([1 / 3, 0.0, 2 / 3])
    assert c.predict([[0.0]]).dtype == np.int64
    c.set_params({"n_neighbors": 10})  # more than the rows: shares still sum to 1
    assert c.predict_proba([[0.0]]).sum() == pytest.approx(1.0)
    c.set_params({"n_neighbors": 10**15})
    assert c.predict([[0.0]]).tolist() == [7]


@pytest.mark.parametrize("name", CLASSES)
def test_input_forms_and_switches(name):
    x, y = blobs(n=600)
    if name == "MultinomialNB":
        x = np.abs(np.round(x))
    x = x.astype(np.float32).astype(np.float64)  # exact in float32
    est = getattr(v, name)()
    est.fit(x, y.astype(float) if name == "KNeighborsRegressor" else y)
    switch = {"KNeighborsRegressor": 64, "KNeighborsClassifier": 64, "NearestCentroid": 256, "GaussianNB": 128,
              "BernoulliNB": 512, "MultinomialNB": 512}[name]
    full = est.predict(x)
    assert est.predict(x[: switch - 1]).tolist() == full[: switch - 1].tolist()
    assert est.predict(x[:switch]).tolist() == full[:switch].tolist()
    for form in (np.asfortranarray(x), x.astype(np.float32), x.tolist()):
        assert est.predict(form).tolist() == full.tolist()
    for empty in (lambda: est.predict(np.empty((0, 3))), lambda: est.score(np.empty((0, 3)), [])):
        with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 3\)\)"):
            empty()
    if name != "KNeighborsRegressor":
        assert est.score(x, y) == pytest.approx(np.mean(full == y))
        assert est.predict(x).dtype == np.int64


@pytest.mark.parametrize("name", CLASSES)
def test_query_width_must_match_the_fit(name):
    x, y = blobs()
    est = getattr(v, name)()
    est.fit(np.abs(x), y)
    for width in (2, 4):
        with pytest.raises(ValueError, match=f"X has {width} features, but this model was fitted with 3 features"):
            est.predict(np.ones((3, width)))


@pytest.mark.parametrize("name", CLASSES)
def test_fewer_labels_than_rows(name):
    with pytest.raises(ValueError, match=r"^X and y have inconsistent numbers of samples: \[4, 2\]$"):
        getattr(v, name)().fit(np.ones((4, 2)), [1, 2])


def test_never_fitted_answers():
    q = np.ones((5, 2))
    for name in ["KNeighborsRegressor"] + CLASSIFIERS:
        est = getattr(v, name)()
        not_fitted = f"^this {name} is not fitted yet: call fit first$"
        if hasattr(est, "predict_proba"):
            with pytest.raises(ValueError, match=not_fitted):
                est.predict_proba(q)
        for rows in (q, np.empty((0, 2))):
            with pytest.raises(ValueError, match=not_fitted):
                est.predict(rows)


def test_zero_neighbours_refused_at_fit_leave_the_model_unfitted():
    x, y = blobs()
    for cls in (v.KNeighborsRegressor, v.KNeighborsClassifier):
        est = cls(n_neighbors=0)
        assert est.n_neighbors_ == 0
        with pytest.raises(ValueError, match="^n_neighbors must be an integer >= 1; got 0$"):
            est.fit(x, y)
        with pytest.raises(ValueError, match=f"^this {cls.__name__} is not fitted yet"):
            est.predict(x)


def test_knn_fit_refuses_nan_and_no_columns():
    x, y = blobs()
    x[3, 1] = np.nan
    with pytest.raises(ValueError, match="NaN"):
        v.KNeighborsClassifier().fit(x, y)
    # Rows without values have no distances to tell them apart.
    r = v.KNeighborsRegressor(n_neighbors=4)
    with pytest.raises(ValueError, match=r"^X has no columns \(shape \(5000, 0\)\)"):
        r.fit(np.empty((5000, 0)), np.arange(5000.0))


def test_many_classes_and_wide_labels():
    n = 300
    x = np.arange(n, dtype=float)[:, None] * 10.0
    y = np.arange(n) * 7_000_000 - 1_000_000_000
    for name in CLASSIFIERS:
        if name in ("MultinomialNB", "BernoulliNB"):
            continue  # need count or on/off features to separate 300 rows
        est = getattr(v, name)()
        if name == "KNeighborsClassifier":
            est.set_params({"n_neighbors": 1})
        est.fit(x, y)
        assert est.classes_ == y.tolist()
        assert est.predict(x).tolist() == y.tolist(), name
    wide = np.array([-2_000_000_000, 2_000_000_000, -2_000_000_000, 2_000_000_000])
    xb = np.array([[1.0, 0.0], [0.0, 1.0], [1.0, 0.0], [0.0, 1.0]])
    for cls in (v.BernoulliNB, v.MultinomialNB):
        est = cls()
        est.fit(xb, wide)
        assert est.predict(xb).tolist() == wide.tolist()


def test_nearest_centroid_known_answers():
    c = v.NearestCentroid()
    c.fit([[0, 0], [2, 2], [10, 10]], [1, 1, 5])
    assert c.classes_ == [1, 5]
    assert c.predict([[4, 4], [7, 7], [5.5, 5.5]]).tolist() == [1, 5, 1]
    c.fit([[0.0], [1.0], [2.0], [3.0]], [3, 1, 3, 2])
    assert c.classes_ == [1, 2, 3]
    assert not hasattr(c, "predict_proba")


def test_gaussian_attributes_and_timestamps():
    g = v.GaussianNB()
    x = np.array([[1.6e9 - 10, 1.0, 5.0], [1.6e9 + 10, 3.0, 5.0], [1.6e9, 0.0, 1.0]])
    g.fit(x, [3, 3, 1])
    assert g.classes_ == [1, 3]
    assert g.theta_ == [[1.6e9, 0.0, 1.0], [1.6e9, 2.0, 5.0]]
    smoothing = 1e-9 * x.var(axis=0).max()  # a share of the largest feature variance
    assert g.var_[1] == pytest.approx([100.0 + smoothing, 1.0 + smoothing, smoothing], rel=1e-12)
    assert g.class_prior_ == pytest.approx([1 / 3, 2 / 3])
    rows = g.theta_
    rows[0][0] = 0.0
    assert g.theta_[0][0] == 1.6e9  # attributes are copies
    p = g.predict_proba(x)
    assert p.shape == (3, 2) and np.allclose(p.sum(axis=1), 1.0)


def test_fingerprint_leaves_the_weights_out(run_python, tmp_path):
    # The parameter text names n_neighbors only: a fit that differs in the
    # weights alone finds the task of the first.
    out = run_python(
        "import vororo as v\n"
        "x, y = [[0.0], [1.0], [2.0]], [1.0, 2.0, 3.0]\n"
        "v.KNeighborsRegressor().fit(x, y)\n"
        "v.KNeighborsRegressor(weights='distance').fit(x, y)\n"
        "v.KNeighborsRegressor(n_neighbors=2).fit(x, y)\n"
        "v.BernoulliNB(binarize=1.0).fit(x, [0, 1, 1])\n"
        "v.BernoulliNB(binarize=2.0).fit(x, [0, 1, 1])\n"
        "print(sorted(t['task_type'] for t in v.task_list()))\n",
        env={"ZAVAROZA_CHECKPOINT": "1", "ZAVAROZA_TASKS_DIR": str(tmp_path / "tasks"), "HOME": str(tmp_path)},
    )
    assert out.strip() == str(["PyBernoulliNB.fit"] + ["PyKNeighborsRegressor.fit"] * 2)


def test_refused_fits_open_no_task_record(run_python, tmp_path):
    out = run_python(
        "import vororo as v\n"
        "for make in (v.KNeighborsRegressor, v.KNeighborsClassifier, v.NearestCentroid, v.GaussianNB,\n"
        "             v.BernoulliNB, v.MultinomialNB):\n"
        "    try:\n"
        "        make().fit([[1.0], [float('nan')]], [1])\n"
        "    except ValueError:\n"
        "        pass\n"
        "v.GaussianNB().fit([[1.0]], [1])\n"
        "print([(t['task_type'], t['status']) for t in v.task_list()])\n",
        env={"ZAVAROZA_CHECKPOINT": "1", "ZAVAROZA_TASKS_DIR": str(tmp_path / "tasks"), "HOME": str(tmp_path)},
    )
    assert out.strip() == str([("PyGaussianNB.fit", "completed")])


@pytest.mark.parametrize("offset,scale", [(0.0, 1.0), (1e6, 1e-2), (1e9, 1e-3), (0.0, 1e-150), (0.0, 1e150)])
def test_gaussian_variances_and_predictions_do_not_depend_on_offset_or_units(offset, scale):
    rng = np.random.default_rng(4)
    z = rng.standard_normal((300, 3))
    y = (z[:, 0] > 0).astype(int) + (z[:, 1] > 0)
    x = offset + scale * z
    g = v.GaussianNB()
    g.fit(x, y)
    smoothing = 1e-9 * max(float(np.var(x[:, j].astype(np.longdouble))) for j in range(3))
    for c, variances in enumerate(g.var_):
        rows = x[y == c].astype(np.longdouble)
        exact = ((rows - rows.mean(axis=0)) ** 2).mean(axis=0).astype(float)
        np.testing.assert_allclose(np.array(variances) - smoothing, exact, rtol=1e-9)
    # the same data in units of 1; near 1e9 a mean is held to a unit in its
    # last place, which the probabilities feel at that share of the spread
    unit = (x - offset) / scale
    at_one = v.GaussianNB()
    at_one.fit(unit, y)
    assert g.predict(x).tolist() == at_one.predict(unit).tolist()
    held = max(1e-9, 10 * float(np.spacing(offset)) / scale)
    np.testing.assert_allclose(g.predict_proba(x), at_one.predict_proba(unit), rtol=1e-6, atol=held)
