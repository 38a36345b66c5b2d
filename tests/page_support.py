"""Helpers for reading chart pages in tests: the inline SVG, the hover data,
page ids normalised for golden comparisons, the packed points of canvas pages (read
as their script reads them), the refusal of a call that draws nothing, and the
contrast of two colours, and the data of the bar styles that take series."""

import base64
import decimal
import json
import math
import re
import struct
import unicodedata
import xml.etree.ElementTree as ET

import pytest
from browser_support import settle


def svg_of(chart):
    s = str(chart)
    return s[s.find("<svg"):s.find("</svg>") + 6]


def hover_data(chart):
    m = re.search(r"var data=(\[.*?\]);\nvar D=", str(chart), re.S)
    return json.loads(m.group(1))


def normalised(page):
    return re.sub(r"zqp\d+", "zqpN", page)


SVG_NS = "{http://www.w3.org/2000/svg}"


def mark_facts(root):
    """The facts a page states once for its marks (the JSON of its
    <metadata class="zq-facts">), numbers kept as their text; {} without."""
    for m in root.iter(SVG_NS + "metadata"):
        if m.get("class") == "zq-facts":
            return json.loads(m.text, parse_float=str, parse_int=str)
    return {}


def with_mark_facts(root):
    """The tree with every mark (data-idx, legend entries left out) given the
    attributes its page's facts state for it, as the page script reads them:
    a mark's own attribute first, "idx" for its card index."""
    facts = mark_facts(root)
    if not facts:
        return root
    legend = {id(e) for g in root.iter() if g.get("data-legend") is not None for e in g.iter()}
    for el in root.iter():
        idx = el.get("data-idx")
        if idx is None or id(el) in legend:
            continue
        for name, column in facts.items():
            if el.get(name) is not None:
                continue
            value = idx if column == "idx" else (column[int(idx)] if int(idx) < len(column) else None)
            if value is not None:
                el.set(name, str(value))
    return root


def parse_svg(chart):
    """The chart's SVG as an element tree (fails the test when it is not XML),
    its marks carrying what the page's facts say of them."""
    return with_mark_facts(ET.fromstring(svg_of(chart)))


# A mark's fact as the page script reads it (svg.zqFact): its own attribute,
# else what its page's facts say.
MARK_FACT_JS = """([e, n]) => { const s = e.ownerSVGElement;
  return s && s.zqFact ? s.zqFact(e, n) : e.getAttribute(n); }"""


def mark_fact(locator, name):
    """The fact `name` ("data-lbl", "data-v", ...) of the mark a Playwright
    locator or element handle points at, in the live page."""
    return locator.evaluate(f"(e, n) => ({MARK_FACT_JS})([e, n])", name)


def centre(pg, selector):
    box = pg.locator(selector).bounding_box()
    return box["x"] + box["width"] / 2, box["y"] + box["height"] / 2


def _script_var(script, name):
    """The text of `var name=...` up to the declaration's end (a list or a number)."""
    m = re.search(rf"[,;{{ ]{name}=", script)
    if m is None:
        raise AssertionError(f"{name} is not declared")
    at = m.end()
    if script[at] == "[":
        depth = 0
        for end in range(at, len(script)):
            depth += {"[": 1, "]": -1}.get(script[end], 0)
            if depth == 0:
                return script[at:end + 1]
    return re.match(r"[^,;]+", script[at:]).group(0)


_TENS = [float(f"1e{k}") for k in range(309)]
_SPECIALS = [0.0, float("nan"), float("inf"), float("-inf")]


def _decimal_value(whole, e):
    """whole times 10^e with the page script's operations (decimalValue)."""
    if e >= 0:
        return whole * _TENS[e] if e <= 308 else whole * float("inf")
    if -e <= 308:
        return whole / _TENS[-e]
    return whole / _TENS[308] / _TENS[min(-e - 308, 308)]


def _pixel(v, limit):
    """The page's pixel offset of a scaled value (pixel in canvas_page.js)."""
    if v != v:
        return 0
    v = min(v, limit - 1)
    v = max(v, 0)
    return math.floor(min(v, 32767))


def _card_value(axis, whole_bits, at):
    """The value at bit `at` as (float the page places it by, Decimal the card
    prints or None for a special), as the page's decode() reads it."""
    if axis[0] == 0:
        raw = struct.unpack("<d", ((whole_bits >> at) & (2**64 - 1)).to_bytes(8, "little"))[0]
        return raw, (decimal.Decimal(repr(raw)) if math.isfinite(raw) and raw else None)
    code = (whole_bits >> at) & ((1 << axis[1]) - 1)
    if code >= axis[2]:
        return _SPECIALS[code - axis[2]], None
    if axis[0] == 1:
        whole, e = axis[4] + code, axis[5]
    else:
        negative = axis[7] == 1
        if axis[7] == 2:
            negative, code = code % 2 == 1, code // 2
        rest = code % axis[5]
        whole, e = axis[4] + rest, (code - rest) // axis[5] + axis[6]
        whole = -whole if negative else whole
    return _decimal_value(float(whole), e), decimal.Decimal(whole).scaleb(e)


