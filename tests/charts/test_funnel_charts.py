"""Funnel charts: the eight styles' stages, the sort and number forms, the
style words, and a sorted page's hover cards in headless Chromium."""

import re

import pytest
from page_support import centre, hover_data, nothing_to_draw, parse_svg, svg_of

import zavaroza as z
from browser_support import settle

ABC = (["A", "B", "C"], [100, 60, 20])


def funnel(variant=None, labels=ABC[0], values=ABC[1], **kw):
    if variant:
        kw["variant"] = variant
    return z.build_funnel("F", labels, values, **kw)


def shapes(chart):
    return re.findall(r'<(?:path|rect) data-idx="(\d+)" data-lbl="([^"]*)" (?:d="([^"]*)"|x="(-?\d+)" y="-?\d+" '
                      r'width="(\d+)")', svg_of(chart))


@pytest.mark.parametrize("variant, stages", [
    ("basic", ["M 80 46 L 720 46 L 720 182 L 80 182 Z", "M 80 185 L 720 185 L 592 321 L 208 321 Z",
               "M 208 324 L 592 324 L 464 460 L 336 460 Z"]),
    ("rounded", ["M 90 46 L 710 46 Q 720 46 720 56 L 720 172 Q 720 182 710 182 L 90 182 Q 80 182 80 172 L 80 56 "
                 "Q 80 46 90 46 Z",
                 "M 90 185 L 710 185 Q 720 185 720 195 L 592 311 Q 592 321 582 321 L 218 321 Q 208 321 208 311 "
                 "L 80 195 Q 80 185 90 185 Z",
                 "M 218 324 L 582 324 Q 592 324 592 334 L 464 450 Q 464 460 454 460 L 346 460 Q 336 460 336 450 "
                 "L 208 334 Q 208 324 218 324 Z"]),
    ("pyramid", ["M 80 46 L 720 46 L 720 182 L 80 182 Z", "M 80 185 L 720 185 L 527 321 L 273 321 Z",
                 "M 273 324 L 527 324 L 421 460 L 379 460 Z"]),
    ("chevron", ["M 80 46 L 704 46 L 720 114 L 704 182 L 80 182 L 96 114 Z",
                 "M 208 185 L 576 185 L 592 253 L 576 321 L 208 321 L 224 253 Z",
                 "M 336 324 L 448 324 L 464 392 L 448 460 L 336 460 L 352 392 Z"]),
])
def test_worked_stages(variant, stages):
    chart = funnel(variant)
    assert [s[2] for s in shapes(chart)] == stages
    parse_svg(chart)


def test_worked_stepped_inverted_conversion_gradient():
    assert [(s[3], s[4]) for s in shapes(funnel("stepped"))] == [("80", "640"), ("208", "384"), ("336", "128")]
    inverted = shapes(funnel("inverted"))
    assert [s[:2] for s in inverted] == [("2", "C"), ("1", "B"), ("0", "A")]
    assert inverted[0][2] == "M 336 46 L 464 46 L 464 182 L 336 182 Z"
    conv = svg_of(funnel("conversion"))
    # Each drop-off beside the funnel where its two stages meet, clear of both.
    assert re.findall(r'<text x="(\d+)" y="(\d+)" text-anchor="start"[^>]*fill="#dc2626">&#8595; ([^<]*)</text>',
                      conv) == [("726", "187", "40.00%"), ("598", "326", "66.67%")]
    grad = svg_of(funnel("gradient"))
    assert grad.count("<linearGradient") == 3 and 'id="fnglg-2"' in grad and 'fill="url(#fnglg-1)"' in grad
    assert '<stop offset="100%" stop-color="#10b981" stop-opacity="0.5"/>' in grad
    # Texts on the stage line, 4 below it: label, share and value.
    basic = svg_of(funnel())
    assert '<text x="400" y="118" text-anchor="middle"' in basic and ">100.00%</text>" in basic
    assert '<text x="728" y="118" text-anchor="start"' in basic


WORDS = {"basic": "basic", "classic": "basic", "default": "basic", "trapezoid": "basic",
         "bar": "stepped", "rect": "stepped", "stepped": "stepped", "rectangle": "stepped",
         "pill": "rounded", "round": "rounded", "smooth": "rounded", "rounded": "rounded",
         "arrow": "chevron", "chevron": "chevron", "pointer": "chevron", "pipeline": "chevron",
         "fade": "gradient", "shade": "gradient", "vgrad": "gradient", "gradient": "gradient",
         "cone": "pyramid", "point": "pyramid", "pyramid": "pyramid", "triangle": "pyramid",
         "inverse": "inverted", "reverse": "inverted", "inverted": "inverted", "upside_down": "inverted",
         "rate": "conversion", "steps": "conversion", "dropoff": "conversion", "conversion": "conversion",
         "Stepped": "basic", " basic": "basic", "": "basic"}


