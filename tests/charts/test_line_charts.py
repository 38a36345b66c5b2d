"""build_line in its styles, build_multiline_chart and build_area_chart through
the Python builders: worked pages, options fallbacks, modes, thinning, ranges."""

import re

import pytest
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

import zavaroza as z

YT = 'text-anchor="end" font-family="Arial,sans-serif" font-size="9" fill="#9ca3af" class="zq-yt"'
XT = 'text-anchor="{anchor}" font-family="Arial,sans-serif" font-size="{size}" fill="#6b7280"{cls}'
TICK_Y = [428, 363, 299, 235, 170, 106, 42]  # 42 + T(386 * (1 - i/6))


def frame(width, pw, ticks, light=False, defs="", values="0 10"):
    """The SVG up to the marks: root with its plot area and value axis,
    background, y ticks, axes (480 high)."""
    dy = 3 if light else 4
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="480" viewBox="0 0 {width} 480" '
            f'data-zq="56,42,{pw},386" data-zq-values="{values}"><rect class="zq-bg" width="100%" height="100%"/>'
            + defs
            + "".join(f'<text x="52" y="{y + dy}" {YT}>{t}</text>' for y, t in zip(TICK_Y, ticks))
            + '<line x1="56" y1="42" x2="56" y2="428" stroke="#cbd5e1" stroke-width="1" class="zq-ax-y"/>'
            f'<line x1="56" y1="428" x2="{56 + pw}" y2="428" stroke="#cbd5e1" stroke-width="1" class="zq-ax-x"/>')


def xlabels(pairs, size=9, cls=True):
    """Category labels centred on their points; one on the picture's right edge ends there."""
    def attrs(x):
        return XT.format(anchor="end" if x == 900 else "middle", size=size, cls=' class="zq-xt"' if cls else "")
    return "".join(f'<text x="{x}" y="442" {attrs(x)}>{t}</text>' for x, t in pairs)


TEN = ["0.00", "1.67", "3.33", "5.00", "6.67", "8.33", "10.00"]
ABC = xlabels([(56, "a"), (478, "b"), (900, "c")])
NEON_DEFS = (
    '<defs><filter id="nnglw" x="-80%" y="-80%" width="360%" height="360%"><feGaussianBlur stdDeviation="5" '
    'result="b"/><feMerge><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    '<filter id="nndot" x="-100%" y="-100%" width="400%" height="400%"><feGaussianBlur stdDeviation="2.5" '
    'result="b"/><feMerge><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge></filter></defs>')

