"""The ridgeline, pie, sunburst, funnel, stacked bar, candlestick, bubble and
heatmap 3D charts: the point sets, names and captions each command hands to
the 3D page, their natural calls and their empty results."""

import re

import pytest
import zavaroza as z
from page_support import nothing_to_draw
from scene3d_support import nums, var


def points(page):
    return list(zip(nums(page, "X"), nums(page, "Y"), nums(page, "Z")))


def test_point_sets_colours_and_names():
    stk = z.build_stacked_bar3d_chart(labels=["a", "b"], series=[[1, 2], [3]])
    assert points(stk) == [(0, 0, 1), (0, 1, 3), (1, 0, 2), (1, 1, 0)]
    assert nums(stk, "C") == [0, 1, 0, 1] and var(stk, "CL") == "['','']" and var(stk, "M") == "14"

    hm = z.build_heatmap3d_chart(labels=["a", "b"], matrix=[[1, 2], [3, 4]])
    assert points(hm) == [(0, 0, 1), (1, 0, 2), (0, 1, 3), (1, 1, 4)]
    # Each cell is its own colour index, so its card bears its own name.
    assert nums(hm, "C") == [0, 1, 2, 3] and var(hm, "CL") == "['a/a','a/b','b/a','b/b']" and var(hm, "M") == "9"

    cd = z.build_candlestick3d_chart(labels=list("abcde"), open=[1, 2, 3], high=[4, 5, 6], low=[0.5, 1, 2],
                                     close=[2, 1, 3])
    assert nums(cd, "X") == [1, 4, 0.5, 2, 2, 5, 1, 1, 3, 6, 2, 3]
    assert nums(cd, "Y") == [0] * 4 + [1] * 4 + [2] * 4 and set(nums(cd, "Z")) == {0}
    assert nums(cd, "C") == nums(cd, "Y") and var(cd, "CL") == "['a','b','c','d','e']" and var(cd, "M") == "10"

    bb = str(z.build_bubble3d_chart(x=[1, 2, 3, 4, 5], y=[1, 2, 3, 4, 5], z=[1, 2, 3, 4, 5], size=[1, 2, 3]))
    assert "var S=[0.000,0.500,1.000];" in bb and len(nums(bb, "X")) == 3 and var(bb, "M") == "16"

    sb = z.build_sunburst3d_chart(labels=["A", "B", "C"], parents=["", "A", "B"], values=[10, 6, 2])
    assert points(sb) == [(0, 1, 10), (1, 2, 6), (2, 3, 2)] and nums(sb, "C") == [0, 1, 2]
    assert (var(sb, "xl"), var(sb, "yl"), var(sb, "zl"), var(sb, "M"), var(sb, "W")) == ("''", "'Ring'", "'Value'",
                                                                                        "13", "700")


@pytest.mark.parametrize("labels,parents,depths", [
    (["B", "A"], ["A", ""], [1, 1]),            # a parent listed later does not count
    (["A", "B"], ["", "zz"], [1, 1]),           # nor one never listed
    (["A", "B", "A", "C"], ["", "A", "B", "A"], [1, 2, 3, 4]),  # the latest A lends its depth
])
def test_sunburst_depths(labels, parents, depths):
    page = z.build_sunburst3d_chart(labels=labels, parents=parents, values=[1] * len(labels))
    assert nums(page, "Y") == depths


@pytest.mark.parametrize("fn,mode,axes", [(z.build_pie3d_chart, "7", ("''", "''", "''")),
                                           (z.build_funnel3d_chart, "12", ("''", "'Stage'", "'Value'"))])
def test_pie_and_funnel_sorting_and_captions(fn, mode, axes):
    page = fn("t", ["a", "b", "c"], [3, 1, 2, 9, 9], x_label="ignored")
    assert var(page, "M") == mode and (var(page, "xl"), var(page, "yl"), var(page, "zl")) == axes
    assert nums(page, "Z") == [3, 1, 2] and var(page, "CL") == "['a','b','c']"
    assert (var(page, "W"), var(page, "H")) == ("700", "560")
    assert nums(page, "X") == [0, 1, 2] and nums(page, "Y") == [0, 1, 2] and nums(page, "C") == [0, 1, 2]
    for word, names, values in (("asc", "['b','c','a']", [1, 2, 3]), ("desc", "['a','c','b']", [3, 2, 1]),
                                ("alpha_desc", "['c','b','a']", [2, 1, 3]), ("none", "['a','b','c']", [3, 1, 2])):
        sorted_page = fn("t", ["a", "b", "c"], [3, 1, 2], sort_order=word)
        assert (var(sorted_page, "CL"), nums(sorted_page, "Z")) == (names, values), word
    # Equal values keep their input order.
    assert var(fn("t", ["x", "y", "w"], [1, 1, 0], sort_order="desc"), "CL") == "['x','y','w']"


def test_captions_and_their_defaults():
    stk = z.build_stacked_bar3d_chart(labels=["a"], series=[[1]], x_label="", z_label="Z")
    assert (var(stk, "xl"), var(stk, "yl"), var(stk, "zl")) == ("'Category'", "'Series'", "'Value'")
    assert var(z.build_stacked_bar3d_chart(labels=["a"], series=[[1]], z_label=""), "zl") == "''"
    cd = z.build_candlestick3d_chart(labels=["a"], open=[1], high=[1], low=[1], close=[1], x_label="", z_label="")
    assert (var(cd, "xl"), var(cd, "yl"), var(cd, "zl")) == ("'Price'", "'Bar'", "''")
    for page in (z.build_heatmap3d_chart(labels=["a"], matrix=[[1]]),
                 z.build_bubble3d_chart(x=[1], y=[1], z=[1], sizes=[1]),
                 z.build_ridgeline3d_chart(values=[1], labels=["a"])):
        assert (var(page, "xl"), var(page, "yl"), var(page, "zl"), var(page, "W")) == ("''", "''", "'Z'", "900")


