"""The scatter chart through `build_scatter_chart`: the route choice and its
defaults, the style words, the frame, and the worked pages of each style."""

import pathlib
import re

import pytest

import point_truth
import zavaroza as z
from axis_truth import texts_inside
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"

XY = dict(x=[0, 1, 2], y=[1, 3, 5], labels=["a", "b", "c"])


def groups_of(page):
    parse_svg(page)
    return re.findall(r"<g data-idx=[^>]*>", svg_of(page))


def point_fills(page):
    """The fill of each point's first filled shape, in point order."""
    parse_svg(page)
    return [re.search(r'fill="#([0-9a-f]{6})"', g).group(1)
            for g in re.findall(r"<g data-idx=.*?</g>", svg_of(page))]


def renderer_of(page):
    """Which style drew a page, told by the marks only it writes."""
    svg = svg_of(page)
    checks = [
        ("nova", "url(#nvgf)"), ("stellar", "url(#stlgf)"), ("glow", "url(#zqgf)"),
        ("regression", 'stroke-dasharray="6,4"'), ("gradient", 'id="zqsg"'),
        ("labeled", 'paint-order="stroke"'), ("symbols", 'fill-opacity="0.78"'),
        ("basic", 'data-lbl="a"><circle'), ("categorical", '<g data-idx="0" data-'),
        ("default", 'class="zq"/>'),
    ]
    return next(name for name, mark in checks if mark in svg)


STYLE_WORDS = {
    "basic": ["basic", "simple", "default"],
    "categorical": ["groups", "grouped", "category", "categorical"],
    "gradient": ["scaled", "gradient", "colorscale", "continuous"],
    "symbols": ["shape", "shapes", "marker", "markers", "symbols"],
    "labeled": ["text", "labels", "labeled", "annotated"],
    "regression": ["fit", "ols", "regression", "trendline"],
    "glow": ["glow", "galaxy", "nebula", "cosmic"],
    "nova": ["nova", "burst", "spike", "starburst"],
    "stellar": ["dark", "deluxe", "premium", "stellar"],
}
NEAR_MISSES = ["Glow", "symbol", "label", "labelled", "Categorical", " glow", "glow ", "", "x" * 12]


@pytest.mark.parametrize("word,style", [(w, s) for s, ws in STYLE_WORDS.items() for w in ws]
                         + [(w, "basic") for w in NEAR_MISSES])
def test_style_words(word, style):
    page = z.build_scatter_chart("", variant=word, **XY)
    parse_svg(page)
    assert renderer_of(page) == style
    # Hover cards follow the drawing order: point i is data-idx i.
    assert [re.search(r'data-idx="(\d+)"', g).group(1) for g in groups_of(page)] == ["0", "1", "2"]


def test_word_table_is_whole():
    assert sum(len(ws) for ws in STYLE_WORDS.values()) == 36


def svg_height(page):
    return int(re.search(r'<svg [^>]*height="(\d+)"', str(page)).group(1))


@pytest.mark.parametrize("options,styled", [
    ({}, False),
    (dict(color_values=[]), False),
    (dict(color_groups=["p", "q", "p"]), False),
    (dict(color_values=[1.0]), True),
    (dict(variant="nothing"), True),
    (dict(symbol="circle"), True),
    (dict(symbols=[]), True),
])
def test_route_choice(options, styled):
    page = z.build_scatter_chart("", **XY, **options)
    # The default route's canvas is 540 high, the styled one's 500.
    assert svg_height(page) == (500 if styled else 540)