GOLDEN = {
    "spline": (
        lambda: z.build_line("", ["a", "b", "c"], [0, 5, 10], variant="spline"),
        frame(900, 844, TEN) +
        '<path data-series="0" data-pts="0.00,5.00,10.00" fill="none" stroke="#6366f1" stroke-width="2.00" '
        'stroke-linecap="round" stroke-linejoin="round" '
        'd="M 56 428 C 91 411 407 267 478 235 C 548 202 864 58 900 42"/>' + ABC + "</svg>"),
    "dashed": (
        lambda: z.build_line("", ["a", "b", "c"], [0, 5, 10], variant="dashed"),
        frame(900, 844, TEN) +
        '<polyline data-series="0" data-pts="0.00,5.00,10.00" fill="none" stroke="#6366f1" stroke-width="2.00" '
        'stroke-dasharray="8,4" stroke-linecap="round" points="56,428 478,235 900,42"/>' + ABC + "</svg>"),
    "stepped": (
        lambda: z.build_line("", ["a", "b", "c"], [0, 5, 10], variant="step", step_shape="hvh", show_points=True,
                             color_hex=0xFF0000),
        frame(900, 844, TEN) +
        '<polyline data-series="0" data-pts="0.00,5.00,10.00" fill="none" stroke="#ff0000" stroke-width="2.00" '
        'stroke-linecap="round" stroke-linejoin="miter" points="56,428 267,428 267,235 478,235 689,235 689,42 900,42"/>'
        + "".join(f'<circle data-series="0" data-idx="{i}" data-y="{v}" data-lbl="{t}" cx="{x}" cy="{y}" r="4" '
                  'fill="#ff0000" stroke="#fff" stroke-width="1"/>'
                  for i, (v, t, x, y) in enumerate([("0.00", "a", 56, 428), ("5.00", "b", 478, 235),
                                                    ("10.00", "c", 900, 42)]))
        + xlabels([(56, "a"), (478, "b"), (900, "c")], cls=False) + "</svg>"),
    "neon": (
        lambda: z.build_line("", ["a", "b", "c"], [0, 2, 1], variant="neon"),
        frame(900, 844, ["0.00", "0.33", "0.67", "1.00", "1.33", "1.67", "2.00"], defs=NEON_DEFS, values="0 2") +
        '<path data-series="0" data-pts="0.00,2.00,1.00" fill="#00f5ff" fill-opacity="0.07" stroke="none" '
        'd="M 56 428 L 56 428 L 478 42 L 900 235 L 900 428 Z"/>'
        '<polyline data-series="0" data-pts="0.00,2.00,1.00" fill="none" stroke="#00f5ff" stroke-width="2.5" '
        'stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.35" filter="url(#nnglw)" '
        'points="56,428 478,42 900,235"/>'
        '<polyline data-series="0" data-pts="0.00,2.00,1.00" fill="none" stroke="#00f5ff" stroke-width="1.8" '
        'stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.95" points="56,428 478,42 900,235"/>'
        + ABC + "</svg>"),
    "area": (
        lambda: z.build_area_chart("", ["a", "b"], [3, 5]),
        frame(1100, 884, ["0.00", "0.83", "1.67", "2.50", "3.33", "4.17", "5.00"], light=True, values="0 5 legend") +
        '<path data-series="0" data-pts="3.00,5.00" d="M56,428 L56,196 L940,42 L940,428 Z" fill="#6366f1" '
        'fill-opacity=".35" stroke="#6366f1" stroke-width="1.5"/>'
        + "".join(f'<circle data-series="0" data-idx="{i}" data-y="{v}" data-lbl="" cx="{x}" cy="{y}" r="2.5" '
                  'fill="#6366f1" stroke="#fff" stroke-width=".8" opacity="0"/>'
                  for i, (v, x, y) in enumerate([("3.00", 56, 196), ("5.00", 940, 42)]))
        # One unnamed series: no legend entry.
        + xlabels([(56, "a"), (940, "b")], size=8) + '</svg>'),
    "sparkline": (
        lambda: z.build_line("", series=[[1, 3, 2], [5]], series_names=["A", "B"], variant="sparkline"),
        '<svg xmlns="http://www.w3.org/2000/svg" width="716" height="116" viewBox="0 0 716 116">'
        '<rect class="zq-bg" width="100%" height="100%"/>'
        '<rect x="14" y="42" width="220" height="60" fill="#f8fafc" stroke="#e2e8f0" stroke-width="1" rx="4"/>'
        '<text x="20" y="54" font-family="Arial,sans-serif" font-size="10" font-weight="600" fill="#475569">A</text>'
        '<text x="228" y="54" text-anchor="end" font-family="Arial,sans-serif" font-size="10" font-weight="700" '
        'fill="#1f2937">2.00</text><polyline fill="none" stroke="#6366f1" stroke-width="2.00" stroke-linecap="round" '
        'stroke-linejoin="round" points="20,96 124,60 228,78"/>'
        '<rect x="248" y="42" width="220" height="60" fill="#f8fafc" stroke="#e2e8f0" stroke-width="1" rx="4"/>'
        '<text x="254" y="54" font-family="Arial,sans-serif" font-size="10" font-weight="600" fill="#475569">B</text>'
        '</svg>'),
}


@pytest.mark.parametrize("name", GOLDEN)
def test_golden_pages(name):
    call, golden = GOLDEN[name]
    a, b = call(), call()
    assert svg_of(a) == golden
    assert str(a) != str(b) and normalised(str(a)) == normalised(str(b))  # the same page but for its id