def canvas_points(chart):
    """A canvas point page's points as its script reads them: per group a list
    of (x, y, px, py, x_card, y_card): the values the page places them by, the
    pixel offsets it draws them at, and the decimals their cards print (None
    for a special)."""
    page = str(chart)
    script = page[page.find("<script>(function(){var cv"):]
    script = script[:script.find("</script>")]
    number = lambda name: float(_script_var(script, name))
    texts = re.findall(r"'([^']*)'", _script_var(script, "GD"))
    counts, ax, ay = (json.loads(_script_var(script, k)) for k in ("GK", "AX", "AY"))
    pw, ph, min_x, min_y = number("pW"), number("pH"), number("minX"), number("minY")
    scale_x, scale_y = pw / number("rX"), ph / number("rY")
    wx = 64 if ax[0] == 0 else ax[1]
    bits = wx + (64 if ay[0] == 0 else ay[1])
    groups = []
    for text, count in zip(texts, counts):
        whole = int.from_bytes(base64.b64decode(text), "little")
        points = []
        for j in range(count):
            x, x_card = _card_value(ax, whole, j * bits)
            y, y_card = _card_value(ay, whole, j * bits + wx)
            points.append((x, y, _pixel((x - min_x) * scale_x, pw), _pixel(ph - (y - min_y) * scale_y, ph),
                           x_card, y_card))
        groups.append(points)
    return groups


def canvas_pixels(chart):
    """Per group, the pixel offsets (x, y) a canvas point page draws its points at."""
    return [[(p[2], p[3]) for p in group] for group in canvas_points(chart)]


def card_text(pg):
    """The text of the page's tooltip card ('' when none is shown)."""
    return pg.evaluate("() => (document.getElementById('zq-tip') || {}).textContent || ''")


def hover_card(pg, selector):
    """Moves the mouse off and then onto the middle of the first match; the
    card text once the page has come to rest."""
    box = pg.locator(selector).first.bounding_box()
    pg.mouse.move(2, 2)
    pg.mouse.move(box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    settle(pg)
    return card_text(pg)


def series_visible(pg, series):
    """For each non-legend group of the series, whether it is shown."""
    return pg.evaluate(f"""() => [...document.querySelectorAll('svg g[data-series="{series}"]:not([data-legend])')]
        .map(g => getComputedStyle(g).display !== 'none' && getComputedStyle(g).opacity !== '0')""")


def char_width(c):
    """The kit's width of one character in font sizes: 1.0 for a wide one
    (CJK, kana, Hangul, fullwidth), 0 for a combining mark or format
    character, 0.72 upper case, 0.3 the space, 0.55 anything else."""
    if c.isascii():
        return 0.72 if "A" <= c <= "Z" else 0.3 if c == " " else 0.55
    if unicodedata.east_asian_width(c) in ("W", "F"):
        return 1.0
    if unicodedata.category(c) in ("Mn", "Me", "Cf"):
        return 0.0
    return 0.72 if c.isupper() else 0.55


def text_width(text, size):
    """The kit's estimate of a text's drawn width, times the font size."""
    return size * sum(char_width(c) for c in text)


# The advances of printable ASCII in thousandths of an em, the wider of
# Arial's and DejaVu Sans's, as the kit's text_width_drawn counts them.
_DRAWN_ASCII = [
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 556,
    1015, 684, 686, 722, 770, 667, 611, 778, 752, 295, 500, 667, 557, 863, 748, 787,
    667, 787, 722, 667, 611, 732, 684, 989, 685, 667, 685, 390, 337, 390, 838, 556,
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838]


def drawn_char_width(c):
    """One character's width in font sizes as the kit weighs fitted text
    (text_width_drawn): its face advance in ASCII, "…" an em, else the
    estimate's factor, at least 0.64 for a letter that has a width."""
    if " " <= c <= "~":
        return _DRAWN_ASCII[ord(c) - 32] / 1000
    if c == "\u2026":
        return 1.0
    if c.isascii():
        return 0.0
    w = char_width(c)
    return max(w, 0.64) if w > 0 else 0.0


def drawn_width(text, size):
    """The kit's width of a text as drawn (text_width_drawn), times the font size."""
    return size * sum(drawn_char_width(c) for c in text)


def text_span(el):
    """(left, right) of an SVG <text> element by its anchor and the estimate."""
    x, w = float(el.get("x")), text_width(el.text or "", float(el.get("font-size")))
    anchor = el.get("text-anchor", "start")
    left = x - w / 2 if anchor == "middle" else x - w if anchor == "end" else x
    return left, left + w


def nothing_to_draw():
    """A builder call that draws nothing raises and says what its family needs, or what is missing."""
    return pytest.raises(ValueError, match=r"^build_\w+ has nothing to draw: \S")


def luminance(c):
    """The relative luminance of an sRGB colour (three 0-255 channels)."""
    def lin(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2])


def contrast(a, b):
    """(lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


BAR_ROWS = [[24, 38, 17, 42], [18, 29, 33, 21], [12, 15, 28, 30]]


def bar_style_data(variant):
    """What a `build_bar` style draws from, over four categories: its series
    (and their widths, offset groups or super-categories), else four values."""
    return {
        "relative": dict(series=[BAR_ROWS[0], [-18, -29, -33, 21], BAR_ROWS[2]], series_names=["R", "C", "T"]),
        "marimekko": dict(series=BAR_ROWS, series_names=["A", "B", "C"], widths=[2, 1.5, 1, 1.2]),
        "grouped_stacked": dict(series=BAR_ROWS + [[20, 25, 18, 22]], series_names=["a1", "a2", "b1", "b2"],
                                offset_groups=["a", "a", "b", "b"]),
        "multicategory": dict(series=BAR_ROWS[:2], series_names=["x", "y"],
                              super_categories=["H1", "H1", "H2", "H2"]),
    }.get(variant, dict(values=[24, 38, 17, 42]))
