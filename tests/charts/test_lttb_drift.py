import json
import math
import re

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


def test_lttb_reads_a_masked_array_by_what_it_shows():
    pts = np.column_stack([np.arange(50.0), np.arange(50.0) ** 2])
    assert z.lttb(np.ma.masked_array(pts), 10) == z.lttb(pts, 10)
    hidden = np.ma.masked_array(pts, mask=np.zeros(pts.shape, bool))
    hidden[7, 1] = np.ma.masked
    with pytest.raises(ValueError, match="^argument 'input': the masked entries of a masked array"):
        z.lttb(hidden, 10)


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


class L(list):
    """A list read through its iterator."""


def lttb_reference(points, threshold):
    """The thinning written out plainly, with the same operations in the same order."""
    xs = [float(p[0]) for p in points]
    ys = [float(p[1]) for p in points]
    n = len(xs)
    if not all(math.isfinite(v) for v in xs + ys):
        return []
    if threshold >= n or threshold < 3:
        return list(zip(xs, ys))
    every = (n - 2) / (threshold - 2)
    picks, a = [0], 0
    for b in range(threshold - 2):
        s = math.floor((b + 1) * every) + 1
        e = min(math.floor((b + 2) * every) + 1, n)
        sx = sy = 0.0
        for i in range(s, e):
            sx += xs[i]
            sy += ys[i]
        div = float(e - s) if e > s else 1.0
        dx, dy = xs[a] - sx / div, sy / div - ys[a]
        best, pick = -1.0, math.floor(b * every) + 1
        for j in range(pick, min(s, n)):
            area = abs((ys[j] - ys[a]) * dx - (xs[a] - xs[j]) * dy) * 0.5
            if area > best:
                best, pick = area, j
        picks.append(pick)
        a = pick
    picks.append(n - 1)
    return [(xs[i], ys[i]) for i in picks]


def test_lttb_matches_the_reference_on_a_table_of_inputs():
    rng = np.random.default_rng(5)
    for n in (0, 1, 2, 3, 4, 7, 64, 1000):
        for threshold in sorted({0, 2, 3, 5, max(n - 1, 0), n, n + 1}):
            for nan_at in (None, n // 2) if n else (None,):
                xs = np.sort(rng.random(n)) * 100
                ys = np.round(rng.standard_normal(n) * 10, 3)
                if nan_at is not None:
                    ys[nan_at] = np.nan
                tuples = list(zip(xs.tolist(), ys.tolist()))
                expected = lttb_reference(tuples, threshold)
                case = (n, threshold, nan_at)
                assert z.lttb(tuples, threshold) == expected, case
                assert z.lttb(tuple(tuples), threshold) == expected, case
                assert z.lttb(L(tuples), threshold) == expected, case
                if n:
                    assert z.lttb(np.column_stack([xs, ys]), threshold) == expected, case


def test_lttb_mixed_point_forms_and_shrinking_input():
    class Shrinking:
        def __float__(self):
            points.clear()
            return 2.0

    points = [(0, 1), (1.0, np.float64(3)), (2, Shrinking()), (3, 0), (4, 4)]
    # The points are held as they were when the call began.
    assert z.lttb(points) == [(0.0, 1.0), (1.0, 3.0), (2.0, 2.0), (3.0, 0.0), (4.0, 4.0)]
    assert z.lttb([(0.5, 1.5)] * 3 + [(0, True)]) == [(0.5, 1.5)] * 3 + [(0.0, 1.0)]


def test_lttb_long_array_matches_the_reference():
    # Long enough to be thinned in segments on the pool; few distinct values
    # make the segments' guessed starting points go wrong.
    n = 210_000
    rng = np.random.default_rng(8)
    pts = np.column_stack([np.arange(n, dtype=np.float64), rng.integers(0, 4, n).astype(np.float64)])
    for threshold in (37, 2000):
        assert z.lttb(pts, threshold) == lttb_reference(pts.tolist(), threshold), threshold


# A complex number would be read as its real part: refused by its place, as
# the chart builders refuse it.
@pytest.mark.parametrize("call, message", [
    (lambda: z.lttb(np.array([[0, 1], [1, 2], [2, 3]]) + 1j), "input[0][0] is a complex number (1j)"),
    (lambda: z.lttb(np.zeros((3, 2), dtype=np.complex64)), "input[0][0] is a complex number (0j)"),
    (lambda: z.lttb([(0.0, 1.0), (1, 2 + 1j)]), "input[1][1] is a complex number ((2+1j))"),
    (lambda: z.lttb([(0.0, 1.0), (np.complex128(1 + 1j), 2)]), "input[1][0] is a complex number ((1+1j))"),
    (lambda: z.drift(np.array([1.0, 2, 3]) + 1j, [1, 2]), "reference[0] is a complex number ((1+1j))"),
    (lambda: z.drift([1, 2], [1.0, np.complex64(2)]), "current[1] is a complex number ((2+0j))"),
    (lambda: z.drift([1, 2j], [1, 2]), "reference[1] is a complex number (2j)"),
])
def test_complex_numbers_are_refused_naming_their_place(call, message):
    with pytest.raises(ValueError, match="^" + re.escape(message) + ": (points|samples) must be real numbers$"):
        call()
