"""Labels that a chart shortens to its byte cut, family by family: the drawn
text ends in "…", is cut between whole graphemes (never inside an emoji
sequence, never before a combining mark), keeps the whole label in a
<title> (or the hover card) and the page stays well-formed XML; a label
that fits is drawn whole without either."""

import re
import unicodedata

import pytest

import zavaroza as z
from page_support import parse_svg, svg_of

SVG = "{http://www.w3.org/2000/svg}"
ELLIPSIS = "\u2026"
RLM = "\u200f"
FAMILY = "\U0001F469\u200d\U0001F469\u200d\U0001F467\u200d\U0001F466"  # one grapheme of 25 bytes
HEBREW = "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u05e2\u05d5\u05b9\u05dc\u05b8\u05dd"  # with points (combining)
ARABIC = "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 \u0628\u0650\u0627\u0644\u0639\u064e\u0627\u0644\u064e\u0645"


def long_labels(cut):
    """Labels longer than `cut` bytes: Latin, an emoji sequence across the
    cut, and right-to-left texts with combining points."""
    return {
        "latin": "Quarterly revenue from the northern area",  # 40 characters
        "emoji": "x" * (cut - 4) + FAMILY + " end",
        "hebrew": HEBREW * 3,
        "arabic": ARABIC * 2,
    }


OHLC = dict(open=[10, 11, 12.5, 12], high=[12, 13, 14, 12.5], low=[9, 10, 12, 10.5], close=[11, 12.5, 12, 11])


def scatter_canvas(label):
    n = 3100
    return z.build_scatter_chart("", x=[float(i) for i in range(n)], y=[float(i % 7) for i in range(n)],
                                 color_groups=[label if i % 2 else "b" for i in range(n)])


# family: (byte cut, page from a label that is drawn first); the sunburst's
# ring of this size keeps 15 characters of a longer label.
FAMILIES = {
    "candlestick": (10, lambda l: z.build_candlestick("", labels=[l, "d2", "d3", "d4"], **OHLC)),
    "lollipop_circular": (12, lambda l: z.build_lollipop_chart("", [l, "b", "c", "d"], [1, 2, 3, 4],
                                                               variant="circular")),
    "scatter_texts": (14, lambda l: z.build_scatter_chart("", x=[0, 1, 2], y=[1, 3, 5], labels=[l, "b", "c"],
                                                          show_text=True)),
    "scatter_labeled": (20, lambda l: z.build_scatter_chart("", x=[0, 1, 2], y=[1, 3, 5], labels=[l, "b", "c"],
                                                            variant="labeled")),
    "bubble_labeled": (18, lambda l: z.build_bubble("", x=[0, 10], y=[0, 10], sizes=[1, 3], labels=[l, "b"],
                                                    variant="labeled")),
    "sunburst": (16, lambda l: z.build_sunburst("", [l, "b"], [3, 1], parents=["", ""])),
    "heatmap_rows": (16, lambda l: z.build_heatmap("", [l, "b"], [1, 2, 3, 4], col_labels=["p", "q"])),
}


def text_of(el):
    """An element's own text, without the <title> child's."""
    return (el.text or "") + "".join(c.tail or "" for c in el)


def breaks_grapheme(kept, rest):
    """Whether a cut between `kept` and `rest` falls inside a grapheme (a
    joiner, a combining mark or a variation selector on either side)."""
    if not kept or not rest:
        return False
    joins = {"\u200d", "\ufe0f"}
    return (kept[-1] in joins or rest[0] in joins or unicodedata.combining(rest[0]) != 0
            or 0x1F3FB <= ord(rest[0]) <= 0x1F3FF)


def cut_texts(page, label):
    """The text elements that show `label` shortened (its whole in a <title>)."""
    root = parse_svg(page)
    return [t for t in root.iter(SVG + "text") if (t.find(SVG + "title") is not None
                                                   and t.find(SVG + "title").text == label)]


CASES = [(f, k) for f in FAMILIES for k in ("latin", "emoji", "hebrew", "arabic")]


@pytest.mark.parametrize("family,kind", CASES)
def test_a_cut_label_ends_in_an_ellipsis_between_graphemes(family, kind):
    cut, build = FAMILIES[family]
    label = long_labels(cut)[kind]
    assert len(label.encode()) > cut
    texts = cut_texts(build(label), label)
    assert texts, "the shortened label keeps its whole text in a <title>"
    for t in texts:
        shown = text_of(t)
        assert shown.endswith(ELLIPSIS)
        kept = shown[:-1].removesuffix(RLM)
        assert kept and label.startswith(kept) and kept == kept.rstrip()
        assert not breaks_grapheme(kept, label[len(kept):])
        if kind == "emoji":
            assert FAMILY in kept or "\u200d" not in kept  # the sequence is kept whole or left out
        if kind in ("hebrew", "arabic"):
            assert shown[-2] == RLM  # the ellipsis stays at the end as the text reads


