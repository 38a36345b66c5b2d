"""Word clouds: the worked examples of every style, the style words, the
options and their fallbacks, and the cards that follow the drawing order."""

import math
import re

import pytest

import zavaroza as z
from page_support import hover_data, nothing_to_draw, parse_svg, svg_of

STYLES = ["basic", "image", "datamap", "graph", "pack", "context", "neuron"]
WORDS = ["alpha", "Beta", "gamma & co", "delta"]
WEIGHTS = [10, 2.5, 4, 1]
EXTRA = dict(edges_i=[0, 1, 2], edges_j=[1, 2, 0], points_x=[0, 10, 3], points_y=[0, 5, 1],
             category_indices=[0, 1, 1], cluster_labels=["one", "two"])


def texts(svg):
    """(data-idx, data-lbl, data-v, pct) of each word, in page order."""
    return re.findall(r'data-idx="(\d+)" data-lbl="([^"]*)" data-v="([^"]*)" data-kv-Pct="([^"]*)%"', svg)


def attr(svg, name):
    return re.findall(rf' {name}="([^"]*)"', svg)


def test_single_word_page():
    svg = svg_of(z.build_wordcloud("", words=["a"], frequencies=[5]))
    assert svg == (
        '<svg xmlns="http://www.w3.org/2000/svg" width="900" height="500" viewBox="0 0 900 500">'
        '<rect width="100%" height="100%" fill="#1a1a2e"/>'
        '<text data-idx="0" data-lbl="a" data-v="5.00" data-kv-Pct="100.00%" x="450.00" y="258.31" '
        'text-anchor="middle" font-family="\'Segoe UI\',Arial,sans-serif" font-size="12.00" textLength="6.60" '
        'lengthAdjust="spacingAndGlyphs" font-weight="700" fill="#6366f1" style="cursor:pointer">a</text></svg>')


STYLE_MARKS = {"basic": 'fill="#1a1a2e"/><text x="450" y="24"', "image": 'fill="#ffffff"/><text x="450" y="24"',
               "datamap": '<g class="zq-points"', "graph": '<g class="zq-edges"',
               "pack": 'fill-opacity="0.82"', "context": 'dominant-baseline="central"', "neuron": '<g id="nrn-edges">'}
STYLE_WORDS = {"basic": ["basic", "default", "Basic", "Image", "rect", "spiral", ""], "image": ["image", "mask", "img"],
               "datamap": ["datamap", "topic_map"], "graph": ["graph", "knowledge_graph"],
               "pack": ["pack", "bubbles"], "context": ["context", "force_directed"],
               "neuron": ["neuron", "network_glow"]}


@pytest.mark.parametrize("style", STYLES)
def test_every_style_parses_and_escapes(style):
    for word in STYLE_WORDS[style]:
        chart = z.build_wordcloud("T <&>", WORDS, WEIGHTS, variant=word, **EXTRA)
        svg = svg_of(chart)
        assert STYLE_MARKS[style] in svg, word
        parse_svg(chart)
        assert "T &lt;&amp;&gt;" in svg
        if style != "datamap":
            assert 'data-lbl="gamma &amp; co"' in svg and ">gamma &amp; co</text>" in svg


def test_words_and_weights_fallbacks():
    # `labels` stands for absent `words`; `values` for absent `frequencies`.
    assert [t[1] for t in texts(svg_of(z.build_wordcloud("", ["x", "y"], [1, 2])))] == ["y", "x"]
    assert [t[1] for t in texts(svg_of(z.build_wordcloud("", ["x"], [1], words=["w"])))] == ["w"]
    # An empty `frequencies` still wins: no weights, nothing to draw.
    with nothing_to_draw():
        z.build_wordcloud("", words=["a"], frequencies=[], values=[1])
    with nothing_to_draw():
        z.build_wordcloud("", words=[], frequencies=[1], variant="pack")
    # The data map draws without any word.
    assert '<g class="zq-points" pointer-events="none"></g>' not in svg_of(
        z.build_wordcloud("", variant="datamap", points_x=[1], points_y=[2]))


