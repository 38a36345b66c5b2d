"""Ridgeline charts through `build_ridgeline_chart`: the command's options
and words, the shared frame, the marks of each style, empty input, and the
fixes to the ridge weight, the top ridge's headroom and degenerate samples."""

import json
import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"
THREE = dict(categories=["a", "b", "c"] * 3, values=[1, 5, 9, 2, 6, 10, 3, 7, 11])


def series_groups(chart):
    return re.findall(r'<g data-series="(\d+)">', svg_of(chart))


def legend_names(chart):
    return re.findall(r'<g data-legend="1" data-series="\d+">.*?<text[^>]*>([^<]*)</text>', svg_of(chart))


def ridge_labels(chart):
    """The ridge names, a cut one without its <title>."""
    return re.findall(r'font-weight="600" fill="#[0-9a-f]{6}">([^<]*)(?:<title>[^<]*</title>)?</text>', svg_of(chart))


def polylines(chart):
    return re.findall(r'<polyline [^>]*points="([^"]*)"', svg_of(chart))


def peak_y(points):
    return min(float(p.split(",")[1]) for p in points.split())


def x_of(value, lo, hi, width=900, categories=1):
    pad = 0.12 * (hi - lo)
    plot_width = width - (150 if categories < 2 else 260)
    return f"{130 + plot_width * ((value - (lo - pad)) / ((hi - lo) * 1.24)):.2f}"


@pytest.mark.parametrize("options,labels,mark", [
    (dict(categories=["x", "y"], labels=["y", "x"], values=[1, 2]), ["x", "y"], None),
    (dict(labels=["p", "q"], values=[1, 2]), ["q", "p"], None),
    (dict(labels=["p", "q"], values=[1, 2], variant="q"), ["q", "p"], 'stroke-dasharray="3,3"'),
    (dict(labels=["p", "q"], values=[1, 2], variant="no_overlap"), ["q", "p"], 'fill-opacity="0.35"'),
    (dict(labels=["p", "q"], values=[1, 2], variant="neon"), ["q", "p"], 'id="dlxrf"'),
    (dict(labels=["p", "q"], values=[1, 2], variant="Basic"), ["q", "p"], 'fill="#ffffff"'),
    (dict(labels=["p", "q"], values=[1, 2], variant=" rug"), ["q", "p"], 'fill="#ffffff"'),
    (dict(labels=["p", "q"], values=[1, 2]), ["q", "p"], 'fill-opacity="0.22"'),
])
def test_command_table(options, labels, mark):
    chart = z.build_ridgeline_chart("", **options)
    assert ridge_labels(chart) == labels  # last category drawn first
    if mark:
        assert mark in svg_of(chart)
    if options.get("variant") in (None, "Basic", " rug"):
        assert "stroke-opacity=\"0.55\"" not in svg_of(chart)


def test_command_defaults_and_palette():
    chart = z.build_ridgeline_chart("", labels=["a", "b"], values=[1, 2])
    assert 'width="900" height="520"' in svg_of(chart)
    assert '<polyline' in svg_of(chart) and 'stroke="#6366f1"' in svg_of(chart)
    # An empty palette counts as absent; a given one is used.
    assert 'stroke="#6366f1"' in svg_of(z.build_ridgeline_chart("", labels=["a", "b"], values=[1, 2], palette=[]))
    red = z.build_ridgeline_chart("", labels=["a", "b"], values=[1, 2], palette=[0xFF0000])
    assert 'stroke="#ff0000"' in svg_of(red) and 'stroke="#6366f1"' not in svg_of(red)
    # Overlap 0 stays 0: each ridge is exactly one row tall (476 / 2 = 238).
    flat = z.build_ridgeline_chart("", labels=["a", "b"], values=[1, 5], overlap=0)
    assert [round(peak_y(p)) for p in polylines(flat)] == [238, 0]


def test_rows_of_a_list_of_lists():
    chart = z.build_ridgeline_chart("", ["one"], [[1, 2, 3], [4, 5, 6]])
    assert legend_names(chart) == ["one", "G2"]
    # Values without any key list draw one ridge rather than an empty page.
    assert ridge_labels(z.build_ridgeline_chart("", values=[1, 2])) == ["Series"]


@pytest.mark.parametrize("options", [dict(), dict(values=[], labels=[]), dict(categories=["a"], values=[])])
def test_empty_input_gives_an_empty_page(options):
    with nothing_to_draw():
        z.build_ridgeline_chart("", **options)


def test_frame_ticks_gridlines_and_labels():
    chart = z.build_ridgeline_chart("", categories=["abcdefghijklmn", "abcdefghijkl&<x"], values=[-1, 1],
                                    gridlines=True)
    svg = svg_of(chart)
    ticks = re.findall(r'class="zq-xt">([^<]*)<', svg)
    assert len(ticks) == 7 and ticks[0] == "-1.24" and ticks[3] == "0.00" and ticks[6] == "1.24"
    assert svg.count('class="zq-gl"') == 7 and '<line x1="130" y1="0" x2="130" y2="476"' in svg
    # 14 bytes, escaped after the cut, then "…" (the whole label in a <title>).
    assert ridge_labels(chart) == ["abcdefghijkl&amp;&lt;\u2026", "abcdefghijklmn"]
    assert "<title>abcdefghijkl&amp;&lt;x</title>" in svg
    parse_svg(chart)
    assert 'class="zq-gl"' not in svg_of(z.build_ridgeline_chart("", categories=["a"], values=[1]))


