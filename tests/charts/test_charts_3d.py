"""The 3D chart commands: what each passes to the 3D page (its script
variables), defaults, captions, empty results and the background choice."""

import pytest
import zavaroza as z
from scene3d_support import nums, var
from page_support import nothing_to_draw


def test_basic_charts_defaults_and_modes():
    for fn, mode in ((z.build_scatter3d_chart, "0"), (z.build_bar3d_chart, "1"), (z.build_line3d_chart, "2")):
        page = str(fn(x_values=list(range(100)), y_values=list(range(100)), z_values=list(range(99))))
        assert var(page, "M") == mode
        assert len(nums(page, "X")) == 99
        assert (var(page, "W"), var(page, "H")) == ("900", "560")
        assert (var(page, "xl"), var(page, "yl"), var(page, "zl")) == ("''", "''", "'Z'")
        assert var(page, "BG") == "'#0e1117'"


def test_natural_calls_take_values_and_labels():
    page = z.build_scatter3d_chart("t", ["a", "b", "c"], [4, 5, 6])
    assert nums(page, "X") == [0, 1, 2] and nums(page, "Y") == [0, 0, 0] and nums(page, "Z") == [4, 5, 6]
    assert var(page, "CL") == "['a','b','c']" and nums(page, "C") == [0, 1, 2]
    lol = z.build_lollipop3d_chart("t", ["a", "b"], [1, 2])
    assert nums(lol, "Z") == [1, 2] and var(lol, "CL") == "['a','b']" and nums(lol, "C") == []
    radar = z.build_radar3d_chart("r", ["A", "B", "C", "D"], series=[[1, 2, 3, 4]])
    assert len(nums(radar, "X")) == 4


def test_empty_results():
    with nothing_to_draw():
        z.build_scatter3d_chart(x_values=[1], y_values=[1])
    with nothing_to_draw():
        z.build_radar3d_chart(series=[[1, 2]])
    with nothing_to_draw():
        z.build_radar3d_chart(axes=["a", "b", "c"])
    with nothing_to_draw():
        z.build_dumbbell3d_chart(start=[1], end=[2])
    with nothing_to_draw():
        z.build_kde3d_chart()
    with nothing_to_draw():
        z.build_violin3d_chart(values=[])


def test_background_choice():
    # A given background wins even when empty: the builder default stays.
    page = z.build_scatter3d_chart(values=[1, 2], background="", bg_color="#ffffff")
    assert var(page, "BG") == "'#0e1117'" and "!important" not in str(page)
    page = z.build_scatter3d_chart(values=[1, 2], bg_color="#ffffff")
    assert var(page, "BG") == "'#ffffff'" and "html,body{background:#ffffff!important}" in str(page)
    assert var(z.build_scatter3d_chart(values=[1], background="none"), "BG") == "'transparent'"
    with pytest.raises(ValueError):
        z.build_scatter3d_chart(values=[1], background="red;}")


def test_colour_values_labels_and_captions():
    page = z.build_scatter3d_chart(x=[0, 1, 2], y=[0, 1, 2], z=[0, 1, 2], color_values=[0, 1, 0],
                                   color_labels=["a", "b"], x_label="Xa", z_label="Za", width=300, height=200)
    assert nums(page, "C") == [0, 1, 0] and var(page, "CL") == "['a','b']"
    assert (var(page, "xl"), var(page, "zl"), var(page, "W"), var(page, "H")) == ("'Xa'", "'Za'", "300", "200")


def test_radar_scales_by_magnitude_and_keeps_named_series():
    page = z.build_radar3d_chart(axes=["a", "b", "c", "d"], series=[[-1, -2, -4, -2], [1, 1, 1, 1], [9, 9, 9, 9]],
                                 series_names=["n", "p"])
    xs, ys = nums(page, "X"), nums(page, "Y")
    assert ys == [0, 0, 0, 0, 1, 1, 1, 1] and var(page, "CL") == "['n','p']"
    assert max(abs(v) for v in xs) <= 1.0
    assert xs[0] == -0.25


def test_dumbbell_items_and_names():
    page = z.build_dumbbell3d_chart(labels=["a", "b", "c"], start=[1, 2, 3], end=[4, 5], y_label="")
    assert nums(page, "X") == [1, 2] and nums(page, "Z") == [4, 5] and nums(page, "C") == [0, 1]
    assert var(page, "CL") == "['a','b','c']"
    assert (var(page, "xl"), var(page, "yl"), var(page, "zl"), var(page, "M")) == ("'Start'", "'Item'", "'End'", "11")


def test_density_charts_group_their_samples():
    kde = z.build_kde3d_chart(values=[1, 2, 3], categories=["a", "b", "a"])
    assert var(kde, "M") == "5" and len(nums(kde, "X")) == 240 and var(kde, "CL") == "['a','b']"
    assert nums(kde, "X")[0] == 0.76 and nums(kde, "X")[119] == 3.24
    assert var(z.build_kde3d_chart(values=[1, 2, 3], labels=["a", "b", "a"]), "CL") == "['Series']"
    assert set(nums(z.build_kde3d_chart(values=[5]), "Z")) == {0.40}
    vio = z.build_violin3d_chart(values=[1, 2, 3], labels=["a", "b", "a"])
    assert var(vio, "M") == "8" and len(nums(vio, "X")) == 200 and var(vio, "CL") == "['a','b']"
    vio = z.build_violin3d_chart(values=[1, 2], categories=["x", "y"], labels=["a", "b", "c"])
    assert var(vio, "CL") == "['x','y']"


def test_dbscan_3d_classes_and_names():
    xs = [0, 0.1, 0.2, 5, 5.1, 5.2, 20]
    page = z.build_dbscan_chart_3d(x=xs, y=xs, z=xs, eps=0.5, min_samples=2)
    assert var(page, "M") == "0" and nums(page, "C") == [0, 0, 0, 1, 1, 1, 2]
    assert var(page, "CL") == "['Cluster 1','Cluster 2','Noise']"
    with nothing_to_draw():
        z.build_dbscan_chart_3d(x=[1], y=[1])