def test_options():
    svg = svg_of(z.build_wordcloud("", ["a"], [1], width=1200, min_font=20))
    assert 'width="1200" height="500"' in svg and 'font-size="20.00"' in svg
    assert 'x="450"' in svg_of(z.build_wordcloud("t", ["a"], [1], width=901))
    page = str(z.build_wordcloud("", ["a"], [1], background="", bg_color="#123456"))
    assert "#123456" not in page
    assert "#abcdef" in str(z.build_wordcloud("", ["a"], [1], bg_color="#abcdef"))
    with pytest.raises(ValueError):
        z.build_wordcloud("", ["a"], [1], palette=["#ff0000"])
    # Three colours follow the input order, whatever the sizes.
    svg = svg_of(z.build_wordcloud("", list("ABCDE"), [1, 5, 2, 4, 3], palette=[0xFF0000, 0x00FF00, 0x0000FF]))
    fills = dict(zip([t[1] for t in texts(svg)], attr(svg, "fill")[1:]))
    # The caller's colours, the blue lightened as far as reads at 3:1 on the dark backdrop.
    assert fills == {"A": "#ff0000", "B": "#00ff00", "C": "#4a4aff", "D": "#ff0000", "E": "#00ff00"}
    assert [t[2:] for t in texts(svg_of(z.build_wordcloud("", ["n", "m"], [-2.5, -0.001])))] == [
        ("-0.001", "0.00"), ("-2.50", "0.00")]


def test_hover_cards_follow_the_drawing_order():
    cards = z.build_hover_json(["Card A", "Card B", "Card C"])
    for style in ["basic", "pack", "graph", "context", "neuron"]:
        chart = z.build_wordcloud("", ["A", "B", "C"], [1, 5, 3], sort_order="desc", hover_json=cards, variant=style)
        order = [t[1] for t in sorted(texts(svg_of(chart)), key=lambda t: int(t[0]))]
        assert [c["title"] for c in hover_data(chart)] == [f"Card {w}" for w in order], style
    assert hover_data(z.build_wordcloud("", ["a"], [1])) == []


def test_rect_bounds_with_title():
    words = [f"word{i}" for i in range(150)]
    svg = svg_of(z.build_wordcloud("Title", words, list(range(150, 0, -1))))
    for idx, _, _, _ in texts(svg)[1:]:
        m = re.search(rf'data-idx="{idx}" data-lbl="([^"]*)"[^>]* x="([^"]*)" y="([^"]*)"[^>]* font-size="([^"]*)"',
                      svg)
        word, x, y, size = m[1], float(m[2]), float(m[3]), float(m[4])
        w = 8 + size * (0.55 * (len(word)))
        h = size * 1.3 + 4
        assert 6 - 0.02 <= x - w / 2 and x + w / 2 <= 894 + 0.02
        assert 44 - 0.02 <= y - 0.72 * h and y + 0.28 * h <= 494 + 0.02


INSIDE = {"disk": lambda u, v: u * u + v * v <= 1, "diamond": lambda u, v: abs(u) + abs(v) <= 1,
          "heart": lambda u, v: (u * u + v * v - 1) ** 3 + u * u * v ** 3 <= 0,
          "star": lambda u, v: u * u + v * v <= 0.0001 or math.hypot(u, v) <= 0.45 + 0.55 * abs(
              math.cos(2.5 * (math.atan2(v, u) + math.pi / 2)))}


@pytest.mark.parametrize("shape", ["heart", "star", "diamond", "circle"])
def test_words_stay_inside_their_shape(shape):
    inside = INSIDE["disk" if shape == "circle" else shape]
    words = [f"word{i}" for i in range(200)]
    svg = svg_of(z.build_wordcloud("", words, list(range(200, 0, -1)), shape=shape))
    found = re.findall(r'data-lbl="([^"]*)"[^>]* x="([^"]*)" y="([^"]*)"[^>]* font-size="([^"]*)"', svg)
    assert len(found) > 20
    for word, x, y, size in found[1:]:
        x, y, size = float(x), float(y), float(size)
        w, h = 8 + size * 0.55 * len(word), size * 1.3 + 4
        left, top = x - w / 2, y - 0.72 * h
        for px, py in [(x, top + h / 2), (left, top), (left + w, top), (left, top + h), (left + w, top + h)]:
            # 0.01 px of slack for the two decimals of the page.
            u, v = (px - 450) / 444, (py - 254) / 240
            assert any(inside(u + du, v + dv) for du in (-2e-5, 2e-5) for dv in (-5e-5, 5e-5)), (word, px, py)