def test_route_defaults():
    with nothing_to_draw():
        z.build_scatter_chart("")
    with nothing_to_draw():
        z.build_scatter_chart("", variant="glow")
    assert svg_height(z.build_scatter_chart("", **XY, variant="basic", height=320)) == 320
    # Categories win over colour groups on the styled route only.
    styled = str(z.build_scatter_chart("", **XY, variant="categorical", categories=["a", "b"],
                                       color_groups=["x", "y"]))
    assert ">a</text>" in styled and ">x</text>" not in styled
    plain = str(z.build_scatter_chart("", **XY, categories=["a", "b"], color_groups=["x", "y"]))
    assert ">x</text>" in plain and ">a</text>" not in plain
    for gridlines in (False, None):
        extra = {} if gridlines is None else dict(gridlines=gridlines)
        assert 'class="zq-gl"' not in str(z.build_scatter_chart("", **XY, variant="basic", **extra))
    assert 'class="zq-gl"' in str(z.build_scatter_chart("", **XY, variant="basic", gridlines=True))
    # show_regression promotes the basic style, and any word outside the table.
    for word in ("basic", "Glow"):
        assert renderer_of(z.build_scatter_chart("", **XY, variant=word, show_regression=True)) == "regression"
    assert renderer_of(z.build_scatter_chart("", **XY, variant="glow", show_regression=True)) == "glow"


@pytest.mark.parametrize("styled", [False, True])
def test_x_from_labels_or_positions(styled):
    extra = dict(variant="basic") if styled else {}
    page = z.build_scatter_chart("", labels=["a", "2", "c"], values=[1, 2, 3], **extra)
    assert re.findall(r'data-x="([^"]+)"', svg_of(page)) == ["0.00", "2.00", "2.00"]
    # Neither x nor labels: the positions 0, 1, ... (the page is no longer empty).
    page = z.build_scatter_chart("t", values=[4, 5, 6], **extra)
    assert re.findall(r'data-x="([^"]+)"', svg_of(page)) == ["0.00", "1.00", "2.00"]


def page_number(page):
    return int(re.search(r'zqp(\d+)', str(page)).group(1))


def test_frame():
    # One point (the surplus x values take no part) stands in the middle of
    # axes widened around it, whose ticks read apart.
    page = z.build_scatter_chart("", x=[1, 2, 3], y=[5], variant="basic")
    assert groups_of(page) == ['<g data-idx="0" data-x="1.00" data-y="5.00">']
    [(cx, cy)] = re.findall(r'<circle cx="(\d+)" cy="(\d+)" r="5.00"', svg_of(page))
    assert abs(int(cx) - 468) <= 1 and abs(int(cy) - 243) <= 1
    assert 'data-zq="56,38,824,410"' in svg_of(page)
    for cls in ("zq-xt", "zq-yt"):
        ticks = re.findall(r'class="%s">([^<]*)<' % cls, svg_of(page))
        assert len(set(ticks)) == len(ticks) >= 4, ticks
    # No point: no page and no page id used up.
    first = page_number(z.build_scatter_chart("", x=[1], y=[1], variant="nova"))
    with nothing_to_draw():
        z.build_scatter_chart("", x=[], y=[1], variant="nova")
    assert page_number(z.build_scatter_chart("", x=[1], y=[1], variant="nova")) == first + 1
    # A NaN x sits on the left edge and takes no part in the ranges; -0.004
    # keeps its sign and its digits (two decimals would read it as 0).
    page = z.build_scatter_chart("", labels=["nan", "-0.004", "1"], values=[1, 2, 3], variant="basic")
    assert re.findall(r'data-x="([^"]+)"', svg_of(page)) == ["0.00", "-0.004", "1.00"]
    assert '<circle cx="56" cy="' in svg_of(page)
    # All x on 2e6 (where the frame's margin rounds away): the points stand in the middle.
    page = z.build_scatter_chart("", x=[2e6, 2e6], y=[1, 2], variant="basic")
    assert [abs(int(x) - 468) <= 1 for x in re.findall(r'<circle cx="(\d+)"', svg_of(page))] == [True, True]
    # Narrower than the margins: the plot width is negative and passed on.
    assert 'data-zq="56,38,-16,410"' in svg_of(z.build_scatter_chart("", **XY, variant="basic", width=60))


def test_caller_cards_and_escaping():
    cards = '[{"title":"first","kv":[]},{"title":"second","kv":[]}]'
    page = z.build_scatter_chart("", **XY, variant="glow", hover_json=cards)
    assert [c["title"] for c in hover_data(page)] == ["first", "second"]
    assert hover_data(z.build_scatter_chart("", **XY, variant="glow")) == []
    page = z.build_scatter_chart("", x=[1], y=[1], labels=["<a&b>"], variant="stellar")
    parse_svg(page)
    assert 'data-lbl="&lt;a&amp;b&gt;"' in svg_of(page)


