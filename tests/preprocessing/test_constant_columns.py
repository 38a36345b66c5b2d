"""Columns without spread: every scaler divides them by 1.

A column that is constant over the training rows maps to 0 at its constant
(to the range's lower end for MinMaxScaler) and a test value a hair away stays
a hair away, instead of being blown up by a divisor of 1e-15.
"""

import json

import numpy as np
import pytest

import vororo as v

# column 0 varies; column 1 is a constant whose sum does not round exactly;
# column 2 is all zero
TRAIN = np.array([[1.0, 3.3, 0.0], [2.0, 3.3, 0.0], [4.0, 3.3, 0.0], [7.0, 3.3, 0.0]] * 50)
TEST = np.array([[3.0, 3.3, 0.0], [3.0, 3.3 + 1e-9, 1e-9], [3.0, 3.3 - 2e-9, -3e-9]])


def _standard(x_fit):
    s = v.StandardScaler()
    s.fit(x_fit)
    return s, {"scale_": [None, 1.0, 1.0], "var_": [None, 0.0, 0.0], "mean_": [None, 3.3, 0.0]}


def _minmax(x_fit):
    s = v.MinMaxScaler()
    s.fit(x_fit)
    return s, {"scale_": [None, 1.0, 1.0], "data_range_": [6.0, 0.0, 0.0], "data_min_": [1.0, 3.3, 0.0]}


def _robust(x_fit):
    s = v.RobustScaler()
    s.fit(x_fit)
    return s, {"scale_": [None, 1.0, 1.0], "center_": [None, 3.3, 0.0]}


def _maxabs(x_fit):
    s = v.MaxAbsScaler()
    s.fit(x_fit)
    return s, {"max_abs_": [7.0, 3.3, 0.0]}


@pytest.mark.parametrize("make", [_standard, _minmax, _robust, _maxabs], ids=lambda f: f.__name__[1:])
def test_columns_without_spread_divide_by_one(make):
    s, attrs = make(TRAIN)
    for name, want in attrs.items():
        got = getattr(s, name)
        for g, w in zip(got, want):
            if w is not None:
                assert g == w, (name, got)
    out = s.transform(TEST)
    at_constant = out[0, 1:]
    if isinstance(s, v.MaxAbsScaler):  # no shift: the constant stays itself, divided by its magnitude
        np.testing.assert_array_equal(at_constant, [1.0, 0.0])
        np.testing.assert_allclose(out[1:, 1], (TEST[1:, 1]) / 3.3, rtol=1e-12)
        np.testing.assert_array_equal(out[1:, 2], TEST[1:, 2])
    else:
        np.testing.assert_array_equal(at_constant, [0.0, 0.0])
        # a hair off the constant stays a hair off: the offset itself
        np.testing.assert_allclose(out[1:, 1:], TEST[1:, 1:] - TEST[0, 1:], rtol=1e-6, atol=1e-15)
    if hasattr(s, "inverse_transform"):
        np.testing.assert_allclose(s.inverse_transform(out), TEST, rtol=0, atol=1e-12)


def test_incremental_fits_follow_the_same_rule():
    s = v.StandardScaler()
    for chunk in np.split(TRAIN, 4):
        s.partial_fit(chunk)
    assert s.scale_[1:] == [1.0, 1.0] and s.var_[1:] == [0.0, 0.0]
    np.testing.assert_array_equal(s.transform(TEST[:1])[0, 1:], [0.0, 0.0])
    m = v.MinMaxScaler()
    m.partial_fit(TRAIN[:3])
    m.partial_fit(TRAIN[3:])
    assert m.data_range_[1:] == [0.0, 0.0] and m.scale_[1:] == [1.0, 1.0]
    a = v.MaxAbsScaler()
    a.partial_fit([[0.0], [0.0]])
    assert a.max_abs_ == [0.0]
    np.testing.assert_array_equal(a.transform([[2e-9]]), [[2e-9]])
    a.partial_fit([[0.25]])  # a later batch below 1 still counts
    assert a.max_abs_ == [0.25]
    np.testing.assert_array_equal(a.transform([[0.5]]), [[2.0]])


def test_a_column_with_nan_is_refused_not_taken_for_a_constant():
    s = v.StandardScaler()
    with pytest.raises(ValueError, match="^X contains NaN at row 1, column 0"):
        s.fit([[1.0], [float("nan")], [1.0]])
    assert s.mean_ == [] and s.scale_ == []


def test_json_command_uses_the_same_rule():
    for name in ("StandardScaler", "MinMaxScaler", "RobustScaler"):
        answer = json.loads(v.ml_fit_transform(json.dumps({"name": name, "data": TRAIN.tolist()})))
        assert {tuple(row[1:]) for row in answer["data"]} == {(0.0, 0.0)}, name
    answer = json.loads(v.ml_fit_transform(json.dumps({"name": "MaxAbsScaler", "data": [[0.0, 2.0], [0.0, -4.0]]})))
    assert answer["data"] == [[0.0, 0.5], [0.0, -1.0]]