@pytest.mark.parametrize("variant, shape", [("basic", "rect"), ("basic", "heart"), ("neuron", "rect")])
@pytest.mark.parametrize("weights", [list(range(200, 0, -1)), [1000 / (i + 1) for i in range(200)]])
def test_placed_words_outrank_every_left_out_word(variant, shape, weights):
    # Weights falling evenly from 200 fill the canvas with large words: the
    # cloud keeps the highest ranks, shrinking a word that finds no room
    # rather than passing it over for smaller ones.
    words = [f"w{i:03d}" for i in range(200)]
    order = list(range(200))
    shuffled = order[7:] + order[:7]  # ranks do not follow the input order
    svg = svg_of(z.build_wordcloud("", [words[i] for i in shuffled], [weights[i] for i in shuffled],
                                   variant=variant, shape=shape))
    drawn = re.findall(r'data-lbl="w(\d+)"[^>]* font-size="([^"]*)"', svg)
    ranks = [int(r) for r, _ in drawn]
    assert len(ranks) > 20 and ranks == list(range(len(ranks)))
    sizes = [float(size) for _, size in drawn]
    assert all(a >= b for a, b in zip(sizes, sizes[1:]))


def test_image_mask():
    # Upper right quarter outside: no word box reaches into it.
    words = [f"w{i}" for i in range(60)]
    svg = svg_of(z.build_wordcloud("", words, [1] * 60, variant="image", mask=[1, 0, 1, 1], mask_width=2,
                                   mask_height=2))
    for x, y in zip(attr(svg, "x")[0::1], attr(svg, "y")):
        assert not (float(x) > 470 and float(y) < 240)
    # One entry claimed to cover 100000 x 100000 pixels: only the first word.
    huge = svg_of(z.build_wordcloud("", words, [1] * 60, variant="image", mask=[1], mask_width=100000,
                                    mask_height=100000))
    assert len(texts(huge)) == 1


def circles(svg):
    return [tuple(map(float, c)) for c in re.findall(r'<circle cx="([^"]*)" cy="([^"]*)" r="([^"]*)"', svg)]


def test_pack():
    svg = svg_of(z.build_wordcloud("T", ["a"], [10], variant="pack"))
    assert circles(svg) == [(450.0, 269.0, 73.92)]
    assert 'y="280.24"' in svg and 'font-size="29.57"' in svg
    assert [c[2] for c in circles(svg_of(z.build_wordcloud("T", ["a", "b"], [10, 2.5], variant="pack")))] == [
        73.92, 42.96]
    assert [c[2] for c in circles(svg_of(z.build_wordcloud("T", ["a", "b"], [0.5, 0.25], variant="pack")))] == [
        55.78, 42.96]
    # Font sizes: 12 floor for weight 0, 0.65 x max_font cap, min_font wins an
    # empty range while the word fits its bubble (then it shrinks to fit).
    sizes = lambda **kw: attr(svg_of(z.build_wordcloud("T", ["a", "b"], [10, 0], variant="pack", **kw)), "font-size")
    assert sizes()[1:] == ["29.57", "12.00"]
    assert sizes(max_font=20)[1:] == ["13.00", "12.00"]
    assert sizes(min_font=50)[1:] == ["50.00", "34.02"]
    # Packed circles keep their gap.
    svg = svg_of(z.build_wordcloud("", [f"w{i}" for i in range(40)], [40 - i for i in range(40)], variant="pack"))
    cs = circles(svg)
    cs = [cs[0]] + [c for c in cs[1:] if c[:2] != (450.0, 254.0)]
    assert len(cs) > 10
    for i, (x1, y1, r1) in enumerate(cs):
        for x2, y2, r2 in cs[i + 1:]:
            assert math.hypot(x1 - x2, y1 - y2) >= r1 + r2 + 2.5 - 0.02