def style_of(chart):
    """The style a page was drawn in, told by its first mark."""
    s = svg_of(chart)
    for marker, name in [("stroke-dasharray", "dashed"), ("nnglw", "neon"), ("stroke-linejoin=\"miter\"", "stepped"),
                         (" C ", "spline"), ("fill-opacity=\"0.30\"", "filled"), ("stroke-opacity=\"0.7\"", "markers"),
                         ("data-series", "multi"), ("#f8fafc", "sparkline")]:
        if marker in s:
            return name
    return "basic" if "<polyline" in s else "none"


@pytest.mark.parametrize("word, style", [
    (None, "basic"), ("", "basic"), ("Spline", "basic"), ("spline ", "basic"), ("smooth", "spline"),
    ("curved", "spline"), ("hv", "stepped"), ("vhv", "stepped"), ("fill", "filled"), ("area", "filled"),
    ("lines+markers", "markers"), ("connected_scatter", "markers"), ("dotted", "dashed"), ("cyber", "neon"),
    ("tiny", "sparkline"), ("multiline", "none"),
])
def test_style_words(word, style):
    kw = {} if word is None else {"variant": word}
    if style == "none":
        with nothing_to_draw():
            z.build_line("", ["a", "b", "c"], [1, 2, 3], **kw)
        return
    assert style_of(z.build_line("", ["a", "b", "c"], [1, 2, 3], **kw)) == style


@pytest.mark.parametrize("kw, want", [
    ({"step_shape": "vh", "line_shape": "hvh"}, "56,428 56,235 478,235 478,42 900,42"),
    ({"line_shape": "hvh"}, "56,428 267,428 267,235 478,235 689,235 689,42 900,42"),
    ({}, "56,428 478,428 478,235 900,235 900,42"),
    ({"step_shape": "VH"}, "56,428 478,428 478,235 900,235 900,42"),
])
def test_step_shape_falls_back_to_line_shape(kw, want):
    page = svg_of(z.build_line("", ["a", "b", "c"], [0, 5, 10], variant="stepped", **kw))
    assert f'points="{want}"' in page


@pytest.mark.parametrize("kw, want", [
    ({"fill_opacity_f": 0.6, "fill_opacity": 20}, "0.60"), ({"fill_opacity": 45}, "0.45"), ({}, "0.30"),
    ({"fill_opacity_f": 0.29}, "0.28"), ({"fill_opacity_f": 2.0}, "1.00"), ({"fill_opacity_f": -1.0}, "0.00"),
])
def test_fill_opacity_falls_back_to_percentage(kw, want):
    page = svg_of(z.build_line("", ["a", "b"], [1, 2], variant="filled", **kw))
    assert re.findall(r'fill-opacity="([^"]*)"', page) == [want]


MULTI = dict(series=[[1, 2, 3], [3, 1, 2], [2, 2]], x_labels=["a", "b", "c"], series_names=["a"])


@pytest.mark.parametrize("variant, multi_width", [
    ("dashed", 684), ("filled", 684), ("markers", 684), ("gapped", 684), ("neon", 704)])
def test_single_and_multi_series_modes(variant, multi_width):
    single = svg_of(z.build_line("", ["a", "b", "c"], [1, 2, 3], variant=variant, legend_position="top"))
    multi = svg_of(z.build_line("", variant=variant, **MULTI))
    assert 'data-zq="56,42,844,386"' in single and "data-legend" not in single
    assert f'data-zq="56,42,{multi_width},386"' in multi
    # Unnamed rows are named S2, S3 as build_line names them; the legend sits right of the plot.
    assert re.findall(r'data-legend="1" data-series="\d"><rect x="(\d+)" y="(\d+)"', multi) == [
        (str(56 + multi_width + 14), str(42 + 22 * k)) for k in range(3)]
    assert re.findall(r'fill="#374151">([^<]*)</text></g>', multi) == ["a", "S2", "S3"]


def test_multi_series_styles_take_the_positional_labels():
    page = svg_of(z.build_line("", ["a", "b", "c"], [[1, 2, 3], [3, 2, 1]], variant="dashed"))
    assert page.count("<polyline") == 2 and 'class="zq-xt">c</text>' in page


def xt_positions(page):
    return [int(x) for x in re.findall(r'<text x="(\d+)" y="\d+" text-anchor="\w+"[^>]*class="zq-xt"', page)]


