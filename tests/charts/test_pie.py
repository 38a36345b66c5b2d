"""Pie and donut pages through `build_pie`, `build_pie_chart` and `build_donut_chart`."""

import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, normalised, svg_of

GOLDEN = pathlib.Path(__file__).parent / "golden"

LONG = "A" * 30
CUT = "B" * 21 + "\u00e9 tail"  # byte 22 falls inside the two-byte letter

CASES = {
    # Two half turns: the large-arc flag stays 0 at exactly pi.
    "pie_two": lambda: z.build_pie("", ["a", "b"], [1, 1]),
    "pie_three_donut": lambda: z.build_pie("Pie", [LONG, CUT, "c"], [1, 2, 3], variant="donut"),
    "pie_half": lambda: z.build_pie("Half", list("abcd"), [1, 1, 1, 1], variant="half", inner_radius_ratio=0.2,
                                    show_pct=False),
    "pie_nested": lambda: z.build_pie("", ["a", "b"], [3, 2], variant="nested", secondary_values=[1, 1, 1, 2],
                                      center_text="Q3", center_subtext="x", show_pct=False),
    # A whole turn is two half arcs, out and in.
    "pie_whole_turn": lambda: z.build_pie("", ["only"], [5], variant="donut", show_pct=False),
    "pie_subplots": lambda: z.build_pie("", ["x", "y"], series=[[1, 3], [2, 2], [4]], variant="subplots",
                                        subplot_titles=["one"], width=500, height=300),
}


@pytest.mark.parametrize("name", sorted(CASES))
def test_golden_svg(name):
    page = CASES[name]()
    assert svg_of(page) == (GOLDEN / f"{name}.svg").read_text(encoding="utf-8")
    assert normalised(str(page)).count("zqpN") >= 2


def legend_texts(chart, titles=False):
    found = re.findall(r'<g data-legend="1"[^>]*><rect[^>]*/><text[^>]*>([^<]*)(?:<title>([^<]*)</title>)?</text>',
                       svg_of(chart))
    return found if titles else [text for text, _ in found]


def test_legend_cut_keeps_whole_characters():
    chart = CASES["pie_three_donut"]()
    # Within the room the column has before the picture's edge.
    assert legend_texts(chart, titles=True)[:2] == [("A" * 21 + "\u2026 (16.67%)", LONG),
                                                    ("B" * 21 + "\u2026 (33.33%)", CUT)]
    assert f'data-lbl="{LONG}"' in svg_of(chart) and f'data-lbl="{CUT}"' in svg_of(chart)


def legend_boxes(chart):
    """(x, y) of every legend swatch and the "+N more" text, if any."""
    svg = svg_of(chart)
    swatches = [(int(x), int(y)) for x, y in re.findall(r'<g data-legend="1"[^>]*><rect x="(-?\d+)" y="(-?\d+)"', svg)]
    more = re.findall(r'<text x="(\d+)" y="(\d+)"[^>]*>\+(\d+) more<title>', svg)
    return swatches, more


LONG_NAMES = [f"Northern Operations Customer Division {i:02d}" for i in range(40)]


@pytest.mark.parametrize("variant", ["basic", "donut", "exploded", "half", "kpi", "pattern", "nested"])
def test_a_long_legend_stays_inside_and_counts_the_rest(variant):
    chart = z.build_pie("Share", LONG_NAMES, [1 + i % 7 for i in range(40)], variant=variant)
    swatches, more = legend_boxes(chart)
    assert all(0 <= x and y + 13 <= 440 for x, y in swatches)
    assert len(more) == 1 and len(swatches) + int(more[0][2]) == 40 and int(more[0][1]) <= 440
    # The names left out are in its title; a shown name keeps its whole text in its own.
    assert LONG_NAMES[len(swatches)] in svg_of(chart).split("more<title>")[1].split("</title>")[0]
    assert legend_texts(chart, titles=True)[0][1] == LONG_NAMES[0]


def test_a_legend_that_fits_keeps_its_column():
    swatches, more = legend_boxes(z.build_pie("", list("abcdef"), [1] * 6))
    assert more == [] and swatches == [(475, 154 + 22 * i) for i in range(6)]


def test_subplot_names_that_find_no_room_are_counted():
    chart = z.build_pie("", LONG_NAMES[:12], series=[[1] * 12, [2] * 12], variant="subplots")
    swatches, more = legend_boxes(chart)
    assert more and len(swatches) + int(more[0][2]) == 12
    assert int(more[0][0]) + 50 <= 720 - 12
    assert legend_texts(chart)[0] == LONG_NAMES[0][:18] + "\u2026"


@pytest.mark.parametrize("build, words", [(z.build_pie, "a pie"), (z.build_pie_chart, "a pie"),
                                          (z.build_donut_chart, "a donut")])
