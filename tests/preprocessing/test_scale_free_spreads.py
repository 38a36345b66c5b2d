"""Spreads that do not depend on the data's offset or units: StandardScaler's
variances against an exact reference (and numpy's var) for measurements near
1e6 and 1e9 with a small spread and for values from 1e-150 to 1e150, fit and
partial_fit agreeing; the other scalers finding a spread at any scale."""

import math
from fractions import Fraction

import numpy as np
import pytest

import vororo as v


def exact_moments(column):
    """The mean and population variance of the floats as given, in exact arithmetic."""
    values = [Fraction(x) for x in column]
    mean = sum(values) / len(values)
    return float(mean), float(sum((x - mean) ** 2 for x in values) / len(values))


# (offset, spread): measurements with a small spread on a large offset, and a table of units
CASES = [(1e6, 0.01), (1e9, 1e-3), (-3e8, 0.5)] + [(0.0, s) for s in (1e-150, 1e-20, 1.0, 1e20, 1e150)] + [
    (1e9 * s, s) for s in (1e-150, 1e150)]


def sample(offset, spread, rows=600, seed=0):
    rng = np.random.default_rng(seed)
    return offset + spread * rng.standard_normal((rows, 2))


@pytest.mark.parametrize("offset,spread", CASES)
def test_standard_scaler_variances_are_exact_at_every_offset_and_scale(offset, spread):
    x = sample(offset, spread)
    means, want = zip(*(exact_moments(x[:, j]) for j in range(2)))
    fitted = v.StandardScaler()
    fitted.fit(x)
    incremental = v.StandardScaler()
    for batch in np.array_split(x, [1, 7, 250, 251]):
        incremental.partial_fit(batch)
    for s in (fitted, incremental):
        np.testing.assert_allclose(s.var_, want, rtol=1e-12)
        np.testing.assert_allclose(s.mean_, means, rtol=2.3e-16, atol=spread * 1e-12)
        np.testing.assert_allclose(s.scale_, np.sqrt(want), rtol=1e-12)
        z = s.transform(x)
        np.testing.assert_allclose(z.std(axis=0), [1.0, 1.0], rtol=1e-9)
    np.testing.assert_allclose(incremental.var_, fitted.var_, rtol=1e-13)
    assert incremental.n_samples_seen_ == fitted.n_samples_seen_ == len(x)


@pytest.mark.parametrize("offset,spread", [(1e6, 0.01), (1e9, 1e-3)])
def test_measurements_near_1e6_and_1e9_beside_numpy_var(offset, spread):
    # 10^5 rows: the fit's blocks go to the pool, and numpy's own var is
    # right to 1e-7 here, so the two agree within that.
    x = offset + spread * np.random.default_rng(1).standard_normal((100_000, 1))
    fitted = v.StandardScaler()
    fitted.fit(x)
    incremental = v.StandardScaler()
    for batch in np.array_split(x, 9):
        incremental.partial_fit(batch)
    for s in (fitted, incremental):
        np.testing.assert_allclose(s.var_, x.var(axis=0), rtol=1e-6)
        assert abs(float(s.transform(x).std()) - 1.0) < 1e-9
    np.testing.assert_allclose(incremental.var_, fitted.var_, rtol=1e-12)


def test_a_partial_fit_after_a_fit_continues_its_figures():
    x = sample(1e9, 1e-3, rows=400)
    whole, split = v.StandardScaler(), v.StandardScaler()
    whole.fit(x)
    split.fit(x[:150])
    split.partial_fit(x[150:])
    np.testing.assert_allclose(split.var_, whole.var_, rtol=1e-12)
    np.testing.assert_allclose(split.mean_, whole.mean_, rtol=1e-15)


@pytest.mark.parametrize("scale", [1e-150, 1e-20, 1.0, 1e20, 1e150])
@pytest.mark.parametrize("cls", [v.StandardScaler, v.MinMaxScaler, v.MaxAbsScaler, v.RobustScaler],
                         ids=lambda c: c.__name__)
def test_every_scaler_maps_alike_at_every_scale(cls, scale):
    # A spread of 1e-150 is a spread: the scaled output is the same as at 1.
    x = sample(0.0, 1.0, rows=50, seed=3)
    at_one = cls().fit_transform(x)
    np.testing.assert_allclose(cls().fit_transform(x * scale), at_one, rtol=1e-12, atol=1e-12)


@pytest.mark.parametrize("scale", [1e-150, 1e-20, 1.0, 1e20])
def test_the_normaliser_divides_a_small_row_by_its_norm(scale):
    rows = np.array([[3.0, -4.0], [0.0, 0.0]]) * scale
    for norm, first in [("l2", [0.6, -0.8]), ("l1", [3 / 7, -4 / 7]), ("max", [0.75, -1.0])]:
        out = v.Normalizer(norm=norm).transform(rows)
        np.testing.assert_allclose(out[0], first, rtol=1e-15)
        assert out[1].tolist() == [0.0, 0.0]


def test_a_column_of_equal_values_is_told_from_one_of_tiny_spread():
    x = np.array([[1e9, 1e-150], [1e9, 2e-150], [1e9, 3e-150]])
    s = v.StandardScaler()
    s.fit(x)
    assert s.var_[0] == 0.0 and s.scale_[0] == 1.0 and s.mean_[0] == 1e9
    assert s.scale_[1] == pytest.approx(math.sqrt(2 / 3) * 1e-150, rel=1e-12)


TINY = np.finfo(float).smallest_subnormal


@pytest.mark.parametrize("cls, units, expected", [
    (v.MinMaxScaler, [0, 1, 2], [0.0, 0.5, 1.0]),
    (v.MinMaxScaler, [-3, 5, 1], [0.0, 1.0, 0.5]),
    (v.MaxAbsScaler, [0, 1, -2], [0.0, 0.5, -1.0]),
    (v.MaxAbsScaler, [4, 2, 1], [1.0, 0.5, 0.25]),
    (v.RobustScaler, [0, 2, 4, 6, 8], [-1.0, -0.5, 0.0, 0.5, 1.0]),
], ids=lambda p: p.__name__ if isinstance(p, type) else None)
@pytest.mark.parametrize("unit", [TINY, 2 * TINY, 1e-320, 1e-310])
def test_a_subnormal_spread_maps_to_finite_values(cls, units, expected, unit):
    # Whole multiples of the unit: the scaled values are exact fractions.
    x = np.array(units, dtype=float)[:, None] * unit
    s = cls()
    out = s.fit_transform(x)
    assert np.all(np.isfinite(out))
    np.testing.assert_allclose(out.ravel(), expected, rtol=1e-12, atol=0)
    if cls is v.MinMaxScaler:
        np.testing.assert_allclose(s.inverse_transform(out).ravel(), x.ravel(), rtol=1e-12, atol=0)


def test_polynomial_features_refuse_products_that_overflow():
    p = v.PolynomialFeatures(degree=2)
    with pytest.raises(ValueError, match="X is finite, but the polynomial features are not"):
        p.fit_transform(np.array([[1e200, 2.0]]))
    p.fit(np.array([[1.0, 2.0]]))
    with pytest.raises(ValueError, match="polynomial features are not"):
        p.transform(np.array([[1.0, 2.0], [3.0, -1e155]]))
    assert np.allclose(p.transform(np.array([[1e100, 2.0]])), [[1.0, 1e100, 2.0, 1e200, 2e100, 4.0]], rtol=1e-15)
