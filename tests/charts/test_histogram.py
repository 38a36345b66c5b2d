"""Histogram pages through `build_histogram` and `build_histogram_overlay`."""

import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, normalised, parse_svg, svg_of

GOLDEN = pathlib.Path(__file__).parent / "golden"

# The worked examples: values 1..4 in two bins (or the examples' own data)
# at the default 860 x 380.
CASES = {
    "histogram_basic": lambda: z.build_histogram("", values=[1, 2, 2, 3, 3, 3], bins=3),
    "histogram_basic_desc": lambda: z.build_histogram("", values=[1, 2, 2, 3, 3, 3], bins=3, sort_order="desc"),
    "histogram_horizontal": lambda: z.build_histogram("", values=[1, 2, 3, 4], bins=2, variant="hbar",
                                                      show_counts=True),
    "histogram_normalized": lambda: z.build_histogram("", values=[1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7],
                                                      variant="pdf"),
    "histogram_cumulative": lambda: z.build_histogram("", values=[1, 2, 3, 4], bins=2, variant="cdf"),
    "histogram_stacked": lambda: z.build_histogram("", values=[1, 2, 3, 4], bins=2, variant="stacked",
                                                   color_groups=["a", "b", "a", "b"]),
    "histogram_overlay": lambda: z.build_histogram_overlay("", values=[1, 2, 3, 4], overlay=[2, 9], bins=2),
    "histogram_step": lambda: z.build_histogram("", values=[1, 2, 3, 4], bins=2, variant="step"),
    "histogram_deluxe": lambda: z.build_histogram("T", values=[1, 2, 3, 4], bins=2, variant="deluxe",
                                                  show_counts=True),
}


@pytest.mark.parametrize("name", sorted(CASES))
def test_golden_svg(name):
    page = CASES[name]()
    assert svg_of(page) == (GOLDEN / f"{name}.svg").read_text(encoding="utf-8")
    assert hover_data(page) == []


def test_page_frame_is_stable():
    a, b = (z.build_histogram("a<b", values=[1, 2, 3]) for _ in range(2))
    assert normalised(str(a)) == normalised(str(b)) and str(a) != str(b)
    assert "<title>a&lt;b</title>" in str(a)


def renderer_of(svg):
    if "dlxhf" in svg:
        return "deluxe"
    if 'x="78" y="36"' in svg:
        return "horizontal"
    for key, name in [("data-kv-Cumulative", "cumulative"), ("data-kv-Density", "normalized"),
                      ('fill-opacity="0.85"', "stacked"), ("stroke-opacity", "overlay"),
                      ('fill="transparent"/>', "step"), ("data-kv-Min", "basic")]:
        if key in svg:
            return name
    return "?"


# (options, renderer that draws, page turned by the finisher)
DISPATCH = [
    ({}, "basic", False),
    ({"variant": "HBAR"}, "basic", False),
    ({"variant": "hbar"}, "horizontal", False),
    ({"orientation": "h"}, "horizontal", False),
    ({"variant": "basic", "orientation": "horizontal"}, "horizontal", False),
    # A style keeps its own drawing when horizontal and is turned once.
    ({"variant": "cdf", "orientation": "horizontal"}, "cumulative", True),
    ({"variant": "stacked", "orientation": "h", "color_groups": ["a"]}, "stacked", True),
    ({"orientation": "h", "overlay": [1, 2]}, "overlay", True),
    ({"variant": "hbar", "orientation": "h"}, "horizontal", False),
    # A theme's own style only where none was chosen: the cumulative style stands.
    ({"theme": "dark", "variant": "cdf"}, "cumulative", False),
    ({"theme": "dark", "orientation": "h"}, "deluxe", True),
    ({"variant": "dark"}, "deluxe", False),
    ({"overlay": [1, 2], "variant": "basic"}, "overlay", False),
    ({"overlay": [], "variant": "basic"}, "basic", False),
    ({"variant": "step", "theme": "prism"}, "step", False),
]


@pytest.mark.parametrize("options, renderer, turned", DISPATCH)
def test_dispatch_and_finisher(options, renderer, turned):
    page = str(z.build_histogram("", values=[1, 2, 3, 4], **options))
    assert renderer_of(svg_of(page)) == renderer
    assert ("zq-rot-wrap" in page) == turned