@pytest.mark.parametrize("variant", ["basic", "gradient", "deluxe"])
def test_golden_pages(variant):
    chart = z.build_ridgeline_chart("Ridges", variant=variant, x_label="Value", y_label="Group", **THREE)
    path = GOLDEN_DIR / f"ridgeline_{variant}.svg"
    assert normalised(svg_of(chart)) == path.read_text()


def test_groups_in_reverse_order_and_one_category():
    chart = z.build_ridgeline_chart("T", **THREE)
    assert series_groups(chart) == ["2", "1", "0"]
    assert legend_names(chart) == ["a", "b", "c"]
    single = z.build_ridgeline_chart("T", categories=["a"], values=[1, 2, 3])
    assert legend_names(single) == [] and '<line x1="130" y1="476" x2="880"' in svg_of(single)


def test_top_ridge_keeps_headroom():
    # One category with a title: the peak reaches `top` (36) and no higher.
    for variant in ["basic", "deluxe", "spaced"]:
        chart = z.build_ridgeline_chart("T", categories=["a"], values=[1, 2, 3], variant=variant)
        assert peak_y(polylines(chart)[0]) >= 36, variant


def test_no_thinning_weight():
    # 41 values are not drawn twice as tall as 40 of the same shape.
    base = [float(i % 8) for i in range(40)]
    chart = z.build_ridgeline_chart("", categories=["a"] * 40 + ["b"] * 41, values=base + base + [0.0])
    top_a, top_b = (peak_y(p) for p in polylines(chart)[::-1])
    heights = (285 - top_a, 475 - top_b)
    assert 0.8 < heights[0] / heights[1] < 1.25


def test_equal_values_draw_a_bump():
    chart = z.build_ridgeline_chart("", categories=["a", "a", "b"], values=[2, 2, 9])
    heights = [b - peak_y(p) for p, b in zip(polylines(chart)[::-1], (285, 475))]
    assert min(heights) > 100


def test_gradient_defs():
    svg = svg_of(z.build_ridgeline_chart("", variant="fade", **THREE))
    ids = re.findall(r'<linearGradient id="(zq-rdg-\d+)"[^>]*><stop offset="0%" stop-color="(#[0-9a-f]+)"', svg)
    assert ids == [("zq-rdg-0", "#6366f1"), ("zq-rdg-1", "#f43f5e"), ("zq-rdg-2", "#10b981")]
    assert re.findall(r'fill="url\(#zq-rdg-(\d)\)"', svg) == ["2", "1", "0"]


@pytest.mark.parametrize("n,colours", [
    (1, ["#440154"]), (2, ["#440154", "#fde725"]), (3, ["#440154", "#21918c", "#fde725"]),
    (4, ["#440154", "#32678b", "#4ab670", "#fde725"]),
    (5, ["#440154", "#3b528b", "#21918c", "#5ec962", "#fde725"]),
    (6, ["#440154", "#3d4280", "#2b788c", "#39a77b", "#7ecf56", "#fde725"]),
])
def test_heatmap_colours(n, colours):
    chart = z.build_ridgeline_chart("", categories=[str(i) for i in range(n)], values=list(range(n)), variant="heat")
    fills = re.findall(r'fill="(#[0-9a-f]{6})" fill-opacity="0.85"', svg_of(chart))
    assert fills[::-1] == colours and "data-legend" not in svg_of(chart)


def test_deluxe_pairs_and_no_legend():
    chart = z.build_ridgeline_chart("", categories=[str(i) for i in range(7)], values=list(range(7)),
                                    variant="aurora")
    outlines = re.findall(r'<polyline [^>]*stroke="(#[0-9a-f]+)" stroke-width="1.80"', svg_of(chart))
    assert outlines[::-1] == ["#06b6d4", "#06b6d4", "#22d3ee", "#8b5cf6", "#f43f5e", "#f59e0b", "#10b981"]
    assert "data-legend" not in svg_of(chart)


def test_spaced_and_lines():
    spaced = svg_of(z.build_ridgeline_chart("", variant="spaced", overlap=2, **THREE))
    assert spaced.count('fill-opacity="0.35"') == 3 and 'fill="#ffffff"' not in spaced
    assert 'stroke-width="1.80"' in spaced
    lines = svg_of(z.build_ridgeline_chart("", variant="outline", **THREE))
    assert "<path" not in lines and lines.count('stroke-width="2.40"') == 3


