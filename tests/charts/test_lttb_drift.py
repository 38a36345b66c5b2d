import json
import math

import numpy as np
import pytest

import zavaroza as z


def test_lttb_keeps_short_series_as_floats():
    assert z.lttb([]) == []
    assert z.lttb([(0, 1), (1, 3), (2, 2)]) == [(0.0, 1.0), (1.0, 3.0), (2.0, 2.0)]
    assert z.lttb([(0, 1), (1, 3), (2, 2), (3, 0)], threshold=2) == [(0.0, 1.0), (1.0, 3.0), (2.0, 2.0), (3.0, 0.0)]


def test_lttb_thins_to_threshold_and_reads_arrays_alike():
    rng = np.random.default_rng(3)
    pts = np.column_stack([np.arange(10_000.0), np.cumsum(rng.standard_normal(10_000))])
    from_array = z.lttb(pts, 500)
    from_tuples = z.lttb([tuple(p) for p in pts.tolist()], 500)
    assert from_array == from_tuples
    assert len(from_array) == 500
    xs = [p[0] for p in from_array]
    assert xs[0] == 0.0 and xs[-1] == 9999.0 and xs == sorted(set(xs))


@pytest.mark.parametrize("bad", [float("nan"), float("inf"), -float("inf")])
def test_lttb_non_finite_point_gives_empty_list(bad):
    assert z.lttb([(0, bad), (1, 2)]) == []
    assert z.lttb(np.array([[0.0, 1.0], [1.0, bad], [2.0, 0.0], [3.0, 1.0]]), 3) == []


@pytest.mark.parametrize(
    "args, error",
    [
        (([[0, 1], [1, 2]],), TypeError),
        (([(0, 1, 2)],), TypeError),
        (([(0, 1)], -1), OverflowError),
        (([(0, 1)], 2.5), TypeError),
        (("ab",), TypeError),
    ],
)
def test_lttb_conversion_errors(args, error):
    with pytest.raises(error) as info:
        z.lttb(*args)
    if error is TypeError and args[1:] != (2.5,):
        assert str(info.value).startswith("argument 'input': ")
    if args == ([(0, 1, 2)],):
        assert str(info.value).endswith("expected tuple of length 2, but got tuple of length 3")


def test_drift_answers_text():
    same = json.loads(z.drift([1, 2, 3], [1, 2, 3]))
    assert same == {"drift_detected": False, "ks_statistic": 0.0, "n_current": 3, "n_reference": 3, "ok": True,
                    "p_value": 1.0}
    far = json.loads(z.drift(list(range(1, 11)), list(range(11, 21))))
    assert far["drift_detected"] is True and math.isclose(far["p_value"], 1.888e-05, rel_tol=1e-3)
    assert z.drift([], [1.0]) == '{"error":"empty array","ok":false}'


@pytest.mark.parametrize("bad", [float("nan"), float("inf")])
def test_drift_non_finite_answers_error(bad):
    answer = json.loads(z.drift([1, bad], [1, 2]))
    assert answer["ok"] is False and answer["error"].startswith("invalid JSON: ")


def test_drift_refuses_text_sample():
    with pytest.raises(TypeError, match="^argument 'reference': "):
        z.drift("abc", [1])
