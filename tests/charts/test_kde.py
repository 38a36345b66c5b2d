"""Density charts through `build_kde_chart`: the command's grouping and
words, the worked pages of the styles, empty input, and the fixes to the
curve weight, degenerate samples, tiny y labels, the opacity, bins and the
rug's legend toggling."""

import json
import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"


def series_groups(chart):
    return re.findall(r'<g data-series="(\d+)">', svg_of(chart))


def legend_names(chart):
    return re.findall(r'<g data-legend="1" data-series="\d+">.*?<text[^>]*>([^<]*)</text>', svg_of(chart))


def polylines(chart):
    return re.findall(r'<polyline [^>]*points="([^"]*)"', svg_of(chart))


def peak_y(points):
    return min(float(p.split(",")[1]) for p in points.split())


@pytest.mark.parametrize("options,names,style_mark", [
    (dict(values=[1, 2, 3], labels=["x", "y", "z"], categories=None), ["x", "y", "z"], None),
    (dict(values=[1, 2, 3]), None, None),                               # one group "Series", no legend
    (dict(categories=["a", "b", "a"], values=[1, 2, 3, 4]), ["a", "b"], None),
    (dict(categories=["b", "a", "A"], values=[1, 2, 3]), ["b", "a", "A"], None),
    (dict(categories=["a", "b"], values=[1, 2], variant="density", y_label=""), ["a", "b"], "Density (PDF)"),
    (dict(categories=["a", "b"], values=[1, 2], variant="compare"), ["a", "b"], 'stroke-linecap="round"'),
    (dict(categories=["a", "b"], values=[1, 2], variant="Gradient"), ["a", "b"], 'stroke-width="2" stroke-linejoin'),
])
def test_command_table(options, names, style_mark):
    options = {k: v for k, v in options.items() if v is not None}
    chart = z.build_kde_chart("", **options)
    if names is None:
        assert series_groups(chart) == ["0"] and legend_names(chart) == []
    else:
        assert legend_names(chart) == names
    if style_mark:
        assert style_mark in svg_of(chart)


def test_command_sizes_and_flags():
    chart = z.build_kde_chart("", values=[1, 2, 3], height=600)
    assert 'width="900" height="600"' in svg_of(chart)
    assert "<path" in svg_of(z.build_kde_chart("", values=[1, 2, 3], filled=None))
    assert "<path" not in svg_of(z.build_kde_chart("", values=[1, 2, 3], filled=False))
    # A list of lists as values: row r is the group of labels[r], then G{r+1}.
    chart = z.build_kde_chart("", ["one"], [[1, 2, 3], [4, 5, 6]])
    assert legend_names(chart) == ["one", "G2"]


@pytest.mark.parametrize("name,options", [
    ("kde_basic", dict(values=[1, 2, 3])),
    ("kde_stepped", dict(values=[1, 2, 3], variant="stepped")),
    ("kde_histogram", dict(categories=["A"] * 3, values=[1, 2, 5], variant="histogram")),
    ("kde_cumulative", dict(categories=["a", "b", "a", "b"], values=[1, 2, 3, 5], variant="cdf")),
    ("kde_gradient", dict(categories=["a", "b", "c"], values=[1, 4, 2, 6, 9, 3], variant="gradient")),
])
def test_golden_pages(name, options):
    chart = z.build_kde_chart("Density", **options)
    parse_svg(chart)
    assert normalised(svg_of(chart)) == (GOLDEN_DIR / f"{name}.svg").read_text()


def test_worked_marks():
    stepped = svg_of(z.build_kde_chart("", values=[1, 2, 3], variant="stepped"))
    assert 'd="M56.00,368.00 L56.00,150.16 L66.43,150.16 L66.43,145.05 L76.86,145.05' in stepped
    assert "L869.57,145.05 L880.00,145.05 L880.00,150.16 L880.00,150.16 L880.00,368.00 Z" in stepped
    rug = svg_of(z.build_kde_chart("", values=[1, 2, 3], variant="rug"))
    assert re.findall(r'<line x1="([\d.]+)" y1="356" x2="\1" y2="366"/>', rug) == ["135.74", "468.00", "800.26"]
    hist = svg_of(z.build_kde_chart("", categories=["A"] * 3, values=[1, 2, 5], variant="histogram"))
    assert '<rect x="56.00" y="42.00" width="77.46" height="326.00" fill="#6366f1" fill-opacity="0.45" rx="1"/>' \
        '<rect x="138.40" y="368.00" width="77.46" height="0.00"' in hist
    cdf = svg_of(z.build_kde_chart("", values=[1, 2, 3], variant="cumulative"))
    # At half height over grid point 40 of 80, the first at or past the median.
    assert re.search(r'<circle cx="473.22" cy="205.00" r="3.2" fill="#6366f1" stroke="#0b0b18"', cdf)


