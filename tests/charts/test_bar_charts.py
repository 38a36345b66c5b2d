"""The bar family through `build_bar`, `build_grouped_bar` and `build_stacked_bar`:
worked pages, the style and theme words, the finisher choice, the series bars."""

import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"

# Worked examples; each golden SVG was checked against the layout rules by hand.
GOLDEN_CASES = {
    # ymax 4, ymin -3, zero line at 262, bars 273 wide at x 91 and 433.
    "bar_relative": dict(title="", labels=["A", "B"], values=[[3, -2], [1, -1]], variant="relative"),
    # 25 icons in columns of 10, 10, 5 standing at y = 316 - 28k; 7 in one column; the unit
    # line at y 40, clear of the value "25.00" that stands under its end.
    "bar_pictogram": dict(title="", labels=["a", "b"], values=[25, 7], variant="pictogram",
                          unit_description="people & pets"),
    # Left edges 85, 292, 499, 706; axis -2 to 4, the zero line at 298: the zero bar
    # lies on it (one pixel), the negative bar hangs 130 px from it.
    "bar_deluxe": dict(title="D", labels=["a", "b", "c", "d"], values=[4, 1, 0, -2], variant="deluxe",
                       show_values=True),
    # Bars at y 56, 154, 251, 349, 60 high from the zero line at x 328; ticks -2 to 4 at x 52 ... 880.
    "bar_deluxe_horizontal": dict(title="D", labels=["a", "b", "c", "d"], values=[4, 1, 0, -2], theme="neon",
                                  orientation="horizontal", gridlines=True),
    # Bevel 25, highlight strip 39; no bevel on the flat bar; -2 hangs from the zero line.
    "bar_prism": dict(title="P", labels=["a", "b", "c", "d"], values=[4, 1, 0, -2], variant="prism",
                      show_values=True),
}


@pytest.mark.parametrize("name", sorted(GOLDEN_CASES))
def test_golden_pages(name):
    chart = z.build_bar(**GOLDEN_CASES[name])
    parse_svg(chart)
    # The theme's filter ids carry the page's number.
    assert re.sub(r"-p\d+", "-pN", svg_of(chart)) == (GOLDEN_DIR / f"{name}.svg").read_text()


def renderer_of(page):
    """Which renderer drew a page, told by the marks only it writes."""
    svg = svg_of(page)
    checks = [
        ("deluxe-h", 'id="dlxg0" x1="0" y1="0" x2="1"'), ("deluxe", 'id="dlxg0"'), ("prism", 'id="prsmg0"'),
        ("grouped-h", 'data-zq="38,120,'), ("grouped", 'stroke-width="0.4"/>'), ("grouped_stacked", 'data-stack="'),
        ("marimekko", ">w=1.00<"), ("pictogram", 'data-zq="60,60,'), ("multicategory", 'data-zq="56,42,684,368"'),
        ("stacked", 'rx="3" stroke="#fff" stroke-width="0.5"/>'), ("relative", 'stroke="#fff" stroke-width="0.5"/>'),
        ("basic-h", 'data-zq="132,'), ("basic", 'rx="2"/>'),
    ]
    return next(name for name, mark in checks if mark in svg)


DATA = dict(labels=["a", "b"], values=[1, 2], series_names=["s"])


