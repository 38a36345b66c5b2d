"""The C interface's quick pictures draw the values truthfully: the bar page
of quon_fast_build_html (and of build_html_chart) and the SVG of
quon_create_fast_chart, whatever the values' sign and size."""

import math
import re

import pytest
import zavaroza as z
from quon_ctypes import load, numbers, take_text, texts

NAN, INF = float("nan"), float("inf")
BAR = re.compile(r'<rect x="(-?\d+)" y="(-?\d+)" width="(-?\d+)" height="(-?\d+)" fill="#[0-9a-f]{6}"/>')


@pytest.fixture(scope="module")
def lib():
    return load()


def fast_page(lib, values):
    handle = lib.quon_fast_export_create(1, 1, b"T")
    try:
        page = take_text(lib, lib.quon_fast_build_html(handle, texts(["l"] * len(values)), numbers(values), len(values)))
    finally:
        lib.quon_fast_export_destroy(handle)
    return [tuple(map(int, b)) for b in BAR.findall(page)]


def zero_line(bars, values):
    """The y of the zero line the bars stand on (the bottom of a rising bar,
    the top of a hanging one)."""
    ys = {y + h if v > 0 else y for (x, y, w, h), v in zip(bars, values) if math.isfinite(v) and v != 0}
    assert len(ys) == 1, (bars, values)
    return ys.pop()


@pytest.mark.parametrize("values", [
    [0.001, 0.002, 0.004],
    [1e-9, 3e-9],
    [-1, -2, -4],
    [-500, 20, 1000],
    [3, -1e-9, 5],
    [1e12, 2.5e12],
    [1e308, -1e308],
    [1, NAN, INF, -INF, 2],
])
def test_fast_page_bars_stand_on_the_zero_line_inside_the_picture(lib, values):
    bars = fast_page(lib, values)
    assert len(bars) == len(values)  # every value keeps its slot
    zero = zero_line(bars, values)
    assert 50 <= zero <= 550
    for (x, y, w, h), v in zip(bars, values):
        assert 50 <= y and y + h <= 551 and h >= 0, (v, bars)  # 600 px tall, base line at 550
        if not math.isfinite(v) or v == 0:
            assert h == 0 and y == zero
        else:
            assert h >= 1  # a tiny value is not drawn as nothing
            assert (y + h == zero) if v > 0 else (y == zero)
    finite = [(v, h) for (x, y, w, h), v in zip(bars, values) if math.isfinite(v)]
    # Larger magnitudes on one side of zero get bars at least as long.
    for (a, ha), (b, hb) in zip(finite, finite[1:]):
        if a * b > 0 and abs(a) < abs(b):
            assert ha <= hb


def test_fast_page_keeps_its_bars_for_positive_data_that_fits(lib):
    assert [b[1:] for b in fast_page(lib, [1, 2, 4])] == [(425, 400, 125), (300, 400, 250), (50, 400, 500)]
    assert fast_page(lib, [0.5]) == [(0, 300, 1200, 250)]  # against 1, as before
    # The Python twin draws the same bars.
    page = str(z.build_html_chart("T", ["a", "b", "c"], [0.001, 0.002, 0.004]))
    assert [tuple(map(int, b)) for b in BAR.findall(page)] == fast_page(lib, [0.001, 0.002, 0.004])


def fast_chart(lib, kind, values):
    return take_text(lib, lib.quon_create_fast_chart(kind, b"T", texts(["l"] * len(values)), numbers(values),
                                                     len(values)))


def tick_texts(svg):
    return re.findall(r'class="label" text-anchor="(?:end|middle)">([^<]*)</text>', svg)


def read_tick(text):
    scale = {"k": 1e3, "M": 1e6, "B": 1e9, "T": 1e12}.get(text[-1:], 1)
    return float(text[:-1] if scale != 1 else text) * scale


@pytest.mark.parametrize("kind", [0, 1, 2])
@pytest.mark.parametrize("values", [[1, NAN, INF], [-5, -10, 3], [0.001, 0.002, 0.004], [2e9, 5e9], [-INF, 4, NAN],
                                    [1e308, -1e308], [1.7e308, -1.7e308, 5]])
def test_fast_chart_ticks_and_marks_from_the_finite_values(lib, kind, values):
    svg = fast_chart(lib, kind, values)
    assert svg.startswith("<svg") and svg.endswith("</svg>")
    ticks = [read_tick(t) for t in tick_texts(svg)]
    assert ticks == sorted(set(ticks)) and len(ticks) >= 3
    finite = [v for v in values if math.isfinite(v)]
    assert ticks[0] <= min(min(finite), 0) and ticks[-1] >= max(finite)
    # A value that is not finite gets no mark; the others all stand inside
    # the picture.
    marks = re.findall(r'data-idx="(\d+)"', svg)
    drawn = {i for i, v in enumerate(values) if math.isfinite(v)}
    assert {int(i) for i in marks} == (drawn if kind != 0 or len(values) > 1 else set())
    width, height = (1000, 800) if kind == 0 else (1600, 900)
    for name, limit in (("cx", width), ("x", width), ("cy", height), ("y", height)):
        for v in re.findall(rf' {name}="(-?\d+)"', svg):
            assert 0 <= int(v) <= limit, (name, v)


def test_fast_chart_keeps_its_grid_for_positive_data_that_fits(lib):
    assert tick_texts(fast_chart(lib, 1, [0, 5, 10])) == ["0.0", "2.0", "4.0", "6.0", "8.0", "10.0"]
    assert tick_texts(fast_chart(lib, 1, [0.5])) == ["0.0", "0.2", "0.4", "0.6", "0.8", "1.0"]
