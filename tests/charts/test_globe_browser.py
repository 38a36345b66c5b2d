"""The globe page in headless Chromium: a pin's card, and near pins drawn
over far ones. Screen positions follow the globe's projection at the
initial camera (yaw 0.785, pitch 0.6) on the default 800 x 600 canvas."""

import math

import zavaroza as z

W, H, YAW, PITCH = 800, 600, 0.785, 0.6


def pin_head(lon, lat, fraction=0.0):
    """Screen position of a pin's head and how far its foot faces the viewer."""
    r = 0.35 * min(W, H)
    lam, phi = math.radians(lon) + YAW, math.radians(lat)
    cx, cy, cz = math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)
    sx = W / 2 - cx * r  # east to the right of the facing meridian
    sy = H / 2 - cz * r * 0.95 - cy * r * math.sin(PITCH) * 0.3
    return sx, sy - max(4.0, fraction * r * 0.35), cy


def card_text(pg, state):
    pg.wait_for_function("s => document.querySelector('.c3t').className === s", arg=state)
    return pg.locator(".c3t").inner_text()


def test_pin_card_on_hover_and_click(open_page):
    chart = z.build_globe3d_chart("Pins", lats=[0, -20], lons=[45, 10], values=[10, 0],
                                  point_labels=["Alpha", "Beta"])
    pg = open_page(chart, "globe.html")
    box = pg.locator("canvas").bounding_box()
    sx, sy, cy = pin_head(45, 0, 1.0)
    assert cy > 0.99
    pg.mouse.move(box["x"] + sx, box["y"] + sy)
    text = card_text(pg, "c3t v")
    assert text.splitlines()[0] == "Alpha"
    # The page script writes its numbers in the kit's value form.
    assert text.splitlines()[1:] == ["Longitude: 45.00", "Latitude: 0.00", "Value: 10.00"]
    # West of the facing meridian lies left of the centre.
    bx, by, _ = pin_head(10, -20)
    assert bx < W / 2 - 100
    pg.mouse.move(box["x"] + bx, box["y"] + by)
    assert card_text(pg, "c3t v").startswith("Beta")
    pg.mouse.move(box["x"] + sx, box["y"] + sy)
    pg.mouse.down()
    pg.mouse.up()
    assert card_text(pg, "c3t v p").startswith("Alpha")


def test_near_pin_covers_far_pin(open_page):
    # A far pin near the back of the north pole (facing -0.087) and a near
    # one (facing the viewer) whose heads land on the same screen point.
    far = pin_head(-135, 85)
    lo, hi = 0.0, 85.0
    for _ in range(80):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if pin_head(45, mid)[1] > far[1] else (lo, mid)
    near = pin_head(45, lo)
    assert far[2] < 0 < near[2] and math.hypot(near[0] - far[0], near[1] - far[1]) < 0.1
    # The near pin is point 0 (#6366f1, blue), the far one point 1 (#f43f5e, red).
    chart = z.build_globe3d_chart("", lats=[lo, 85], lons=[45, -135], values=[1, 1])
    pg = open_page(chart, "globe_order.html")
    r, g, b, _ = pg.evaluate(
        "([x, y]) => { const c = document.querySelector('canvas'), d = devicePixelRatio || 1;"
        " return Array.from(c.getContext('2d').getImageData(Math.floor(x * d), Math.floor(y * d), 1, 1).data); }",
        [near[0], near[1]])
    assert b > r + 40, (r, g, b)