@pytest.mark.parametrize("variant,theme,orientation,renderer,rotated", [
    (None, None, None, "basic", False),
    ("basic", None, None, "basic", False),
    ("Grouped", None, None, "basic", False),
    ("grouped_stacked ", None, None, "basic", False),
    ("hbar", None, None, "basic-h", False),
    ("h", None, None, "basic-h", False),
    (None, None, "horizontal", "basic-h", False),
    ("group", None, None, "grouped", False),
    ("grouped", None, "horizontal", "grouped-h", False),
    ("stack", None, None, "stacked", False),
    ("rel", None, None, "relative", False),
    ("relative", None, "horizontal", "relative", True),
    ("groupstack", None, None, "grouped_stacked", False),
    ("grouped-stacked", None, None, "grouped_stacked", False),
    ("grouped_stacked", None, None, "grouped_stacked", False),
    ("mosaic", None, None, "marimekko", False),
    ("icon", None, None, "pictogram", False),
    ("hierarchical", None, None, "multicategory", False),
    ("premium", None, None, "deluxe", False),
    ("deluxe", None, "horizontal", "deluxe", True),
    ("crystal", None, None, "prism", False),
    # A theme picks its own lit style only where no style was asked for;
    # a chosen style stands under every theme.
    (None, "dark", None, "deluxe", False),
    (None, "dark", "horizontal", "deluxe-h", False),
    (None, "glass", None, "prism", False),
    ("stacked", "deluxe", None, "stacked", False),
    ("stacked", "deluxe", "horizontal", "grouped-h", False),
    ("relative", "dark", "horizontal", "relative", True),
    ("horizontal", "glass", None, "basic-h", False),
    ("relative", "rainbow", "horizontal", "relative", True),
    ("relative", "aurora", None, "relative", False),
    ("relative", "fire", None, "relative", False),
    ("relative", "ice", None, "relative", False),
    ("basic", "Deluxe", None, "basic", False),
])
def test_style_theme_and_finisher(variant, theme, orientation, renderer, rotated):
    kwargs = {k: v for k, v in dict(variant=variant, orientation=orientation).items() if v is not None}
    page = str(z.build_bar("T", theme=theme, **DATA, **kwargs))
    assert renderer_of(page) == renderer
    assert ("zq-rot-wrap" in page) == rotated


def bars(chart):
    return [r.attrib for r in parse_svg(chart).iter("{http://www.w3.org/2000/svg}rect") if "data-idx" in r.attrib]


def test_series_bars_sort_moves_categories_not_series():
    cards = z.build_hover_json([f"c{i}" for i in range(6)])
    chart = z.build_grouped_bar("", ["a", "b", "c"], [1, 5, 3, 1, 1, 1], series_names=["x", "y"],
                                sort_order="desc", hover_json=cards)
    got = [(b["data-idx"], b["data-series"], b["data-lbl"], b["fill"]) for b in bars(chart)]
    # Totals a 2, b 6, c 4.
    assert got == [("0", "0", "x \u2014 b", "#6366f1"), ("1", "1", "y \u2014 b", "#f43f5e"),
                   ("2", "0", "x \u2014 c", "#6366f1"), ("3", "1", "y \u2014 c", "#f43f5e"),
                   ("4", "0", "x \u2014 a", "#6366f1"), ("5", "1", "y \u2014 a", "#f43f5e")]
    # The card given for (category j, series s), item j * 2 + s, moves with its bar.
    assert [c["title"] for c in hover_data(chart)] == ["c2", "c3", "c4", "c5", "c0", "c1"]
    ticks = re.findall(r'class="zq-xt">([^<]*)<', svg_of(chart))
    assert ticks == ["b", "c", "a"]
    legend = re.findall(r'<g data-legend="1" data-series="(\d)"><rect [^>]*fill="(#\w+)"', svg_of(chart))
    assert legend == [("0", "#6366f1"), ("1", "#f43f5e")]


def test_series_bars_labels_and_value_labels():
    long = "Quarterly revenue & more"
    chart = z.build_grouped_bar("", [long, "b"], [100, 3], series_names=["<s>"], show_values=True)
    svg = svg_of(chart)
    parse_svg(chart)
    # The tick label keeps 16 bytes and says so with an ellipsis, its whole
    # text in a <title>; data-lbl keeps the whole label, all escaped.
    assert 'class="zq-xt">Quarterly revenu\u2026<title>Quarterly revenue &amp; more</title></text>' in svg
    assert 'data-lbl="&lt;s&gt; \u2014 Quarterly revenue &amp; more"' in svg
    # 100 fills the plot (386 px) and is labelled; 3 is 11 px long and is not.
    assert re.findall(r'font-size="8" fill="#1a202c">([^<]*)<', svg) == ["100.00"]
    stacked = svg_of(z.build_stacked_bar("", ["a", "b"], [100, 3], series_names=["s"], show_values=True))
    assert 'font-size="8"' not in stacked


