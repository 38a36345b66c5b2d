"""Violin plots through `build_violin`: the worked layouts of the styles,
routing to renderer and finisher, the grouping keys, hover cards in drawing
order and the counts that come from the canvas size."""

import json
import pathlib
import re

import pytest

import zavaroza as z
from page_support import hover_data, normalised, nothing_to_draw, parse_svg, svg_of

GOLDEN_DIR = pathlib.Path(__file__).parent / "golden"
TWO = dict(labels=["a", "b", "a", "b", "a", "b"], values=[1, 2, 3, 5, 4, 9])


def attr(element, name):
    m = re.search(rf' {name}="([^"]*)"', element)
    return m.group(1) if m else None


def bodies(chart):
    return re.findall(r"<path data-idx=[^>]*>", svg_of(chart))


def labels_x(chart):
    return [int(x) for x in re.findall(r'<text x="(-?\d+)" y="\d+" text-anchor="middle" font-family="Arial,'
                                        r'sans-serif" font-size="10" fill="#6b7280">', svg_of(chart))]


def rotated(chart):
    return "zq-rot-wrap" in str(chart)


@pytest.mark.parametrize("name,options", [
    ("violin_two", dict(x_label="group", y_label="value")),
    ("violin_horizontal", dict(variant="horizontal")),
    ("violin_half", dict(variant="half")),
    ("violin_split", dict(variant="split")),
    ("violin_split_three", dict(variant="split", labels=["a", "b", "c"] * 2)),
    ("violin_quartile", dict(variant="quartile")),
])
def test_golden_pages(name, options):
    chart = z.build_violin("Two", **{**TWO, **options})
    parse_svg(chart)
    assert normalised(svg_of(chart)) == (GOLDEN_DIR / f"{name}.svg").read_text()


def test_two_groups_layout():
    # 900 x 500: plot 708 x 398, slots of 354, centres 239 and 593, half width 148.
    chart = z.build_violin("", **TWO)
    assert labels_x(chart) == [239, 593]
    path = bodies(chart)[0]
    xs = [int(x) for x in re.findall(r"[ML] (-?\d+) ", attr(path, "d"))]
    assert max(xs) - 239 == 148 and 239 - min(xs) == 148
    assert [attr(path, k) for k in ("data-kv-Median", "data-kv-Q1", "data-kv-Q3", "data-kv-Mean", "data-kv-N")] == \
        ["3.00", "2.00", "3.50", "2.67", "3.00"]
    assert '<g data-legend="1" data-series="1"><rect x="782" y="68"' in svg_of(chart)


@pytest.mark.parametrize("options,style_mark,turned", [
    (dict(), "<rect x=", False),                                            # box by default
    (dict(orientation="Horizontal"), "stroke-linecap=\"round\"", False),    # promoted, fixed finisher
    (dict(variant="kde", orientation="h"), "stroke-linecap=\"round\"", False),
    (dict(variant="mean", orientation="barh"), "stroke-linecap=\"round\"", False),
    (dict(variant="h"), "stroke-linecap=\"round\"", False),
    (dict(variant="points", orientation="h"), "fill-opacity=\"0.6\"", True),  # upright, turned by the finisher
    (dict(variant="KDE"), "<rect x=", False),                               # words are exact: the box style
])
def test_routing(options, style_mark, turned):
    chart = z.build_violin("", **TWO, **options)
    assert style_mark in svg_of(chart)
    assert rotated(chart) == turned


def test_empty_input_takes_no_page_id():
    first = re.search(r'id="zqp(\d+)"', str(z.build_violin("", **TWO))).group(1)
    for call in (dict(), dict(labels=["a"]), dict(labels=[], values=[1.0])):
        with nothing_to_draw():
            z.build_violin("", **call)
    second = re.search(r'id="zqp(\d+)"', str(z.build_violin("", **TWO))).group(1)
    assert int(second) == int(first) + 1


def test_zero_iqr_draws_a_body():
    chart = z.build_violin("", labels=["a"] * 7, values=[1, 1, 1, 1, 1, 1, 10])
    xs = {int(x) for x in re.findall(r"[ML] (-?\d+) ", attr(bodies(chart)[0], "d"))}
    assert len(xs) > 10  # a shape, not a spike on the centre line


def outline_points(path):
    return [(int(x), int(y)) for x, y in re.findall(r"[ML] (-?\d+) (-?\d+)", attr(path, "d"))]


@pytest.mark.parametrize("variant", ["box", "kde", "quartile", "mean", "points", "half", "rainbow", "aurora",
                                     "deluxe", "crystal", "horizontal"])
