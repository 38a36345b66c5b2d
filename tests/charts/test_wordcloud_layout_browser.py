"""Word clouds measured as drawn in headless Chromium: in every style, at the
default size and a small one, with few and many words, no word's box meets
another's and none leaves the picture; a neuron word reads at 3:1 against
every node dot its box meets."""

import pytest

import zavaroza as z

STYLES = [v["key"] for v in z.chart_variants()["wordcloud"]["variants"]]
SIZES = {"default": {}, "small": {"width": 360, "height": 300}}
COUNTS = [10, 60, 200]
TOL = 1.0


def cloud(style, count, size):
    words = [f"{'wide' if k % 7 == 0 else 'w'}{k}" for k in range(count)]
    weights = [count * 3 - 2 * k for k in range(count)]
    extra = dict(edges_i=list(range(count - 1)), edges_j=list(range(1, count)))
    if style == "labelmap":
        clusters = max(1, count // 5)
        extra = dict(points_x=[(k * 37) % 101 / 10 for k in range(count)],
                     points_y=[(k * 53) % 97 / 10 for k in range(count)],
                     category_indices=[k % clusters for k in range(count)],
                     cluster_labels=[f"topic {c}" for c in range(clusters)])
    return z.build_wordcloud("Words", words, weights, variant=style, **extra, **SIZES[size])


# The word texts' boxes (the title left out), the picture's box and
# background, and for each word the fill and opacity of every solid mark
# (a circle at fill-opacity above 0.5: a neuron core, a bubble) its box
# meets, or the halo drawn under its glyphs where it has one.
MEASURE_JS = r"""
() => {
  const svg = document.querySelector('svg'), pic = svg.getBoundingClientRect();
  const dots = [...svg.querySelectorAll('circle')]
    .filter(c => parseFloat(c.getAttribute('fill-opacity') || '1') > 0.5)
    .map(c => ({r: c.getBoundingClientRect(), fill: [getComputedStyle(c).fill, c.getAttribute('fill-opacity') || '1']}));
  const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const words = [...svg.querySelectorAll('text')].filter(t => t.getAttribute('y') !== '24').map(t => {
    const r = t.getBoundingClientRect();
    const halo = t.getAttribute('paint-order') === 'stroke' ? getComputedStyle(t).stroke : null;
    return {text: t.textContent, box: [r.left, r.top, r.right, r.bottom], fill: getComputedStyle(t).fill, halo,
            under: dots.filter(d => meets(r, d.r)).map(d => d.fill)};
  });
  const back = getComputedStyle(svg.querySelector('rect')).fill;
  return {pic: [pic.left, pic.top, pic.right, pic.bottom], back, words};
}
"""


def rgb(css):
    """The channels and alpha of a computed "rgb(...)" or "rgba(...)"."""
    parts = [float(v) for v in css[css.index("(") + 1:css.index(")")].split(",")]
    return parts[:3], parts[3] if len(parts) > 3 else 1.0


def shown(css, opacity, under):
    """The colour `css` shows at `opacity` (times its own alpha) over the
    channels `under`."""
    channels, alpha = rgb(css)
    a = alpha * float(opacity)
    return [a * c + (1 - a) * u for c, u in zip(channels, under)]


def contrast(a, b):
    """The contrast ratio of two channel triples."""
    def lum(c):
        c = [v / 255 for v in c]
        c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    hi, lo = sorted((lum(a), lum(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > TOL and min(a[3], b[3]) - max(a[1], b[1]) > TOL


@pytest.mark.parametrize("size", sorted(SIZES))
@pytest.mark.parametrize("style", STYLES)
def test_words_stand_apart_inside_the_picture(open_page, style, size):
    failed = []
    for count in COUNTS:
        pg = open_page(str(cloud(style, count, size)), f"{style}-{size}-{count}.html")
        got = pg.evaluate(MEASURE_JS)
        words, pic = got["words"], got["pic"]
        assert words, (style, size, count)
        x0, y0, x1, y1 = pic
        for i, a in enumerate(words):
            box = a["box"]
            if box[0] < x0 - TOL or box[1] < y0 - TOL or box[2] > x1 + TOL or box[3] > y1 + TOL:
                failed.append((count, "outside", a["text"], box))
            for b in words[i + 1:]:
                if overlap(box, b["box"]):
                    failed.append((count, "overlap", a["text"], b["text"]))
            for fill, opacity in [(a["halo"], 1)] if a["halo"] else a["under"]:
                mark = shown(fill, opacity, rgb(got["back"])[0])
                if contrast(shown(a["fill"], 1, mark), mark) < 3:
                    failed.append((count, "on a mark", a["text"], a["fill"], fill))
    assert not failed, failed[:6]
