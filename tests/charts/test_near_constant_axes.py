"""Values that differ only far down their digits are drawn as they differ:
the axis spans them (only a truly constant column gets a padded band), its
ticks read as distinct increasing numbers with the digits it takes, the
points stand apart, and the cards tell the values apart. SVG point charts,
lines, histograms and the canvas point pages (the large scatter and the
k-means page)."""

import re
import xml.etree.ElementTree as ET

import pytest
from axis_truth import NS, axis_map, tick_number, value_ticks
from page_support import canvas_points

import zavaroza as z

N = 30
NEAR = {
    "a unit in the last place apart": [1 + k * 2.0**-52 for k in range(N)],
    "past 2^53 by twos": [2.0**53 + 2 * k for k in range(N)],
    "1e15 by eighths": [1e15 + k / 8 for k in range(N)],
    "1.2e8 by 1e-8": [123456789.123456789 + k * 1e-8 for k in range(N)],
}
COUNTS = list(range(N))


def svg_root(chart):
    page = chart.html
    return ET.fromstring(page[page.find("<svg"):page.find("</svg>") + 6])


def check_axis_spans(ticks, values):
    """The ticks read apart and map linearly; the values fill a third of them
    at least (the margins and a step of ten units in the last place leave
    the rest)."""
    to_pixel = axis_map(ticks)
    first, last = ticks[0][0], ticks[-1][0]
    # (A text reads as its tick's value to a hundredth of a step.)
    slack = (last - first) / (len(ticks) - 1) / 100
    assert first - slack <= min(values) and max(values) <= last + slack, [t for _, _, t in ticks]
    drawn = abs(to_pixel(max(values)) - to_pixel(min(values)))
    assert drawn >= abs(ticks[-1][1] - ticks[0][1]) / 3, [t for _, _, t in ticks]
    return to_pixel


# (builder, the axis the near-constant values are on)
SVG_PAGES = {
    "scatter x": (lambda v: z.scatter(x=v, y=COUNTS), "x"),
    "scatter y": (lambda v: z.scatter(x=COUNTS, y=v), "y"),
    "bubble x": (lambda v: z.bubble(x=v, y=COUNTS, sizes=[1] * N), "x"),
    "line y": (lambda v: z.line(labels=[str(k) for k in COUNTS], values=v), "y"),
    "histogram x": (lambda v: z.histogram(values=v), "x"),
}


@pytest.mark.parametrize("data", NEAR)
@pytest.mark.parametrize("page", SVG_PAGES)
def test_svg_axes_span_values_that_barely_differ(page, data):
    build, along = SVG_PAGES[page]
    values = NEAR[data]
    root = svg_root(build(values))
    ticks = value_ticks(root, "zq-xt" if along == "x" else "zq-yt", 0 if along == "x" else 4)
    to_pixel = check_axis_spans(ticks, values)
    distinct = sorted(set(values))
    if page.startswith(("scatter", "bubble")):
        # Every point where its value puts it: as many columns as values.
        circles = [c for c in root.iter(NS + "circle") if c.get("data-idx") is not None]
        at = "cx" if along == "x" else "cy"
        for c in circles:
            # (A pixel of truncation each for the point and the tick.)
            assert abs(float(c.get(at)) - to_pixel(values[int(c.get("data-idx"))])) <= 2
        assert len({c.get(at) for c in circles}) == len(distinct)
    if page.startswith("histogram"):
        # Several bins hold values, and each card tells its ends apart.
        bars = [r for r in root.iter(NS + "rect") if r.get("data-kv-Count") is not None]
        assert sum(int(r.get("data-kv-Count")) > 0 for r in bars) >= 4
        for r in bars:
            assert r.get("data-kv-Min") != r.get("data-kv-Max"), r.attrib
            low, high = r.get("data-lbl").split("\u2013")
            assert low != high and float(low) < float(high)


@pytest.mark.parametrize("values", [[5.0] * 6, [1e15] * 6, [-2.5] * 6])
def test_a_constant_column_keeps_its_padded_band(values):
    root = svg_root(z.scatter(x=values, y=list(range(len(values)))))
    ticks = value_ticks(root, "zq-xt")
    axis_map(ticks)
    assert ticks[0][0] < values[0] < ticks[-1][0]
    circles = {c.get("cx") for c in root.iter(NS + "circle") if c.get("data-idx") is not None}
    assert len(circles) == 1


CANVAS_PAGES = {
    "large scatter": lambda x, y: z.scatter(x=x, y=y),
    "k-means": lambda x, y: z.build_kmeans_chart("near", x=x, y=y, k=1),
}


def canvas_ticks(chart, name):
    script = str(chart)
    found = re.search(rf"[,;]?{name}=(\[\[.*?\]\])[,;]", script)
    return [(float(f), t) for f, t in re.findall(r"\[([\d.e-]+),'([^']*)'", found.group(1))]


@pytest.mark.parametrize("data", NEAR)
@pytest.mark.parametrize("page", CANVAS_PAGES)
def test_canvas_pages_span_values_that_barely_differ(page, data):
    n = 3500 if page == "large scatter" else 300
    xs = [NEAR[data][k % N] for k in range(n)]
    ys = [float(k % 97) for k in range(n)]
    chart = CANVAS_PAGES[page](xs, ys)
    ticks = canvas_ticks(chart, "XT")
    texts = [t for _, t in ticks]
    values = [tick_number(t) for t in texts]
    assert len(set(texts)) == len(texts) and values == sorted(values), texts
    slack = (values[-1] - values[0]) / (len(values) - 1) / 100
    assert values[0] - slack <= min(xs) and max(xs) <= values[-1] + slack, texts
    points = [p for group in canvas_points(chart) for p in group]
    # As many columns and card texts as distinct values.
    distinct = len(set(xs))
    assert len({p[2] for p in points}) == distinct
    assert len({p[4] for p in points}) == distinct