@pytest.mark.parametrize("n, labelled", [(12, 12), (13, 7), (25, 9), (30, 10), (31, 11)])
def test_label_thinning(n, labelled):
    labels = [f"p{i}" for i in range(n)]
    page = svg_of(z.build_line("", labels, list(range(n)), variant="markers"))
    assert len(xt_positions(page)) == labelled
    assert len(re.findall(r"<circle", page)) == n  # every point keeps its marker in this style


@pytest.mark.parametrize("n, circles", [(30, 30), (31, 16)])
def test_area_hover_circles_thin_past_thirty(n, circles):
    page = svg_of(z.build_area_chart("", [str(i) for i in range(n)], [1.0] * n))
    idx = [int(i) for i in re.findall(r'<circle data-series="0" data-idx="(\d+)"', page)]
    assert len(idx) == circles and idx[:2] == ([0, 1] if n == 30 else [0, 2])


def multiline_markers(page):
    return [int(i) for i in re.findall(r'<circle data-series="\d+" data-idx="(\d+)"', page)]


def test_multiline_thinning_and_labels():
    labels = [f"L{i:02d}" + "x" * 19 for i in range(25)]
    page = svg_of(z.build_multiline_chart("", labels, [list(range(25))]))
    assert multiline_markers(page) == list(range(0, 25, 2))
    # Cut to 12 bytes, then "…" and the whole label in a <title>.
    assert len(xt_positions(page)) == 9 and f">L00xxxxxxxxx\u2026<title>{labels[0]}</title></text>" in page
    # Labels that the cut would leave alike are drawn whole while they fit
    # their room, else shortened to the end that tells them apart, with an
    # ellipsis and a title.
    alike = ["L" + "x" * 19 + str(i) for i in range(25)]
    page = svg_of(z.build_multiline_chart("", alike, [list(range(25))]))
    assert len(xt_positions(page)) == 9 and f">{alike[3]}</text>" in page
    narrow = svg_of(z.build_multiline_chart("", alike, [list(range(25))], width=500))
    assert re.search(f">\u2026x+3<title>{alike[3]}</title></text>", narrow)


def y_ticks(page):
    return re.findall(r'class="zq-yt">([^<]*)<', page)


@pytest.mark.parametrize("values, ticks", [
    ([0.2, 0.5], ["0.00", "0.17", "0.33", "0.50", "0.67", "0.83", "1.00"]),
    # Below 0 the general axis: steps that meet 0, a zero line.
    ([-3, -1], ["-3.0", "-2.5", "-2.0", "-1.5", "-1.0", "-0.5", "0"]),
])
@pytest.mark.parametrize("variant", ["spline", "dashed", "neon", "gapped"])
def test_range_rule(variant, values, ticks):
    assert y_ticks(svg_of(z.build_line("", ["a", "b"], values, variant=variant))) == ticks


def test_values_past_the_labels_widen_the_range_but_are_not_drawn():
    page = svg_of(z.build_line("", variant="markers", series=[[0, 1, 12]], x_labels=["a", "b"]))
    assert y_ticks(page)[-1] == "12.00" and page.count("<circle") == 2
    # Gapped lines stop at the last label as the circles do, so nothing runs off the plot.
    gapped = svg_of(z.build_line("", variant="gapped", series=[[0, 1, 12, 4]], x_labels=["a", "b"]))
    assert re.findall(r'points="([^"]*)"', gapped) == ["56,428 740,395"]


