"""Helpers for reading chart pages in tests: the inline SVG, the hover data,
page ids normalised for golden comparisons, the packed points of canvas pages, and the
refusal of a call that draws nothing."""

import base64
import json
import re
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


def canvas_groups(chart):
    """The Base64 texts of a canvas page's point groups."""
    gd = re.search(r"var GD=\[(.*?)\],GC=", str(chart)).group(1)
    return [g.strip("'") for g in gd.split(",")] if gd else []


def canvas_pairs(group):
    """A group's packed little-endian 16-bit (x, y) pixel pairs."""
    raw = base64.b64decode(group)
    vals = [int.from_bytes(raw[i:i + 2], "little", signed=True) for i in range(0, len(raw), 2)]
    return list(zip(vals[0::2], vals[1::2]))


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


def text_span(el):
    """(left, right) of an SVG <text> element by its anchor and the estimate."""
    x, w = float(el.get("x")), text_width(el.text or "", float(el.get("font-size")))
    anchor = el.get("text-anchor", "start")
    left = x - w / 2 if anchor == "middle" else x - w if anchor == "end" else x
    return left, left + w


def nothing_to_draw():
    """A builder call that draws nothing raises and says what its family needs, or what is missing."""
    return pytest.raises(ValueError, match=r"^build_\w+ has nothing to draw: \S")