@pytest.mark.parametrize("labels, values", [
    (["a", "b", "c"], [100.0, 250.0, 400.0]),           # one value a group
    (["a", "a", "b", "b", "b"], [7.0, 7.0, 3.0, 3.0, 3.0]),  # all-equal groups
    (["a", "b", "b", "b"], [1.0, 2.0, 2.0, 2.0000001]),      # a spread the grid cannot see
])
def test_a_group_of_one_value_is_a_small_bell_at_its_value(variant, labels, values):
    chart = z.build_violin("", labels=labels, values=values, variant=variant)
    lying = variant == "horizontal"
    root = parse_svg(chart)
    plot_w, plot_h = int(root.get("width")) - 62 - 130, int(root.get("height")) - 102
    groups = {}
    for label, v in zip(labels, values):
        groups.setdefault(label, []).append(v)
    lo0, hi0 = min(values), max(values)
    pad = max(hi0 - lo0, 1) * 0.08
    to_pixel = (lambda v: 62 + plot_w * (v - lo0 + pad) / (hi0 - lo0 + 2 * pad)) if lying else \
        (lambda v: 46 + plot_h - plot_h * (v - lo0 + pad) / (hi0 - lo0 + 2 * pad))
    paths = bodies(chart)
    assert len(paths) == len(groups)
    for path, samples in zip(paths, groups.values()):
        pts = outline_points(path)
        along = [p[0] if lying else p[1] for p in pts]
        across = [p[1] if lying else p[0] for p in pts]
        # Not a line along the axis: 12 px beyond the samples at most, 12 px a side.
        assert to_pixel(min(samples)) - 14 <= min(along) and max(along) <= to_pixel(max(samples)) + 14 or \
            to_pixel(max(samples)) - 14 <= min(along) and max(along) <= to_pixel(min(samples)) + 14
        assert 6 <= max(across) - min(across) <= 25
        if len(set(samples)) == 1:
            widest = max(pts, key=lambda p: abs(p[1] - pts[0][1]) if lying else abs(p[0] - pts[0][0]))
            assert abs((widest[0] if lying else widest[1]) - to_pixel(samples[0])) <= 1


def test_grouping_keys():
    # The group of each sample in `categories`; `labels` beside them name the
    # groups to draw, in order, and a label that names no group is refused.
    chart = z.build_violin("", categories=["p", "q", "p", "q"], values=[1, 2, 3, 4])
    assert [attr(b, "data-lbl") for b in bodies(chart)] == ["p", "q"]
    chart = z.build_violin("", labels=["q", "p"], categories=["p", "q", "p", "q"], values=[1, 2, 3, 4])
    assert [attr(b, "data-lbl") for b in bodies(chart)] == ["q", "p"]
    with pytest.raises(ValueError, match=r"^labels\[0\] is 'x', a group without samples"):
        z.build_violin("", labels=["x", "y", "z"], categories=["p", "q", "p", "q"], values=[1, 2, 3, 4])
    # A list of lists as values: row r is the category of labels[r], then G{r+1}.
    chart = z.build_violin("", ["one"], [[1, 2, 3], [4, 5, 6]])
    assert [(attr(b, "data-lbl"), attr(b, "data-kv-N")) for b in bodies(chart)] == [("one", "3.00"), ("G2", "3.00")]


def test_cards_follow_their_violin():
    cards = json.dumps([{"title": "A", "kv": {}}, {"title": "B", "kv": {}}])
    chart = z.build_violin("", labels=["a", "b", "a", "b"], values=[1, 10, 2, 11], sort_order="desc",
                           hover_json=cards)
    assert [attr(b, "data-lbl") for b in bodies(chart)] == ["b", "a"]
    assert [c["title"] for c in hover_data(chart)] == ["B", "A"]
    assert [attr(b, "data-idx") for b in bodies(chart)] == ["0", "1"]


def test_points_jitter_of_one_category():
    chart = z.build_violin("", labels=["a"] * 4, values=[1, 2, 3, 4], variant="points")
    xs = [int(x) for x in re.findall(r'<circle cx="(-?\d+)" cy="-?\d+" r="1.8"', svg_of(chart))]
    assert xs == [518, 458, 469, 430]
    assert attr(bodies(chart)[0], "fill-opacity") == "0.25"


def test_rainbow_ignores_the_palette():
    chart = z.build_violin("", **TWO, variant="rainbow", palette=[0])
    assert [attr(b, "fill") for b in bodies(chart)] == ["#ea4141", "#41eab2"]
    assert attr(bodies(chart)[0], "fill-opacity") == "0.65"


@pytest.mark.parametrize("variant,fill,opacity,stroke", [
    ("aurora", "url(#aurg0)", "0.65", "1.40"),
    ("deluxe", "url(#dlxvg0)", "0.75", "1.90"),
])
def test_gradient_styles(variant, fill, opacity, stroke):
    chart = z.build_violin("", **TWO, variant=variant)
    body = bodies(chart)[0]
    assert (attr(body, "fill"), attr(body, "fill-opacity"), attr(body, "stroke-width")) == (fill, opacity, stroke)
    assert svg_of(chart).count("<linearGradient") == 2


def test_crystal_facet_rows():
    # Default size: rows y = 46, 54, ..., 438; a wide bandwidth keeps every row wider than 2 pixels.
    chart = z.build_violin("", labels=["a"] * 5, values=[1, 2, 3, 4, 5], variant="crystal", bandwidth=20)
    rows = re.findall(r'<line x1="-?\d+" y1="(\d+)"[^>]*stroke-width="0.5"', svg_of(chart))
    assert [int(r) for r in rows] == list(range(46, 444, 8))
    # A huge height is bounded by the per-violin row cap, not by memory.
    tall = z.build_violin("", labels=["a"] * 5, values=[1, 2, 3, 4, 5], variant="crystal", bandwidth=20,
                          height=2_000_000_000)
    assert 0 < svg_of(tall).count('stroke-width="0.5"') <= 4096


def test_legend_series_matches_the_violin():
    chart = z.build_violin("", labels=["a", "b", "c"], values=[1, 2, 3], sort_order="alpha_desc")
    svg = svg_of(chart)
    groups = re.findall(r'<g data-series="(\d+)"><path data-idx="(\d+)" data-lbl="(\w)"', svg)
    legend = re.findall(r'<g data-legend="1" data-series="(\d+)">.*?<text[^>]*>(\w)</text>', svg)
    assert [(s, n) for s, _, n in groups] == legend == [("0", "c"), ("1", "b"), ("2", "a")]
