"""Distribution charts (histograms, box plots, violins, densities, ridgelines)
over the data users bring: the value axis reads as its values at their
places and spans the data, counts step by whole numbers, and texts, legends
and group labels stay inside the picture and apart."""

import pytest

import zavaroza as z
from axis_truth import NS, axis_map, labels_apart, texts_inside, tick_number
from page_support import parse_svg

RANGES = {
    "billions": [1.19e9, 8.68e9, 5.0e9, 2.2e9, 1.07e10, 3.3e9, 6.1e9, 4.4e9, 7.7e9],
    "negative": [-8.68e9, -3.88e9, -5.0e9, -4.1e9, -6.6e9, -7.2e9, -4.9e9, -5.5e9],
    "micro": [4.7e-7, 2.07e-6, 8.6e-7, 3.1e-6, 4.69e-6, 1.5e-6, 2.9e-6, 3.8e-6],
    "mixed": [-98.3, 145.8, 3.5, -7.2, 41.0, 66.6, -12.5, 20.2, 88.8],
    "equal": [5.0] * 9,
}
LONG = [f"Northern operations region {i:02d} sales" for i in range(40)]


def readable(text):
    """Short enough to read: at most eight characters, and numbers of 1e4
    and more carry a suffix or separators."""
    digits = text.lstrip("-").split("e-")[0]
    return len(text) <= 8 and not (digits.replace(".", "").isdigit() and float(digits) >= 1e4)


def value_ticks(root, cls):
    """(value, position, text) of the tick texts of class `cls` (zq-yt: y less
    the baseline's 3 px, zq-xt: x), in order of value."""
    tick_fills = ("#9ca3af", "#64748b")
    return sorted((tick_number(t.text), float(t.get("y")) - 3 if cls == "zq-yt" else float(t.get("x")), t.text)
                  for t in root.iter(NS + "text") if t.get("class") == cls and t.get("fill") in tick_fills)


def check_axis(root, cls, values):
    """The value axis of class `cls` reads distinctly, linearly and spans
    `values`; returns its value -> pixel map."""
    ticks = value_ticks(root, cls)
    at = axis_map(ticks, slack=2.5)  # design ticks read in two decimals
    texts = [s for _, _, s in ticks]
    assert all(readable(s) for s in texts), texts
    assert ticks[0][0] <= min(values) and ticks[-1][0] >= max(values), texts
    return at


HISTOGRAMS = ["basic", "horizontal", "normalized", "cumulative", "stacked", "overlay", "step", "deluxe"]


@pytest.mark.parametrize("data", RANGES)
@pytest.mark.parametrize("variant", HISTOGRAMS)
def test_histogram_axes_tell_the_truth(variant, data):
    values = RANGES[data]
    extra = {"color_groups": ["abc"[i % 3] for i in range(len(values))]} if variant == "stacked" else {}
    root = parse_svg(z.histogram("Spread", values=values, variant=variant, **extra))
    texts_inside(root)
    edge_cls, count_cls = ("zq-yt", "zq-xt") if variant == "horizontal" else ("zq-xt", "zq-yt")
    at = check_axis(root, edge_cls, values)
    counts = value_ticks(root, count_cls)
    if variant in ("basic", "stacked", "step", "deluxe"):
        assert all(v == int(v) for v, _, _ in counts), [s for _, _, s in counts]
    if data == "equal":
        # one bar, with the value in its middle
        marks = [r for r in root.iter(NS + "rect") if float(r.get("data-kv-Count", 0)) > 0]
        assert marks
        for r in marks:
            mid = (float(r.get("x")) + float(r.get("width")) / 2 if variant != "horizontal"
                   else float(r.get("y")) + float(r.get("height")) / 2)
            assert abs(mid - at(5.0)) <= 3


def test_histogram_counts_step_by_whole_numbers():
    root = parse_svg(z.histogram("Spread", values=RANGES["micro"] + [3e-6] * 5))
    counts = value_ticks(root, "zq-yt")
    axis_map(counts)
    assert all(v == int(v) for v, _, _ in counts), counts


BOXES = ["basic", "horizontal", "notched", "grouped", "points", "outliers", "strip", "violin", "letter_value",
         "rainbow"]


def groups(values, n=3):
    return [values[i::n] for i in range(n)]


@pytest.mark.parametrize("data", RANGES)
@pytest.mark.parametrize("variant", BOXES)
def test_box_value_axis_tells_the_truth(variant, data):
    values = RANGES[data]
    root = parse_svg(z.boxplot("Spread", labels=["a", "b", "c"], series=groups(values), variant=variant))
    texts_inside(root)
    check_axis(root, "zq-xt" if variant == "horizontal" else "zq-yt", values)


