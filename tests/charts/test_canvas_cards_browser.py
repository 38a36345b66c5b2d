"""The cards of canvas point pages in headless Chromium: every card hovered,
its text the point's own value rounded to the digits it shows (five
significant digits, finer on an axis narrow beside its values, all of them
where only 64 bits hold them), the page drawing each point where the page's
data places it."""

import decimal
import math
import re

import numpy as np
import pytest

import zavaroza as z
from page_support import canvas_points

TOP = 2.0**53
UNITS = {"M": 6, "B": 9, "T": 12}


def mixed_magnitudes(n):
    """Both signs, from 1e-6 to 1e6, never on a short decimal."""
    return [(-1) ** i * 10.0 ** (i % 13 - 6) * (1 + i / 997) for i in range(n)]


def with_tiny_values(n):
    """Beside ordinary values, 1e-300 and its kin: a wide range of exponents."""
    v = [3.14159 * (1 + i / 1000) for i in range(n)]
    v[::5] = [1e-300 * (i + 1) for i in range(len(v[::5]))]
    v[1::7] = [-2.5e-300] * len(v[1::7])
    v[3] = -7e8
    return v


# Pages of a few hundred points: the k-means chart draws any count on a
# canvas (one cluster keeps every point, in order).
CASES = {
    "1e9 and small fractions, mixed magnitudes":
        ([1e9 + i * 0.001 + (i % 7) * 1.3e-6 for i in range(300)], mixed_magnitudes(300)),
    "whole numbers near 2^53, values beside 1e-300":
        ([TOP - 1 - 2 * i for i in range(300)], with_tiny_values(300)),
    "past 2^53 on a narrow axis, normal values":
        ([TOP + 2 * i for i in range(300)], np.random.default_rng(4).standard_normal(300).tolist()),
    # Values that differ only in their last digits: an axis between them.
    "one unit in the last place apart, 1e-8 apart beside 1.2e8":
        ([1 + (i % 30) * 2.0**-52 for i in range(300)], [123456789.123456789 + (i % 37) * 1e-8 for i in range(300)]),
}


def card_value(text):
    """The decimal a card's number reads as, and the unit of its last digit."""
    text = text.replace(",", "")
    power = UNITS.get(text[-1], 0)
    number = decimal.Decimal(text[:-1] if power else text)
    return number.scaleb(power), decimal.Decimal(1).scaleb(number.as_tuple().exponent + power)


def check_card(text, v, span):
    """The card's text is `v` rounded to the digits it shows, and holds at
    least the card's digits (trailing zeros left out): five significant ones
    and the units below a million, or the axis's ten-thousandth where that is
    finer (never beyond the 17 a double holds), or the value whole."""
    shown, unit = card_value(text)
    exact = decimal.Decimal(v)
    assert abs(exact - shown) <= unit / 2, (text, v)
    lead = math.floor(math.log10(abs(v)))
    digits = min(lead - 4, 0) if lead < 6 else lead - 4
    wanted = decimal.Decimal(1).scaleb(max(min(digits, math.floor(math.log10(span)) - 4), lead - 16))
    assert abs(exact - shown) <= wanted / 2 or shown == decimal.Decimal(repr(v)), (text, v, wanted)
    return shown


def hover_every_pixel(pg, chart):
    """For each pixel the page draws a point on, the first point there (the
    one its card belongs to) and the card's x and y texts: the pointer
    rests on each in turn (mouse events the page's own handler answers)."""
    left = int(re.search(r"pL=(\d+)", str(chart)).group(1))
    top = int(re.search(r"pT=(\d+)", str(chart)).group(1))
    firsts = {}
    for rank, point in enumerate(canvas_points(chart)[0]):
        firsts.setdefault(point[2:4], (rank, point))
    spots = [[left + px, top + py] for px, py in firsts]
    cards = pg.evaluate("""spots => { const cv = document.querySelector('canvas'), box = cv.getBoundingClientRect(),
        tip = document.querySelector('[id^="zqtip"]');
        return spots.map(([x, y]) => { cv.dispatchEvent(new MouseEvent('mousemove',
            {clientX: box.left + x, clientY: box.top + y, bubbles: true})); return tip.innerHTML; }); }""", spots)
    out = []
    for (rank, point), html in zip(firsts.values(), cards):
        x_text, y_text = re.match(r"<b>x:</b> (.*?)&nbsp;&nbsp;<b>y:</b> ([^<]*)", html).groups()
        out.append((rank, point, x_text, y_text))
    return out


