"""PCA and TruncatedSVD give numpy's SVD whatever the data's scale: every solver
at 1e-10, 1 and 1e150, measurements near 1e6, whitening and ratios of tiny
data, on one core as on all. Components are turned so that their largest
entry is positive, by every solver alike."""

import functools
import json
import os
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import vororo as v


def oriented(components):
    c = np.array(components, dtype=float)
    at = np.argmax(np.abs(c), axis=1)
    return c * np.sign(c[np.arange(len(c)), at])[:, None]


def reference(x, k, centre=True):
    """numpy's singular values and oriented right vectors."""
    xc = x - x.mean(0) if centre else x
    _, s, vt = np.linalg.svd(xc, full_matrices=False)
    return s[:k], oriented(vt[:k])


def spread_columns(n, d, seed):
    rng = np.random.default_rng(seed)
    return rng.standard_normal((n, d)) * np.linspace(1.0, 4.0, d)


def low_rank_factors(n, d, seed):
    rng = np.random.default_rng(seed)
    return rng.standard_normal((n, 6)), rng.standard_normal((6, d)) * np.arange(6, 0, -1)[:, None]


def low_rank(n, d, seed):
    g, h = low_rank_factors(n, d, seed)
    return g @ h


# (data, solver, rows checked): wide data take the full solver (the SVD), tall
# ones the covariance solver, wide and long with few components the
# randomized one.
SOLVERS = [
    (lambda: spread_columns(50, 600, 1), "full", 5),
    (lambda: spread_columns(50, 600, 1), "auto", 5),
    (lambda: spread_columns(300, 40, 2), "covariance_eigh", 5),
    (lambda: spread_columns(300, 40, 2), "full", 5),
    # nearly square, either way round: the left vectors of Xᵀ alone
    (lambda: spread_columns(100, 150, 10), "full", 5),
    (lambda: spread_columns(150, 100, 11), "full", 5),
    (lambda: low_rank(160, 120, 12), "full", 4),
    # tall: blocks of rows factored apart, the last one shorter than a row of R
    (lambda: spread_columns(2 * 4096 + 10, 30, 8), "full", 5),
    (lambda: low_rank(3 * 4096, 40, 9), "full", 4),
    (lambda: low_rank(1000, 220, 3), "auto", 4),
    (lambda: low_rank(1000, 220, 3), "randomized", 4),
]


@functools.lru_cache(maxsize=None)
def data_and_reference(index):
    make, _, k = SOLVERS[index]
    x = make()
    if x.shape != (1000, 220):
        return x, reference(x, k)
    # Rank 6: its SVD from the small factors (the centred G H is Gc H = Q (R H)).
    g, h = low_rank_factors(*x.shape, 3)
    r = np.linalg.qr(g - g.mean(0), mode="r")
    _, s, vt = np.linalg.svd(r @ h, full_matrices=False)
    return x, (s[:k], oriented(vt[:k]))


@pytest.mark.parametrize("scale", [1e-10, 1.0, 1e150])
@pytest.mark.parametrize("index", range(len(SOLVERS)), ids=[f"{s}-{i}" for i, (_, s, _) in enumerate(SOLVERS)])
def test_pca_is_numpys_svd_at_every_scale(index, scale):
    _, solver, k = SOLVERS[index]
    x, (s, vt) = data_and_reference(index)
    p = v.PCA(n_components=k, svd_solver=solver)
    p.fit(x * scale)
    assert np.allclose(np.asarray(p.singular_values_) / scale, s, rtol=1e-12, atol=0)
    assert np.allclose(p.components_, vt, rtol=0, atol=1e-10)
    total = np.sum((x - x.mean(0)) ** 2)
    assert np.allclose(p.explained_variance_ratio_, s ** 2 / total, rtol=1e-12)
    assert np.allclose(p.mean_, x.mean(0) * scale, rtol=1e-13, atol=1e-15 * scale)


def test_pca_of_measurements_near_an_offset_keeps_their_spread():
    rng = np.random.default_rng(4)
    spread = 0.01 * rng.standard_normal((5000, 4)) @ np.diag([4.0, 3.0, 2.0, 1.0])
    x = 1e6 + spread
    exact = x - 1e6  # exact: every value lies within a factor 2 of 1e6
    s, vt = reference(exact, 3)
    for solver in ("covariance_eigh", "full"):
        p = v.PCA(n_components=3, svd_solver=solver)
        p.fit(x)
        assert np.allclose(p.singular_values_, s, rtol=1e-8), solver
        assert np.allclose(p.components_, vt, atol=1e-7), solver


def test_whitening_and_ratios_of_tiny_data():
    x = spread_columns(400, 6, 5) * 1e-10
    p = v.PCA(n_components=3, whiten=True)
    z = p.fit_transform(x)
    assert np.allclose(np.var(z, axis=0, ddof=1), 1.0, rtol=1e-10)
    np.testing.assert_allclose(p.inverse_transform(z) - p.mean_, (x - x.mean(0)) @ np.array(p.components_).T
                               @ np.array(p.components_), rtol=0, atol=1e-22)
    assert 0.5 < sum(p.explained_variance_ratio_) <= 1.0


