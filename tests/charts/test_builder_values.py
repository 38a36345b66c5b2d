"""Plain Python values (exact lists, ints, floats, str, float64/int64 vectors)
fill the options record directly; every other form goes through the options
text. Both must give the same page, the same errors, and never read past what
the data holds."""

import re

import numpy as np
import pytest

import zavaroza as z


class L(list):
    """A list the direct filler leaves to the options text."""


class F(float):
    pass


def page(chart):
    return re.sub(r"(zqp|zqcv|zqtip|deluxe-p)\d+", r"\1N", str(chart))


def by_text(value):
    if isinstance(value, (list, tuple)):
        return L(by_text(v) for v in value)
    if isinstance(value, np.ndarray):
        return np.repeat(value, 2, axis=-1)[..., ::2]  # a strided view: not read in place
    if isinstance(value, float):
        return F(value)
    return value


LABELS = ["a", "b<", "c&d", "é", "", "f"]
VALUES = [1.5, -0.0, 2, 1e-300, 12345678901234567, 0.1]
CARDS = z.build_hover_json(["A", "B", "C", "D", "E", "F"])

CASES = [
    (z.build_bar_chart, ("t", LABELS, VALUES), {}),
    (z.build_bar_chart, ("", LABELS, [3, 1, 2, 5, 4, 0]), {"sort_order": "desc", "show_text": True, "width": 640,
                                                            "height": 300, "palette": [0x112233, 0xAABBCC]}),
    (z.build_bar_chart, ("g", LABELS, np.array(VALUES)), {"color_groups": ["x", "y", "x", "z", "y", "x"],
                                                          "x_label": "X", "y_label": "Y", "gridlines": True}),
    (z.build_bar_chart, ("i", LABELS, np.arange(6, dtype=np.int64) - 2), {"theme": "dark", "hover_json": CARDS,
                                                                          "Title": "ignored", "palette": None}),
    (z.build_hbar, ("h", tuple(LABELS), tuple(VALUES)), {"color_hex": 0x10B981, "bg_color": "#fafafa"}),
    (z.build_line_chart, ("l", LABELS, VALUES), {"show_points": False, "color_hex": 255, "orientation": "h"}),
    (z.build_line_chart, ("l", LABELS, np.array(VALUES)), {"sort_order": "asc", "hover_json": CARDS,
                                                           "width": 500.0}),
    (z.build_line_chart, ("", LABELS, [float(v) for v in range(6)]), {"unknown": 3, "other": None}),
    (z.build_bar, ("v", LABELS, VALUES), {"variant": "rounded", "corner_radius": 4, "show_values": True}),
    (z.build_grouped_bar, ("s", LABELS[:3], None), {"series": [[1.0, 2.0, 3.0], [3, 2, 1]],
                                                   "series_names": ["a", "b"]}),
    (z.build_line, ("l", LABELS, np.array(VALUES)), {"variant": "spline", "stroke_width": 3.5}),
    (z.build_area_chart, ("a", LABELS[:3], [[1.0, 2.0, 3.0], [0.5, 0.5, 0.5]]), {"stacked": True}),
    (z.build_stacked_bar, ("m", LABELS[:3], np.array([[1.0, 2.0, 3.0], [3.0, 2.0, 1.0]])), {}),
    (z.build_multiline_chart, ("m", LABELS[:3], ([1, 2, 3], np.array([3.0, 1.0, 2.0]))), {"series_names": ["a", "b"]}),
    (z.build_histogram, ("h", None, VALUES * 3), {"bins": 4, "x_label": "v"}),
    (z.build_pie_chart, ("p", LABELS, [3, 1, 2, 5, 4, 1]), {"palette": [0x112233, 0x445566, 0x778899]}),
    (z.build_donut_chart, ("d", LABELS, np.array([3.0, 1.0, 2.0, 5.0, 4.0, 1.0])), {}),
    (z.build_bullet, ("b", LABELS[:3], [3.0, 5, 2.5]), {"targets": [4, 4, 4], "max_vals": [6.0, 6.0, 6.0]}),
    (z.build_scatter_chart, ("s",), {"x": VALUES, "y": np.arange(6, dtype=np.int64), "show_regression": True}),
    (z.build_scatter_chart, ("s", LABELS), {"x": VALUES, "y": VALUES[::-1], "variant": "bubble",
                                            "sizes": [1, 2, 3, 4, 5, 6]}),
    (z.build_funnel, ("f", LABELS, [60, 50, 40.5, 30, 20, 10]), {}),
    (z.build_radar_chart, ("r", LABELS, VALUES), {"filled": True}),
    (z.build_kmeans_chart, ("k",), {"x": VALUES, "y": [2.0, 1.0, 0.0, 5.0, 4.0, 3.0], "k": 2}),
    (z.build_dbscan_chart, ("d",), {"x": np.array(VALUES), "y": (2, 1, 0, 5, 4, 3), "eps": 1.5}),
]


