"""`bench_pure_native` and `bench_chart_value`."""

import math

import pytest

import zavaroza as z


def test_bench_pure_native():
    times = z.bench_pure_native(1)
    assert isinstance(times, tuple) and len(times) == 4
    assert all(isinstance(t, float) and t > 0 for t in times)
    assert not any(math.isfinite(t) for t in z.bench_pure_native(n=0))
    with pytest.raises(TypeError, match="n"):
        z.bench_pure_native(1.5)
    with pytest.raises(OverflowError):
        z.bench_pure_native(-1)


@pytest.mark.parametrize("text, want", [
    ("null", True), ("12.5", True), ("[1, 2]\n", True), (' {"a": [true]} \t\r\n', True), ('"x"', True),
    ("", False), ("{", False), ("[1] x", False), ("1 2", False), ("nul", False),
    ("[" * 127 + "]" * 127, True), ("[" * 128 + "]" * 128, False),
])
def test_bench_chart_value(text, want):
    assert z.bench_chart_value(text) is want


def test_bench_chart_value_needs_text():
    with pytest.raises(TypeError, match="chart_json"):
        z.bench_chart_value(b"null")
