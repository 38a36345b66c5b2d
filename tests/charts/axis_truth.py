"""Reading a chart's value axis and category labels back from its SVG, to check
that the picture tells the truth: tick texts as numbers, the linear map they
define, where bars end, and the boxes that texts take (rotated ones too)."""

import math

from page_support import drawn_width

NS = "{http://www.w3.org/2000/svg}"
SUFFIX = {"k": 1e3, "M": 1e6, "B": 1e9, "T": 1e12}

# Data that a value axis must draw truthfully: below zero, both signs, very large,
# very small, one repeated value, a single value, and a tiny value beside a large one.
HARD_DATA = {
    "negative": [-3, -8, -1, -5],
    "mixed": [120, -45, 80, -130, 20],
    "billions": [1.2e9, 5e9, 9.9e9],
    "micro": [1e-6, 2.5e-6, 4e-7],
    "equal": [5, 5, 5],
    "single": [7],
    "trillions_mixed": [-5e12, 3e12, 1e11],
    "tiny_beside_large": [1000, 0.001, -0.001],
}


def tick_number(text):
    """The value a tick text stands for: 2B, -1.5k, 0.5e-6, 1234, 0.20, 9,007,199,254,740,992."""
    text = text.strip().replace(",", "")
    if text and text[-1] in SUFFIX:
        return float(text[:-1]) * SUFFIX[text[-1]]
    return float(text)


def value_ticks(root, cls, baseline=0, fill="#9ca3af", horizontal=None):
    """(value, position, text) of the value-axis tick texts of class `cls`
    and colour `fill` (zq-yt: position y, the texts' baseline `baseline` px
    below the tick; zq-xt: position x), in document order. `horizontal`
    says which position to read where the class does not."""
    out = []
    along_x = cls == "zq-xt" if horizontal is None else horizontal
    for t in root.iter(NS + "text"):
        if t.get("class") == cls and t.get("fill") == fill:
            pos = float(t.get("x")) if along_x else float(t.get("y")) - baseline
            out.append((tick_number(t.text), pos, t.text))
    return out


def axis_map(ticks, slack=1.5):
    """The linear value -> pixel map through the first and last ticks,
    after checking that the ticks increase, read distinctly and are evenly
    spread (up to `slack` px: a pixel of truncation, and more for texts
    rounded to two decimals)."""
    values = [v for v, _, _ in ticks]
    texts = [s for _, _, s in ticks]
    assert len(ticks) >= 2
    assert values == sorted(values) and len(set(values)) == len(values), texts
    assert len(set(texts)) == len(texts), texts
    assert not any("2147483647" in s for s in texts), texts
    (v0, p0, _), (v1, p1, _) = ticks[0], ticks[-1]
    scale = (p1 - p0) / (v1 - v0)
    for v, p, s in ticks:
        assert abs(p0 + (v - v0) * scale - p) <= slack, (s, p)
    return lambda v: p0 + (v - v0) * scale


def text_box(t):
    """(left, top, right, bottom) of a text element by the kit's width
    estimate, its anchor and a -45 degree rotation when it has one."""
    x, y = float(t.get("x")), float(t.get("y"))
    size = float(t.get("font-size"))
    w = drawn_width("".join(t.itertext()) if t.find(NS + "title") is None else (t.text or ""), size)
    anchor = t.get("text-anchor", "start")
    if "rotate(-45" in (t.get("transform") or ""):
        assert anchor == "end"
        d = w * math.sqrt(0.5)
        return x - d - 0.5 * size, y - 0.5 * size, x, y + d
    left = x - w / 2 if anchor == "middle" else x - w if anchor == "end" else x
    return left, y - 0.75 * size, left + w, y + 0.25 * size


def texts_inside(root):
    """Every text's box lies inside the SVG (a pixel of slack); upright axis
    titles (rotated by -90 degrees) are not measured."""
    w, h = float(root.get("width")), float(root.get("height"))
    for t in root.iter(NS + "text"):
        if not (t.text or "").strip() or "rotate(-90" in (t.get("transform") or ""):
            continue
        left, top, right, bottom = text_box(t)
        assert left >= -1 and right <= w + 1 and top >= -1 and bottom <= h + 1, (t.text, t.attrib)


def labels_apart(labels):
    """No two labels overlap by more than a fifth of the smaller one: along
    their baseline when level, across their lines when slanted."""
    for a, b in zip(labels, labels[1:]):
        if "rotate" in (a.get("transform") or ""):
            across = abs(float(b.get("x")) - float(a.get("x"))) * math.sqrt(0.5)
            assert across >= 0.8 * float(a.get("font-size")), (a.text, b.text)
            continue
        la, _, ra, _ = text_box(a)
        lb, _, rb, _ = text_box(b)
        overlap = min(ra, rb) - max(la, lb)
        assert overlap <= 0.2 * min(ra - la, rb - lb) + 0.5, (a.text, b.text)


def label_texts(root, labels):
    """The text elements that show one of `labels`: whole, or shortened with
    an ellipsis at its end or (where the ends tell labels apart) its start,
    the whole label in a <title>."""
    found = []
    for t in root.iter(NS + "text"):
        title = t.find(NS + "title")
        if t.text in labels:
            found.append(t)
        elif title is not None and title.text in labels:
            assert t.text.endswith("\u2026") or t.text.startswith("\u2026"), (t.text, title.text)
            found.append(t)
    return found


def labels_read_apart(texts):
    """No two text elements of different labels read alike."""
    whole_of = {}
    for t in texts:
        title = t.find(NS + "title")
        whole = title.text if title is not None else t.text
        assert whole_of.setdefault(t.text, whole) == whole, (t.text, whole, whole_of[t.text])


def bars(root, attr="data-v"):
    """(value, x, y, width, height) of the rects that carry `attr`."""
    return [(float(r.get(attr)), float(r.get("x")), float(r.get("y")), float(r.get("width")),
             float(r.get("height"))) for r in root.iter(NS + "rect") if r.get(attr) is not None]


def boxes(root, attr="data-series"):
    """(x, y, width, height) of the rects that carry `attr`, legend swatches left out."""
    legend = {id(r) for g in root.iter(NS + "g") if g.get("data-legend") for r in g.iter(NS + "rect")}
    return [(float(r.get("x")), float(r.get("y")), float(r.get("width")), float(r.get("height")))
            for r in root.iter(NS + "rect") if r.get(attr) is not None and id(r) not in legend]