# Golden pages; each was checked against the layout rules by hand.
GOLDEN_CASES = {
    # Points at x 100, 468, 835 and y 420, 403, 67 (ranges -0.12..2.12 and 0.68..5.32).
    "scatter_basic": dict(title="B", x=[0, 1, 2], y=[1, 1.2, 5], labels=["a", "b"], variant="basic",
                          x_label="X", y_label="Y", gridlines=True),
    # Plot width 704; legend entries at x 770, y 42 and 62; point 2 has no group.
    "scatter_categorical": dict(title="C", x=[0, 1, 2], y=[1, 3, 5], color_groups=["p", "q"],
                                variant="categorical"),
    # Line y = 2x + 1 through all three points; box 238 wide.
    "scatter_regression": dict(title="R", x=[0, 1, 2], y=[1, 3, 5], variant="regression"),
}


@pytest.mark.parametrize("name", sorted(GOLDEN_CASES))
def test_golden_pages(name):
    page = z.build_scatter_chart(**GOLDEN_CASES[name])
    parse_svg(page)
    assert svg_of(page) == (GOLDEN_DIR / f"{name}.svg").read_text()
    assert normalised(str(page)).count("zqpN") >= 1


def equation(page):
    m = re.search(r'font-family="Menlo,Consolas,monospace" font-size="11" fill="#e0e7ff">([^<]*)</text>', svg_of(page))
    return m and m.group(1)


def box_width(page):
    return int(re.search(r'<rect x="62" y="43" rx="4" width="(\d+)"', svg_of(page)).group(1))


@pytest.mark.parametrize("x,y,kind,want,box", [
    ([0, 1, 2], [1, 3, 5], "linear", "y = 2.000x + 1.000   R\u00b2 = 1.000", 238),
    ([0, 1, 2], [1, 2, 5], "quadratic", "y = 1.000x\u00b2 + 0.000x + 1.000", 217),
    ([0, 1, 2], [2, 1, 0], "linear", "y = -1.000x + 2.000   R\u00b2 = 1.000", 245),
    ([0, 1], [3, 3], "linear", "y = 0.000x + 3.000   R\u00b2 = 0.000", 238),
    ([0, 1, 2], [1, 3, 5], "polynomial3", "y = 2.000x + 1.000   R\u00b2 = 1.000", 238),
    ([0, 1, 2], [1, 3, 5], "Quadratic", "y = 2.000x + 1.000   R\u00b2 = 1.000", 238),
])
def test_regression_equations(x, y, kind, want, box):
    page = z.build_scatter_chart("", x=x, y=y, variant="fit", regression_type=kind)
    assert equation(page) == want
    assert len(want.encode()) * 7 + 14 == box == box_width(page)
    path = re.search(r' d="([^"]+)"', svg_of(page)).group(1)
    assert path.startswith("M") and path.count("M") == 1
    # 61 samples, the curve cut at the plot's edge where it leaves it (x² + 1 at its top).
    ys = [int(y) for y in re.findall(r"-?\d+ (-?\d+)", path)]
    assert len(ys) == (60 if kind == "quadratic" else 61) and 38 <= min(ys) and max(ys) <= 448


def test_regression_line_stays_inside_the_plot():
    # Mixed signs with two outliers: the fitted line would leave the plot
    # below its axis and cross the tick texts there.
    x = [120, -80, 45, -230, 310, -15, 60, -140]
    y = [v * 0.75 for v in x]
    y[3], y[4] = -100, 300
    svg = svg_of(z.build_scatter_chart("", x=x, y=y, variant="regression"))
    path = re.search(r' d="([^"]+)"', svg).group(1)
    points = [(int(a), int(b)) for a, b in re.findall(r"(-?\d+) (-?\d+)", path)]
    assert len(points) > 50 and all(56 <= a <= 880 and 38 <= b <= 448 for a, b in points)
    # The axis reads from a zero tick now, with room below the lowest point.
    assert max(b for _, b in points) <= 448


