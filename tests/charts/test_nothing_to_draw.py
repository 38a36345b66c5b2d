"""A builder call whose page would come out empty raises ValueError naming what the family needs,
and a call with those keys draws."""

import re

import pytest
import zavaroza as z

from page_support import nothing_to_draw

LABELS, VALUES = ["a", "b", "c", "d"], [3, 1, 4, 1.5]
XY = {"x": [0, 1, 2, 5, 6, 7], "y": [0, 1, 0, 5, 6, 5]}

# Every builder that takes the call every builder takes.
BUILDERS = sorted(n for n in set(z.__all__)
                  if n.startswith("build_") and "labels=None, values=None" in str(getattr(z, n).__text_signature__))

# For each family that cannot draw the natural call: a call with the keys its message names.
DRAWN_BY_ITS_KEYS = {
    "build_bubble": dict(x=[1, 2, 3], y=[3, 1, 2], sizes=[1, 5, 9]),
    "build_bubble3d_chart": dict(x=[1, 2, 3], y=[3, 1, 2], z=[2, 2, 1], size=[1, 5, 9]),
    "build_candlestick": dict(labels=LABELS[:2], open=[1, 2], high=[3, 4], low=[0, 1], close=[2, 3]),
    "build_candlestick3d_chart": dict(labels=LABELS[:2], open=[1, 2], high=[3, 4], low=[0, 1], close=[2, 3]),
    "build_dbscan_chart": XY,
    "build_dbscan_chart_3d": dict(XY, z=[0, 0, 1, 5, 5, 6]),
    "build_dumbbell": dict(labels=LABELS[:2], start=[1, 2], end=[3, 1]),
    "build_dumbbell3d_chart": dict(labels=LABELS[:2], start=[1, 2], end=[3, 1]),
    "build_globe3d_chart": dict(lats=[48.8, 35.7], lons=[2.3, 139.7], values=[1, 2]),
    "build_heatmap": dict(labels=LABELS[:2], values=[1, 2, 3, 4]),
    "build_heatmap3d_chart": dict(labels=LABELS[:2], matrix=[[1, 2], [3, 4]]),
    "build_kmeans_chart": XY,
    "build_parallel": dict(axes=["p", "q", "r"], series=[[1, 2, 3], [3, 1, 2]]),
    "build_radar3d_chart": dict(axes=["p", "q", "r"], series=[[1, 2, 3], [3, 1, 2]]),
    "build_slope": dict(labels=LABELS[:2], left=[1, 2], right=[3, 1]),
    "build_sunburst": dict(labels=["root", "a", "b"], parents=["", "root", "root"], values=[3, 1, 2]),
    "build_sunburst3d_chart": dict(labels=["root", "a", "b"], parents=["", "root", "root"], values=[3, 1, 2]),
}

# Families whose empty data still draws their frame (a gauge at its minimum).
DRAWS_WITHOUT_DATA = {"build_gauge"}


def refusal(call):
    with nothing_to_draw() as e:
        call()
    return str(e.value)


def keys_named(message):
    return set(re.findall(r"`(\w+)`", message))


# Maps place their labels on countries: labels that name none are refused (test_maps).
COUNTRIES = {"build_choropleth": ["US", "FR", "DE", "JP"], "build_bubble_map": ["US", "FR", "DE", "JP"]}


@pytest.mark.parametrize("name", BUILDERS)
def test_natural_call_draws_or_names_the_family_keys(name):
    build = getattr(z, name)
    if name not in DRAWN_BY_ITS_KEYS:
        assert str(build("T", COUNTRIES.get(name, LABELS), VALUES)).startswith("<!DOCTYPE html>")
        return
    message = refusal(lambda: build("T", LABELS, VALUES))
    assert message.startswith(name + " has nothing to draw: give ")
    given = DRAWN_BY_ITS_KEYS[name]
    assert set(given) <= keys_named(message)
    assert str(build("T", **given)).startswith("<!DOCTYPE html>")


def test_every_builder_is_covered():
    assert len(BUILDERS) == 57 and set(DRAWN_BY_ITS_KEYS) <= set(BUILDERS)


# The other ways a message offers draw too.
OTHER_WAYS = [
    ("build_bar", dict(labels=LABELS[:2], series=[[1, 2], [3, 4]], variant="grouped")),
    ("build_line", dict(labels=LABELS[:2], series=[[1, 2], [3, 4]], variant="multi")),
    ("build_line", dict(x_labels=LABELS[:2], series=[[1, 2]])),
    ("build_multiline_chart", dict(x_labels=LABELS[:2], series=[[1, 2], [3, 4]])),
    ("build_area_chart", dict(x_labels=LABELS[:2], values=[1, 2])),
    ("build_radar_chart", dict(axes=["p", "q", "r"], series=[[1, 2, 3]])),
    ("build_scatter_chart", dict(x=[1, 2], y=[2, 1])),
    ("build_heatmap", dict(labels=LABELS[:2], series=[[1, 2], [3, 4]])),
    ("build_heatmap", dict(labels=LABELS[:2], col_labels=["x", "y", "w"], values=[1, 2, 3, 4, 5, 6])),
    ("build_heatmap3d_chart", dict(categories=LABELS[:2], x_labels=["x", "y"], series=[[1, 2], [3, 4]])),
    ("build_candlestick", dict(labels=LABELS[:2], series=[[1, 2], [3, 4], [0, 1], [2, 3]])),
    ("build_slope", dict(labels=LABELS[:2], series=[[1, 2], [3, 4]])),
    ("build_dumbbell", dict(labels=LABELS[:2], series=[[1, 2], [3, 4]])),
    ("build_globe3d_chart", dict(labels=["France", "Japan"], values=[1, 2])),
    ("build_bubble", dict(x=[1, 2], y=[1, 2], values=[1, 2])),
    ("build_bubble3d_chart", dict(x=[1, 2], y=[1, 2], z=[1, 2], sizes=[1, 2])),
    ("build_parallel", dict(labels=["p", "q"], series=[[1, 2], [3, 4]])),
    ("build_radar3d_chart", dict(labels=["p", "q", "r"], series=[[1, 2, 3]])),
    ("build_wordcloud", dict(words=["a", "b"], frequencies=[1, 2])),
    ("build_violin", dict(categories=["a", "a", "b", "b"], values=[1, 2, 3, 4])),
    ("build_ridgeline3d_chart", dict(categories=["a", "a", "b", "b"], values=[1, 2, 3, 4])),
    ("build_scatter3d_chart", dict(z=[1, 2, 3])),
    ("build_stacked_bar3d_chart", dict(labels=LABELS[:2], series=[[1, 2], [3, 4]])),
]


