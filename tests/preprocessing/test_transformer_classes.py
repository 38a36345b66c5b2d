import numpy as np
import pytest

import vororo as v

X = np.array([[1.0, 5.0, -2.0], [3.0, 5.0, 0.5], [2.0, 7.0, 4.0], [0.0, 6.0, 1.0], [4.0, 5.5, -1.0]])

# Every matrix transformer, built and fitted the natural way.
FITTED = {
    "StandardScaler": lambda: v.StandardScaler(),
    "MinMaxScaler": lambda: v.MinMaxScaler(),
    "MaxAbsScaler": lambda: v.MaxAbsScaler(),
    "RobustScaler": lambda: v.RobustScaler(),
    "KBinsDiscretizer": lambda: v.KBinsDiscretizer(n_bins=3),
    "PowerTransformer": lambda: v.PowerTransformer(),
    "QuantileTransformer": lambda: v.QuantileTransformer(n_quantiles=4),
    "PolynomialFeatures": lambda: v.PolynomialFeatures(),
    "PCA": lambda: v.PCA(),
    "TruncatedSVD": lambda: v.TruncatedSVD(),
}


def fitted(name):
    t = FITTED[name]()
    assert t.fit(X) is None
    return t


@pytest.mark.parametrize("name", sorted(FITTED))
def test_every_input_form_gives_the_same_result(name):
    t = fitted(name)
    want = t.transform(X)
    assert want.dtype == np.float64 and want.shape[0] == X.shape[0]
    wide = np.zeros((5, 6))
    wide[:, ::2] = X
    for same in (X.astype(np.float32).astype(np.float64), X.tolist(), wide[:, ::2], np.asfortranarray(X)):
        np.testing.assert_array_equal(t.transform(same), want)
    x32 = X.astype(np.float32)
    np.testing.assert_array_equal(t.transform(x32), t.transform(x32.astype(np.float64)))
    np.testing.assert_array_equal(FITTED[name]().fit_transform(X), want)
    with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 3\)\): at least one sample is needed$"):
        t.transform(np.zeros((0, 3)))


@pytest.mark.parametrize("name", sorted(FITTED))
def test_a_narrow_or_wide_x_is_refused_naming_both_counts(name):
    t = fitted(name)
    with pytest.raises(ValueError, match=r"^X has 2 features, but this model was fitted with 3 features$"):
        t.transform(X[:, :2])
    with pytest.raises(ValueError, match=r"^X has 4 features, but this model was fitted with 3 features$"):
        t.transform(np.hstack([X, X[:, :1]]))


def test_partial_fit_once_bound_refuses_another_width():
    for cls in (v.StandardScaler, v.MinMaxScaler, v.MaxAbsScaler):
        t = cls()
        t.partial_fit([[1.0], [3.0]])
        with pytest.raises(ValueError, match="^X has 2 features, but this model was fitted with 1 features$"):
            t.partial_fit([[1.0, 2.0]])
        with pytest.raises(ValueError, match=r"^X has no rows \(shape \(0, 1\)\)"):
            t.partial_fit(np.zeros((0, 1)))


def test_scalers_worked_examples():
    s = v.StandardScaler()
    s.partial_fit([[1], [3]])
    s.partial_fit([[5]])
    assert s.mean_ == [3.0] and s.n_samples_seen_ == 3 and s.var_ == [2.6666666666666665]
    m = v.MinMaxScaler(-1, 1)
    np.testing.assert_array_equal(m.fit_transform([[1], [3]]), [[-1], [1]])
    assert m.scale_ == [1.0] and m.data_min_ == [1.0] and m.data_range_ == [2.0]
    a = v.MaxAbsScaler()
    a.partial_fit([[0], [0]])
    assert a.max_abs_ == [0.0]  # reported as seen; the column divides by 1
    a.partial_fit([[0.5]])
    assert a.max_abs_ == [0.5]
    np.testing.assert_array_equal(a.transform([[0.5]]), [[1.0]])
    r = v.RobustScaler(quantile_range=(0, 100))
    r.fit([[1], [2], [3], [4], [100]])
    assert r.center_ == [3.0] and r.scale_ == [99.0] and r.quantile_range_ == (0.0, 100.0)
    with pytest.raises(ValueError, match="NaN"):
        v.RobustScaler().fit([[float("nan")], [1.0]])
    np.testing.assert_array_equal(v.Normalizer("l1").transform([[3, -1]]), [[0.75, -0.25]])
    assert repr(v.Normalizer("max")) == "Normalizer()"