@pytest.mark.parametrize("family", FAMILIES)
def test_a_label_that_fits_is_drawn_whole(family):
    cut, build = FAMILIES[family]
    label = "é" * (cut // 2)  # exactly the cut (or one byte under)
    page = build(label)
    assert not cut_texts(page, label)
    texts = [text_of(t) for t in parse_svg(page).iter(SVG + "text")]
    assert label in texts and not any(t.endswith(ELLIPSIS) for t in texts)


@pytest.mark.parametrize("build", [
    lambda l: z.build_heatmap("", [l, "b"], [1, 2, 3, 4], col_labels=[l, "q"]),
    lambda l: z.build_heatmap("", [l, "b"], [1, 2, 3, 4], col_labels=[l, "q"], variant="bubble"),
], ids=["cells", "bubble"])
@pytest.mark.parametrize("kind", ["latin", "emoji", "arabic"])
def test_heatmap_cards_name_the_whole_row_and_column(build, kind):
    label = long_labels(16)[kind]
    marks = [e.attrib for e in parse_svg(build(label)).iter() if "data-r" in e.attrib]
    assert marks and marks[0]["data-r"] == label and marks[0]["data-c"] == label


def test_heatmap_cards_take_any_length_of_name():
    # names past an element's room are still written whole into each cell's card
    label = "n&<" * 400
    marks = [e.attrib for e in parse_svg(z.build_heatmap("", [label, "b"], [1, 2, 3, 4],
                                                         col_labels=[label, "q"])).iter() if "data-r" in e.attrib]
    assert len(marks) == 4 and marks[0]["data-r"] == label and marks[3]["data-c"] == "q"


@pytest.mark.parametrize("kind", ["latin", "emoji", "hebrew"])
def test_a_canvas_legend_draws_the_cut_and_the_card_keeps_the_whole(kind):
    label = long_labels(22)[kind]
    page = str(scatter_canvas(label))
    names = re.search(r",GN=\[(.*?)\],GS=\[(.*?)\];", page)
    assert names, "a cut name gives the legend its own shown names"
    whole, shown = (re.findall(r"'((?:[^'\\]|\\.)*)'", g) for g in names.groups())
    assert label in whole
    drawn = shown[whole.index(label)]
    assert drawn.endswith(ELLIPSIS) and label.startswith(drawn[:-1].removesuffix(RLM))
    assert not breaks_grapheme(drawn[:-1].removesuffix(RLM), label[len(drawn[:-1].removesuffix(RLM)):])
    fits = re.search(r",GN=\[(.*?)\],GS=\[(.*?)\];", str(scatter_canvas("short")))
    assert fits.group(1) == fits.group(2)



LATIN_NAME = "Quarterly revenue from the northern area"
# legends that write their own entries: page from two series names
LEGENDS = {
    "area": lambda a, b: z.build_area_chart("", ["a", "b", "c"], series=[[1, 2, 3], [2, 3, 4]],
                                            series_names=[a, b]),
    "scatter_groups": lambda a, b: z.build_scatter_chart("", x=[0, 1, 2], y=[1, 2, 3], color_groups=[a, b, a]),
    # The families of the shared legend writer.
    "grouped_bar": lambda a, b: z.build_grouped_bar("", ["p", "q", "r"], [1, 2, 3, 4, 5, 6], series_names=[a, b]),
    "line": lambda a, b: z.line("", x_labels=["p", "q", "r"], series=[[1, 2, 3], [2, 3, 1]], series_names=[a, b],
                                variant="multi"),
    "multiline": lambda a, b: z.build_multiline_chart("", ["p", "q", "r"], [[1, 2, 3], [2, 3, 1]],
                                                           series_names=[a, b]),
    "radar": lambda a, b: z.radar("", axes=["p", "q", "r"], series=[[1, 2, 3], [2, 3, 1]], series_names=[a, b]),
    "parallel": lambda a, b: z.parallel("", axes=["p", "q"], series=[[1, 2], [2, 1]], series_names=[a, b]),
    "cleveland": lambda a, b: z.lollipop("", labels=["p", "q", "r"], series=[[1, 2, 3], [2, 3, 1]],
                                         series_names=[a, b], variant="cleveland"),
    "ridgeline": lambda a, b: z.ridgeline("", categories=[a] * 3 + [b] * 3, values=[1, 2, 3, 2, 3, 4]),
}


def legend_cut_texts(page, name):
    """The legend entries' texts that show `name` shortened."""
    root = parse_svg(page)
    return [t for g in root.iter(SVG + "g") if g.get("data-legend") for t in g.iter(SVG + "text")
            if t.find(SVG + "title") is not None and t.find(SVG + "title").text == name]


@pytest.mark.parametrize("family", LEGENDS)
@pytest.mark.parametrize("name", [LATIN_NAME, "x" * 10 + FAMILY + " end", ARABIC * 2], ids=["latin", "emoji", "arabic"])
def test_a_cut_legend_name_ends_in_an_ellipsis_with_its_whole_name(family, name):
    texts = legend_cut_texts(LEGENDS[family](name, "b"), name)
    assert texts, "the shortened name keeps its whole text in a <title>"
    shown = text_of(texts[0])
    kept = shown[:-1].removesuffix(RLM)
    assert shown.endswith(ELLIPSIS) and kept and name.startswith(kept)
    assert not breaks_grapheme(kept, name[len(kept):])


@pytest.mark.parametrize("family", LEGENDS)
def test_a_legend_name_that_fits_is_written_whole(family):
    page = LEGENDS[family]("Plan", "Actual")
    texts = [text_of(t) for t in parse_svg(page).iter(SVG + "text")]
    assert "Plan" in texts and "Actual" in texts and not any(t.endswith(ELLIPSIS) for t in texts)