@pytest.mark.parametrize("variant", BOXES)
def test_many_long_box_labels_stay_inside_and_apart(variant):
    series = [[i + k * 0.3 for k in range(6)] for i in range(len(LONG))]
    root = parse_svg(z.boxplot("Spread", labels=LONG, series=series, variant=variant))
    texts_inside(root)
    shown = [t for t in root.iter(NS + "text") if (t.text or "").startswith("Northern")]
    level = [t for t in shown if t.get("fill") == "#6b7280" and t.get("transform") is None]
    if variant == "horizontal":
        rows = sorted(float(t.get("y")) for t in level)
        assert min(b - a for a, b in zip(rows, rows[1:])) >= 10, rows
    else:
        labels_apart(sorted(level, key=lambda t: float(t.get("x"))))
    assert any("more" in (t.text or "") for t in root.iter(NS + "text")) or variant == "grouped"


VIOLINS = ["basic", "box", "quartile", "mean", "points", "strip", "horizontal", "split", "half", "rainbow", "aurora",
           "deluxe", "crystal"]


def violin(values, labels, variant):
    per = max(len(values) // len(labels), 1)
    return z.violin("Spread", labels=labels, values=values,
                    categories=[labels[min(i // per, len(labels) - 1)] for i in range(len(values))], variant=variant)


@pytest.mark.parametrize("data", RANGES)
@pytest.mark.parametrize("variant", VIOLINS)
def test_violin_value_axis_tells_the_truth(variant, data):
    values = RANGES[data]
    root = parse_svg(violin(values, ["a", "b", "c"], variant))
    texts_inside(root)
    check_axis(root, "zq-xt" if variant == "horizontal" else "zq-yt", values)


@pytest.mark.parametrize("variant", VIOLINS)
def test_many_long_violin_labels_stay_inside_and_apart(variant):
    values = [i + k * 0.3 for i in range(len(LONG)) for k in range(6)]
    root = parse_svg(violin(values, LONG, variant))
    texts_inside(root)
    level = [t for t in root.iter(NS + "text") if (t.text or "").startswith("Northern") and
             t.get("fill") == "#6b7280" and t.get("transform") is None]
    if variant == "horizontal":
        rows = sorted(float(t.get("y")) for t in level)
        assert min(b - a for a, b in zip(rows, rows[1:])) >= 10, rows
    else:
        labels_apart(sorted(level, key=lambda t: float(t.get("x"))))
    assert any("more" in (t.text or "") for t in root.iter(NS + "text"))


DENSITIES = ["basic", "outline", "stepped", "rug", "histogram", "normalized", "cumulative", "gradient"]


@pytest.mark.parametrize("data", RANGES)
@pytest.mark.parametrize("variant", DENSITIES)
def test_density_axes_tell_the_truth(variant, data):
    values = RANGES[data]
    root = parse_svg(z.kde("Density", values=values, variant=variant))
    texts_inside(root)
    check_axis(root, "zq-xt", values)
    density = [s for _, _, s in value_ticks(root, "zq-yt")]
    assert len(set(density)) == len(density) >= 3 and all(readable(s) for s in density), density


def test_density_legend_ends_above_the_x_ticks():
    root = parse_svg(z.kde("Density", categories=[n for n in LONG for _ in range(4)],
                           values=[i + k for i in range(len(LONG)) for k in range(4)]))
    texts_inside(root)
    ticks_top = min(float(t.get("y")) for t in root.iter(NS + "text") if t.get("class") == "zq-xt") - 9
    legend = [t for t in root.iter(NS + "text") if (t.text or "").startswith(("Northern", "+"))]
    assert legend[-1].text.startswith("+") and max(float(t.get("y")) for t in legend) <= ticks_top


RIDGES = ["basic", "gradient", "lines", "quartiles", "mean", "rug", "heatmap", "spaced", "deluxe"]


@pytest.mark.parametrize("data", RANGES)
@pytest.mark.parametrize("variant", RIDGES)
def test_ridgeline_axis_tells_the_truth(variant, data):
    values = RANGES[data]
    root = parse_svg(z.ridgeline("Density", categories=["abc"[i % 3] for i in range(len(values))], values=values,
                                 variant=variant))
    texts_inside(root)
    if variant == "deluxe":  # its own frame's ticks, without the tick class
        for t in root.iter(NS + "text"):
            if t.get("fill") == "#475569":
                t.set("class", "zq-xt")
                t.set("fill", "#9ca3af")
    check_axis(root, "zq-xt", values)


@pytest.mark.parametrize("variant", RIDGES)
def test_many_long_ridge_labels_stay_inside_and_apart(variant):
    root = parse_svg(z.ridgeline("Density", categories=[n for n in LONG for _ in range(4)],
                                 values=[i + k for i in range(len(LONG)) for k in range(4)], variant=variant))
    texts_inside(root)
    rows = sorted(float(t.get("y")) for t in root.iter(NS + "text") if t.get("text-anchor") == "end")
    assert len(rows) >= 10 and min(b - a for a, b in zip(rows, rows[1:])) >= 11, rows
    ticks_top = min(float(t.get("y")) for t in root.iter(NS + "text") if t.get("fill") in ("#9ca3af", "#475569")) - 10
    legend = [t for t in root.iter(NS + "text") if t.get("text-anchor") is None and (t.text or "")[:1] in "N+"]
    assert all(float(t.get("y")) <= ticks_top for t in legend)