@pytest.mark.parametrize("builder, args, kwargs", CASES)
def test_direct_record_gives_the_text_page(builder, args, kwargs):
    direct = builder(*args, **kwargs)
    text_args = [by_text(a) for a in args]
    text_kwargs = {k: by_text(v) for k, v in kwargs.items()}
    assert page(direct) == page(builder(*text_args, **text_kwargs))
    assert str(direct).startswith("<!DOCTYPE html>")  # a drawn page, not the empty fallback


@pytest.mark.parametrize("kwargs, same_as", [
    ({"palette": [True, 2]}, {"palette": [1, 2]}),      # bools count as 1 and 0
    ({"values": [1, 2**70]}, {"values": [1, float(2**70)]}),
    ({"values": np.array([1.0, 2.0], dtype=np.float32)}, {"values": [1.0, 2.0]}),
    ({"values": []}, {"values": None}),                   # an empty list reads as a list of lists
    ({"width": float("nan")}, {}),                        # null options are left out
    ({"values": np.broadcast_to(2.0, (2,))}, {"values": [2.0, 2.0]}),
    ({"values": [[1.0, 2.0]]}, {"values": None}),         # a list of lists is "series", which bar does not read
    ({"values": np.ones((2, 1))}, {"values": [1.0, 1.0]}),  # a column; a table of two is refused by name
])
def test_other_forms_follow_the_text_rules(kwargs, same_as):
    def outcome(**kw):  # the page, or the refusal of a call that draws nothing
        try:
            return page(z.build_bar_chart("t", **kw))
        except ValueError as e:
            return str(e)
    args = {"labels": ["a", "b"], "values": [1.0, 2.0]}
    assert outcome(**{**args, **kwargs}) == outcome(**{**args, **same_as})


class _ChangesTheLabels:
    """A number whose conversion changes the labels list given beside it."""

    def __init__(self, labels):
        self.labels = labels

    def __float__(self):
        self.labels[0] = "changed"
        return 7.25


def test_labels_changed_while_values_are_read_are_drawn_as_they_end():
    labels = ["first", "b"]
    chart = z.build_bar_chart("t", labels, [1.0, _ChangesTheLabels(labels)])
    assert page(chart) == page(z.build_bar_chart("t", ["changed", "b"], [1.0, 7.25]))


@pytest.mark.parametrize("kwargs, message", [
    ({"values": [1.0, float("inf")]}, r"^values\[1\] is inf: "),
    ({"values": np.array([1.0, np.nan])}, r"^values\[1\] is NaN: "),
    ({"width": 2**40}, r"^argument 'width' is too large: 1099511627776 \(at most 2147483647\)$"),
    ({"palette": [-1]}, r"^palette\[0\] is too small: -1 \(at least 0\)$"),
    ({"labels": ["a", None]}, r"^labels\[1\] is missing \(None\): a label is a text, a number or a date$"),
    ({"x": [1.0], "x_values": [2.0]}, "duplicate field `x`"),
])
def test_unreadable_values_still_raise(kwargs, message):
    with pytest.raises(ValueError, match=message):
        z.build_line_chart("t", **{"labels": ["a", "b"], "values": [1.0, 2.0], **kwargs})


@pytest.mark.parametrize("data", [
    [1.0, 2.5, -3.0, 4.0],
    np.array([1.0, 2.5, -3.0, 4.0]),
    np.array([1, 2, -3, 4], dtype=np.int64),
    (1, 2.5, -3, 4),
])
def test_plot_reads_every_number_form_alike(data):
    as_list = [float(v) for v in data]
    for kind in ("line", "scatter"):
        assert page(z.plot(data, data, kind=kind)) == page(z.plot(L(as_list), L(as_list), kind=kind))
    assert page(z.plot(data)) == page(z.plot(L(as_list)))
