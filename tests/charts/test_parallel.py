"""Parallel-coordinates charts: worked pages of the styles, the style and
theme words, ranges and number forms, the value ramp, the categorical,
highlight and density rules, and the command's decisions (one index per
row, group legends, bounded sizes, the deluxe title, rows off the colour
axis, positional arguments)."""

import math
import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of

GOLDEN = pathlib.Path(__file__).parent / "golden"
SPAN = [[0, 0, 0], [1, 1, 1]]  # two rows fixing every axis's range to [0, 1]


def at(y):
    """The value that lands on y with the default height (range [0, 1])."""
    return (456 - y) / 412


CASES = {
    "parallel_ribbon": lambda: z.build_parallel("", axes=["a", "b", "c"], series=[[0, 10, 5], [10, 0, 5]],
                                                series_names=["s1", "s2"], variant="ribbon"),
    "parallel_smooth": lambda: z.build_parallel("", axes=["a", "b", "c"], width=600, series_names=["p", "", ""],
                                                series=[[at(300), at(100), at(300)]] + SPAN, variant="smooth"),
    "parallel_arc": lambda: z.build_parallel("", axes=["a", "b"], width=500, series_names=["p", "q", "r"],
                                             series=[[at(200), at(120.5)], [0, 0], [1, 1]], variant="arc"),
    "parallel_deluxe": lambda: z.build_parallel("Dark", axes=["a", "b", "c", "d"],
                                                series=[[1, 2, 3, 4], [4, 3, 2, 1]], series_names=["x", "y"],
                                                variant="deluxe"),
    "parallel_frame": lambda: z.build_parallel("Five", axes=["a", "b", "c", "d", "e"],
                                               series=[[0, 1, 2, 3, 4], [10, 9, 8, 7, 6]], series_names=["u", "v"]),
}


def style_of(svg):
    if "dlxpf" in svg:
        return "deluxe"
    if "rbng" in svg:
        return "ribbon"
    if "arcg" in svg:
        return "arc"
    if 'font-weight="600"' in svg:
        return "gradient"
    if "<path" in svg:
        return "smooth"
    if 'stroke-width="2.40"' in svg:
        return "highlight"
    if 'stroke-opacity="0.55"' in svg:
        return "categorical"
    if 'stroke-opacity="0.06"' in svg:
        return "density"
    assert 'stroke-opacity="0.70"' in svg
    return "basic"


def chart(**kw):
    kw.setdefault("axes", ["a", "b", "c"])
    kw.setdefault("series", [[1, 2, 3], [3, 1, 2], [2, 3, 1]])
    return z.build_parallel("P", **kw)


def polylines(svg):
    return re.findall(r'<polyline data-idx="(\d+)" data-series="(\d+)" data-lbl="[^"]*" fill="none" '
                      r'stroke="#(\w+)" stroke-width="([\d.]+)" stroke-opacity="([\d.]+)"', svg)


def circles(svg):
    return re.findall(r'<circle data-idx="(\d+)" data-series="(\d+)" cx="([-\d.]+)" cy="([-\d.]+)" r="([\d.]+)" '
                      r'fill="#(\w+)"', svg)


def axis_labels(svg):
    # The ribbons' ranges take the grey darkened to read on the ribbons.
    return re.findall(r'font-size="8" fill="#(?:94a3b8|[0-9a-f]{6})">([^<]*)<', svg)


@pytest.mark.parametrize("name", sorted(CASES))
def test_golden_svg(name):
    page = CASES[name]()
    svg = svg_of(page)
    assert svg == (GOLDEN / f"{name}.svg").read_text(encoding="utf-8")
    parse_svg(page)
    assert hover_data(page) == []


def test_worked_examples():
    ribbon = svg_of(CASES["parallel_ribbon"]())
    assert ('d="M 50.00 444.00 C 170.00 444.00 330.00 32.00 450.00 32.00 L 450.00 56.00 '
            'C 330.00 56.00 170.00 468.00 50.00 468.00 Z"') in ribbon
    assert 'points="50.00,456.00 450.00,44.00 850.00,456.00"' in ribbon
    assert re.findall(r'<rect x="(\d+)" y="(\d+)" width="12" height="7"', ribbon) == [("864", "48"), ("864", "68")]
    assert re.findall(r'<text x="880" y="(\d+)"', ribbon) == ["55", "75"]
    assert axis_labels(ribbon) == ["0.0", "10.0", "0.0", "10.0", "5.0", "6.0"]

    smooth = svg_of(CASES["parallel_smooth"]())
    assert ('d="M 50.00 300.00 C 83.33 266.67, 183.33 100.00, 250.00 100.00 '
            'C 316.67 100.00, 416.67 266.67, 450.00 300.00"') in smooth

    arc = svg_of(CASES["parallel_arc"]())
    assert 'd="M 50.00 200.00 C 125.00 200.00 275.00 120.50 350.00 120.50"' in arc

    deluxe = svg_of(CASES["parallel_deluxe"]())
    assert re.findall(r'<line x1="(\d+)" y1="44" x2="\1" y2="456" stroke="#334155"', deluxe) == \
        ["50", "316", "583", "850"]
    assert 'points="50.00,456.00 316.67,456.00 583.33,44.00 850.00,44.00"' in deluxe

    frame = svg_of(CASES["parallel_frame"]())
    assert re.findall(r'<line x1="(\d+)" y1="44" x2="\1" y2="456" stroke="#cbd5e1"', frame) == \
        ["50", "250", "450", "650", "850"]
    assert re.findall(r'<line x1="47" y1="(\d+)" x2="53"', frame) == ["456", "353", "250", "147", "44"]
    assert '<text x="500" y="26"' in frame and 'y="474"' in frame and 'y="488"' in frame and 'y="38"' in frame