def test_series_bars_short_and_long_series():
    chart = z.build_bar("", ["a", "b", "c"], [[4], [1, 2, 3, 1000]], variant="grouped")
    got = [(b["data-v"], b["height"]) for b in bars(chart)]
    # The short series draws zeros; the value 1000 past the labels plays no part.
    assert got == [("4.00", "386.00"), ("1.00", "96.50"), ("0.00", "0.00"), ("2.00", "193.00"),
                   ("0.00", "0.00"), ("3.00", "289.50")]
    horizontal = bars(z.build_bar("", ["a"], [[0]], variant="grouped", orientation="h"))
    assert horizontal[0]["width"] == "1.00"


def test_stacked_negative_pieces_hang_from_the_zero_line():
    # 3 and 2 pile up from the zero line, -4 hangs below it; the axis holds -4 to 5.
    chart = z.build_stacked_bar("", ["a"], [[3], [-4], [2]])
    assert re.findall(r'class="zq-yt">([^<]*)<', svg_of(chart)) == ["-4", "-2", "0", "2", "4", "6"]
    # 386 px for 10 units from -4 at y 428: zero at 273.60, 3 at 157.80, 5 at 80.60.
    assert [(b["y"], b["height"]) for b in bars(chart)] == [
        ("157.80", "115.80"), ("273.60", "154.40"), ("80.60", "77.20")]
    assert '<line x1="56" y1="273" x2="940" y2="273" stroke="#94a3b8" stroke-width="1" class="zq-zl"/>' in svg_of(chart)


def test_multicategory_negative_hangs_from_the_zero_line():
    svg = svg_of(z.build_bar("", ["Q1", "Q2", "Q3"], [[2, -1]], variant="multi", super_categories=["H1", "H1"]))
    rects = re.findall(r'<rect [^>]*data-series="0"[^>]* x="(-?\d+)" y="(-?\d+)" width="\d+" height="(\d+)" '
                       r'fill="#6366f1"/>', svg)
    # Plot height 368 on a 900 x 480 page from -1 to 2: the zero line at 288.
    assert re.findall(r'class="zq-yt">([^<]*)<', svg) == ["-1", "0", "1", "2"]
    assert [(y, h) for _, y, h in rects] == [("42", "246"), ("288", "122"), ("288", "1")]
    # Two groups: H1 over Q1, Q2 and the empty super-category over Q3.
    assert re.findall(r'font-weight="600" fill="#334155">([^<]*)</text>', svg) == ["H1", ""]


def test_command_inputs():
    def series(chart):
        got = {}
        for b in bars(chart):
            name = b["data-lbl"].split(" \u2014 ")[0]
            got.setdefault(name, []).append(b["data-v"])
        return got
    assert series(z.build_grouped_bar("", ["a", "b"], [1, 2, 3])) == {"": ["1.00", "3.00", "2.00", "0.00"]}
    assert series(z.build_grouped_bar("", ["a", "b"], [[1, 2], [3]], series_names=["x"])) == {
        "x": ["1.00", "2.00"], "S2": ["3.00", "0.00"]}
    assert series(z.build_bar("", ["a", "b"], [[1, 2], [3]], series_names=["a"], variant="grouped")) == {
        "a": ["1.00", "2.00"], "S2": ["3.00", "0.00"]}
    assert series(z.build_grouped_bar("", ["a", "b"], [5, 6], series_names=["x", "y", "z"]))["z"] == ["0.00"] * 2
    assert 'width="1100" height="480"' in svg_of(z.build_grouped_bar("", ["a"], [1]))
    assert 'width="600" height="300"' in svg_of(z.build_stacked_bar("", ["a"], [1], width=600, height=300))
    # show_text stands in for show_values in build_bar only.
    labelled = 'font-size="8" fill="#1a202c"'
    assert labelled in svg_of(z.build_bar("", ["a"], [[5]], variant="grouped", show_text=True))
    assert labelled not in svg_of(z.build_grouped_bar("", ["a"], [5], show_text=True))
    assert "zq-gl" not in svg_of(z.build_grouped_bar("", ["a"], [5], gridlines=False))
    assert "zq-gl" in svg_of(z.build_grouped_bar("", ["a"], [5], gridlines=True))


def icon_count(svg):
    """The pictogram's icons: the rounded squares of each category's one path."""
    paths = re.findall(r'<g data-idx="\d+" data-slot="\d+"[^>]*><rect [^>]*/>(?:<path d="([^"]*)")?', svg)
    return sum(len(re.findall(r"[Mm]-?\d+,-?\d+h\d+a3,3 0 0 1 3,3v\d+a3,3 0 0 1-3,3h-\d+a3,3 0 0 1-3-3v-\d+a3,3 0 0 1 3-3z", d))
               for d in paths)