def test_negative_slices_are_refused_by_place(build, words):
    with pytest.raises(ValueError) as e:
        build("", ["North", "South", "East", "West"], [120, -80, 0, -1.2e9])
    assert str(e.value) == (f"{build.__name__} has nothing to draw: {words} needs shares of 0 or more; "
                            "2 of the 4 `values` are below 0: South -80, West -1.2B")
    # A slice of 0 is drawn, with its card.
    assert legend_texts(build("", ["North", "South"], [120, 0]))[1] == "South (0.00%)"


def test_a_lone_slice_is_a_disc_and_many_slices_keep_thin_edges():
    lone = svg_of(z.build_pie("", ["a", "b"], [3, 0]))
    first = re.search(r'data-idx="0"[^>]* d="([^"]*)"', lone).group(1)
    assert " L" not in first.split(" Z")[0]  # no edge from the centre to the rim
    widths = set(re.findall(r'<path data-idx[^>]*stroke-width="([\d.]+)"', svg_of(
        z.build_pie("", [str(i) for i in range(200)], [1] * 200))))
    assert len(widths) == 1 and float(widths.pop()) < 0.6


def hole(chart):
    radii = re.findall(r"A([\d.]+),", svg_of(chart))
    return round(float(radii[1]) / float(radii[0]), 2)


@pytest.mark.parametrize("build, options, want", [
    (z.build_donut_chart, {}, 0.55),
    (z.build_donut_chart, {"inner_radius_ratio": 2}, 0.9),
    (z.build_donut_chart, {"inner_radius_ratio": -1}, 0.55),  # clamped to 0, then the donut's own hole
    (z.build_pie, {"inner_radius_ratio": 0.3}, 0.3),
    (z.build_pie, {"variant": "donut"}, 0.55),
    (z.build_pie, {"variant": "kpi"}, 0.62),
    (z.build_pie, {"variant": "half"}, 0.45),
])
def test_donut_hole(build, options, want):
    assert hole(build("", ["a", "b"], [1, 2], **options)) == want


def test_pie_chart_ignores_general_options():
    plain = svg_of(z.build_pie_chart("", ["a", "b"], [1, 2]))
    assert svg_of(z.build_pie_chart("", ["a", "b"], [1, 2], variant="donut", inner_radius_ratio=0.5,
                                    center_text="C", series=[[1]])) == plain
    assert 'stroke-width="1.8"' in plain


def centre(chart):
    texts = re.findall(r'font-weight="800" font-size="[\d.]+" fill="#1a202c"[^>]*>([^<]*)</text>'
                       r'(?:<text[^>]*letter-spacing[^>]*>([^<]*)</text>)?', svg_of(chart))
    return texts[0]


@pytest.mark.parametrize("values, want", [
    ([1500, 2500], "4.0K"), ([150], "150"), ([42], "42.0"), ([2500000], "2.5M"), ([3e9], "3.0B"),
    ([5, 0], "5.0"), ([0.25], "0.2"), ([0.35], "0.3"), ([999.95], "1000"),
])
def test_kpi_centre_texts(values, want):
    labels = [str(i) for i in range(len(values))]
    assert centre(z.build_pie("", labels, values, variant="kpi")) == (want, "TOTAL")


def test_kpi_given_texts_win():
    assert centre(z.build_pie("", ["a"], [1], variant="kpi", center_text="<A>", center_subtext="s")) == \
        ("&lt;A&gt;", "s")


def cells(chart):
    starts = re.findall(r'<path data-idx="\d+" data-series="0" d="M([\d.]+),([\d.]+)', svg_of(chart))
    return [(float(x), float(y)) for x, y in starts]


@pytest.mark.parametrize("count, cols, want_cols", [(5, None, 3), (3, None, 2), (2, None, 2), (1, None, 1),
                                                    (2, 4, 4)])
def test_subplot_columns(count, cols, want_cols):
    extra = {} if cols is None else {"subplot_cols": cols}
    chart = z.build_pie("", ["a", "b"], series=[[1, 1]] * count, variant="subplots", width=920, **extra)
    xs = sorted({round(x) for x, _ in cells(chart)})
    cell_w = (920 - 20) / want_cols
    assert xs == sorted({round(10 + (k % want_cols) * cell_w + cell_w / 2) for k in range(count)})


def test_proportional_radius():
    chart = z.build_pie("", ["a"], series=[[100], [25], [1]], variant="proportional")
    radii = [float(r) for r in re.findall(r"A([\d.]+),", svg_of(chart))[::2]]
    assert radii[1] / radii[0] == pytest.approx(0.5, abs=0.01)
    assert radii[2] / radii[0] == pytest.approx(0.15, abs=0.01)


def shares(chart):
    return re.findall(r'data-v="([^"]*)" data-kv-Part="([^"]*)"', svg_of(chart))