@pytest.mark.parametrize("name, given", OTHER_WAYS)
def test_other_ways_the_message_offers_draw(name, given):
    build = getattr(z, name)
    offered = keys_named(refusal(lambda: build("T", [], [])))
    assert set(given) - {"variant"} <= offered
    assert str(build("T", **given)).startswith("<!DOCTYPE html>")


@pytest.mark.parametrize("name", sorted(set(BUILDERS) - DRAWS_WITHOUT_DATA))
def test_explicit_empty_data_raises(name):
    message = refusal(lambda: getattr(z, name)("T", [], []))
    assert message.startswith(name + " has nothing to draw: give ") and keys_named(message)


@pytest.mark.parametrize("name, empty", [
    ("build_slope", dict(labels=[], left=[], right=[])),
    ("build_candlestick", dict(labels=["a"], open=[], high=[], low=[], close=[])),
    ("build_kmeans_chart", dict(x=[], y=[])),
    ("build_globe3d_chart", dict(lats=[], lons=[], values=[])),
    ("build_sunburst", dict(labels=[], parents=[], values=[])),
    ("build_wordcloud", dict(words=[], frequencies=[])),
    ("build_html_chart", dict(labels=["a"], values=[])),
])
def test_empty_family_keys_raise(name, empty):
    assert refusal(lambda: getattr(z, name)("T", **empty)).startswith(name + " has nothing to draw")


@pytest.mark.parametrize("bad", [{"width": "wide"}, {"labels": [None, "a"]}, {"values": [1.0, float("inf")]}])
def test_fast_page_raises_the_reader_message(bad):
    args = {"labels": ["a", "b"], "values": [1.0, 2.0], **bad}
    with pytest.raises(ValueError) as fast:
        z.build_html_chart("T", **args)
    with pytest.raises(ValueError) as hbar:
        z.build_hbar("T", **args)
    assert str(fast.value) == str(hbar.value) and "nothing to draw" not in str(fast.value)


# Data given, but not enough of it: the message names the unmet need, not the keys already given.
TOO_LITTLE = [
    (lambda: z.build_line_chart("t", ["Jan"], [12]), "a line needs at least two points; `labels` and `values` give 1"),
    (lambda: z.build_line("t", ["Jan"], [12], variant="spline"), "a line needs at least two points"),
    (lambda: z.build_line("t", x_labels=["Jan"], series=[[1], [2]], variant="multi"),
     "a line needs at least two points; `x_labels` gives 1"),
    (lambda: z.build_area_chart("t", ["Jan"], [12]), "an area needs at least two points; `labels` gives 1"),
    (lambda: z.build_radar_chart("t", ["p", "q"], [1, 2]), "a radar needs at least three axes; `labels` gives 2"),
    (lambda: z.build_radar_chart("t", axes=["p", "q"], series=[[1, 2]]), "three axes; `axes` gives 2"),
    (lambda: z.build_kmeans_chart(x=[1, 2, 3, 4], y=[1, 2, 3, 4], k=0), "`k` must be at least 1, got 0"),
    (lambda: z.build_treemap("t", ["a", "b"], [0, 0]), "a treemap needs values above 0; all 2 `values` are 0 or less"),
    (lambda: z.build_donut_chart("t", ["a", "b"], [0, 0]), "a pie needs slices whose total is above 0"),
]


@pytest.mark.parametrize("call, reason", TOO_LITTLE)
def test_too_little_data_names_the_unmet_need(call, reason):
    with nothing_to_draw() as e:
        call()
    assert reason in str(e.value) and "give `" not in str(e.value)


@pytest.mark.parametrize("args, kw, reason", [
    (([], []), {}, "give the points in `x` and `y`"),
    (([],), {}, "give the values in `x`"),
    (([5.0],), {}, "a line needs at least two points; `x` gives 1"),
    (([1.0], [2.0]), {}, 'a line needs at least two points; `x` and `y` give 1 (kind="scatter" draws single points)'),
    (([], []), {"kind": "scatter"}, "give the points in `x` and `y`"),
])
def test_plot_says_why_it_draws_nothing(args, kw, reason):
    with pytest.raises(ValueError) as e:
        z.plot(*args, **kw)
    assert str(e.value) == "plot has nothing to draw: " + reason
    assert "<svg" in str(z.plot([1.0], [2.0], kind="scatter"))
