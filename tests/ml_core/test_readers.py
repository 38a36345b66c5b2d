"""Reading matrices, labels and targets, seen through the functions that use each reader."""

import math

import numpy as np
import pytest

import vororo as v

LABELS = [0, 0, 1, 1, 2]
BASE = np.array([[0.0, 1.0, 2.0], [0.5, 1.5, 2.5], [9.0, 8.0, 7.0], [9.5, 8.5, 7.5], [4.0, -4.0, 0.0]])


def silhouette(x):
    return v.silhouette_score(x, LABELS)


@pytest.mark.parametrize(
    "make",
    [
        lambda a: np.asfortranarray(a),
        lambda a: np.ascontiguousarray(a.T).T,  # a transposed view
        lambda a: np.repeat(a, 2, axis=1)[:, ::2],  # a column step
        lambda a: a[::-1][::-1],  # negative strides
        lambda a: a.tolist(),
        lambda a: [tuple(r) for r in a.tolist()],
        lambda a: a.astype(np.float32).astype(np.float64),
    ],
)
def test_matrix_layouts_read_as_the_c_ordered_copy(make):
    assert silhouette(make(BASE)) == silhouette(BASE)


def test_transposed_shape_and_values():
    # A 3 x 5 view read as rows: with labels per row the score follows the transposed values.
    t = BASE.T
    assert v.silhouette_score(t, [0, 0, 1]) == v.silhouette_score(np.ascontiguousarray(t), [0, 0, 1])
    assert v.silhouette_score(t, [0, 0, 1]) == v.silhouette_score(t.tolist(), [0, 0, 1])


def test_float32_and_int64_matrices():
    ints = np.array([[0, 1], [1, 0], [9, 9], [8, 9]], dtype=np.int64)
    assert v.silhouette_score(ints, [0, 0, 1, 1]) == v.silhouette_score(ints.astype(float), [0, 0, 1, 1])
    f32 = BASE.astype(np.float32)
    assert silhouette(f32) == silhouette(f32.astype(np.float64))
    assert v.silhouette_score([[1, 2], [3, 4]], [0, 1]) == v.silhouette_score([[1.0, 2.0], [3.0, 4.0]], [0, 1])


@pytest.mark.parametrize(
    "x,message",
    [
        (np.array([1.0, 2.0]), "'float64' object cannot be converted to 'Sequence'"),
        ([1.0, 2.0], "'float' object cannot be converted to 'Sequence'"),
        ("ab", "Can't extract `str` to `Vec`"),
        (["ab", "cd"], "Can't extract `str` to `Vec`"),
        ({1: 2}, "'dict' object cannot be converted to 'Sequence'"),
        ([[1.0], ["x"]], "must be real number"),
    ],
)
def test_matrix_refusals(x, message):
    with pytest.raises(TypeError) as err:
        v.silhouette_score(x, [0, 1])
    assert message in str(err.value)
    assert not str(err.value).startswith("argument")


def test_ragged_rows_and_empty_matrices():
    with pytest.raises(ValueError, match="same length"):
        v.silhouette_score([[1.0, 2.0], [3.0]], [0, 1])
    assert v.silhouette_score([], []) == 0.0
    assert v.silhouette_score(np.zeros((0, 5)), []) == 0.0
    assert v.log_loss([0], np.zeros((0, 3))) == 0.0


@pytest.mark.parametrize(
    "y,expected",
    [
        (np.array([1.9, -1.9, np.nan]), [1, -1, 0]),
        (np.array([3.9, -3.9]), [3, -3]),
        (np.array([1e10, -np.inf]), [2147483647, -2147483648]),
        (np.array([2**32 + 5, 2**31], dtype=np.int64), [5, -2147483648]),
        (np.array([4294967297], dtype=np.int64), [1]),
        (np.array([7, -7], dtype=np.int32), [7, -7]),
        (np.arange(10, dtype=np.int64)[::3], [0, 3, 6, 9]),
        (np.arange(4.0)[::-1], [3, 2, 1, 0]),
        ([True, False], [1, 0]),
        (np.array([1, 0], dtype=np.uint8), [1, 0]),
    ],
)
def test_label_reader(y, expected):
    labels, _ = v.confusion_matrix(y, [])
    assert labels == sorted(set(expected))
    assert v.accuracy_score(y, expected) == 1.0


@pytest.mark.parametrize(
    "y,error",
    [
        ([1.5], TypeError),
        (np.array([1.5], dtype=np.float32), TypeError),
        ([2**31], OverflowError),
        ("01", TypeError),
        (None, TypeError),
    ],
)
def test_label_refusals(y, error):
    with pytest.raises(error) as err:
        v.accuracy_score(y, [1])
    assert not str(err.value).startswith("argument")


def test_empty_float32_labels_pass():
    assert v.accuracy_score(np.array([], dtype=np.float32), []) == 0.0


@pytest.mark.parametrize(
    "y,expected",
    [
        (np.array([1, 2], dtype=np.int64), [1.0, 2.0]),
        (np.arange(10.0)[::2], [0.0, 2.0, 4.0, 6.0, 8.0]),
        (np.array([0.1, 0.2], dtype=np.float32), [float(np.float32(0.1)), float(np.float32(0.2))]),
        (np.array([3, 4], dtype=np.int32), [3.0, 4.0]),
        ([True, 2, 3.5], [1.0, 2.0, 3.5]),
        (np.arange(12.0).reshape(3, 4)[:, 1], [1.0, 5.0, 9.0]),
    ],
)
def test_target_reader(y, expected):
    assert v.mean_squared_error(y, expected) == 0.0
    assert v.max_error(y, expected) == 0.0


def test_target_refusals():
    with pytest.raises(TypeError, match="^Can't extract `str` to `Vec`$"):
        v.r2_score("1.0", [1.0])
    with pytest.raises(TypeError, match="^'set' object cannot be converted to 'Sequence'$"):
        v.r2_score({1.0}, [1.0])
    assert math.isclose(v.r2_score(np.array([1.0, 2.0, 3.0]), np.array([1, 2, 4])), 0.5)


def test_sequence_conversions_name_the_argument():
    with pytest.raises(TypeError, match="^argument 'y_true': Can't extract `str` to `Vec`$"):
        v.balanced_accuracy_score("01", [0, 1])
    with pytest.raises(TypeError, match="^argument 'y_true': 'dict' object cannot be converted to 'Sequence'$"):
        v.balanced_accuracy_score({}, [0, 1])
    with pytest.raises(TypeError, match="^argument 'y_score': "):
        v.roc_auc_score([0, 1], ["a", "b"])
