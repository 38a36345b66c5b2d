"""The globe page: what the command passes to the 3D page in the globe mode
(points cut to the shortest list, labels, colours, background) and the map
declaration it carries."""

import json

import pytest
import zavaroza as z
from scene3d_support import nums, var
from page_support import nothing_to_draw


def map_rings(page):
    s = str(page)
    start = s.index("var MAP=") + len("var MAP=")
    return json.loads(s[start:s.index(";\n", start)])


def test_points_are_cut_to_the_shortest_list_and_numbered():
    page = str(z.build_globe3d_chart("G", lats=[10, 20, 30], lons=[1, 2], values=[5, 6, 7]))
    assert var(page, "M") == "15"
    assert nums(page, "X") == [1, 2] and nums(page, "Y") == [10, 20] and nums(page, "Z") == [5, 6]
    assert nums(page, "C") == [0, 1]
    assert var(page, "CL") == "['Point 1','Point 2']"
    assert (var(page, "xl"), var(page, "yl"), var(page, "zl")) == ("'Longitude'", "'Latitude'", "'Value'")
    assert (var(page, "W"), var(page, "H"), var(page, "ttl")) == ("800", "600", "'G'")
    # Without values (or any list) there is nothing to draw.
    with nothing_to_draw():
        z.build_globe3d_chart("G", lats=[1], lons=[2])
    with nothing_to_draw():
        z.build_globe3d_chart("G", lats=[], lons=[], values=[1])


@pytest.mark.parametrize("kwargs,expected", [
    ({"point_labels": ["a", "b"]}, "['a','b']"),
    ({"point_labels": []}, "['Point 1','Point 2','Point 3','Point 4','Point 5']"),
    ({"labels": ["x"]}, "['x']"),                                      # labels stand in for point labels
    ({"labels": ["x"], "point_labels": ["p", "q"]}, "['p','q']"),      # ... which win
    ({"point_labels": ["a", "b", "c", "d", "e", "f", "g"]}, "['a','b','c','d','e','f','g']"),  # never cut
])
def test_labels(kwargs, expected):
    page = z.build_globe3d_chart("G", lats=[0] * 5, lons=[0] * 5, values=[1, 2, 3, 4, 5], **kwargs)
    assert var(page, "CL") == expected
    assert nums(page, "C") == [0, 1, 2, 3, 4]


@pytest.mark.parametrize("kwargs,bg", [
    ({}, "'#0e1117'"),
    ({"background": ""}, "'#0e1117'"),
    ({"background": "", "bg_color": "#123456"}, "'#0e1117'"),  # a given background does not fall back
    ({"bg_color": "#123456"}, "'#123456'"),
    ({"background": "transparent"}, "'transparent'"),
    ({"background": "#ffffff"}, "'#ffffff'"),
])
def test_background(kwargs, bg):
    page = z.build_globe3d_chart("G", lats=[0], lons=[0], values=[1], **kwargs)
    assert var(page, "BG") == bg


def test_every_page_carries_the_same_map():
    a = str(z.build_globe3d_chart("A", lats=[0], lons=[0], values=[1]))
    b = str(z.build_globe3d_chart("B", lats=[1, 2], lons=[3, 4], values=[5, 6], width=300))
    rings = map_rings(a)
    assert rings == map_rings(b)
    assert all(len(r) % 2 == 0 and len(r) >= 6 for r in rings)
    assert all(-100 <= v <= 10100 for r in rings for v in r)


def test_labels_without_coordinates_pin_the_countries_they_name():
    page = z.build_globe3d_chart("t", ["France", "Atlantis", "de"], [1, 2, 3])
    assert var(page, "CL") == "['France','Atlantis','de']"
    assert nums(page, "C") == [0, 2] and nums(page, "Z") == [1, 3]
    (fr_lon, de_lon), (fr_lat, de_lat) = nums(page, "X"), nums(page, "Y")
    assert -5 < fr_lon < 8 and 43 < fr_lat < 50     # the outlines are linear in latitude
    assert 6 < de_lon < 15 and 48 < de_lat < 55
    with nothing_to_draw():
        z.build_globe3d_chart("t", ["Atlantis"], [1])


@pytest.mark.parametrize("lats, message", [
    ([91.0], "lats[0] is 91: latitudes must lie within [-90, 90]"),
    ([0, -95], "lats[1] is -95: latitudes must lie within [-90, 90]"),
    ([90.5, 0], "lats[0] is 90.5: latitudes must lie within [-90, 90]"),
    ([float("nan"), 0], "lats[0] is NaN: chart values must be finite numbers"),   # the same shape
])
def test_latitudes_past_a_pole_are_refused_by_place(lats, message):
    with pytest.raises(ValueError) as e:
        z.build_globe3d_chart("g", lats=lats, lons=[0.0] * len(lats), values=[1] * len(lats))
    assert str(e.value) == message


def test_poles_and_longitudes_past_180_draw():
    page = z.build_globe3d_chart("g", lats=[90, -90, 0], lons=[540, -200, 0], values=[1, 2, 3])
    assert nums(page, "Y") == [90, -90, 0] and nums(page, "X") == [540, -200, 0]