def test_unfitted_transforms():
    for call, name in [(lambda: v.StandardScaler().transform(X), "StandardScaler"),
                       (lambda: v.StandardScaler(False, False).transform(X), "StandardScaler"),
                       (lambda: v.PCA().transform(X), "PCA"), (lambda: v.PCA().inverse_transform(X), "PCA"),
                       (lambda: v.PolynomialFeatures().transform(X), "PolynomialFeatures")]:
        with pytest.raises(ValueError, match=f"^this {name} is not fitted yet: call fit first$"):
            call()
    assert v.StandardScaler().mean_ == [] and v.StandardScaler().n_samples_seen_ == 0


def test_imputer_keeps_the_width_of_its_fit():
    s = v.SimpleImputer(strategy="median", fill_value=-1)
    s.fit([[1.0, 4.0], [float("nan"), 1.0], [3.0, float("inf")]])
    assert s.statistics_ == [2.0, 2.5] and repr(s) == "SimpleImputer(strategy='median')"
    np.testing.assert_array_equal(s.transform([[float("nan")] * 2]), [[2.0, 2.5]])
    with pytest.raises(ValueError, match="^X has 3 features, but this model was fitted with 2 features$"):
        s.transform([[float("nan")] * 3])


def test_sizes_from_the_constructor_are_checked_before_allocating():
    with pytest.raises(ValueError, match="^n_bins is too large"):
        v.KBinsDiscretizer(n_bins=2**64 - 1).fit(X)
    with pytest.raises(OverflowError):
        v.KBinsDiscretizer(n_bins=2**64)
    with pytest.raises(ValueError, match="^degree is too large"):
        v.PolynomialFeatures(degree=2**64 - 1).fit(X)
    with pytest.raises(ValueError, match="^n_quantiles is too large"):
        v.QuantileTransformer(n_quantiles=2**64 - 1).fit(X)
    with pytest.raises(ValueError, match="no rows"):
        v.QuantileTransformer().fit(np.zeros((0, 2)))


def test_transformer_attributes_and_reprs():
    k = v.KBinsDiscretizer(3, "uniform")
    assert repr(k) == "KBinsDiscretizer(n_bins=3, strategy='uniform')" and k.n_bins_ == 3
    p = v.PolynomialFeatures(degree=3, include_bias=False)
    p.fit([[1.0]])
    assert p.n_output_features_ == 3 and p.degree_ == 3
    pt = v.PowerTransformer()
    assert pt.lambdas_ == []
    pt.fit([[1.0], [2.0], [3.0]])
    assert pt.lambdas_ == [-2.0]
    q = v.QuantileTransformer(output_distribution="normal")
    assert repr(q) == "QuantileTransformer(n_quantiles=1000)"
    for attr in ("n_bins_", "degree_"):
        with pytest.raises(AttributeError):
            setattr(k if attr == "n_bins_" else p, attr, 1)