def test_pictogram_refuses_a_page_too_large():
    with pytest.raises(ValueError, match=r"^pictogram needs 1000000000 icons, more than 1000000: raise units_per_icon$"):
        z.build_bar("", ["a"], [1e9], variant="icon")
    chart = z.build_bar("", ["a"], [1e9], variant="icon", units_per_icon=1e4)
    assert icon_count(svg_of(chart)) == 100000


@pytest.mark.parametrize("values, units, unit_text, value_text, icons, caption_y", [
    ([25, 7], None, "1.00", "25.00", 32, 40),              # the first value under the unit line
    ([130, 90], 2.0, "2.00", "90.00", 110, 48),            # the first value right of it: kept
    ([1.2e-6, 4.1e-6], None, "5e-7", "4.1e-6", 10, 40),   # a unit from the data, values readable
    ([0.042, 0.875], None, "0.05", "0.88", 19, 40),        # shares: the small one still draws
    ([0.0, 0.0], None, "1.00", "0.00", 0, 40),
])
def test_pictogram_unit_reads_the_data(values, units, unit_text, value_text, icons, caption_y):
    extra = {} if units is None else dict(units_per_icon=units)
    svg = svg_of(z.build_bar("", ["first", "second"], values, variant="icon", unit_description="u", **extra))
    assert f'<text x="50" y="{caption_y}" font-family="Arial,sans-serif" font-size="10" fill="#6b7280">' \
           f'Each icon = {unit_text} u</text>' in svg
    assert f'>{value_text}</text>' in svg
    assert icon_count(svg) == icons


def test_grouped_stacked_and_marimekko_pages():
    svg = svg_of(z.build_bar("", ["a"], [[1], [2], [3]], variant="groupstack", offset_groups=["1"]))
    # Series 0 and 1 share the stack keyed "1"; series 2 stands alone.
    xs = re.findall(r'<rect [^>]*data-series="\d"[^>]* x="(\d+)" y="\d+" width="(\d+)"', svg)
    assert xs[0] == xs[1] != xs[2]
    svg = svg_of(z.build_bar("", ["N", "S"], [[42, 18], [18, 0], [24, -1]], variant="marimekko",
                             widths=[2, 1], show_values=True))
    assert re.findall(r'>w=([^<]*)<', svg) == ["2.00", "1.00"]
    # Column N spans 2/3 of 684 px; its segments share the plot height 42 : 18 : 24.
    segs = re.findall(r'<rect [^>]*data-series="\d"[^>]* x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill', svg)
    assert segs[:3] == [("56", "235", "456", "193"), ("56", "152", "456", "83"), ("56", "42", "456", "110")]
    assert re.findall(r'font-weight="600">([^<]*)<', svg)[:3] == ["42.00", "18.00", "24.00"]


def test_marimekko_captions_of_many_narrow_columns_are_fitted():
    labels = [f"2024-01-{i:03d}" for i in range(200)]
    svg = svg_of(z.build_bar("", labels, [[1.0] * 200, [2.0] * 200], variant="marimekko"))
    captions = re.findall(r'<text x="(\d+)" y="\d+" text-anchor="end" transform="rotate\(-45[^>]*>([^<]*)<', svg)
    # Thinned and slanted, each drawn whole, none closer to the next than a line of text.
    assert 10 < len(captions) < 100 and all(text in labels for _, text in captions)
    xs = [int(x) for x, _ in captions]
    assert min(b - a for a, b in zip(xs, xs[1:])) >= 10
    assert "w=" not in svg


def test_stacked_piece_of_a_small_value_keeps_a_pixel():
    svg = svg_of(z.build_bar("", ["a", "b"], [[12.49, 4999.99], [9.8, 3765.7]], variant="stacked"))
    heights = [float(h) for h in re.findall(r'<rect data-idx="\d+"[^>]* height="([\d.]+)"', svg)]
    assert len(heights) == 4 and min(heights) == 1.0 and max(heights) > 150