WORDS = {
    "basic": ["basic", "lines", "default", "classic"],
    "smooth": ["smooth", "curved", "bezier", "spline"],
    "categorical": ["groups", "colored", "category", "categorical"],
    "highlight": ["dim", "focus", "highlight", "spotlight"],
    "density": ["fade", "alpha", "density", "translucent"],
    "gradient": ["ramp", "value", "shaded", "gradient"],
    "deluxe": ["neon", "dark", "deluxe", "premium"],
    "arc": ["arc", "bezier_color", "smooth_color", "colored_bezier"],
    "ribbon": ["flow", "band", "ribbon", "filled_bezier"],
}


@pytest.mark.parametrize("word,style", [(w, s) for s, ws in WORDS.items() for w in ws] + [
    ("Smooth", "basic"), (" smooth", "basic"), ("", "basic"), (None, "basic")])
def test_style_words(word, style):
    kw = {} if word is None else {"variant": word}
    assert style_of(svg_of(chart(**kw))) == style


@pytest.mark.parametrize("variant,theme,style", [
    (None, "dark", "deluxe"), (None, "neon", "deluxe"), (None, "premium", "deluxe"),
    ("ribbon", "dark", "ribbon"), ("smooth", "premium", "smooth"), ("ribbon", "prism", "ribbon"), ("arc", "light", "arc")])
def test_dark_themes_draw_deluxe_unless_a_style_was_chosen(variant, theme, style):
    kw = {} if variant is None else {"variant": variant}
    assert style_of(svg_of(chart(theme=theme, **kw))) == style


@pytest.mark.parametrize("kw", [
    {"axes": ["a"]}, {"axes": []}, {"series": []}, {"series_names": []}, {"labels": None, "axes": None}])
def test_nothing_to_draw_gives_the_empty_page(kw):
    for variant in WORDS:
        base = {"axes": ["a", "b"], "series": [[1, 2]]}
        base.update(kw)
        base = {k: v for k, v in base.items() if v is not None}
        with nothing_to_draw():
            z.build_parallel("", variant=variant, **base)


@pytest.mark.parametrize("series,names,labels", [
    ([[5, 5], [5, 7]], None, ["5.0", "6.0", "5.0", "7.0"]),                  # flat axis widened to [v, v + 1]
    ([[1], [2]], None, ["1.0", "2.0", "inf", "-inf"]),                        # an axis no row reaches
    ([[1, 2, 99], [3, 4, -99]], None, ["1.0", "3.0", "2.0", "4.0"]),          # values past the axes ignored
    ([[1, 2], [3, 4], [50, 60]], ["x", "y"], ["1.0", "3.0", "2.0", "4.0"]),   # rows past the names not drawn
    # One decimal only below 1e4; past it the general axis over the values.
    ([[0.25, -0.04], [1e21, 1]], None, ["0", "1.0e21", "-0.0", "1.0"]),
    ([[1.2e9, 3.3e9], [7.7e8, 5e9]], None, ["0.6B", "1.2B", "3.0B", "5.0B"]),
    # One-decimal ends that read alike or wrongly: the general axis.
    ([[1.2e-6, 0.125], [3.4e-6, 0.09]], None, ["1e-6", "4e-6", "0.09", "0.13"]),
    ([[1, 5], [2, 5]], None, ["1.0", "2.0", "5.0", "6.0"]),                   # flat and kept beside
])
def test_ranges_and_labels(series, names, labels):
    kw = {"series_names": names} if names else {}
    svg = svg_of(z.build_parallel("", axes=["a", "b"], series=series, **kw))
    assert axis_labels(svg) == labels


