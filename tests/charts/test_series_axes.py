"""Lines, areas, radars and parallel coordinates drawn truthfully whatever the
data: every point where its value reads on the ticks, ticks that meet 0 and a
zero line when values lie below it, areas and radar spokes from the zero
line, and long names that stay inside the picture and apart."""

import math
import re

import pytest
from axis_truth import HARD_DATA, NS, axis_map, labels_apart, text_box, texts_inside, value_ticks
from page_support import parse_svg

import zavaroza as z

DATA = {k: v for k, v in HARD_DATA.items() if k != "single"}
LONG = [f"Regional revenue line number {i:02d} total" for i in range(40)]

# style -> (call, tick baseline below the tick's row)
STYLES = {
    "basic": (lambda l, v: z.build_line("", l, v, show_points=True), 3),
    "multi": (lambda l, v: z.build_line("", variant="multi", series=[v], x_labels=l, series_names=["s"],
                                        show_points=True), 3),
    "stepped": (lambda l, v: z.build_line("", l, v, variant="stepped", show_points=True), 4),
    "spline": (lambda l, v: z.build_line("", l, v, variant="spline", show_points=True), 4),
    "filled": (lambda l, v: z.build_line("", l, v, variant="filled"), 4),
    "dashed": (lambda l, v: z.build_line("", l, v, variant="dashed"), 4),
    "markers": (lambda l, v: z.build_line("", l, v, variant="markers"), 4),
    "gapped": (lambda l, v: z.build_line("", l, v, variant="gapped", show_points=True), 4),
    "neon": (lambda l, v: z.build_line("", l, v, variant="neon", show_points=True), 4),
    "multiline": (lambda l, v: z.build_multiline_chart("", l, [v], series_names=["s"]), 3),
    "area": (lambda l, v: z.build_area_chart("", l, v), 3),
}


def drawn_ys(root):
    """The y of every point a page marks: its circles, else its first line."""
    circles = [float(c.get("cy")) for c in root.iter(NS + "circle")]
    if circles:
        return circles
    line = next(root.iter(NS + "polyline"))
    return [float(p.split(",")[1]) for p in line.get("points").split()]


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("style", STYLES)
def test_points_sit_where_their_values_read(style, name):
    values = DATA[name]
    call, baseline = STYLES[style]
    root = parse_svg(call([f"c{i}" for i in range(len(values))], values))
    ticks = value_ticks(root, "zq-yt", baseline)
    at = axis_map(ticks)
    lo, hi = min(values + [0]), max(values + [0])
    assert ticks[0][0] <= lo and ticks[-1][0] >= hi, [t for _, _, t in ticks]
    ys = drawn_ys(root)
    assert len(ys) == len(values)
    for v, y in zip(values, ys):
        assert abs(y - at(v)) <= 1.5, (v, y, at(v))
    zero_lines = [float(l.get("y1")) for l in root.iter(NS + "line") if l.get("class") == "zq-zl"]
    if lo < 0:
        assert 0 in [v for v, _, _ in ticks]
        if hi > 0:
            assert len(zero_lines) == 1 and abs(zero_lines[0] - at(0)) <= 1.5
    texts_inside(root)


@pytest.mark.parametrize("stacked", [False, True])
def test_areas_reach_from_the_zero_line(stacked):
    values = [[120, -45, 80, -130], [30, 20, -10, -5]]
    root = parse_svg(z.build_area_chart("", list("abcd"), values, series_names=["p", "q"], stacked=stacked))
    at = axis_map(value_ticks(root, "zq-yt", 3))
    paths = {p.get("data-series"): p.get("d") for p in root.iter(NS + "path")}
    for k, d in paths.items():
        points = [tuple(map(float, xy.split(","))) for xy in re.findall(r"-?\d+,-?\d+", d)]
        assert abs(points[0][1] - at(0)) <= 1.5  # every area starts on the zero line
        row = values[int(k)]
        if stacked and k == "1":
            # On the first series' band, on the side of its own sign.
            row = [v + (w if (v < 0) == (w < 0) else 0) for v, w in zip(row, values[0])]
        for v, (_, y) in zip(row, points[1:]):
            assert abs(y - at(v)) <= 1.5, (k, v, y)