def test_area_range_and_stacking():
    # Areas reach from the zero line (y 119 on an axis -2 .. 0.5) both ways.
    plain = svg_of(z.build_area_chart("", ["a", "b"], [[-1, -2], [0.2, 0.5]], series_names=["n", "p"]))
    assert y_ticks(plain) == ["-2.0", "-1.5", "-1.0", "-0.5", "0", "0.5"]
    assert re.findall(r'<path data-series="(\d)"[^>]* d="([^"]*)"', plain) == [
        ("1", "M56,119 L56,88 L940,42 L940,119 Z"), ("0", "M56,119 L56,273 L940,428 L940,119 Z")]
    assert '<line x1="56" y1="119" x2="940" y2="119" stroke="#94a3b8" stroke-width="1" class="zq-zl"/>' in plain
    stacked = svg_of(z.build_area_chart("", ["a", "b"], [[1, -2], [2, 3]], series_names=["x", "y"], stacked=True,
                                        sort_order="desc"))
    # "y" (total 5) becomes the bottom band in the first colour; the negative
    # value of "x" stacks down from the zero line (y 273), its positive one on "y".
    assert y_ticks(stacked) == ["-2", "-1", "0", "1", "2", "3"]
    assert re.findall(r'<path data-series="(\d)"[^>]* d="([^"]*)" fill="#(\w+)"', stacked) == [
        ("1", "M56,273 L56,42 L940,428 L940,273 L56,119", "f43f5e"),
        ("0", "M56,273 L56,119 L940,42 L940,273 Z", "6366f1")]
    assert 'data-y="-2.00" data-lbl="x" cx="940" cy="428"' in stacked
    # Positive stacks keep the design's bytes: bands on the running sums from 0 to their top.
    positive = svg_of(z.build_area_chart("", ["a", "b"], [[1, 0], [2, 3]], series_names=["x", "y"], stacked=True))
    assert y_ticks(positive)[-1] == "3.00"


def test_rows_past_the_names_are_drawn():
    for build in (z.build_multiline_chart, z.build_area_chart):
        page = svg_of(build("", ["a", "b"], [[1, 2], [2, 1], [3, 3]], series_names=["first"]))
        assert len(re.findall(r"<path data-series|<polyline data-series", page)) == 3
        assert re.findall(r'fill="#374151">([^<]*)</text></g>', page) == ["first", "S2", "S3"]
        # With no names at all every row is drawn and named by its place, so
        # that the legend tells them apart; a lone row stays unnamed.
        bare = svg_of(build("", ["a", "b"], [[1, 2], [2, 1]]))
        assert len(re.findall(r"<path data-series|<polyline data-series", bare)) == 2
        assert re.findall(r'fill="#374151">([^<]+)</text></g>', bare) == ["S1", "S2"]
        assert re.findall(r'fill="#374151">([^<]+)</text></g>', svg_of(build("", ["a", "b"], [[1, 2]]))) == []


def test_multiline_sort_moves_series_and_their_cards():
    cards = z.build_hover_json([f"c{i}" for i in range(6)], None, None)
    chart = z.build_multiline_chart("", ["a", "b"], [[2, 3], [4, 5], [0, 1]], series_names=["five", "nine", "one"],
                                    sort_order="desc", hover_json=cards)
    page = svg_of(chart)
    assert re.findall(r'<polyline data-series="(\d)"[^>]* fill="none" stroke="#(\w+)"', page) == [
        ("0", "6366f1"), ("1", "f43f5e"), ("2", "10b981")]
    assert re.findall(r'data-idx="(\d)" data-y="[^"]*" data-lbl="(\w+)"', page) == [
        ("0", "nine"), ("1", "nine"), ("2", "five"), ("3", "five"), ("4", "one"), ("5", "one")]
    assert [c["title"] for c in hover_data(chart)] == ["c2", "c3", "c0", "c1", "c4", "c5"]


def test_multiline_markers_follow_show_points():
    assert multiline_markers(svg_of(z.build_multiline_chart("", ["a", "b"], [[1, 2]]))) == [0, 1]
    assert multiline_markers(svg_of(z.build_line("", variant="multi", series=[[1, 2]], x_labels=["a", "b"]))) == []
    # Flat values stand for one series, so the natural call draws a line.
    assert svg_of(z.build_multiline_chart("", ["a", "b"], [1, 2])).count("<polyline") == 1


def test_neon_legend_matches_the_lines():
    page = svg_of(z.build_line("", variant="neon", series=[[1, 2]] * 9, x_labels=["a", "b"]))
    lines = re.findall(r'stroke="#(\w+)" stroke-width="1.8"', page)
    swatches = re.findall(r'<rect x="\d+" y="\d+" width="12" height="12" rx="2" fill="#(\w+)"', page)
    assert lines == swatches and lines[0] == lines[8] == "00f5ff" and lines[1] == "ff00c8"
    given = svg_of(z.build_line("", variant="neon", series=[[1, 2]] * 2, x_labels=["a", "b"], palette=[0x123456]))
    assert re.findall(r'fill="#(\w+)"/><text', given) == ["123456", "123456"]


