"""The native window draws what the values say, under Xvfb: a missing value
keeps its slot, negative bars hang from the zero line inside the plot, and
values of every size stay inside the chart area."""

import pytest

from window_support import PALETTE, pixel, run_window


def colour_box(shot, colour, tolerance=12):
    """(x0, y0, x1, y1) of the pixels of `colour` below the toolbar, or None."""
    width, height, _ = shot
    xs, ys = [], []
    for y in range(40, height):
        for x in range(0, width):
            p = pixel(shot, x, y)
            if all(abs(p[k] - colour[k]) <= tolerance for k in range(3)):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def test_a_missing_value_keeps_its_slot(tmp_path):
    chart = {"title": "Gap", "labels": ["a", "b", "c"], "values": [1, None, 3]}
    shown, report, shot, _ = run_window(tmp_path, chart, steps=[{"frame": 0, "kind": 2}])
    assert shown
    first, missing, last = (colour_box(shot, c) for c in PALETTE[:3])
    assert missing is None  # no bar for "b"
    assert first and last
    # The 3 stands in the third slot, twice as far from the first as a slot.
    assert last[0] > first[2] + (first[2] - first[0])
    assert (last[3] - last[1]) > 2.5 * (first[3] - first[1])


def test_negative_bars_hang_from_the_zero_line(tmp_path):
    chart = {"title": "Signs", "labels": ["a", "b", "c"], "values": [-5, 3, -10]}
    shown, _, shot, _ = run_window(tmp_path, chart, steps=[{"frame": 0, "kind": 2}])
    assert shown
    neg5, pos3, neg10 = (colour_box(shot, c) for c in PALETTE[:3])
    # All three stand on one line: the positive bar's bottom is the negative
    # bars' top, and the longer negative bar reaches twice as far.
    assert abs(pos3[3] - neg5[1]) <= 2 and abs(neg5[1] - neg10[1]) <= 1
    assert abs((neg10[3] - neg10[1]) - 2 * (neg5[3] - neg5[1])) <= 3
    assert (neg10[3] - neg10[1]) > 150


@pytest.mark.parametrize("values", [[1e308, -1e308, 5], [150, 900, 4000], [0.001, 0.002, 0.004]])
def test_lines_of_any_size_stay_in_the_chart_area(tmp_path, values):
    chart = {"title": "Sizes", "labels": ["a", "b", "c"], "values": values}
    shown, _, shot, _ = run_window(tmp_path, chart, steps=[{"frame": 0, "kind": 1}])
    assert shown
    boxes = [colour_box(shot, c) for c in PALETTE[:3]]
    assert all(boxes), boxes
    # The markers span the plot's height: none squeezed onto the axis or
    # pushed past it (the plot is 400 px tall).
    tops = sorted(b[1] for b in boxes)
    assert tops[-1] - tops[0] > 150
    assert all(60 < b[1] and b[3] < 600 for b in boxes)


def test_a_c_host_s_values_that_are_not_finite_get_no_bar(tmp_path):
    # A C host hands doubles over as they are: NaN and the infinities keep
    # their slots with no bar, and the finite values are drawn on an axis
    # taken from them alone.
    host = """
        import ctypes, math, zavaroza as z
        lib = ctypes.CDLL(z.__file__)
        lib.quon_show_chart_data.restype = ctypes.c_bool
        labels = (ctypes.c_char_p * 5)(b"a", b"b", b"c", b"d", b"e")
        values = (ctypes.c_double * 5)(1, math.nan, math.inf, -math.inf, 3)
    """
    shown, _, shot, _ = run_window(tmp_path, None, steps=[{"frame": 0, "kind": 2}], code_before=host,
                                   show="lib.quon_show_chart_data(labels, values, 5, b'Host', None, None)")
    assert shown
    boxes = [colour_box(shot, c) for c in PALETTE]
    assert boxes[1] is None and boxes[2] is None and boxes[3] is None
    first = boxes[0]
    assert first and (first[3] - first[1]) > 60  # 1 of 3: a third of the plot, not a sliver under infinity