def test_natural_calls():
    # A flat `values` is the one series of a stacked bar; a positional matrix
    # stands for `matrix`; pie, funnel and sunburst read labels and values.
    assert points(z.build_stacked_bar3d_chart("t", ["a", "b"], [4, 5])) == [(0, 0, 4), (1, 0, 5)]
    assert nums(z.build_stacked_bar3d_chart("t", ["a"], [4], series=[[7]]), "Z") == [7]
    hm = z.build_heatmap3d_chart("t", ["r", "s"], [[1, 2], [3, 4]])
    assert nums(hm, "Z") == [1, 2, 3, 4] and var(hm, "CL") == "['r/r','r/s','s/r','s/s']"
    assert nums(z.build_heatmap3d_chart("t", ["r"], [[1]], matrix=[[8]]), "Z") == [8]
    assert nums(z.build_pie3d_chart("t", ["a", "b"], [1, 2]), "Z") == [1, 2]


def test_heatmap_names_bound_rows_and_columns():
    m = [[1, 2, 3, 4, 5]] * 3
    assert len(nums(z.build_heatmap3d_chart(labels=list("abc"), matrix=m), "X")) == 9
    wide = z.build_heatmap3d_chart(labels=list("abc"), x_labels=list("vwxyz"), matrix=m)
    assert len(nums(wide, "X")) == 15 and var(wide, "CL").startswith("['a/v','a/w'")
    short = z.build_heatmap3d_chart(labels=list("pq"), categories=["r"], matrix=m)
    assert var(short, "CL") == "['r/p','r/q']"


def test_ridgeline_groups_and_grid():
    page = z.build_ridgeline3d_chart(values=[1, 2, 3], labels=["a", "b", "a"], bandwidth=5)
    assert var(page, "M") == "6" and len(nums(page, "X")) == 160 and var(page, "CL") == "['a','b']"
    assert nums(page, "Y")[79:81] == [0, 1] and nums(page, "C") == nums(page, "Y")
    # The grid pads the extent by 12 % of it (at least 0.12) on each side.
    assert nums(page, "X")[0] == 0.76 and nums(page, "X")[79] == 3.24
    # `bandwidth` has no effect.
    assert nums(page, "Z") == nums(z.build_ridgeline3d_chart(values=[1, 2, 3], labels=["a", "b", "a"]), "Z")
    cats = z.build_ridgeline3d_chart(values=[1, 2, 3, 4, 5], categories=["x", "y", "x"], labels=list("abcde"))
    assert var(cats, "CL") == "['x','y']"
    assert set(nums(z.build_ridgeline3d_chart(values=[5], labels=["a"]), "Z")) == {0.40}


def test_bubble_sizes():
    def s(page):
        return re.search(r"var S=\[([^\]]*)\];", str(page)).group(1)
    three = dict(x=[1, 2, 3], y=[1, 2, 3], z=[1, 2, 3])
    assert s(z.build_bubble3d_chart(**three, size=[5, 5])) == "0.000,0.000"
    assert s(z.build_bubble3d_chart(**three, size=[0, 3, 1], sizes=[9, 9, 9, 9])) == "0.000,1.000,0.333"
    # Halfway cases go to the even digit: 1/16 is 0.0625 exactly.
    assert s(z.build_bubble3d_chart(**three, sizes=[0, 1, 16])) == "0.000,0.062,1.000"
    short = z.build_bubble3d_chart(**three, sizes=[1, 2, 3], color_values=[0, 1], color_labels=["p"])
    assert nums(short, "C") == [] and var(short, "CL") == "['p']"


@pytest.mark.parametrize("call", [
    lambda: z.build_ridgeline3d_chart(values=[1, 2, 3]),
    lambda: z.build_ridgeline3d_chart(values=[1, 2], categories=[], labels=["a", "b"]),
    lambda: z.build_ridgeline3d_chart(labels=["a"]),
    lambda: z.build_pie3d_chart(labels=["a"]),
    lambda: z.build_funnel3d_chart(values=[1]),
    lambda: z.build_sunburst3d_chart(labels=["a"], values=[1]),
    lambda: z.build_stacked_bar3d_chart(series=[[1]]),
    lambda: z.build_stacked_bar3d_chart(labels=["a"], series=[]),
    lambda: z.build_candlestick3d_chart(open=[1], high=[1], low=[1], close=[1]),
    lambda: z.build_bubble3d_chart(x=[1], y=[1], z=[1]),
    lambda: z.build_bubble3d_chart(x=[1], y=[1], z=[1], size=[], sizes=[1]),
    lambda: z.build_heatmap3d_chart(matrix=[[1]]),
    lambda: z.build_heatmap3d_chart(labels=["a"], values=[1]),
])
def test_nothing_to_draw_gives_an_empty_page(call):
    with nothing_to_draw():
        call()


def test_background_and_oversized_stacks():
    page = z.build_pie3d_chart("t", ["a"], [1], background="", bg_color="#ffffff")
    assert var(page, "BG") == "'#0e1117'"
    assert "html,body{background:#fafafa!important}" in str(z.build_funnel3d_chart("t", ["a"], [1],
                                                                                    bg_color="#fafafa"))
    with pytest.raises(ValueError, match="more than 16777216 blocks"):
        z.build_stacked_bar3d_chart(labels=["a"] * 5000, series=[[1]] * 5000)