def test_ragged_rows_and_nan_points():
    svg = svg_of(z.build_parallel("", axes=["a", "b", "c", "d"], series=[[1, 2], [3, 4, 5, 6, 7], [], [9]]))
    lines = re.findall(r'stroke-width="1.80"[^>]*points="([^"]*)"', svg)
    assert [len(p.split()) if p else 0 for p in lines] == [2, 4, 0, 1]
    assert lines[3] == "50.00,44.00"
    assert [c[0] for c in circles(svg)] == ["0", "0", "1", "1", "1", "1", "3"]


@pytest.mark.parametrize("t,colour", [(0.125, "402a70"), (0.375, "2e728c"), (0.625, "40ad77"), (0.875, "aed844"),
                                      (0, "440154"), (1, "fde725"), (0.5, "21918c")])
def test_value_ramp(t, colour):
    svg = svg_of(z.build_parallel("", axes=["a", "b"], series=[[0, 0], [1, 0], [t, 0]], variant="gradient"))
    assert polylines(svg)[-1][2] == colour


def test_colour_bar():
    svg = svg_of(z.build_parallel("", axes=["a", "b", "c & d"], series=[[1, 2, 10], [1, 2, 20], [0, 0, 15]],
                                  variant="gradient", color_axis=2))
    assert [p[2] for p in polylines(svg)[1::2]] == ["440154", "fde725", "21918c"]
    strips = re.findall(r'<rect x="864" y="(\d+)" width="14" height="1" fill="#(\w+)"/>', svg)
    assert len(strips) == 160 and strips[0] == ("54", "fde725") and strips[-1] == ("213", "440355")
    assert '<text x="864" y="46" font-family="Arial,sans-serif" font-size="10" font-weight="600" ' \
           'fill="#475569">c &amp; d</text>' in svg
    assert re.findall(r'<text x="882" y="(\d+)"[^>]*>([^<]*)<', svg) == [("60", "20.00"), ("214", "10.00")]
    for axis in (-1, 3, 99):
        other = svg_of(z.build_parallel("", axes=["a", "b", "c"], series=[[1, 2, 10], [5, 2, 20]],
                                        variant="gradient", color_axis=axis))
        assert [p[2] for p in polylines(other)[1::2]] == ["440154", "fde725"]


def test_rows_off_the_colour_axis():
    # A row without a value there is grey, not the ramp's colour of 0.0, and
    # with no row reaching the axis the bar's end labels stay empty.
    svg = svg_of(z.build_parallel("", axes=["a", "b", "c"], series=[[1, 2, 3], [4, 5]], variant="gradient",
                                  color_axis=2))
    assert [p[2] for p in polylines(svg)[1::2]] == ["440154", "cbd5e1"]
    none = svg_of(z.build_parallel("", axes=["a", "b", "c"], series=[[1, 2], [4]], variant="gradient", color_axis=2))
    assert {p[2] for p in polylines(none)} == {"cbd5e1"}
    assert re.findall(r'<text x="882" y="(\d+)"[^>]*>([^<]*)<', none) == [("60", ""), ("214", "")]


def legend(svg):
    return re.findall(r'<g data-legend="1" data-series="(\d+)"><rect[^>]*fill="#(\w+)"/><text[^>]*>([^<]*)<', svg)


@pytest.mark.parametrize("groups,names,rows,entries", [
    ([0, 2, 2], None, [("0", "6366f1"), ("2", "10b981"), ("2", "10b981")],
     [("0", "6366f1", "group 0"), ("1", "f43f5e", "group 1"), ("2", "10b981", "group 2")]),
    ([-1, 5], None, [("0", "6366f1"), ("5", "06b6d4")], [(str(k), None, f"group {k}") for k in range(6)]),
    ([1, 1], ["x", "y", "w"], [("0", "6366f1"), ("1", "f43f5e"), ("2", "10b981")],
     [("0", "6366f1", "x"), ("1", "f43f5e", "y"), ("2", "10b981", "w")]),
])
def test_categorical_groups(groups, names, rows, entries):
    series = [[1, 2, 3], [3, 1, 2], [2, 3, 1]][:len(rows)]
    kw = {"series_names": names} if names else {}
    svg = svg_of(z.build_parallel("", axes=["a", "b", "c"], series=series, category_indices=groups,
                                  variant="categorical", **kw))
    lines = polylines(svg)
    # Every element of a row carries its colour number as its series.
    assert [(s, c) for _, s, c, _, _ in lines[1::2]] == rows
    assert [(s, c) for _, s, _, _, _, c in circles(svg)] == [r for r in rows for _ in range(3)]
    got = legend(svg)
    assert [(s, n) for s, _, n in got] == [(s, n) for s, _, n in entries]
    assert all(c == e[1] for (_, c, _), e in zip(got, entries) if e[1])