def test_pca_and_truncated_svd():
    p = v.PCA(n_components=10)
    p.fit(X)
    assert p.n_components_ == 10 and len(p.components_) == 3 and len(p.components_[0]) == 3
    assert p.svd_solver_ == "auto" and p.whiten_ is False and len(p.mean_) == 3
    assert p.transform(X).shape == (5, 3)
    np.testing.assert_allclose(p.inverse_transform(p.transform(X)), X, atol=1e-8)
    w = v.PCA(whiten=True, n_components=3)
    np.testing.assert_allclose(w.inverse_transform(w.fit_transform(X)), X, atol=1e-8)
    with pytest.raises(ValueError, match="^X has 2 features, but this model was fitted with 3 features$"):
        p.inverse_transform(X[:, :2])
    t = v.TruncatedSVD()
    t.fit([[3.0, 0.0], [0.0, 4.0]])
    assert t.components_ == [[0.0, 1.0], [1.0, 0.0]] and t.explained_variance_ratio_ == [0.64, 0.36]
    assert t.n_components_ == 2 and repr(t) == "TruncatedSVD(n_components=2)"
    # one row has no sample variance: refused by its count, and the fitted model stays
    for method in (t.fit, t.fit_transform):
        with pytest.raises(ValueError, match=r"^TruncatedSVD needs at least 2 rows of X: the explained variances "
                                             r"divide by n - 1, and X has a single row \(shape \(1, 2\)\)$"):
            method([[3.0, 4.0]])
    assert t.explained_variance_ratio_ == [0.64, 0.36]
    np.testing.assert_allclose(t.transform([[3.0, 4.0]]), [[4.0, 3.0]])


def test_label_encoder():
    e = v.LabelEncoder()
    e.fit(["b", "a", "b"])
    assert e.classes_ == ["a", "b"] and e.transform(["b", "c"]) == [1, -1]
    assert e.inverse_transform([0, 5, -1]) == ["a", "", ""]
    codes = e.fit_transform(np.array(["y", "x", "y"]))
    assert codes.dtype == np.int32 and codes.tolist() == [1, 0, 1] and e.classes_ == ["x", "y"]
    with pytest.raises(TypeError):
        e.fit_transform([3, 1, 3])
    assert e.classes_ == ["x", "y"]
    with pytest.raises(TypeError, match="^argument 'y': "):
        e.fit("ab")
    with pytest.raises(TypeError, match="^argument 'y': "):
        e.fit([1, 2])
    with pytest.raises(OverflowError):
        e.inverse_transform([2**40])


def test_category_encoders():
    o = v.OneHotEncoder()
    o.fit([["red"], ["blue"]])
    assert o.categories_ == [["blue", "red"]] and o.n_features_out_ == 2
    np.testing.assert_array_equal(o.transform([["green"]]), [[0.0, 0.0]])
    o.partial_fit([["green"]])
    assert o.categories_ == [["blue", "red", "green"]] and o.n_features_out_ == 3
    d = v.OrdinalEncoder()
    d.partial_fit(np.array([["b"], ["a"], ["b"]]))
    assert d.categories_ == [["b", "a"]]
    np.testing.assert_array_equal(d.transform([["a"], ["z"]]), [[1.0], [-1.0]])
    with pytest.raises(TypeError, match="^argument 'x': "):
        v.OneHotEncoder().fit([[1, 2]])
    with pytest.raises(ValueError, match="same length"):
        v.OrdinalEncoder().fit([["a", "b"], ["c"]])
    with pytest.raises(ValueError, match="^X has 2 features, but this model was fitted with 1 features$"):
        o.transform([["a", "b"]])
    with pytest.raises(ValueError, match="^this OneHotEncoder is not fitted yet: call fit first$"):
        v.OneHotEncoder().transform([["a"]])


def test_only_fit_records_a_task(run_with_tasks):
    out = run_with_tasks(
        """
        x = [[0.0, 1.0], [1.0, 0.5], [2.0, 0.0], [3.0, 2.0]]
        for cls in (v.StandardScaler, v.MinMaxScaler, v.MaxAbsScaler, v.RobustScaler, v.PCA, v.TruncatedSVD):
            t = cls()
            t.fit(x)
            t.fit_transform(x)
        for cls in (v.StandardScaler, v.MinMaxScaler, v.MaxAbsScaler):
            cls().partial_fit(x)
        for t in (v.SimpleImputer(), v.KBinsDiscretizer(), v.PowerTransformer(), v.PolynomialFeatures()):
            t.fit(x)
        print(json.dumps(sorted([t["task_type"], t["status"]] for t in v.task_list())))
        """
    )
    names = ["MaxAbsScaler.fit", "MinMaxScaler.fit", "PCA.fit", "RobustScaler.fit", "StandardScaler.fit",
             "TruncatedSVD.fit"]
    assert out == [[n, "completed"] for n in names]