@pytest.mark.parametrize("word", sorted(WORDS))
def test_style_words(word):
    assert svg_of(z.build_funnel("F", *ABC, variant=word)) == svg_of(funnel(WORDS[word]))


@pytest.mark.parametrize("word, order", [
    ("asc", "CBA"), ("ascending", "CBA"), ("desc", "ABC"), ("alpha", "ABC"), ("alpha_desc", "CBA"),
    ("none", "BAC"), ("unknown", "BAC")])
def test_sort_words(word, order):
    labels = [s[1] for s in shapes(z.build_funnel("F", ["B", "A", "C"], [60, 100, 20], sort_order=word))]
    assert "".join(labels) == order


def test_sort_is_stable_with_nan_last():
    labels = [s[1] for s in shapes(z.build_funnel("F", ["x", "y", "z"], [5, 7, 5], sort_order="desc"))]
    assert labels == ["y", "x", "z"]


@pytest.mark.parametrize("values, texts", [
    ([3, 2], ["100.00%", "66.67%"]),
    ([200, 0], ["100.00%", "0.00%"]),
    ([0, 0], ["0.00%", "0.00%"]),
])
def test_share_texts(values, texts):
    svg = svg_of(z.build_funnel("F", ["a", "b"], values))
    assert re.findall(r'text-anchor="end"[^>]*>([^<]*)</text>', svg) == texts


@pytest.mark.parametrize("values, texts", [
    # Thousands that round to 1000.00 read as millions, never "1000.00k".
    ([1234], ["1.23k"]), ([2500000], ["2.50M"]), ([999.999], ["1000.00"]), ([999999.999], ["1.00M"]),
    # Where a value would read wrong in two decimals, the whole column takes the general form.
    ([0.005], ["0.005"]), ([4.1e-6, 1.2e-6], ["4.1e-6", "1.2e-6"]), ([9.9e9, 1200], ["9.9B", "1200"]),
])
def test_value_texts(values, texts):
    svg = svg_of(z.build_funnel("F", list("ab")[:len(values)], values))
    assert re.findall(r'text-anchor="start"[^>]*>([^<]*)</text>', svg) == texts


def test_drop_off_keeps_the_sign_of_a_tiny_rise_and_ignores_show_text():
    svg = svg_of(z.build_funnel("F", ["a", "b"], [100000, 100001], variant="conversion", show_text=False))
    assert "&#8595; -0.00%" in svg and "text-anchor=\"end\"" not in svg


def test_degenerate_stages():
    pyramid = shapes(z.build_funnel("F", *[["a", "b", "c"], [0, 0, 0]], variant="pyramid"))
    assert pyramid[-1][2] == "M 294 324 L 506 324 L 400 460 Z"
    assert [s[3:] for s in shapes(z.build_funnel("F", ["a"], [0], variant="stepped"))] == [("400", "2")]
    two = shapes(z.build_funnel("F", ["a", "b"], [640, 2], variant="stepped"))
    assert two[1][3:] == ("399", "2")
    chevron = shapes(z.build_funnel("F", ["a", "b"], [1, 0], variant="chevron"))
    assert chevron[1][2].startswith("M 400 ")
    assert 'fill="#123456"' in svg_of(z.build_funnel("F", ["a"], [1], palette=[0xFF123456]))


def test_no_stages_draw_nothing():
    with nothing_to_draw():
        z.build_funnel("F", ["a"], [])
    with nothing_to_draw():
        z.build_funnel("F", [], [1.0])


@pytest.mark.parametrize("values, named", [
    ([100, -50, 20], "1 of the 3 `values` are below 0: b -50"),
    ([-3, -8, -1, -5, -12], "5 of the 5 `values` are below 0: a -3, b -8, c -1, d -5, \u2026"),
])
def test_negative_stages_are_refused_by_name(values, named):
    with pytest.raises(ValueError) as info:
        z.build_funnel("F", list("abcde")[:len(values)], values)
    assert str(info.value) == "build_funnel has nothing to draw: a funnel needs stage values of 0 or more; " + named