@pytest.mark.parametrize("x,y,kind", [
    ([1], [1], "linear"),
    ([0, 1], [1, 2], "poly2"),
    ([2, 2, 2], [1, 2, 3], "linear"),
    ([2, 2, 2], [1, 2, 3], "polynomial2"),
    # Equal up to rounding: the sums leave a residue, but the x carry no slope.
    ([123.456] * 3, [1, 2, 3], "linear"),
])
def test_regression_declines(x, y, kind):
    page = z.build_scatter_chart("", x=x, y=y, variant="regression", regression_type=kind)
    assert "stroke-dasharray" not in svg_of(page) and equation(page) is None
    assert len(groups_of(page)) == len(x)


def test_regression_skips_non_finite_points():
    # The label "nan" places its point at NaN; the fit takes the other three.
    page = z.build_scatter_chart("", labels=["nan", "0", "1", "2"], values=[9, 1, 3, 5], variant="regression")
    assert equation(page) == "y = 2.000x + 1.000   R\u00b2 = 1.000"
    assert "NaN" not in svg_of(page)


def test_colour_examples():
    cases = [
        (dict(x=[0, 1, 2], y=[0, 0, 0], color_values=[0, 5, 10], variant="gradient"), ["6366f1", "ac53a8", "f43f5e"]),
        (dict(x=[0, 1], y=[0, 0], color_values=[0, 1], color_low=0xFFFFFF, color_high=0, variant="gradient"),
         ["ffffff", "000000"]),
        # Fewer colour values than points: the colours follow y.
        (dict(x=[0, 1, 2], y=[0, 5, 10], color_values=[7, 7], variant="gradient"), ["6366f1", "ac53a8", "f43f5e"]),
        (dict(x=[0, 1, 2], y=[1, 2, 3], variant="glow"), ["22d3ee", "f35e58", "34d399"]),
        (dict(x=[0, 1], y=[1, 2], color_values=[4, 4], variant="glow"), ["22d3ee", "22d3ee"]),
        (dict(x=[0] * 9, y=[0] * 9, color_values=[0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1], variant="nova"),
         ["ff0080", "ff3f35", "ffa100", "96e738", "00ff88", "00e3ce", "4568ff", "ba00cb", "ff0080"]),
        (dict(x=[0, 10, 5], y=[0, 10, 5], variant="stellar"), ["d97706", "d97706", "ffff24"]),
    ]
    for options, want in cases:
        assert point_fills(z.build_scatter_chart("", **options)) == want, options


def test_gradient_bar_and_data():
    page = z.build_scatter_chart("", x=[0, 1, 2], y=[0, 0, 0], color_values=[0, 5, 10, 99], labels=["p"],
                                 variant="gradient", height=100)
    svg = svg_of(page)
    assert groups_of(page)[0] == '<g data-idx="0" data-x="0.00" data-y="0.00" data-c="0.00" data-lbl="p">'
    assert '<rect x="836" y="44" width="14" height="40" fill="url(#zqsg)"' in svg
    assert '<text x="854" y="52" font-family="Arial,sans-serif" font-size="10" fill="#8896aa">10.00</text>' in svg
    assert '<text x="854" y="84" font-family="Arial,sans-serif" font-size="10" fill="#8896aa">0.00</text>' in svg


def test_glyph_sizes():
    radius = lambda page: re.findall(r'<circle [^>]* r="([^"]+)"', svg_of(page))
    assert radius(z.build_scatter_chart("", x=[1], y=[1], variant="glow", point_size=1)) == ["2.50"]
    assert radius(z.build_scatter_chart("", x=[1], y=[1], variant="glow", point_size=6, symbol="square")) == ["6.00"]
    assert radius(z.build_scatter_chart("", x=[0, 10, 5], y=[0, 10, 5], variant="stellar")) == ["5.28", "5.28", "7.50"]
    nova = svg_of(z.build_scatter_chart("", x=[0, 1], y=[0, 1], variant="nova", point_size=1))
    assert 'y1="408.60" x2="100" y2="431.40"' in nova and 'r="3.00"' in nova


