"""Choropleth and bubble map pages: colours by value and by position, the
labels that name no country, the cards, and the map drawn under them."""

import json
import re

import pytest

import zavaroza as z
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of


def coloured(page, opacity):
    """{data-idx: fill} of the value paths, and how many paths each index has."""
    paths = re.findall(r'<path d="[^"]*" fill="(rgb\([^)]*\))" fill-opacity="%s"[^>]*data-idx="(\d+)"/>' % opacity,
                       str(page))
    fills, counts = {}, {}
    for fill, idx in paths:
        fills.setdefault(int(idx), set()).add(fill)
        counts[int(idx)] = counts.get(int(idx), 0) + 1
    return {k: v.pop() if len(v) == 1 else v for k, v in fills.items()}, counts


def test_choropleth_colours_by_code_and_name():
    page = z.build_choropleth("GDP", ["FR", "de", "Italy"], [10, 20, 40])
    fills, counts = coloured(page, "0.85")
    assert fills == {0: "rgb(0,127,127)", 1: "rgb(127,255,0)", 2: "rgb(255,0,0)"}
    # France's islands and overseas departments: one path per ring, one index.
    assert counts[0] > 5
    assert "data-index=" not in str(page)
    parse_svg(page)
    # Unmatched values past the labels still count for the maximum.
    fills, _ = coloured(z.build_choropleth("", ["FR", "DE", "IT"], [10, 20, 40, 80]), "0.85")
    assert fills[2] == "rgb(127,255,0)"
    # Values at or below 1 divide by 1; negative values are blue.
    fills, _ = coloured(z.build_choropleth("", ["FR", "DE"], [0.5, -3]), "0.85")
    assert fills == {0: "rgb(127,255,0)", 1: "rgb(0,0,255)"}


def test_cards_follow_elements():
    page = z.build_choropleth("", ["FR", "Atlantis", "DE", "US"], [65000, 1, 2.5])
    assert hover_data(page) == [{"title": "FR", "kv": [["Valeur", "65000.00"]]},
                                {"title": "Atlantis", "kv": [["Valeur", "1.00"]]},
                                {"title": "DE", "kv": [["Valeur", "2.50"]]}]
    fills, _ = coloured(page, "0.85")
    assert sorted(fills) == [0, 2]  # Atlantis keeps its index and its card, draws nothing
    given = [{"title": "A", "kv": [["k", "v"]]}, {"title": "B", "kv": []}]
    for build in (z.build_choropleth, z.build_bubble_map):
        page = build("", ["FR", "DE", "IT", "ES", "PT"], [1, 2, 3, 4, 5], hover_json=json.dumps(given))
        assert hover_data(page) == given
        page = build("", ["FR"], [1], hover_json="[]")
        assert hover_data(page) == [{"title": "FR", "kv": [["Valeur", "1.00"]]}]


def test_bubble_map_colours_by_position_and_writes_codes():
    labels = ["FR", "DE", "IT"] + ["XX"] * 9 + ["ES"]
    page = z.build_bubble_map("", labels, list(range(13)))
    fills, _ = coloured(page, "0.7")
    assert fills == {0: "rgb(99,102,241)", 1: "rgb(244,63,94)", 2: "rgb(16,185,129)", 12: "rgb(99,102,241)"}
    assert re.findall(r'dominant-baseline="middle">(\w+)</text>', str(page)) == ["FR", "DE", "IT", "ES"]
    page = z.build_bubble_map("", ["DE", "Atlantis", "France"], [1, 2, 3])
    fills, _ = coloured(page, "0.7")
    assert fills == {0: "rgb(99,102,241)", 2: "rgb(16,185,129)"}
    assert re.findall(r'dominant-baseline="middle">(\w+)</text>', str(page)) == ["DE", "FR"]
    # Values only reach the cards.
    a, b = z.build_bubble_map("", ["FR", "DE"], [1, 2]), z.build_bubble_map("", ["FR", "DE"], [7, -9])
    assert svg_of(a) == svg_of(b)
    assert hover_data(a) != hover_data(b)
    parse_svg(a)


@pytest.mark.parametrize("build", [z.build_choropleth, z.build_bubble_map])
def test_frame_size_and_empty_input(build):
    svg = svg_of(build("", ["FR"], [1], width=800, height=400))
    assert svg.startswith('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="400" viewBox="0 0 800 400">'
                          '<rect width="100%" height="100%" fill="#0')
    assert svg_of(build("", ["FR"], [1])).startswith('<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="600"')
    # Every ring is "M", " L" points with one decimal, " Z".
    for d in re.findall(r' d="([^"]*)"', svg)[:300]:
        assert re.fullmatch(r"M-?\d+\.\d,-?\d+\.\d( L-?\d+\.\d,-?\d+\.\d){2,} Z", d), d
    with nothing_to_draw():
        build("", [], [1])
    with nothing_to_draw():
        build("", ["FR"], [])
    with pytest.raises(ValueError):
        build("", ["FR"], [1], width="wide")