def bins_of(chart):
    return len(re.findall(r'<rect data-idx="\d+" data-series="0"', svg_of(chart)))


def test_bins_option():
    values = list(range(100))
    assert bins_of(z.build_histogram("", values=values)) == 8
    assert bins_of(z.build_histogram("", values=values, bins=0)) == 8
    # A negative count asks for the automatic one too.
    assert bins_of(z.build_histogram("", values=values, bins=-3)) == 8
    assert bins_of(z.build_histogram("", values=values, bins=1)) == 2
    assert bins_of(z.build_histogram("", values=values, bins=600)) == 512
    assert bins_of(z.build_histogram("", values=values, bins=3.0)) == 3


def test_colours_and_series_names():
    fills = lambda c: set(re.findall(r'<rect data-idx[^>]*fill="(#\w+)"', svg_of(c)))
    assert fills(z.build_histogram("", values=[1, 2], color_hex=0, palette=[255])) == {"#0000ff"}
    assert fills(z.build_histogram_overlay("", values=[1, 2], color_hex=0, palette=[255])) == {"#000000"}
    one = svg_of(z.build_histogram_overlay("", values=[1, 2]))
    assert re.findall(r'data-legend="1" data-series="\d"><rect x="730"', one) and 'data-lbl="A"' in one
    assert ">B</text></g>" in one and 'data-series="1" data-lbl' not in one
    named = svg_of(z.build_histogram_overlay("", values=[1, 2], overlay=[1], series_names=["p", "q", "r"]))
    assert re.findall(r'data-lbl="(\w)"', named) == ["p", "p", "q"]
    assert "data-legend" not in svg_of(z.build_histogram("", values=[1, 2], series_names=["only"],
                                                          variant="overlay"))


def test_hover_cards_follow_the_sort():
    cards = '[{"title":"low","kv":[]},{"title":"mid","kv":[]},{"title":"high","kv":[]}]'
    page = z.build_histogram("", values=[1, 2, 2, 3, 3, 3], bins=3, sort_order="asc", hover_json=cards)
    assert [c["title"] for c in hover_data(page)] == ["low", "mid", "high"]
    page = z.build_histogram("", values=[1, 2, 2, 3, 3, 3], bins=3, sort_order="descending", hover_json=cards)
    assert [c["title"] for c in hover_data(page)] == ["high", "mid", "low"]
    assert re.findall(r'data-kv-Count="(\d)"', svg_of(page)) == ["3", "2", "1"]


def test_unreadable_options_raise():
    with pytest.raises(ValueError):
        z.build_histogram("", values=[1, 2], bins="many")


@pytest.mark.parametrize("values", [
    [0, 1e12, 2e12, 2.5e12, 3e12, 3e12],        # densities near 1e-13
    [1e308, -1e308, 1.0, 2.0, 5e307],           # edges whose difference overflows
    [1.7e308, -1.7e308, 1e308, -1e308, 3.0],
])
def test_normalized_bars_of_wide_data_stand_at_their_density(values):
    from extreme_cases import coordinates_outside
    chart = z.build_histogram("t", values=values, variant="normalized")
    svg = svg_of(chart)
    assert "184467440737095516" not in svg and "2147483647" not in svg
    assert [c for c in coordinates_outside(parse_svg(chart)) if c[0] != "filter"] == []
    bars = re.findall(r'<rect data-idx[^>]*data-kv-Density="([^"]*)" data-kv-Count="(\d+)"[^>]*height="(\d+)"', svg)
    assert bars and sum(int(c) for _, c, _ in bars) == len(values)
    for density, count, height in bars:
        # A bin that holds values has a density above 0 and a bar to show it.
        assert (float(density) > 0 and int(height) > 0) == (int(count) > 0), (density, count, height)
    # The density curve rises off the baseline somewhere.
    curve = re.search(r'<path d="M(\d+) (\d+)((?: L\d+ \d+)*)"', svg)
    ys = [int(y) for y in re.findall(r"L\d+ (\d+)", curve.group(3))]
    assert min(ys) < int(curve.group(2))