def test_categorical_groups():
    names = [f"g{k}" for k in range(11)]
    page = z.build_scatter_chart("", x=list(range(11)), y=list(range(11)), color_groups=names, variant="groups")
    svg = svg_of(page)
    assert 'data-idx="10" data-series="10"' in svg
    assert point_fills(page)[10] == point_fills(page)[0] == "6366f1"
    assert svg.count('data-legend="1"') == 11
    assert '<g data-legend="1" data-series="10"><rect x="770" y="242"' in svg
    # A point past the end of the groups, or with an empty name, has no series:
    # group 0's legend entry must not hide it.
    page = z.build_scatter_chart("", x=[0, 1, 2], y=[0, 1, 2], color_groups=["", "b"], variant="groups")
    assert groups_of(page) == ['<g data-idx="0" data-x="0.00" data-y="0.00" data-lbl="">',
                               '<g data-idx="1" data-series="0" data-x="1.00" data-y="1.00" data-lbl="b">',
                               '<g data-idx="2" data-x="2.00" data-y="2.00">']
    assert point_fills(page) == ["6366f1"] * 3
    assert svg_of(page).count('data-legend="1"') == 1
    # Names are compared byte for byte.
    page = z.build_scatter_chart("", x=[0, 1, 2], y=[0, 1, 2], color_groups=["A", "a", "A "], variant="groups")
    assert svg_of(page).count('data-legend="1"') == 3


def test_labeled_labels():
    label = "x" * 25
    page = z.build_scatter_chart("", x=[0, 1, 2, 3], y=[0, 1, 2, 3], labels=[label, "", "<" * 20, "\u00e9" * 11],
                                 variant="labels", color_hex=0x10B981)
    texts = re.findall(r'paint-order="stroke">(.*?)</text>', svg_of(page))
    # Longer than 20 bytes: cut (never inside a character), an ellipsis and the whole text in a title.
    assert texts == ["x" * 20 + "\u2026<title>" + label + "</title>", "&lt;" * 20,
                     "\u00e9" * 10 + "\u2026<title>" + "\u00e9" * 11 + "</title>"]
    assert groups_of(page)[0] == '<g data-idx="0">'
    assert set(point_fills(page)) == {"10b981"}
    # The label stands 5 pixels above a marker of radius point_size.
    page = z.build_scatter_chart("", x=[0, 1], y=[0, 1], labels=["p", "q"], variant="labels")
    cy = re.findall(r'<circle cx="\d+" cy="(\d+)"', svg_of(page))
    ly = re.findall(r'<text x="\d+" y="(\d+)" text-anchor="middle" font-family="Arial,sans-serif" '
                    r'font-size="10" font-weight="600"', svg_of(page))
    assert [int(c) - 10 for c in cy] == [int(y) for y in ly]


def test_symbol_shapes():
    page = z.build_scatter_chart("", x=list(range(9)), y=list(range(9)), variant="markers")
    shapes = re.findall(r"<g data-idx=[^>]*><(\w+)", svg_of(page))
    assert shapes == ["circle", "rect", "polygon", "polygon", "g", "g", "polygon", "polygon", "circle"]
    assert 'data-zq="56,38,824,410"' in svg_of(page) and 'stroke-width="1.20"' in svg_of(page)
    page = z.build_scatter_chart("", x=[0, 1, 2], y=[0, 1, 2], symbols=["star", "", "hexagon"], stroke_width=2.5,
                                 variant="shapes")
    assert re.findall(r"<g data-idx=[^>]*><(\w+)", svg_of(page)) == ["polygon", "rect", "circle"]
    assert 'stroke-width="2.50"' in svg_of(page)
    page = z.build_scatter_chart("", x=[0, 1, 2, 3], y=[0, 1, 2, 3], color_groups=["a", "b", "c"],
                                 variant="symbols")
    svg = svg_of(page)
    assert 'data-zq="56,38,684,410"' in svg
    # The ungrouped fourth point cycles by its own position (a triangle) in the single colour.
    assert re.findall(r"<g data-idx=[^>]*><(\w+)", svg) == ["circle", "rect", "polygon", "polygon"]
    assert point_fills(page) == ["6366f1", "f43f5e", "10b981", "6366f1"]
    assert '<circle cx="758" cy="48" r="6.00" fill="#6366f1" fill-opacity="0.85"' in svg
    assert '<rect x="753" y="65" width="10" height="10"' in svg
    assert re.findall(r'fill="#374151">([^<]*)</text>', svg) == ["a", "b", "c"]


