"""The 3D scene script in headless Chromium: hover cards and pins on the
WebGL and the canvas scatter paths, negative colour indices, and the card of
a KDE strip. Screen positions come from the page's own projection at the
initial camera."""

import pytest
import zavaroza as z
from browser_support import chromium_context
from scene3d_support import array
from scene3d_support import project as scene_project


@pytest.fixture(scope="module", params=[(), ("--disable-webgl",)], ids=["webgl", "canvas"])
def context(request, tmp_path_factory):
    with chromium_context(tmp_path_factory.mktemp("profile"), extra_args=request.param,
                          viewport={"width": 1000, "height": 700}) as ctx:
        yield ctx, bool(request.param)


def open_chart(ctx, tmp_path, chart):
    path = tmp_path / "chart3d.html"
    path.write_text(str(chart))
    pg = ctx.new_page()
    errors = []
    pg.on("pageerror", lambda e: errors.append(str(e)))
    pg.goto(path.as_uri())
    pg.wait_for_function("document.querySelector('canvas').width > 0")
    return pg, errors


def project(page, p, w=900, h=560):
    return scene_project(p, w, h)


def canvas_origin(pg):
    box = pg.locator("canvas").bounding_box()
    return box["x"], box["y"]


def card(pg, state):
    pg.wait_for_function("s => document.querySelector('.c3t').className === s", arg=state)
    return pg.locator(".c3t b").inner_text()


def test_scatter_card_and_pin_on_both_paths(context, tmp_path):
    ctx, canvas_only = context
    # The middle point sits at the cube's centre; its colour index is negative.
    chart = z.build_scatter3d_chart(x_values=[0, 1, 2], y_values=[2, 1, 0], z_values=[0, 1, 2],
                                    color_values=[0, -1, 0], color_labels=["a", "b"])
    pg, errors = open_chart(ctx, tmp_path, chart)
    has_gl = pg.evaluate("!!document.createElement('canvas').getContext('webgl')")
    assert has_gl != canvas_only
    ox, oy = canvas_origin(pg)
    sx, sy = project(str(chart), (0, 0, 0))
    pg.mouse.move(ox + sx, oy + sy)
    assert card(pg, "c3t v") == "b"
    # Each row names its axis (the default names where the chart gives none).
    assert pg.locator(".c3t").inner_text().split("\n")[1:] == ["X: 1.00", "Y: 1.00", "Z: 1.00"]
    pg.mouse.down()
    pg.mouse.up()
    assert card(pg, "c3t v p") == "b"
    # A pinned card stays while the pointer moves on.
    pg.mouse.move(ox + 5, oy + 5)
    assert card(pg, "c3t v p") == "b"
    assert errors == []
    pg.close()


def test_kde_strip_card_names_its_own_group(context, tmp_path):
    ctx, _ = context
    # The third strip stands nearest the eye.
    chart = z.build_kde3d_chart(values=[1, 2, 3, 4, 10, 11, 12, 13, 5, 6], categories=list("aaaabbbbcc"))
    page = str(chart)
    xs, ys, zs = array(page, "X"), array(page, "Y"), array(page, "Z")
    pg, errors = open_chart(ctx, tmp_path, chart)
    ox, oy = canvas_origin(pg)
    for g, name in ((0, "a"), (1, "b")):
        i = 120 * g + 60
        norm = lambda v, a: (v - min(a)) / ((max(a) - min(a)) or 1) - 0.5  # noqa: E731
        sx, sy = project(page, (norm(xs[i], xs), norm(ys[i], ys) + min(0.28, 0.75 / 2) / 2, norm(zs[i], zs)))
        pg.mouse.move(ox + sx, oy + sy)
        assert card(pg, "c3t v") == name
        pg.mouse.move(ox + 2, oy + 2)
        pg.wait_for_function("document.querySelector('.c3t').className === 'c3t'")
    assert errors == []
    pg.close()