def test_categorical_group_count_is_bounded():
    with pytest.raises(ValueError, match="100000"):
        z.build_parallel("", axes=["a", "b"], series=[[1, 2]], category_indices=[2147483647], variant="groups")
    page = z.build_parallel("", axes=["a", "b"], series=[[1, 2]], category_indices=[99999], variant="groups")
    assert len(legend(svg_of(page))) == 23  # of the 100000 groups, the entries that fit in the picture
    # Other styles do not read the groups.
    assert str(z.build_parallel("", axes=["a", "b"], series=[[1, 2]], category_indices=[2147483647])) != ""


@pytest.mark.parametrize("index,lit", [(None, 0), (-1, 0), (0, 0), (2, 2), (5, None)])
def test_highlight(index, lit):
    kw = {} if index is None else {"highlight_index": index}
    svg = svg_of(chart(variant="highlight", **kw))
    lines = polylines(svg)
    for i in range(3):
        mine = [l[2:] for l in lines if l[0] == str(i)]
        if i == lit:
            assert mine == [(z_c, "6.00", "0.18"), (z_c, "2.40", "0.95")] if (z_c := mine[0][0]) else False
            assert z_c == ["6366f1", "f43f5e", "10b981"][i]
        else:
            assert mine == [("cbd5e1", "1.00", "0.35")]
    assert {c[0] for c in circles(svg)} == (set() if lit is None else {str(lit)})
    assert len(legend(svg)) == 0  # unnamed rows have no legend entries


def test_density_and_basic_strokes():
    density = svg_of(chart(variant="density", series_names=["a", "b", "c"]))
    assert "<circle" not in density
    assert [l[3:] for l in polylines(density)] == [("5.00", "0.06"), ("2.00", "0.18")] * 3
    assert len(legend(density)) == 3
    basic = svg_of(z.build_parallel("", axes=["a", "b"], series=[[i, i] for i in range(11)],
                                    series_names=[str(i) for i in range(11)] + ["a" * 25]))
    assert polylines(basic)[-1][2] == "6366f1"
    entries = legend(basic)
    # Cut within the room before the picture's edge as the face draws it.
    assert len(entries) == 12 and entries[-1][2] == "a" * 17 + "…"
    assert 'data-lbl="' + "a" * 25 not in basic
    assert re.search(r'<g data-legend="1" data-series="0"><rect x="864" y="48"', basic)


def test_one_index_per_row():
    # A marker carries its row's index, so its card is its row's.
    svg = svg_of(z.build_parallel("", axes=["a", "b", "c", "d"], series=[[1, 2], [3, 4, 5, 6]], variant="smooth"))
    assert [c[0] for c in circles(svg)] == ["0", "0", "1", "1", "1", "1"]
    for variant in ("basic", "categorical", "gradient", "deluxe", "highlight"):
        s = svg_of(z.build_parallel("", axes=["a", "b", "c"], series=[[1, 2, 3], [3, 2, 1]], variant=variant,
                                    highlight_index=1))
        assert set(re.findall(r'<circle data-idx="(\d+)" data-series="(\d+)"', s)) <= {("0", "0"), ("1", "1")}


def test_sizes_follow_the_points_drawn():
    # 10^4 axis names and 10^4 empty rows: nothing like rows x axes is reserved.
    page = z.build_parallel("", axes=[str(i) for i in range(10000)], series=[[]] * 10000)
    assert 0 < len(str(page)) < 50_000_000


def test_deluxe_title_over_the_panel():
    svg = svg_of(CASES["parallel_deluxe"]())
    assert svg.index('fill="#080d1a"') < svg.index(">Dark</text>") < svg.index('<filter id="dlxpf"')
    assert re.findall(r'<rect x="864" y="(\d+)" width="12" height="3" rx="1" fill="#(\w+)" fill-opacity="0.9"/>',
                      svg) == [("48", "6366f1"), ("68", "f43f5e")]
    assert re.findall(r'<text x="880" y="(\d+)"', svg) == ["57", "77"]


def test_positional_arguments_and_axes_win():
    positional = svg_of(z.build_parallel("P", ["u", "v"], [[1, 2], [3, 4]]))
    assert re.findall(r'font-size="10" fill="#475569">([^<]*)<', positional) == ["u", "v"]
    given = svg_of(z.build_parallel("P", ["u", "v"], [[1, 2], [3, 4]], axes=["x", "y"]))
    assert re.findall(r'font-size="10" fill="#475569">([^<]*)<', given) == ["x", "y"]


def test_escaping_and_cards():
    cards = z.build_hover_json(["first", "second"])
    for variant in WORDS:
        page = z.build_parallel("<T&>", axes=["a<", "b'"], series=[[1, 2], [2, 1]], series_names=['"x"', "y&"],
                                variant=variant, hover_json=cards)
        parse_svg(page)
        assert [d["label"] if "label" in d else d for d in hover_data(page)][:2] != []
        assert "a<" not in svg_of(page) and "y&<" not in svg_of(page)