DEMO_STYLES = {"basic": "default", "categorical": "categorical", "gradient": "gradient", "symbols": "symbols",
               "labeled": "labeled", "regression": "regression", "galaxy": "glow", "nova": "nova",
               "deluxe": "stellar"}


def test_demos_draw_their_style():
    keys = [v["key"] for v in z.chart_variants()["scatter"]["variants"]]
    assert keys == list(DEMO_STYLES)
    for key, style in DEMO_STYLES.items():
        scope = {}
        exec(z.demo("scatter", key), scope)
        page = scope["c"]
        parse_svg(page)
        assert renderer_of(page) == style, key
    scope = {}
    exec(z.demo("scatter", "categorical"), scope)
    assert svg_of(scope["c"]).count('data-legend="1"') == 3


@pytest.mark.parametrize("case", sorted(point_truth.USER_DATA))
@pytest.mark.parametrize("style", ["basic", "categorical", "gradient", "symbols", "labeled", "regression", "glow",
                                   "nova", "stellar"])
def test_user_data_axes(style, case):
    """Every style's ticks tell the truth about huge, tiny, signed, equal and
    single values, and place each point by them."""
    x, y = point_truth.USER_DATA[case]
    n = len(x)
    page = z.build_scatter_chart("Points", x=x, y=y, labels=[f"P{i}" for i in range(n)],
                                 categories=["a", "b"] * (n // 2) + ["a"] * (n % 2), symbols=["circle"] * n,
                                 variant=style)
    root = parse_svg(page)
    groups = [g for g in root.iter(point_truth.NS + "g") if "data-idx" in g.attrib]
    assert len(groups) == n
    point_truth.check_points(root, [(x[i], y[i], *point_truth.first_circle(g)) for i, g in enumerate(groups)])
    # Hover values read as the data, whatever their size.
    if "data-x" in groups[0].attrib:
        assert [float(g.get("data-x")) for g in groups] == pytest.approx(x, rel=0.01)


def test_user_data_numbers_beside_the_points():
    # The colour bar's ends and the fitted equation read in a form that tells
    # their values (two decimals would read 0.00, or ten digits).
    x, y = point_truth.USER_DATA["micro"]
    bar = svg_of(z.build_scatter_chart("", x=x, y=y, variant="gradient"))
    # The colour bar's values are data: their grey as dark as reads at 3:1 on white.
    assert re.findall(r'fill="#8896aa">([^<]*)</text>', bar) == ["2.5e-6", "7e-7"]
    x, y = point_truth.USER_DATA["billions"]
    eq = svg_of(z.build_scatter_chart("", x=x, y=y, variant="regression"))
    assert re.search(r'monospace" font-size="11" fill="#e0e7ff">y = 0\.\d{3}x \+ -?\d+(\.\d+)?M ', eq)
    # Many groups: the legend wraps inside the picture, or ends in "+N more".
    names = [f"Group {k:02d} of the regional sales" for k in range(40)]
    for style in ("categorical", "symbols"):
        page = z.build_scatter_chart("", x=list(range(40)), y=list(range(40)), categories=names, variant=style)
        texts_inside(parse_svg(page))
        assert "more<title>" in svg_of(page) or style == "symbols"


def test_user_data_labels_keep_apart():
    # Labels that would cover one drawn before are left out; their points
    # carry the name for the card.
    page = z.build_scatter_chart("", x=[1, 1, 1, 9], y=[1, 1, 1, 9], labels=["a", "b", "c", "d"], variant="labeled")
    assert re.findall(r'paint-order="stroke">([^<]*)</text>', svg_of(page)) == ["a", "d"]
    assert groups_of(page) == ['<g data-idx="0">', '<g data-idx="1" data-lbl="b">', '<g data-idx="2" data-lbl="c">',
                               '<g data-idx="3">']
