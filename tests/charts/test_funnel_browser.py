"""Funnel pages in headless Chromium: a label drawn on a stage reads against
the stage as the browser paints it behind the letters (a fading stage
included), measured on the screenshot with the labels hidden."""

import io

import pytest
from browser_support import contrast, settle

import zavaroza as z

PIL_IMAGE = pytest.importorskip("PIL.Image")

# The labels centred on their stages, with their ink and their box on screen.
STAGE_LABELS = r"""
() => [...document.querySelectorAll('svg text[font-weight="700"][text-anchor="middle"]')]
  .filter(t => t.getAttribute('pointer-events') === 'none' && t.textContent.trim())
  .map(t => { const r = t.getBoundingClientRect();
              return {text: t.textContent, fill: getComputedStyle(t).fill,
                      box: [r.left, r.top, r.right, r.bottom]}; })
"""
HIDE_TEXTS = "svg text{visibility:hidden!important}"


def rgb_of(css):
    return tuple(int(float(v)) for v in css[css.index("(") + 1:css.index(")")].split(",")[:3])


def worst_contrast_behind(image, label):
    """The lowest contrast of the label's ink against the painted stage, over
    a grid of points inside its box (the letters' rows from top to foot)."""
    ink = rgb_of(label["fill"])
    left, top, right, bottom = label["box"]
    ratios = []
    for fy in (0.2, 0.4, 0.6, 0.8):
        for fx in (0.25, 0.5, 0.75):
            x, y = int(left + (right - left) * fx), int(top + (bottom - top) * fy)
            ratios.append(contrast(ink, image.getpixel((x, y))))
    return min(ratios)


@pytest.mark.parametrize("variant", ["gradient", "basic"])
@pytest.mark.parametrize("theme,values", [
    (None, [100, 60, 20]),
    (None, [100, 90, 80, 70, 60]),
    ("dark", [100, 60, 20]),
])
def test_stage_labels_read_on_the_stage_as_drawn(open_page, variant, theme, values):
    labels = [chr(ord("A") + i) * 3 for i in range(len(values))]
    chart = z.build_funnel("", labels, values, variant=variant, theme=theme)
    pg = open_page(chart, "funnel.html")
    settle(pg)
    found = pg.evaluate(STAGE_LABELS)
    assert [f["text"] for f in found] == labels
    pg.add_style_tag(content=HIDE_TEXTS)
    settle(pg)
    image = PIL_IMAGE.open(io.BytesIO(pg.screenshot())).convert("RGB")
    worst = {f["text"]: round(worst_contrast_behind(image, f), 2) for f in found}
    assert min(worst.values()) >= 3.0, worst
