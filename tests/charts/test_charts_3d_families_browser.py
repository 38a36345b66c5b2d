"""The ridgeline, pie, sunburst, funnel, stacked bar, candlestick, bubble and
heatmap renderers in headless Chromium: each card belongs to the element
under the pointer, nearer elements cover farther ones, and degenerate data
draws the whole frame without a script error. Positions come from the
scene's projection at the initial camera."""

import math

import zavaroza as z
from browser_support import settle
from scene3d_support import array, eye, normalise, project

W, H = 900, 560


def opened(open_page, chart):
    pg = open_page(chart, "chart3d.html")
    box = pg.locator("canvas").bounding_box()
    return pg, (box["x"], box["y"])


def card_at(pg, origin, xy):
    """The card heading shown with the pointer at canvas position xy, or None."""
    pg.mouse.move(origin[0] + 2, origin[1] + 2)
    pg.mouse.move(origin[0] + xy[0], origin[1] + xy[1])
    settle(pg)
    if pg.locator(".c3t").get_attribute("class") != "c3t v":
        return None
    return pg.locator(".c3t b").inner_text()


def top_centre(x, y, z, half_x, half_y):
    """Where a block's card stands: midway between two opposite top corners on screen."""
    (ax, ay), (bx, by) = project((x - half_x, y - half_y, z)), project((x + half_x, y + half_y, z))
    return (ax + bx) / 2, (ay + by) / 2


def pixel(pg, xy):
    return pg.evaluate("p => Array.from(document.querySelector('canvas').getContext('2d')"
                       ".getImageData(p[0], p[1], 1, 1).data)", [round(xy[0]), round(xy[1])])


def brightest_legend_text(pg, width):
    """The largest channel over the first legend line's text."""
    return pg.evaluate("w => Math.max(...document.querySelector('canvas').getContext('2d')"
                       ".getImageData(w - 128, 37, 100, 12).data.filter((v, i) => i % 4 !== 3))", width)


def test_heatmap_cell_cards_name_their_cells_and_no_legend(open_page):
    chart = z.build_heatmap3d_chart(labels=["a", "b"], matrix=[[1, 2], [3, 4]])
    pg, origin = opened(open_page, chart)
    # A cell's card stands on its top face, at its value on the z axis from
    # zero (0 to 4 for values 1 to 4).
    for (nx, ny, value), name in (((0.5, -0.5, 2), "a/b"), ((-0.5, 0.5, 3), "b/a")):
        top = value / 4 - 0.5
        assert card_at(pg, origin, top_centre(nx, ny, top, 0.2125, 0.2125)) == name
    assert brightest_legend_text(pg, W) < 90


def test_candle_cards_bear_their_labels(open_page):
    opens, closes = [10, 12, 11], [12, 11, 15]
    chart = z.build_candlestick3d_chart(labels=["mon", "tue", "wed"], open=opens, high=[13, 13, 16],
                                        low=[9, 10, 10], close=closes)
    xs = array(chart, "X")
    pg, origin = opened(open_page, chart)
    for k, name in ((1, "tue"), (2, "wed")):
        top = -0.5 + (max(opens[k], closes[k]) - min(xs)) / (max(xs) - min(xs)) * 0.7
        assert card_at(pg, origin, top_centre(k / 2 - 0.5, 0, top, 0.1, 0.08)) == name


def test_ridge_card_carries_its_middle_point(open_page):
    chart = z.build_ridgeline3d_chart(values=[1, 2, 3, 4, 10, 11, 12, 13], labels=list("aaaabbbb"))
    xs, ys, zs = array(chart, "X"), array(chart, "Y"), array(chart, "Z")
    pg, origin = opened(open_page, chart)
    i = 40  # ridge a's middle point; its front edge lies 0.16 toward +y
    p = (normalise(xs[i], xs), normalise(ys[i], ys) + 0.16, normalise(zs[i], zs))
    assert card_at(pg, origin, project(p)) == "a"
    # In the value form: two decimals where they read.
    assert pg.locator(".c3t .tv").first.inner_text() == f"{xs[i]:.2f}"


def test_tallest_stack_reaches_the_cube_top(open_page):
    chart = z.build_stacked_bar3d_chart(labels=["q"], series=[[4], [6]], series_names=["four", "six"])
    pg, origin = opened(open_page, chart)
    # Blocks scale by the column total 10: 4 ends at -0.1, 4 + 6 at 0.5.
    assert card_at(pg, origin, top_centre(-0.5, 0, 0.5, 0.42, 0.42)) == "six"
    assert card_at(pg, origin, top_centre(-0.5, 0, -0.1, 0.42, 0.42)) == "four"


def test_negative_stack_hangs_below_zero(open_page):
    chart = z.build_stacked_bar3d_chart(labels=["q"], series=[[4], [-3]], series_names=["up", "down"])
    pg, origin = opened(open_page, chart)
    # On the axis from -4 to 4: "up" rises from 0 (cube z 0) to 4 (0.5);
    # "down" hangs from 0 to -3, its upper face on the plane of zero.
    assert card_at(pg, origin, top_centre(-0.5, 0, 0.5, 0.42, 0.42)) == "up"
    assert card_at(pg, origin, top_centre(-0.5, 0, 0.0, 0.42, 0.42)) == "down"


def test_nearer_bubble_covers_the_farther_and_negative_colours_wrap(open_page):
    e = eye()
    n = math.sqrt(sum(c * c for c in e))
    a = [round(0.25 * c / n, 2) for c in e]  # towards the eye
    chart = z.build_bubble3d_chart(x=[a[0], -a[0], -0.5, 0.5], y=[a[1], -a[1], 0.5, -0.5],
                                   z=[a[2], -a[2], -0.5, 0.5], size=[1, 0, 0, 0],
                                   color_values=[-10, -9, -8, -8], color_labels=["p", "q", "r"])
    pg, origin = opened(open_page, chart)
    far = project([-c for c in a])
    r, g, b, _ = pixel(pg, (far[0] + 2, far[1] + 2))
    assert b > r + 60  # the near bubble's palette colour 0 (#6366f1), not colour 1 (#f43f5e)
    assert card_at(pg, origin, project(a)) == "r"  # -10 wraps to 2 of three names


def test_zero_shares_take_no_angle(open_page):
    # (A share below 0 is refused by its label.)
    tf = 0.85 * math.cos(0.6) + 0.15
    # Pie: a takes the lower half (0 to pi), b nothing, c the upper half.
    pie = z.build_pie3d_chart("p", ["a", "b", "c"], [1, 0, 1])
    pg, origin = opened(open_page, pie)
    rd, depth = 0.28 * 560, 0.35 * 0.34 * 560 * 0.6
    assert card_at(pg, origin, (350, 280 - depth / 2 - 0.6 * rd * tf)) == "c"
    assert card_at(pg, origin, (350, 280 - depth / 2 + 0.6 * rd * tf)) == "a"
    # Sunburst: one ring of three top-level nodes, the same halves.
    sun = z.build_sunburst3d_chart(labels=["a", "b", "c"], parents=["", "", ""], values=[1, 0, 1])
    pg, origin = opened(open_page, sun)
    rd, ring_h = 0.3 * 560, 0.19 * 0.34 * 560
    assert card_at(pg, origin, (350, 280 - ring_h - 0.75 * rd * tf)) == "c"


def test_all_zero_funnel_draws_its_frame(open_page):
    chart = z.build_funnel3d_chart("f", ["a", "b", "c"], [0, 0, 0])
    pg, _ = opened(open_page, chart)
    assert brightest_legend_text(pg, 700) > 150  # the legend comes after the funnel