def test_mean_marker():
    chart = z.build_ridgeline_chart("", categories=["a"] * 4, values=[1, 2, 3, 6], variant="mean")
    line = re.search(r'<line x1="([^"]+)" y1="([^"]+)" x2="\1" y2="475" stroke="#6366f1" stroke-width="1.6" '
                     r'stroke-dasharray="4,3"/><circle cx="\1" cy="475" r="4.5"', svg_of(chart))
    assert line and line.group(1) == x_of(3, 1, 6)
    assert float(line.group(2)) > peak_y(polylines(chart)[0])  # below the peak near 2.2


@pytest.mark.parametrize("n,ticks", [(200, 200), (201, 101), (400, 200), (401, 134), (1000, 200)])
def test_rug_strides(n, ticks):
    chart = z.build_ridgeline_chart("", categories=["a"] * n, values=[float(i) for i in range(n)], variant="rug")
    svg = svg_of(chart)
    found = re.findall(r'<line x1="([^"]+)" y1="475" x2="\1" y2="482.00" stroke="#6366f1" stroke-width="0.8" '
                       r'stroke-opacity="0.55"/>', svg)
    # The densities' tails reach below zero: the axis reads from a zero
    # tick, where the first value's rug mark stands.
    zero = re.search(r'<text x="([^"]+)" y="490" text-anchor="middle"[^>]*>0</text>', svg)
    assert len(found) == ticks and float(found[0]) == pytest.approx(float(zero.group(1)), abs=1)


@pytest.mark.parametrize("values,expected", [([4, 1, 3, 2], [1.75, 2.5, 3.25]), ([5, 5, 9, 5], [5, 5, 6]),
                                             ([7], [7, 7, 7])])
def test_quartile_marks(values, expected):
    chart = z.build_ridgeline_chart("", categories=["a"] * len(values), values=values, variant="iqr")
    marks = re.findall(r'<line x1="([^"]+)" y1="[^"]+" x2="\1" y2="475" stroke="#6366f1" stroke-width="([^"]+)"'
                       r'( stroke-dasharray="3,3")?/>', svg_of(chart))
    lo, hi = min(values), max(values)
    if lo == hi:
        lo, hi = lo - 1, hi + 1  # one value: the range is v +/- 1
    assert [m[0] for m in marks] == [x_of(q, lo, hi) for q in expected]
    assert [(m[1], bool(m[2])) for m in marks] == [("1.20", True), ("2.00", False), ("1.20", True)]


def test_no_data_idx_and_hover_cards_kept():
    cards = [{"title": "one", "kv": {}}, {"title": "two", "kv": {}}]
    chart = z.build_ridgeline_chart("", hover_json=json.dumps(cards), **THREE)
    assert "data-idx" not in svg_of(chart)
    assert [c["title"] for c in hover_data(chart)] == ["one", "two"]


def _density_pages():
    for key in [v["key"] for v in z.chart_variants()["ridgeline"]["variants"]]:
        yield f"ridgeline-{key}", lambda labels, values, key=key: z.build_ridgeline_chart("t", labels, values, variant=key)
    for key in [v["key"] for v in z.chart_variants()["kde"]["variants"]]:
        yield f"kde-{key}", lambda labels, values, key=key: z.build_kde_chart("t", labels, values, variant=key)


DENSITY_PAGES = dict(_density_pages())


@pytest.mark.parametrize("values", [[1e308, 1e308, 1.0, 2.0], [1.7e308, 1.2e308, 1.0, 2.0], [1e308, -1e308, 1.0, 2.0],
                                    [1.7e308, -1.7e308, 1.0, 2.0]])
@pytest.mark.parametrize("page", DENSITY_PAGES)
def test_curves_of_samples_near_the_float_limit_stay_in_the_picture(page, values):
    # Sums and grid steps past the largest double once turned every grid
    # point after the first few into the saturated two-decimal text.
    from extreme_cases import coordinates_outside
    chart = DENSITY_PAGES[page](["a", "a", "b", "b"], values)
    svg = svg_of(chart)
    assert "184467440737095516" not in svg and "2147483647" not in svg
    assert [c for c in coordinates_outside(parse_svg(chart)) if c[0] != "filter"] == []


@pytest.mark.parametrize("page", ["ridgeline-basic", "kde-basic", "kde-cumulative", "kde-histogram"])
@pytest.mark.parametrize("scale", [1e13, 1e300])
def test_curves_of_wide_samples_rise_as_those_of_plain_ones(page, scale):
    # Densities scale inversely with the data: no floor may flatten the
    # curves of wide data (their densities are far below 1e-12).
    base = [-2.0, -1.0, -0.5, 0.0, 0.3, 1.0, 2.5, -0.7, 0.1, 1.4]
    labels = ["a"] * 5 + ["b"] * 5

    def rise(values):
        svg = svg_of(DENSITY_PAGES[page](labels, values))
        marks = re.findall(r'<(?:path|polyline)[^>]* (?:d|points)="([^"]*)"', svg)
        ys = [float(y) for m in marks for y in re.findall(r",(-?[\d.]+)", m)]
        return max(ys) - min(ys)

    plain = rise(base)
    assert plain > 50
    assert rise([v * scale for v in base]) > 0.5 * plain