# The hover answers at once: the page's timers run at once.
IMMEDIATE = "window.setTimeout = function (f) { f(); return 0; };"


@pytest.mark.parametrize("case", CASES)
def test_every_card_reads_its_points_value_to_the_digits_it_shows(open_page, case):
    xs, ys = CASES[case]
    chart = z.build_kmeans_chart("cards", x=xs, y=ys, k=1)
    spans = [float(re.search(rf"{name}=([^,;]+)", str(chart)).group(1)) for name in ("rX", "rY")]
    pg = open_page(chart, "cards.html", IMMEDIATE)
    cards = hover_every_pixel(pg, chart)
    assert len(cards) > 100
    for rank, point, x_text, y_text in cards:
        for text, v, span, carried in ((x_text, xs[rank], spans[0], point[4]), (y_text, ys[rank], spans[1], point[5])):
            # The card prints the decimal the page carries for it.
            assert check_card(text, v, span) == carried, (text, v)
    if case.startswith("past 2^53"):
        # Only 64 bits hold these: every card shows the value whole.
        assert {x for _, _, x, _ in cards} == {f"{int(v):,}" for v in xs}


def test_canvas_scatter_cards_and_drawing(open_page):
    # The scatter page of more than 3000 points: values far from zero on a
    # narrow y axis, and both signs on x.
    rng = np.random.default_rng(8)
    xs = (rng.standard_normal(3500) * 1000).tolist()
    ys = (1e9 + rng.uniform(0, 1000, 3500)).tolist()
    chart = z.plot(xs, ys, kind="scatter")
    pg = open_page(chart, "scatter.html", IMMEDIATE)
    spans = [float(re.search(rf"{name}=([^,;]+)", str(chart)).group(1)) for name in ("rX", "rY")]
    cards = hover_every_pixel(pg, chart)
    assert len(cards) > 1000
    for rank, point, x_text, y_text in cards:
        assert check_card(x_text, xs[rank], spans[0]) == point[4]
        assert check_card(y_text, ys[rank], spans[1]) == point[5]
    # The page paints exactly the squares its data places.
    left = int(re.search(r"pL=(\d+)", str(chart)).group(1))
    painted = pg.evaluate("""() => { const c = document.querySelector('canvas'), d = c.getContext('2d')
        .getImageData(0, 0, c.width, c.height).data, w = c.width, out = [];
        for (let i = 0; i < d.length; i += 4) if (d[i] === 0x63 && d[i + 1] === 0x66 && d[i + 2] === 0xf1) out.push(i / 4);
        return out.map(k => [k % w, Math.floor(k / w)]); }""")
    expect = {(left + p[2] + dx, 36 + p[3] + dy) for p in canvas_points(chart)[0] for dx in (0, 1) for dy in (0, 1)}
    painted = {tuple(p) for p in painted}
    # (The count's text, drawn last, may cover a few.)
    assert painted <= expect and len(expect - painted) < 0.01 * len(expect)
    # Every y tick text stands inside the canvas, left of the plot.
    ticks = re.search(r"var YT=(\[.*?\]),XT=", str(chart)).group(1)
    widest = max(len(t) for t in re.findall(r"'([^']*)'", ticks))
    assert left - 4 - widest * 0.55 * 9 >= 0