def test_a_series_pie_below_zero_is_refused_by_its_row():
    # A slice of 0 takes no angle and no share; one below 0 is refused, naming its row.
    assert shares(z.build_pie("", series=[[0, 10]], variant="subplots", labels=["a", "b"])) == [
        ("0.00", "0.00%"), ("10.00", "100.00%")]
    with pytest.raises(ValueError) as e:
        z.build_pie("", series=[[1, 2], [-5, 10]], variant="subplots", labels=["a", "b"])
    assert str(e.value) == ("build_pie has nothing to draw: a pie needs shares of 0 or more; "
                            "1 of the 2 `series[1]` are below 0: a -5")


EMPTY_PIES = [
    ((), "give `labels` and `values`"),
    ((["a"], []), "give `labels` and `values`"),
    (([], []), "give `labels` and `values`"),
    ((["a", "b"], [0, 0]), "a pie needs slices whose total is above 0; the 2 `values` add up to 0"),
    ((["a", "b"], [-3, -2]), "{} needs shares of 0 or more; 2 of the 2 `values` are below 0: a -3, b -2"),
]


@pytest.mark.parametrize("build", [z.build_pie, z.build_pie_chart, z.build_donut_chart])
@pytest.mark.parametrize("data, reason", EMPTY_PIES)
def test_a_pie_without_slices_says_why(build, data, reason):
    with pytest.raises(ValueError) as info:
        build("T", *data)
    reason = reason.format("a donut" if build is z.build_donut_chart else "a pie")
    assert str(info.value) == f"{build.__name__} has nothing to draw: {reason}"


def test_sorted_slices_keep_their_cards():
    cards = '[{"title":"A","kv":[]},{"title":"B","kv":[]},{"title":"C","kv":[]}]'
    chart = z.build_pie("", ["a", "b", "c"], [2, 3, 1], sort_order="desc", hover_json=cards)
    assert re.findall(r'data-lbl="(\w)"', svg_of(chart)) == ["b", "a", "c"]
    assert [c["title"] for c in hover_data(chart)] == ["B", "A", "C"]


def test_exploded_default_pull_and_patterns():
    svg = svg_of(z.build_pie("", ["a", "b", "c"], [3, 7, 7], variant="exploded", show_pct=False))
    moved = re.findall(r'd="M([\d.]+),([\d.]+) L', svg)
    assert moved[0] == moved[2] != moved[1]
    assert svg_of(z.build_pie("", ["a"], [1], variant="Exploded")) == svg_of(z.build_pie("", ["a"], [1]))
    dots = svg_of(z.build_pie("", ["a", "b"], [1, 2], variant="pattern", pattern="dots"))
    assert dots.count("<circle") == 2 and 'fill="url(#zq-pat-1)"' in dots
    assert svg_of(z.build_pie("", ["a"], [1], variant="hatched")).count('d="M0,3 L10,3 M0,7 L10,7"') == 1


def test_empty_and_defaults():
    assert 'width="500" height="440"' in svg_of(z.build_pie("", ["a"], [1], width=500))
    assert 'fill="#ff0000"' in svg_of(z.build_pie("", ["a"], [1], palette=[0xFF0000]))
    with pytest.raises(ValueError):
        z.build_pie("", ["a"], [1], palette=["#ff0000"])


def page_text_colours(chart):
    svg = svg_of(chart)
    title = re.findall(r'font-weight="700" fill="(#\w+)">T</text>', svg)
    legend = set(re.findall(r'font-size="11" fill="(#\w+)">a \(', svg))
    centre = re.findall(r'font-weight="800" font-size="[\d.]+" fill="(#\w+)"', svg)
    return title + sorted(legend) + centre


DARK_TEXT, LIGHT_TEXT = ["#1a202c", "#374151", "#1a202c"], ["#e2e8f0", "#cbd5e1", "#f1f5f9"]


@pytest.mark.parametrize("options, want", [
    ({}, DARK_TEXT),  # the default page is white
    ({"background": "#0d1117"}, LIGHT_TEXT),
    ({"bg_color": "rgb(250, 250, 250)"}, DARK_TEXT),
    ({"background": "black"}, LIGHT_TEXT),
    ({"background": "linear-gradient(#000,#111)"}, DARK_TEXT),  # no plain colour: taken for white
    ({"theme": "deluxe"}, LIGHT_TEXT),
])
def test_page_texts_contrast_with_the_page_background(options, want):
    chart = z.build_pie("T", ["a", "b"], [1, 2], variant="kpi", **options)
    assert page_text_colours(chart) == want


def test_page_texts_follow_the_global_background():
    z.set_global_background("#111111")
    try:
        chart = z.build_pie("T", ["a", "b"], [1, 2], variant="kpi")
    finally:
        z.reset_config()
    assert page_text_colours(chart) == LIGHT_TEXT
