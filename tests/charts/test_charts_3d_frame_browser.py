"""The frame of a 3D scene as Chromium draws it: bars standing from the plane
of zero in proportion to their values (read back from where the page draws
their feet and tops), the tick texts the page writes, and every text's ink
measured on the canvas' pixels against what lies behind it."""

import pytest

import zavaroza as z
from browser_support import chromium_context
from scene3d_support import frame, normalise, nums, project

# Each frame leaves the feet and tops of its stems (bars, lollipops) and the
# texts it writes in the window.
FRAME_END = "drawLegend();ctx.font"
STEMS = ("window.zqStems=standsOnZero&&(M===1||M===4)?stems().map(function(s){"
         "return[s.i,s.f.x,s.f.y,s.t.x,s.t.y];}):[];")
TEXTS = r"""
(() => {
  const P = CanvasRenderingContext2D.prototype, fill = P.fillText;
  window.zqTexts = [];
  P.fillText = function (s, x, y) {
    const t = this.getTransform(), m = this.measureText(s);
    window.zqTexts.push({s: String(s), x: (t.a * x + t.e) / t.a, y: (t.d * y + t.f) / t.d,
                         box: [x - m.actualBoundingBoxLeft, y - m.actualBoundingBoxAscent,
                               x + m.actualBoundingBoxRight, y + m.actualBoundingBoxDescent]});
    if (!window.zqNoText) return fill.apply(this, arguments);
  };
})();
"""
# The frame drawn again (the r key puts the camera back where it opened)
# without its texts: each text's ink is its pixel that stands out most from
# the same pixel without it, both laid over white where the canvas is
# see-through (a transparent scene on its page).
MEASURE = r"""
() => {
  const cv = document.querySelector('canvas'), g = cv.getContext('2d'), k = cv.width / cv.clientWidth;
  const redraw = () => document.dispatchEvent(new KeyboardEvent('keydown', {key: 'r'}));
  window.zqTexts = [];
  redraw();
  const texts = window.zqTexts.slice(), withText = g.getImageData(0, 0, cv.width, cv.height).data;
  window.zqNoText = true;
  redraw();
  window.zqNoText = false;
  const without = g.getImageData(0, 0, cv.width, cv.height).data;
  const lum = c => c.map(v => (v /= 255) <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4))
                    .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);
  const pixel = (d, i) => [0, 1, 2].map(c => d[i + c] * d[i + 3] / 255 + 255 * (1 - d[i + 3] / 255));
  return texts.filter(t => t.s.trim()).map(t => {
    let best = 1;
    const [x0, y0, x1, y1] = t.box.map(v => Math.round(v * k));
    for (let y = Math.max(0, y0 - 1); y <= Math.min(cv.height - 1, y1 + 1); y++)
      for (let x = Math.max(0, x0 - 1); x <= Math.min(cv.width - 1, x1 + 1); x++) {
        const i = 4 * (y * cv.width + x), a = lum(pixel(withText, i)), b = lum(pixel(without, i));
        best = Math.max(best, (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05));
      }
    return [t.s, best];
  });
}
"""


@pytest.fixture(scope="module")
def browser_context(tmp_path_factory):
    # Three device pixels a CSS pixel: the stems of 8.5 px glyphs are then
    # whole pixels of the text's own colour, not edges blended into the
    # background.
    with chromium_context(tmp_path_factory.mktemp("profile"), viewport={"width": 1000, "height": 700},
                          device_scale_factor=3) as ctx:
        ctx.add_init_script(TEXTS)
        yield ctx


@pytest.fixture
def scene(open_page):
    def open_(chart):
        page = str(chart)
        assert page.count(FRAME_END) == 1
        pg = open_page(page.replace(FRAME_END, STEMS + FRAME_END), "scene.html")
        pg.wait_for_function("window.zqStems !== undefined")
        return pg
    return open_


def cube_height(nx, ny, screen_y):
    """The cube z of the point above (nx, ny) drawn at screen_y."""
    lo, hi = -2.0, 2.0
    for _ in range(60):  # the screen y falls as z rises
        mid = (lo + hi) / 2
        if project((nx, ny, mid))[1] > screen_y:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