def test_graph():
    svg = svg_of(z.build_wordcloud("", ["a"], [3], variant="graph"))
    assert '<g class="zq-edges" pointer-events="none"></g>' in svg
    assert circles(svg) == [(round(450 + 0.12 * 0.4 * 492, 2), 254.0, 18.0)]
    widths = attr(svg_of(z.build_wordcloud("", ["a", "b"], [1, 1], variant="graph", edges_i=[0] * 7,
                                           edges_j=[1] * 7, edges_w=[1, 0, 4, 9, 100, -4])), "stroke-width")
    assert widths[:7] == ["1.20", "0.40", "2.10", "3.00", "3.00", "2.10", "1.20"]
    # Labels: 0.55 x size within min_font .. 0.6 x max_font; min_font wins an empty range.
    label = lambda **kw: attr(svg_of(z.build_wordcloud("", ["a", "b"], [2, 1], variant="graph", **kw)), "font-size")
    assert label()[:2] == ["39.60", "12.00"]
    assert label(min_font=30, max_font=40)[:2] == ["30.00", "30.00"]
    # An edge takes the colour of its first end's drawing position.
    strokes = attr(svg_of(z.build_wordcloud("", list("abcdef"), [1] * 6, variant="graph", edges_i=[2], edges_j=[5])),
                   "stroke")
    assert strokes[0] == "#10b981"


def positions(svg):
    return re.findall(r'data-kv-Pct="[^"]*" x="([^"]*)" y="([^"]*)"', svg)


def test_context():
    # Coincident words push each other with zero force: all laid out at the
    # centre, where the first stays and the others stand beside it.
    svg = svg_of(z.build_wordcloud("", list("abc"), [2, 2, 2], variant="context", edges_i=[0, 1], edges_j=[1, 2]))
    assert positions(svg)[0] == ("450.00", "254.00") and len(set(positions(svg))) == 3
    # An edge that pulls nothing still runs the forces.
    plain = positions(svg_of(z.build_wordcloud("", list("abcd"), [4, 3, 2, 1], variant="context")))
    moved = positions(svg_of(z.build_wordcloud("", list("abcd"), [4, 3, 2, 1], variant="context", edges_i=[3],
                                               edges_j=[3])))
    assert plain != moved
    # A negative weight starts on the outer circle, as weight 0 does: no NaN spreads.
    neg = positions(svg_of(z.build_wordcloud("", list("abcd"), [4, -3, 2, 1], variant="context", edges_i=[0, 1],
                                             edges_j=[1, 2])))
    assert len(set(neg)) == 4 and ("0.00", "0.00") not in neg
    # Colours by category of the input position, a group below 1 counting as 0.
    fills = attr(svg_of(z.build_wordcloud("", list("abc"), [3, 2, 1], variant="context",
                                          category_indices=[-5, 2, 0])), "fill")
    assert fills[1:] == ["#6366f1", "#0ea573", "#6366f1"]  # the green darkened to read at 3:1