def radar_rings(root):
    """(value, distance from the centre) of the ring texts, the centre's first
    (unlabelled where it stands for 0), and the centre."""
    spoke = next(l for l in root.iter(NS + "line"))
    cy = float(spoke.get("y1"))
    rings = [(float(t.text.replace("B", "e9")), cy - 2 - float(t.get("y")))
             for t in root.iter(NS + "text") if t.get("font-size") == "9"]
    if rings[0][1] > 0.5:
        rings.insert(0, (0.0, 0.0))
    return rings, (float(spoke.get("x1")), cy)


@pytest.mark.parametrize("values", [[120, -80, 45, -230, 310], [-3, -8, -1, -5, -12], [1.2e9, 5e9, 9.9e9, 3e9, 7e9]])
def test_radar_vertices_lie_on_the_radial_axis(values):
    root = parse_svg(z.build_radar_chart("", axes=list("abcde"), series=[values]))
    rings, (cx, cy) = radar_rings(root)
    (v0, r0), (v1, r1) = rings[0], rings[-1]
    reach = lambda v: r0 + (v - v0) * (r1 - r0) / (v1 - v0)
    assert v0 <= min(values + [0]) and v1 >= max(values + [0])
    assert abs(reach(0) - r0) < 0.01 or any(l.get("class") == "zq-zl" for l in root.iter(NS + "polygon"))
    dots = [(float(c.get("cx")), float(c.get("cy"))) for c in root.iter(NS + "circle")]
    for v, (x, y) in zip(values, dots):
        assert abs(math.hypot(x - cx, y - cy) - reach(v)) <= 0.5, v


@pytest.mark.parametrize("series", [1, 2])
@pytest.mark.parametrize("count", [8, 40, 200])
def test_radar_names_inside_and_apart(count, series):
    names = LONG[:count] if count <= 40 else [f"2024-{i // 28 + 1:02d}-{i % 28 + 1:02d}" for i in range(count)]
    root = parse_svg(z.build_radar_chart("", axes=names, series=[[10 + i % 7 for i in range(count)]] * series,
                                         series_names=["Plan", "Actual"][:series]))
    texts_inside(root)
    shown = [t for t in root.iter(NS + "text") if t.get("font-weight") == "600"]
    boxes = [text_box(t) for t in shown]
    legend_x = min([float(r.get("x")) for g in root.iter(NS + "g") if g.get("data-legend")
                    for r in g.iter(NS + "rect")] or [math.inf])
    for i, (a, b) in enumerate(zip(boxes, boxes[1:] + boxes[:1])):
        assert a[2] <= legend_x
        overlap = min(a[2], b[2]) - max(a[0], b[0])
        assert overlap <= 1 or min(a[3], b[3]) - max(a[1], b[1]) <= 1, (shown[i].text, shown[(i + 1) % len(shown)].text)
    # Every name is told: drawn (whole, or shortened with a title) or in its spoke's title.
    told = [t.findtext(NS + "title") or t.text for t in shown]
    told += [l.findtext(NS + "title") for l in root.iter(NS + "line") if l.find(NS + "title") is not None]
    assert sorted(told) == sorted(names)


@pytest.mark.parametrize("count", [6, 40])
def test_parallel_names_inside_and_apart(count):
    root = parse_svg(z.build_parallel("", axes=LONG[:count], series=[[i % 9 for i in range(count)], [3] * count],
                                      series_names=["a", "b"]))
    texts_inside(root)
    names = [t for t in root.iter(NS + "text") if t.get("font-size") == "10" and t.get("text-anchor") != "start"
             and (t.findtext(NS + "title") or t.text) in LONG]
    assert len(names) == count
    labels_apart(names)


@pytest.mark.parametrize("values, text", [([1.2e9, 9.9e9], "9.9B"), ([1e-6, 4.1e-6], "4.1e-6"), ([1, 2.5], "2.50"),
                                          ([-3e6, -1e7], "-10M")])
def test_sparkline_last_value_reads_as_itself(values, text):
    root = parse_svg(z.build_line("t", values=values, variant="sparkline"))
    assert [t.text for t in root.iter(NS + "text") if t.get("fill") == "#1f2937"] == [text]