@pytest.mark.parametrize("build", [
    lambda v: z.build_bar3d_chart("b", x=list(range(len(v))), y=[0] * len(v), z=v),
    lambda v: z.build_lollipop3d_chart("l", [str(k) for k in range(len(v))], v),
], ids=["bar", "lollipop"])
@pytest.mark.parametrize("values", [[5, 5, 5], [7], [-5, 3, 8], [2, 3, 9]],
                         ids=["equal", "single", "mixed", "positive"])
def test_stems_stand_from_zero_in_proportion(scene, build, values):
    chart = build(values)
    page = str(chart)
    pg = scene(chart)
    xs, ys = nums(page, "X"), nums(page, "Y")
    feet, heights = [], []
    for i, fx, fy, tx, ty in pg.evaluate("window.zqStems"):
        nx, ny = normalise(xs[i], xs), normalise(ys[i], ys)
        foot, top = cube_height(nx, ny, fy), cube_height(nx, ny, ty)
        # Both ends stand above the point's own place on the floor.
        assert project((nx, ny, foot))[0] == pytest.approx(fx, abs=0.01)
        assert project((nx, ny, top))[0] == pytest.approx(tx, abs=0.01)
        assert -0.5 - 1e-6 <= min(foot, top) and max(foot, top) <= 0.5 + 1e-6  # inside the cube
        feet.append(foot)
        heights.append((top - foot) / values[i])
    assert len(feet) == len(values)
    # One plane of zero for every foot, at the z axis' "0" tick; every
    # height, up or down, the same share of its value.
    assert max(feet) - min(feet) < 1e-6
    lo, hi, ticks, texts = frame(page)[0][2]
    assert feet[0] == pytest.approx((ticks[texts.index("0" if "0" in texts else "0.00")] - lo) / (hi - lo) - 0.5,
                                    abs=1e-6)
    assert max(heights) == pytest.approx(min(heights), rel=1e-6) and min(heights) > 0
    # The tallest bar reaches at least half the cube (the axis hugs the data).
    assert max(abs(h * v) for h, v in zip(heights, values)) >= 0.5


def test_ticks_drawn_in_one_form_with_zero_at_the_plane(scene):
    chart = z.build_bar3d_chart("b", x=[0, 250000, 1000000], y=[0, 1, 2], z=[-5, 3, 8])
    pg = scene(chart)
    drawn = pg.evaluate("window.zqTexts.map(function(t){return [t.s, t.x, t.y];})")
    texts = [t for t, _, _ in drawn]
    for tick in ["0", "250k", "500k", "750k", "1M", "-5", "5", "10"]:
        assert tick in texts, texts
    assert not [t for t in texts if t.endswith("0000.00")]
    # The z axis' 0 stands 6 px right of the front upright, where the plane
    # of zero meets it.
    lo, hi, _, _ = frame(chart)[0][2]
    zx, zy = project((0.5, -0.5, (0 - lo) / (hi - lo) - 0.5))
    assert any(t == "0" and x == pytest.approx(zx + 6, abs=0.01) and y == pytest.approx(zy, abs=0.01)
               for t, x, y in drawn)


INK_CASES = {
    "dark": {},
    "white": {"background": "#ffffff"},
    "black": {"background": "black"},
    "grey": {"background": "#808080"},
    "transparent": {"background": "transparent"},
}


@pytest.mark.parametrize("background", INK_CASES)
def test_every_text_reads_on_the_canvas(scene, background):
    chart = z.build_bar3d_chart("Bars 3D", x=[0, 250000, 1000000], y=[0, 1, 2], z=[-5, 3, 8], x_label="Revenue",
                                y_label="Region", z_label="Count", color_values=[0, 1, 0],
                                color_labels=["north", "south"], **INK_CASES[background])
    measured = dict(scene(chart).evaluate(MEASURE))
    for text in ["Bars 3D", "250k", "Revenue", "Region", "Count", "north"]:
        assert text in measured, measured
    hint = [t for t in measured if t.startswith("drag")]
    assert hint
    # 3:1 for every text; the last hundredth allows for a channel's rounding.
    low = {t: round(r, 2) for t, r in measured.items() if r < 2.99}
    assert not low, low


def test_globe_texts_read_on_white(scene):
    chart = z.build_globe3d_chart("Globe", lats=[10, -30], lons=[20, 140], values=[1, 2], background="#ffffff")
    measured = dict(scene(chart).evaluate(MEASURE))
    assert {"Globe", "Point 1", "Point 2"} <= set(measured)
    assert min(measured.values()) >= 2.99, measured