def test_datamap():
    svg = svg_of(z.build_wordcloud("", variant="datamap", points_x=[0, 10], points_y=[0, 5]))
    assert circles(svg) == [(16.0, 484.0, 1.6), (884.0, 12.0, 1.6)]
    assert circles(svg_of(z.build_wordcloud("", variant="datamap", points_x=[3], points_y=[3]))) == [
        (16.0, 484.0, 1.6)]
    # A name near the right edge flips to the left of its centroid.
    svg = svg_of(z.build_wordcloud("", variant="datamap", points_x=[0, 10], points_y=[0, 5],
                                   category_indices=[0, 1], cluster_labels=["AB C", "right"]))
    line = re.findall(r'<line x1="([^"]*)" y1="([^"]*)" x2="([^"]*)" y2="([^"]*)"', svg)
    assert line[0] == ("16.00", "484.00", "46.00", "485.00")  # ly = cy - 6
    w = 12 * (0.55 * 5) + 14
    assert float(line[1][2]) == pytest.approx(884 - 30, abs=0.01)  # ends at the name's right edge
    assert f'x="{884 - 30 - w / 2:.2f}"' in svg
    assert 'x="67.76"' in svg  # "AB C" is 43.52 wide at size 12
    # Category 12 with the default colours is the third colour; named categories without points get no label.
    svg = svg_of(z.build_wordcloud("", variant="datamap", points_x=[0, 1, 2], points_y=[0, 1, 2],
                                   category_indices=[-3, 0, 12], cluster_labels=["a", "b"]))
    assert attr(svg, "fill")[-2] == "#10b981" and svg.count("<line") == 1
    sizes = lambda **kw: attr(svg_of(z.build_wordcloud("", variant="datamap", points_x=[0], points_y=[0],
                                                       cluster_labels=["a"], **kw)), "font-size")[-1]
    assert sizes(min_font=8) == "11.00" and sizes(min_font=20, max_font=16) == "16.00"


def test_neuron():
    svg = svg_of(z.build_wordcloud("", ["a", "b"], [2, 1], variant="neuron"))
    lines = re.findall(r'<line x1="([^"]*)" y1="([^"]*)" x2="([^"]*)" y2="([^"]*)" stroke="([^"]*)"', svg)
    assert len(lines) == 2 and lines[0][:2] == lines[1][2:4] and lines[0][4] == "#6366f1" and lines[1][4] == "#f43f5e"
    one = svg_of(z.build_wordcloud("", ["a"], [1], variant="neuron"))
    # The node in the row above its word, the word below it.
    assert '<g id="nrn-edges"></g>' in one and 'cx="450.00" cy="244.20"' in one and 'y="262.22"' in one
    # Increasing weights with no sort: rank 0 is the last input word, its node
    # in that word's colour, its links in the first colour.
    svg = svg_of(z.build_wordcloud("", list("abc"), [1, 2, 3], variant="neuron"))
    assert re.search(r'<line[^>]*stroke="#6366f1"', svg)
    assert re.search(r'<text data-idx="0" data-lbl="c"[^>]*fill="#10b981"', svg)
    opacities = attr(svg_of(z.build_wordcloud("", [f"w{i}" for i in range(30)], [1] * 30, variant="neuron")),
                     "stroke-opacity")
    assert opacities and all(0.04 <= float(o) <= 0.22 for o in opacities)


def pack_reference(weights, W, H, T):
    """The pack placement as first described: every spiral step from the
    centre, each candidate tried against every placed circle."""
    norm = max([0] + weights)
    norm = 1.0 if norm < 1 else norm
    scale = 0.16 * min(W, H - T) - 12
    bx, by = W / 2, T + (H - T) / 2
    placed = []
    for w in sorted(weights, reverse=True):
        r = (w / norm) ** 0.5 * scale + 12
        rho = theta = 0.0
        at = (bx, by) if not placed else None
        while True:
            cx, cy = bx + rho * math.cos(theta), by + 0.82 * rho * math.sin(theta)
            if cx - r >= 2 and cy - r >= T + 2 and cx + r <= W - 2 and cy + r <= H - 2 and not any(
                    qr + r + 2.5 > math.sqrt((cx - qx) ** 2 + (cy - qy) ** 2) for qx, qy, qr in placed):
                at = (cx, cy)
                break
            rho += 0.11204507993669433
            theta += 0.32
            if rho > 1.5 * max(W, H):
                break
        if at is not None:  # a circle without a place is left out, the first excepted
            placed.append((at[0], at[1], r))
    return [tuple(float(f"{v:.2f}") for v in c) for c in placed]


def test_pack_matches_a_plain_build():
    weights = [float(30 - i) for i in range(30)]
    svg = svg_of(z.build_wordcloud("T", [f"w{i}" for i in range(30)], weights, variant="pack", width=320,
                                   height=220))
    assert circles(svg) == pack_reference(weights, 320, 220, 38)