def test_empty_input_takes_no_page_id():
    first = int(re.search(r'id="zqp(\d+)"', str(z.build_kde_chart("", values=[1.0]))).group(1))
    for call in (dict(), dict(categories=["a"]), dict(categories=["a"], values=[])):
        with nothing_to_draw():
            z.build_kde_chart("", **call)
    assert int(re.search(r'id="zqp(\d+)"', str(z.build_kde_chart("", values=[1.0]))).group(1)) == first + 1


def test_no_thinning_weight():
    # 100 samples are thinned to 50 but drawn with area 1, as tall as 99 samples.
    base = [float(i % 10) for i in range(100)]
    heights = [peak_y(polylines(z.build_kde_chart("", values=base[:n], bandwidth=1.0, variant="line"))[0])
               for n in (99, 100)]
    both = z.build_kde_chart("", categories=["a"] * 99 + ["b"] * 100, values=base[:99] + base, bandwidth=1.0,
                             variant="line")
    a, b = (peak_y(p) for p in polylines(both))
    assert abs(a - b) < 3 and heights[0] == heights[1]


def test_degenerate_samples():
    # [5, 5] takes the one-sample bandwidth, so it draws as [5] does.
    two = polylines(z.build_kde_chart("", values=[5, 5], variant="line"))
    one = polylines(z.build_kde_chart("", values=[5], variant="line"))
    assert two == one
    # Large equal values keep an open range: no coordinate is NaN (written 0.00).
    svg = svg_of(z.build_kde_chart("", values=[1e9] * 3, variant="rug"))
    ticks = re.findall(r'<line x1="([\d.]+)" y1="356"', svg)
    assert ticks == ["468.00"] * 3
    assert float(polylines(z.build_kde_chart("", values=[1e9] * 3))[0].split()[-1].split(",")[0]) == 880.0


def test_tiny_density_labels():
    labels = re.findall(r'class="zq-yt">([^<]*)<', svg_of(z.build_kde_chart("", values=[0, 100, 200, 300])))
    assert len(set(labels)) == 6 and labels[0].startswith("0.000")
    normal = re.findall(r'class="zq-yt">([^<]*)<', svg_of(z.build_kde_chart("", values=[1, 2, 3])))
    assert normal == ["0.00", "0.06", "0.13", "0.19", "0.25", "0.31"]


@pytest.mark.parametrize("given,written", [(None, "0.20"), (0, "0.00"), (255, "1.00"), (300, "1.00"), (-5, "0.00")])
def test_fill_opacity_is_clamped(given, written):
    options = {} if given is None else dict(fill_opacity=given)
    svg = svg_of(z.build_kde_chart("", values=[1, 2, 3], **options))
    assert re.search(r'<path d="[^"]*" fill="#6366f1" fill-opacity="([\d.]+)"', svg).group(1) == written


def test_bins_limit():
    with pytest.raises(ValueError, match="bins"):
        z.build_kde_chart("", values=[1, 2, 3], variant="histogram", bins=10001)
    svg = svg_of(z.build_kde_chart("", values=[1, 2, 3], variant="histogram", bins=25))
    assert svg.count("<rect x=") == 25 and 'width="30.98"' in svg


def test_legend_series_cover_rug_and_curves():
    cats = ["a", "b", "c", "d", "e"]
    svg = svg_of(z.build_kde_chart("", categories=cats * 2, values=list(range(10)), variant="rug"))
    rugs = re.findall(r'<g data-series="(\d)" stroke="#[0-9a-f]{6}" stroke-width="1" stroke-opacity="0.55">'
                      r'<line x1="[\d.]+" y1="(\d+)" x2="[\d.]+" y2="(\d+)"/>', svg)
    # Five groups: every group's ticks span the whole band, bottom + 6 to bottom + 16.
    assert rugs == [(str(i), "356", "366") for i in range(5)]
    hist = svg_of(z.build_kde_chart("", categories=["a", "b"], values=[1, 2], variant="hist"))
    assert re.findall(r'<polyline data-series="(\d)"', hist) == ["0", "1"]
    assert "data-idx" not in hist


def test_cards_pass_through():
    cards = [{"title": "one", "kv": {}}, {"title": "two", "kv": {}}]
    chart = z.build_kde_chart("", categories=["a", "b"], values=[2, 1], sort_order="asc", hover_json=json.dumps(cards))
    assert [c["title"] for c in hover_data(chart)] == ["one", "two"]
    assert legend_names(chart) == ["b", "a"]
