"""Missing numbers (None, NaN, infinities) in a builder's number arguments: refused with their place,
drawn as gaps by the gapped line, left out by the families whose rule leaves them out (which still
refuse an infinity, a value they cannot draw)."""

import re

import numpy as np
import pytest

import zavaroza as z
from page_support import normalised

NAN, INF = float("nan"), float("inf")
ABC = ["a", "b", "c"]


@pytest.mark.parametrize("call, message", [
    (lambda: z.build_bar_chart("t", ABC, [1, NAN, 3]), "values[1] is NaN"),
    (lambda: z.build_bar_chart("t", ABC, [1, None, 3]), "values[1] is missing (None)"),
    (lambda: z.build_hbar("t", ABC, [INF, 2, 3]), "values[0] is inf"),
    (lambda: z.build_line_chart("t", ABC, [1, 2, -INF]), "values[2] is -inf"),
    (lambda: z.build_line_chart("t", ABC, np.array([1.0, 2.0, np.nan])), "values[2] is NaN"),
    (lambda: z.build_pie("t", ABC, [1, 2.5, None]), "values[2] is missing (None)"),
    (lambda: z.build_line("t", ABC, [[1, None, 3], [1, 2, 3]], variant="multi"), "values[0][1] is missing (None)"),
    (lambda: z.build_grouped_bar("t", ABC, series=[[1, 2, 3], [4, NAN, 6]]), "series[1][1] is NaN"),
    (lambda: z.build_scatter_chart("t", x=[1, 2, None], y=[1, 2, 3]), "x[2] is missing (None)"),
    (lambda: z.build_slope("t", ABC, left=[1, 2, 3], right=[3, INF, 1]), "right[1] is inf"),
    (lambda: z.build_candlestick("t", ["a", "b"], open=[1, 2], high=[3, 4], low=[0, None], close=[2, 3]),
     "low[1] is missing (None)"),
])
def test_missing_number_is_refused_with_its_place(call, message):
    with pytest.raises(ValueError) as e:
        call()
    assert str(e.value) == message + ": chart values must be finite numbers"


def polylines(chart):
    return re.findall(r'<polyline[^>]*points="([^"]*)"', str(chart))


@pytest.mark.parametrize("missing", [None, NAN, INF])
def test_gapped_line_draws_a_missing_number_as_a_gap(missing):
    lines = polylines(z.build_line("t", list("abcdef"), [1, 2, missing, 4, 5, 6], variant="gapped"))
    assert [len(p.split()) for p in lines] == [2, 3]
    rows = polylines(z.build_line("t", x_labels=list("abcd"), series=[[1, missing, 3, 4], [2, 2, 2, 2]],
                                  variant="gaps"))
    assert [len(p.split()) for p in rows] == [2, 4]
    assert polylines(z.build_line("t", list("abc"), [1, 2, 3], variant="gapped")) == polylines(
        z.build_line("t", list("abc"), np.array([1.0, 2.0, 3.0]), variant="gapped"))


# Families whose rule leaves a value that is not finite out draw the page of the data without it.
@pytest.mark.parametrize("with_missing, without", [
    (lambda: z.build_histogram("t", values=[1, NAN, 2, 3, 3, None]),
     lambda: z.build_histogram("t", values=[1, 2, 3, 3])),
    (lambda: z.build_histogram_overlay("t", values=[1, 2, 3, 4], overlay=[2, NAN, 3]),
     lambda: z.build_histogram_overlay("t", values=[1, 2, 3, 4], overlay=[2, 3])),
    (lambda: z.build_boxplot("t", list("aaabbb"), [1, NAN, 2, 3, None, 5]),
     lambda: z.build_boxplot("t", list("aabb"), [1, 2, 3, 5])),
    (lambda: z.build_violin("t", list("aaaabbbb"), [1, NAN, 2, 3, 3, None, 5, 6]),
     lambda: z.build_violin("t", list("aaabbb"), [1, 2, 3, 3, 5, 6])),
])
def test_families_that_leave_missing_numbers_out(with_missing, without):
    assert normalised(str(with_missing())) == normalised(str(without()))