def test_every_style_parses_as_xml():
    for variant in ["basic", "hbar", "grouped", "stacked", "relative", "groupstack", "mekko", "icon", "multi",
                    "deluxe", "prism"]:
        try:
            chart = z.build_bar("<T&>", ["a&b", "<c>"], [[1, -2], [3, 4]], variant=variant, series_names=["'x'"],
                                offset_groups=["g"], super_categories=["\"s\""], unit_description="<u>")
        except ValueError as e:
            assert "has nothing to draw" in str(e)
            continue
        parse_svg(chart)
    with nothing_to_draw():
        z.build_bar("", [], [])


# The layout facts a page's re-layout reads: orientation, mode and the value
# axis' ends on the SVG, each bar's and each category label's slot.
@pytest.mark.parametrize("chart, facts, slots", [
    (lambda: z.build_bar_chart("", ["a", "b", "c"], [3, -2, 5]), "v plain -2 6", [0, 1, 2]),
    (lambda: z.build_hbar("", ["a", "b"], [2, 1]), "h plain 0 2", [0, 1]),
    (lambda: z.build_bar_chart("", ["a", "b", "c"], [1, 3, 2], sort_order="desc"), "v plain 0 3", [0, 1, 2]),
    (lambda: z.build_grouped_bar("", ["a", "b"], [1, 5, 3, 2], series_names=["x", "y"]), "v group 0 5",
     [0, 0, 1, 1]),
    (lambda: z.build_stacked_bar("", ["a", "b"], [1, 5, 3, 2], series_names=["x", "y"], orientation="horizontal"),
     "h stack 0 7", [0, 0, 1, 1]),
])
def test_bar_pages_write_their_layout_facts(chart, facts, slots):
    svg = svg_of(chart())
    assert re.search(r'<svg [^>]*data-zq-bars="([^"]*)"', svg).group(1) == facts
    # A bar's slot, value and label: its own, or its page's facts.
    bars = [r for r in parse_svg(svg).iter("{http://www.w3.org/2000/svg}rect") if r.get("data-idx") is not None]
    assert [int(r.get("data-slot")) for r in bars] == slots
    labels = re.findall(r'<text [^>]*data-slot="(\d+)"[^>]*>([^<]*)<', svg)
    assert [int(s) for s, _ in labels] == sorted(set(slots))
    # Every bar's category is its slot's label.
    names = dict((int(s), t) for s, t in labels)
    assert all(r.get("data-v") is not None for r in bars)
    assert all(r.get("data-lbl").split(" \u2014 ")[-1] == names[int(r.get("data-slot"))] for r in bars)
    # Series bars carry the layout in their page script from the start; plain
    # bars get it, once, from the methods whose entries lay them out again
    # (an order or bars laid across their renderer draws itself), and, on a
    # page made a Chart of its own, from every method that lays them out.
    page = chart()
    layouts = (lambda c: str(c).count("function barInit("))
    assert layouts(page) == (0 if "plain" in facts else 1)
    assert layouts(page.sort_by("asc")) == layouts(page.flip().horizontal()) == layouts(page)
    assert layouts(page.legend().flip().show_labels()) == 1
    own = z.Chart(str(page) + "\n")  # a page this process did not make: no drawing kept
    for again in (own.sort_by("asc"), own.legend().flip().show_labels(), own.flip().horizontal()):
        assert layouts(again) == 1


# A bar costs its geometry and its card index; its value, label, series and
# slot are stated once for the page, so a page grows by little more than that
# a bar (the bytes are fixed: no machine changes them). Past a few hundred
# bars the labels are thinned and the bars are a pixel thin.
@pytest.mark.parametrize("build, most", [
    (lambda labels, values: z.build_bar_chart("b", labels, values), 100),
    (lambda labels, values: z.build_hbar("b", labels, values), 100),
    (lambda labels, values: z.build_bar("b", labels, values, variant="prism"), 400),
    (lambda labels, values: z.build_bar("b", labels, values, variant="deluxe"), 400),
], ids=["bar", "hbar", "prism", "deluxe"])
def test_bytes_per_extra_bar(build, most):
    def size(n):
        return len(str(build([f"b{i}" for i in range(n)], [round(1 + (i * 37) % 997 / 7, 2) for i in range(n)])).encode())
    n = 10_000
    assert (size(2 * n) - size(n)) / n <= most