def test_stacked_filled_bands_stay_inside_the_plot():
    page = svg_of(z.build_line("", variant="filled", stack_fill=True, series=[[1, 1], [1, 1]], x_labels=["a", "b"]))
    assert y_ticks(page)[-1] == "2.00"
    heights = [int(y) for pts in re.findall(r'points="([^"]*)"', page) for y in re.findall(r",(-?\d+)", pts)]
    assert heights == [235, 235, 42, 42]


@pytest.mark.parametrize("build, kw", [
    (z.build_line, {"variant": v}) for v in ["basic", "stepped", "spline", "filled", "dashed", "markers", "gapped",
                                               "neon", "multi"]] + [
    (z.build_multiline_chart, {}), (z.build_area_chart, {})])
def test_empty_input_takes_no_page_id(build, kw):
    def page_id():
        return int(re.search(r'id="zqp(\d+)"', str(z.build_line("", ["a", "b"], [1, 2]))).group(1))
    before = page_id()
    with pytest.raises(ValueError, match=r" has nothing to draw: an? \w+ needs at least two points; `"):
        build("", ["a"], [1], **kw)
    assert page_id() == before + 1


def test_sparkline_without_values_is_empty_and_titles_its_single_card():
    with nothing_to_draw():
        z.build_line("T", variant="spark")
    page = svg_of(z.build_line("T & co", [], [4], variant="spark"))
    assert page.count("T &amp; co") == 2 and "<polyline" not in page


@pytest.mark.parametrize("build, kw", [
    (z.build_line, {"variant": v, "show_points": True}) for v in
    ["basic", "stepped", "spline", "filled", "dashed", "markers", "gapped", "neon", "sparkline"]] + [
    (z.build_line, {"variant": "multi", "x_labels": ["<a>", "b&", "c'"]}),
    (z.build_multiline_chart, {"sort_order": "alpha"}), (z.build_area_chart, {"stacked": True})])
def test_every_page_is_xml_and_escapes_text(build, kw):
    chart = build('<"T">', ["<a>", "b&", "c'"], [1, -1, 2], series=[[1, 2, 3], [3, -1, 2]], series_names=['<s"1>', "&"],
                  x_label="<x>", y_label="<y>", **kw)
    root = parse_svg(chart)
    assert root.tag.endswith("svg")
    assert "<a>" not in svg_of(chart) and '<s"1>' not in svg_of(chart)


def test_unreadable_options_raise():
    with pytest.raises(ValueError, match="spline_tension"):
        z.build_line("", ["a", "b"], [1, 2], spline_tension="high")


def test_command_defaults_and_options():
    basic = svg_of(z.build_line("", ["a", "b"], [1, 2]))
    assert 'stroke="#6366f1"' in basic and "<circle" not in basic and 'class="zq-gl"' not in basic
    red = svg_of(z.build_line("", ["a", "b"], [1, 2], color_hex=0xFF0000, show_points=True, gridlines=True))
    assert 'stroke="#ff0000"' in red and "<circle" in red and 'class="zq-gl"' in red
    # An empty palette is no palette; the legend anchor follows legend_position.
    dashed = svg_of(z.build_line("", variant="dashed", series=[[1, 2]] * 3, x_labels=["a", "b"], palette=[],
                                 legend_position="top"))
    assert re.findall(r'stroke="#(\w+)"', dashed)[-3:] == ["6366f1", "f43f5e", "10b981"]
    assert re.findall(r'<g data-legend="1" data-series="\d"[^>]*><rect x="(\d+)" y="(\d+)"', dashed)[0] == ("736", "46")
    # The multi-line chart's own sizes and its lighter gridlines.
    multi = svg_of(z.build_multiline_chart("", ["a", "b"], [[1, 2]], gridlines=True))
    assert 'width="1100"' in multi and 'stroke="#e2e8f0" stroke-width=".5" class="zq-gl"' in multi