@pytest.mark.parametrize("scale", [1e-160, 1e-200, 1e-300, 1e-310, 1e150])
@pytest.mark.parametrize("make", ["full", "covariance_eigh", "randomized", "truncated"])
def test_variance_ratios_keep_their_shares_at_extreme_scales(make, scale):
    # The shares of the variance do not depend on the unit, also where the
    # variances themselves underflow to subnormals or zero.
    x = spread_columns(300, 8, 7) + (0.5 if make == "truncated" else 0.0)
    if make == "truncated":
        model = v.TruncatedSVD(n_components=3)
        s = np.linalg.svd(x, compute_uv=False)
        expected = s[:3] ** 2 / np.sum(x ** 2)
    else:
        model = v.PCA(n_components=3, svd_solver=make)
        xc = x - x.mean(0)
        s = np.linalg.svd(xc, compute_uv=False)
        expected = s[:3] ** 2 / np.sum(xc ** 2)
    model.fit(x * scale)
    assert np.allclose(model.explained_variance_ratio_, expected, rtol=1e-6 if make == "randomized" else 1e-10)


@pytest.mark.parametrize("rows", [
    [[1.7e308, 1.0, 1.0], [1e308, 1.0, 1.0]],  # the column sum overflows
    [[1.7e308, 1.0], [-1.7e308, 2.0]] * 6,  # the variance overflows
    [[1e200, 1.0], [-1e200, 3.0]],
])
@pytest.mark.parametrize("solver", ["full", "covariance_eigh", "randomized", "auto"])
def test_pca_refuses_moments_that_overflow_naming_x(rows, solver):
    p = v.PCA(n_components=2, svd_solver=solver)
    with pytest.raises(ValueError, match="overflow double precision: X is finite|LAPACK.*X is finite") as raised:
        p.fit(np.array(rows))
    assert isinstance(raised.value, Exception)
    assert p.components_ == []  # the refused fit leaves the model as it was


@pytest.mark.parametrize("rows, solver", [
    ([[1.0, 2.0, 3.0]], "auto"),
    ([[1.0, 2.0, 3.0]], "full"),
    ([[0.1, 2.0, 3.0]] * 5, "full"),
    ([[0.1, 2.0, 3.0]] * 50, "covariance_eigh"),
    ([[0.1, 2.0, 3.0]] * 50, "randomized"),
])
def test_data_without_variance_give_zero_components(rows, solver):
    p = v.PCA(n_components=3, svd_solver=solver)
    p.fit(np.array(rows))
    k = len(p.singular_values_)
    assert np.array_equal(p.components_, np.zeros((k, 3))) and p.singular_values_ == [0.0] * k
    assert p.explained_variance_ == [0.0] * k and p.explained_variance_ratio_ == [0.0] * k
    assert np.array_equal(p.transform(np.array([[5.0, 5.0, 5.0], [-1.0, 0.0, 7.0]])), np.zeros((2, k)))


@pytest.mark.parametrize("scale", [1e-10, 1.0, 1e150])
def test_truncated_svd_is_numpys_svd_at_every_scale(scale):
    x = spread_columns(1000, 30, 6) + 0.5
    t = v.TruncatedSVD(n_components=4)
    t.fit(x * scale)
    s, vt = reference(x, 4, centre=False)
    assert np.allclose(np.asarray(t.singular_values_) / scale, s, rtol=1e-12)
    assert np.allclose(t.components_, vt, atol=1e-9)
    assert np.allclose(t.explained_variance_ratio_, s ** 2 / np.sum(x ** 2), rtol=1e-12)
    assert np.allclose(t.transform(x[:5] * scale) / scale, x[:5] @ vt.T, rtol=1e-12)


def test_one_core_and_all_cores_give_the_same_components():
    code = textwrap.dedent("""
        import os, json, vororo as v, test_decompositions_at_scale as t
        os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
        out = {}
        for i, (make, solver, k) in enumerate(t.SOLVERS):
            p = v.PCA(n_components=k, svd_solver=solver); p.fit(make())
            out[str(i)] = [p.singular_values_, p.components_]
        s = v.TruncatedSVD(n_components=4); s.fit(t.spread_columns(1000, 30, 6))
        out["tsvd"] = [s.singular_values_, s.components_]
        print(json.dumps(out))
    """)
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.dirname(__file__), os.path.dirname(v.__file__)]))
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, timeout=300)
    assert done.returncode == 0, done.stderr
    one = json.loads(done.stdout)
    for i, (make, solver, k) in enumerate(SOLVERS):
        p = v.PCA(n_components=k, svd_solver=solver)
        p.fit(make())
        assert np.allclose(p.singular_values_, one[str(i)][0], rtol=1e-12)
        assert np.allclose(p.components_, one[str(i)][1], atol=1e-12)
    s = v.TruncatedSVD(n_components=4)
    s.fit(spread_columns(1000, 30, 6))
    assert np.allclose(s.singular_values_, one["tsvd"][0], rtol=1e-12)
    assert np.allclose(s.components_, one["tsvd"][1], atol=1e-12)
