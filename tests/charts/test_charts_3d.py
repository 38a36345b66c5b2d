"""The 3D chart commands: what each passes to the 3D page (its script
variables), defaults, captions, empty results and the background choice."""

import pytest
import zavaroza as z
from scene3d_support import frame, ink_on, nums, var
from page_support import contrast, nothing_to_draw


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


def axis_texts(page):
    return [a[3] if a else None for a in frame(page)[0]]


@pytest.mark.parametrize("xs, expected", [
    ([0, 250000, 1000000], ["0", "250k", "500k", "750k", "1M"]),   # one form, never 250000.00 beside 1M
    ([0, 1, 2], ["0.00", "0.50", "1.00", "1.50", "2.00"]),          # the quarters the scene always drew
    ([0.13, 7.7], ["0.13", "2.02", "3.92", "5.81", "7.70"]),
    ([-3, 1, 5], ["-2", "0", "2", "4"]),                            # across zero: a zero tick
    ([1e-9, 2e-9, 3e-9], ["1e-9", "1.5e-9", "2e-9", "2.5e-9", "3e-9"]),
    ([1e12, 2e12], ["1T", "1.25T", "1.5T", "1.75T", "2T"]),
])
def test_ticks_read_in_one_form_per_axis(xs, expected):
    page = z.build_scatter3d_chart("s", x=xs, y=[0] * len(xs), z=[1] * len(xs))
    (lo, hi, values, texts), _, _ = frame(page)[0]
    assert texts == expected
    assert (lo, hi) == pytest.approx((min(xs), max(xs)))  # the cube's edge spans the data
    assert values == sorted(values) and lo <= values[0] and values[-1] <= hi


BARS = {
    "bar": lambda v: z.build_bar3d_chart("b", x=list(range(len(v))), y=[0] * len(v), z=v),
    "lollipop": lambda v: z.build_lollipop3d_chart("l", [str(k) for k in range(len(v))], v),
    "heatmap": lambda v: z.build_heatmap3d_chart("h", labels=["r"], x_labels=[str(k) for k in range(len(v))],
                                                 matrix=[v]),
    "stacked bar": lambda v: z.build_stacked_bar3d_chart(labels=[str(k) for k in range(len(v))], series=[v]),
}


# The axis each family's z edge reads; the stacked bars always stood on zero
# and keep the quarters of their tallest stack where those read.
@pytest.mark.parametrize("family", BARS)
@pytest.mark.parametrize("values, axis, stacked_axis", [
    ([5, 5, 5], (0, 5, ["0", "1", "2", "3", "4", "5"]), (0, 5, ["0.00", "1.25", "2.50", "3.75", "5.00"])),
    ([7], (0, 8, ["0", "2", "4", "6", "8"]), (0, 7, ["0.00", "1.75", "3.50", "5.25", "7.00"])),
    ([-5, 3, 8], (-5, 10, ["-5", "0", "5", "10"]), None),
    ([0, 2, 4, 8], (0, 8, ["0.00", "2.00", "4.00", "6.00", "8.00"]), None),  # already from zero: as it was
    ([-2, -1], (-2, 0, ["-2.0", "-1.5", "-1.0", "-0.5", "0"]), None),
])
def test_bars_stand_on_a_value_axis_from_zero(family, values, axis, stacked_axis):
    lo, hi, texts = stacked_axis if family == "stacked bar" and stacked_axis else axis
    declared = frame(BARS[family](values))[0][2]
    assert declared[:2] == [lo, hi] and declared[3] == texts
    assert declared[2][0] == lo and declared[2][-1] == hi and 0 in declared[2]


def test_candles_and_dumbbells_tick_what_their_axes_place():
    candles = z.build_candlestick3d_chart(labels=["a", "b"], open=[10, 12], high=[13, 13], low=[9, 10],
                                          close=[12, 11])
    number, depth, price = frame(candles)[0]
    # Prices rise on z over the cube's lower seven tenths; numbers run along x.
    assert depth is None and price[:2] == [9, pytest.approx(9 + 4 / 0.7)]
    assert price[3] == ["9.00", "10.00", "11.00", "12.00", "13.00"] and number[2] == [0, 0.25, 0.5, 0.75, 1]
    ends, items, height = frame(z.build_dumbbell3d_chart(labels=["a", "b", "c"], start=[1, 2, 3], end=[4, 5, 9]))[0]
    assert ends[:2] == [1, 9] and height is None  # one scale for both ends; the height only lifts items apart


# What the scene paints behind its texts: the dark glow (at its lightest),
# the page's own colour, or white behind a transparent scene.
BEHIND = [(None, (0x13, 0x1c, 0x2e)), ("#ffffff", (255, 255, 255)), ("black", (0, 0, 0)),
          ("#808080", (128, 128, 128)), ("rebeccapurple", (102, 51, 153)), ("#3affff", (0x13, 0x1c, 0x2e)),
          ("transparent", (255, 255, 255)), ("hsl(60, 100%, 50%)", (255, 255, 0))]


@pytest.mark.parametrize("background, behind", BEHIND, ids=[str(b) for b, _ in BEHIND])
def test_every_scene_text_colour_reads_on_its_background(background, behind):
    extra = {"background": background} if background else {}
    _, ink = frame(z.build_bar3d_chart("b", x=[1, 2], y=[1, 2], z=[1, 2], **extra))
    title, *texts, legend, hint, spin = ink
    for css in [title or "#e2e8f0", *texts, hint, spin]:
        assert contrast(ink_on(css, behind), behind) >= 3, (css, behind)
    assert title or background in (None, "#3affff")  # the dark glow keeps its title gradient
    if background is None:  # where the scene's own colours read, they stay
        assert texts[1:] == ["rgba(34,211,238,0.55)", "rgba(251,191,36,0.55)", "#f472b6", "#22d3ee", "#fbbf24"]
