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
    "x,error,message",
    [
        (np.array([1.0, 2.0]), ValueError, "x must be 2-D (one row per sample): got an array of shape (2,)"),
        ([1.0, 2.0], TypeError, "x[0]: 'float' object cannot be converted to 'Sequence'"),
        ("ab", TypeError, "x: "),
        (["ab", "cd"], TypeError, "x[0]: "),
        ({1: 2}, TypeError, "x: 'dict' object cannot be converted to 'Sequence'"),
        ([[1.0], ["x"]], TypeError, "x[1][0]: must be real number"),
    ],
)
def test_matrix_refusals(x, error, message):
    with pytest.raises(error) as err:
        v.silhouette_score(x, [0, 1])
    assert str(err.value).startswith(message)


def test_ragged_rows_and_empty_matrices():
    with pytest.raises(ValueError, match="same length"):
        v.silhouette_score([[1.0, 2.0], [3.0]], [0, 1])
    for x in ([], np.zeros((0, 5))):
        with pytest.raises(ValueError, match="^x is empty: a metric needs at least one sample$"):
            v.silhouette_score(x, [])
    with pytest.raises(ValueError, match=r"^y_true and y_proba: inconsistent numbers of samples: \[1, 0\]$"):
        v.log_loss([0], np.zeros((0, 3)))


@pytest.mark.parametrize(
    "y,expected",
    [
        # integral floats are their integers; integers are kept whole (64-bit)
        (np.array([1.0, -1.0, 0.0]), [1, -1, 0]),
        (np.array([1e10, -3.0]), [10000000000, -3]),
        (np.array([2**32 + 5, 2**31], dtype=np.int64), [2**32 + 5, 2**31]),
        (np.array([4294967297], dtype=np.int64), [4294967297]),
        (np.array([2**63 - 1], dtype=np.uint64), [2**63 - 1]),
        ([2**62, -(2**63)], [2**62, -(2**63)]),
        (np.array([7, -7], dtype=np.int32), [7, -7]),
        (np.arange(10, dtype=np.int64)[::3], [0, 3, 6, 9]),
        (np.arange(4.0)[::-1], [3, 2, 1, 0]),
        ([True, False], [1, 0]),
        (np.array([1, 0], dtype=np.uint8), [1, 0]),
    ],
)
def test_label_reader(y, expected):
    labels, _ = v.confusion_matrix(y, expected)
    assert labels == sorted(set(expected))
    assert v.accuracy_score(y, expected) == 1.0


@pytest.mark.parametrize(
    "y,error,message",
    [
        ([1.5], ValueError, "y_true contains fractional values (1.5) at index 0: class labels must be integers"),
        (np.array([1.5], dtype=np.float32), ValueError, "y_true contains fractional values (1.5) at index 0"),
        (np.array([1.9, np.nan]), ValueError, "y_true contains fractional values (1.9) at index 0"),
        (np.array([1.0, np.nan]), ValueError, "y_true contains NaN at index 1"),
        (np.array([-np.inf]), ValueError, "y_true contains infinity at index 0"),
        ([2**64], ValueError, "y_true[0]: the class label is beyond the 64-bit integer range"),
        ("01", ValueError, "y_true: string class labels are not supported"),
        (None, TypeError, "y_true must be a 1-D NumPy array, a pandas Series or a list of integer class labels, not "
                          "NoneType"),
        (np.array([], dtype=np.float32), ValueError, "y_true and y_pred: inconsistent numbers of samples: [0, 1]"),
    ],
)
def test_label_refusals(y, error, message):
    with pytest.raises(error) as err:
        v.accuracy_score(y, [1])
    assert str(err.value).startswith(message)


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
    with pytest.raises(TypeError, match="^y_true must be a sequence of numbers, not a string$"):
        v.r2_score("1.0", [1.0])
    with pytest.raises(TypeError, match="^y_true: 'set' object cannot be converted to 'Sequence'"):
        v.r2_score({1.0}, [1.0])
    assert math.isclose(v.r2_score(np.array([1.0, 2.0, 3.0]), np.array([1, 2, 4])), 0.5)


def test_sequence_conversions_name_the_argument():
    with pytest.raises(ValueError, match="^y_true: string class labels are not supported"):
        v.balanced_accuracy_score("01", [0, 1])
    with pytest.raises(TypeError, match="^y_true must be a 1-D NumPy array, a pandas Series or a list of integer"):
        v.balanced_accuracy_score({}, [0, 1])
    with pytest.raises(TypeError, match="^argument 'y_score': "):
        v.roc_auc_score([0, 1], ["a", "b"])