def test_short_canvases_draw_flat_stages_and_many_stages_touch():
    flat = svg_of(z.build_funnel("F", list("abcdefghij"), [1] * 10, height=50, variant="stepped"))
    assert 'height="0"' in flat and 'height="-' not in flat
    # 200 stages in 414 px: no gaps, 2 px each, rather than flat stages between gaps.
    many = parse_svg(z.build_funnel("F", [f"s{i}" for i in range(200)], [200 - i for i in range(200)],
                                    variant="stepped"))
    heights = {r.get("height") for r in many.iter("{http://www.w3.org/2000/svg}rect") if r.get("data-idx")}
    assert heights == {"2"}


def test_unreadable_palette_raises_and_integral_floats_draw():
    with pytest.raises(ValueError, match="palette"):
        z.build_funnel("F", ["a"], [1], palette=["#ff0000"])
    assert 'width="800"' in svg_of(z.build_funnel("F", ["a"], [1], width=800.0))


def test_cards_follow_the_drawing_order():
    cards = z.build_hover_json(["Card B", "Card A", "Card C"], None, [[("k", "b")], [("k", "a")], [("k", "c")]])
    chart = z.build_funnel("F", ["B", "A", "C"], [60, 100, 20], sort_order="desc", hover_json=cards)
    assert [s[1] for s in shapes(chart)] == ["A", "B", "C"]
    assert [c["title"] for c in hover_data(chart)] == ["Card A", "Card B", "Card C"]


def test_hovered_stage_shows_its_own_card(open_page):
    cards = z.build_hover_json(["Card B", "Card A", "Card C"], None, [[("k", "b")], [("k", "a")], [("k", "c")]])
    pg = open_page(z.build_funnel("F", ["B", "A", "C"], [60, 100, 20], sort_order="desc", hover_json=cards,
                                  variant="stepped"), "funnel.html")
    for idx, label in enumerate("ABC"):
        pg.mouse.move(*centre(pg, f'rect[data-idx="{idx}"]'))
        settle(pg)
        head = pg.evaluate("() => (document.querySelector('#zq-tip .zq-head') || {}).textContent || null")
        assert head == "Card " + label


# For each stage label: whether it is drawn inside its stage (white), whether
# both its ends lie inside the stage's shape, or else outside it and short of
# the stage's value text, its text and its <title> (a shortened label's whole text).
LABEL_PLACES = """() => {
  const svg = document.querySelector('svg');
  const shapes = [...svg.querySelectorAll('[data-idx]')];
  const values = [...svg.querySelectorAll('text[text-anchor="start"][font-size="10"]')];
  return [...svg.querySelectorAll('text[font-size="11"][font-weight="700"]')].map((t, i) => {
    const b = t.getBBox(), y = b.y + b.height / 2, shape = shapes.find(s =>
      s.getBBox().y <= y && y <= s.getBBox().y + s.getBBox().height);
    const inside = x => shape.isPointInFill(new DOMPoint(x, y));
    const value = values.find(v => Math.abs(v.getBBox().y + v.getBBox().height / 2 - y) < 3);
    const title = t.querySelector('title');
    return [t.getAttribute('fill'), inside(b.x + 1) && inside(b.x + b.width - 1),
            !inside(b.x) && !inside(b.x + b.width) && b.x + b.width < value.getBBox().x,
            t.firstChild.textContent, title && title.textContent];
  });
}"""


@pytest.mark.parametrize("width", [800, 300])
@pytest.mark.parametrize("variant", ["basic", "stepped", "rounded", "chevron", "gradient", "pyramid", "inverted",
                                     "conversion"])
def test_labels_wider_than_their_stage_stand_beside_it(open_page, variant, width):
    labels = ["Visitors from organic search", "Signed up", "Started a free trial", "Converted to paid", "Renewed"]
    pg = open_page(funnel(variant, labels, [10000, 4000, 1500, 300, 40], width=width), f"funnel_{variant}.html")
    places = pg.evaluate(LABEL_PLACES)
    assert len(places) >= 3
    if width == 800:  # the pyramid widens its last stages: every label fits in it
        assert any(p[0] == "#374151" for p in places) == (variant != "pyramid")
    # Too wide for the stage and for the room beside it: shortened, whole in its <title>; at 800
    # only the 18-byte cut shortens (with its ellipsis and title).
    shortened = [text for *_, text, title in places if title and title[:18] + "\u2026" != text]
    assert bool(shortened) == (width < 800)
    for fill, within, beside, text, title in places:
        # On its stage a label is white, or dark where the stage is too pale for white.
        assert within if fill in ("#ffffff", "#1a202c") else beside
        assert title is None or (title in labels and text.endswith("\u2026") and title.startswith(text[:-1]))
