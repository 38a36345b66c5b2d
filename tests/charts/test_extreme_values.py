"""Every finite value lands inside the plot with ticks that reach it: data at
+-1e308, up to the largest double, 1e-300, and narrow ranges far from zero
(1e9 + [0..1]), in each family with its own range code; 3D heights past the
two-decimal range; and texts that a family shortens (emoji sequences,
mixed Hebrew and Arabic, long dumbbell rows, a 500-character title) cut
where a reader's character ends, with "…" and the whole text in a <title>."""

import re
import unicodedata

import pytest
from axis_truth import NS, texts_inside
from extreme_cases import CASES, FAMILIES, _texts, coordinates_outside, tick_value
from page_support import parse_svg

import zavaroza as z


def axis_ticks(root, family):
    """(value, text) of the family's value-axis ticks, from the axis' low end."""
    f = FAMILIES[family]
    ticks = _texts(root, f.ticks)
    key = (lambda t: float(t.get("x"))) if f.along == "x" else (lambda t: -float(t.get("y")))
    return [(tick_value(t.text), t.text) for t in sorted(ticks, key=key)]


@pytest.mark.parametrize("case", CASES)
@pytest.mark.parametrize("family", FAMILIES)
def test_values_at_the_ends_of_a_double_are_drawn_truthfully(family, case):
    f, values = FAMILIES[family], CASES[case]
    root = parse_svg(f.build(values))
    assert coordinates_outside(root) == []
    ticks = axis_ticks(root, family)
    numbers = [v for v, _ in ticks]
    texts = [t for _, t in ticks]
    assert len(ticks) >= 2, texts
    assert all(-1.8e308 < v < 1.8e308 for v in numbers), texts
    assert all(a < b for a, b in zip(numbers, numbers[1:])), texts
    assert len(set(texts)) == len(texts) and not any("2147483647" in t for t in texts), texts
    # The ends reach the data, up to the rounding of their texts (half the
    # least gap between ticks).
    want = (f.reach or list)(values) + ([0.0] if f.zero else [])
    slack = min(b - a for a, b in zip(numbers, numbers[1:])) / 2
    assert numbers[0] <= min(want) + slack and numbers[-1] >= max(want) - slack, (texts, min(want), max(want))
    if f.points and not (f.zero and case.startswith("narrow")):
        # Points stand in the order of their values, apart where they differ
        # by a hundredth of the axis at least (halves: the span may overflow).
        at = f.points(root)
        assert len(at) == len(values)
        up = 1 if f.along == "x" else -1
        half_span = numbers[-1] / 2 - numbers[0] / 2
        for i in range(len(values)):
            for j in range(len(values)):
                if values[j] / 2 - values[i] / 2 > half_span / 100:
                    assert (at[j] - at[i]) * up >= 1, (values[i], values[j], at[i], at[j])


def test_narrow_scatter_rows_read_as_their_values():
    """The example users meet: y = 1e9 + [0.5, 0.25, 0.75, 1] on four rows of
    an axis whose texts tell them apart."""
    root = parse_svg(z.scatter("s", x=[1, 2, 3, 4], y=[1e9 + 0.5, 1e9 + 0.25, 1e9 + 0.75, 1e9 + 1]))
    ticks = axis_ticks(root, "scatter")
    assert ticks[0][0] <= 1e9 + 0.25 and ticks[-1][0] >= 1e9 + 1
    assert ticks[-1][0] - ticks[0][0] < 10, ticks
    assert len({c.get("cy") for c in root.iter(NS + "circle") if c.get("data-idx")}) == 4
    texts_inside(root)


@pytest.mark.parametrize("build", [z.build_scatter3d_chart, z.build_bar3d_chart])
def test_3d_heights_past_two_decimals_stay_apart(build):
    page = str(build("t", x_values=[1, 2, 3], y_values=[1, 2, 3], z_values=[1e18, 2e18, 3e18]))
    heights = [float(v) for v in re.search(r"Z=\[([^\]]*)\]", page).group(1).split(",")]
    assert heights == [1e18, 2e18, 3e18]


ELLIPSIS = "\u2026"
RLM = "\u200f"
FAMILY_EMOJI = "\U0001F468\u200d\U0001F469\u200d\U0001F467"  # man ZWJ woman ZWJ girl
MIXED = "\u05e9\u05dc\u05d5\u05dd \u0633\u0644\u0627\u0645 \u05e2\u05d5\u05dc\u05dd"  # Hebrew, Arabic, Hebrew


def shortened_texts(root):
    """(shown, whole) of every text element that carries a <title>."""
    out = []
    for t in root.iter(NS + "text"):
        title = t.find(NS + "title")
        if title is not None:
            out.append((t.text or "", title.text or ""))
    return out


def assert_cut_at_a_grapheme(shown, whole):
    assert shown.endswith(ELLIPSIS), shown
    kept = shown[:-1].removesuffix(RLM)
    assert whole.startswith(kept), (shown, whole)
    rest = whole[len(kept):].lstrip(" ")
    assert rest, (shown, whole)
    # Nothing that belongs to the kept text's last character was cut off.
    first = rest[0]
    assert not (unicodedata.category(first) in ("Mn", "Me") or first in "\u200d\ufe0f"), (shown, whole)
    assert not kept.endswith("\u200d"), shown


CUT_PAGES = {
    "bar labels with an emoji sequence": lambda: z.bar("t", labels=[f"Team {FAMILY_EMOJI} north", "B", "C"],
                                                       values=[1, 2, 3]),
    "bar labels in Hebrew and Arabic": lambda: z.bar("t", labels=[MIXED, "B", "C"], values=[1, 2, 3]),
    "dumbbell rows past 18 bytes": lambda: z.dumbbell("t", labels=["Northern wholesale division", "Short"],
                                                      start=[1, 2], end=[3, 4]),
    "dumbbell rows with an emoji sequence": lambda: z.dumbbell("t", labels=[f"Team {FAMILY_EMOJI}{FAMILY_EMOJI} x",
                                                                           "Short"], start=[1, 2], end=[3, 4]),
    "horizontal waterfall rows": lambda: z.waterfall("t", labels=["Opening balance of the year", "Sales"],
                                                     values=[10, 5], variant="horizontal"),
}


@pytest.mark.parametrize("name", CUT_PAGES)
def test_cut_texts_end_at_a_grapheme_with_their_whole_text(name):
    root = parse_svg(CUT_PAGES[name]())
    cut = shortened_texts(root)
    assert cut, "nothing was shortened"
    for shown, whole in cut:
        assert_cut_at_a_grapheme(shown, whole)
    texts_inside(root)


TITLE = "Quarterly revenue by region and product line " * 11  # about 500 characters


@pytest.mark.parametrize("build", [
    lambda t: z.bar(t, labels=["a", "b"], values=[1, 2]),
    lambda t: z.scatter(t, x=[1, 2], y=[1, 2]),
    lambda t: z.plot([1, 2, 3], title=t),
    lambda t: z.boxplot(t, labels=["a"], series=[[1, 2, 3]]),
    lambda t: z.dumbbell(t, labels=["a"], start=[1], end=[2]),
    lambda t: z.histogram(t, values=[1, 2, 3]),
], ids=["bar", "scatter", "plot", "boxplot", "dumbbell", "histogram"])
def test_a_long_title_stays_inside_its_picture(build):
    root = parse_svg(build(TITLE.strip()))
    cut = [(s, w) for s, w in shortened_texts(root) if w == TITLE.strip()]
    assert len(cut) == 1
    assert_cut_at_a_grapheme(*cut[0])
    texts_inside(root)
