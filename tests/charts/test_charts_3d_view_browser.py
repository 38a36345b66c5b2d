"""Every 3D page starts with its whole scene in view: at the starting camera
the cube's corners and every element's hover anchor project inside the
canvas, clear of the title and the legend, and double click and the r key
bring that camera back. The page's own projection is read in headless
Chromium through two hooks added to the page text."""

import re

import pytest

import zavaroza as z
from scene3d_support import ZOOM, var

XYZ = dict(x_values=[1, 5, 2, 8, 3], y_values=[4, 1, 7, 2, 9], z_values=[2, 9, 4, 1, 6])
HM = [[1, 2, 3], [3, 4, 1], [2, 6, 5]]

# One natural call per 3D builder, the legend on where the builder has one.
BUILDERS = {
    "scatter": lambda: z.build_scatter3d_chart("scatter", **XYZ),
    "bar": lambda: z.build_bar3d_chart("bar", **XYZ),
    "line": lambda: z.build_line3d_chart("line", **XYZ),
    "radar": lambda: z.build_radar3d_chart("radar", ["A", "B", "C", "D"], series=[[1, 2, 3, 4], [4, 1, 2, 3]]),
    "lollipop": lambda: z.build_lollipop3d_chart("lollipop", ["a", "b", "c", "d"], [1, 4, 2, 8]),
    "kde": lambda: z.build_kde3d_chart(values=[1, 2, 3, 4, 10, 11, 12, 13, 5, 6], categories=list("aaaabbbbcc")),
    "violin": lambda: z.build_violin3d_chart(values=[1, 2, 3, 4, 10, 11, 12, 13], labels=list("aaaabbbb")),
    "dumbbell": lambda: z.build_dumbbell3d_chart(labels=["a", "b", "c"], start=[1, 2, 3], end=[4, 5, 9]),
    "ridgeline": lambda: z.build_ridgeline3d_chart(values=[1, 2, 3, 4, 10, 11, 12, 13], labels=list("aaaabbbb")),
    "pie": lambda: z.build_pie3d_chart("pie", ["a", "b", "c"], [3, 2, 1]),
    "sunburst": lambda: z.build_sunburst3d_chart(labels=["A", "B", "C"], parents=["", "A", "A"], values=[10, 6, 2]),
    "funnel": lambda: z.build_funnel3d_chart("funnel", ["a", "b", "c"], [9, 5, 2]),
    "stacked_bar": lambda: z.build_stacked_bar3d_chart(labels=["a", "b", "c"], series=[[4, 2, 5], [6, 1, 2]],
                                                       series_names=["p", "q"]),
    "candlestick": lambda: z.build_candlestick3d_chart(labels=list("abcd"), open=[10, 12, 11, 14],
                                                       high=[13, 13, 16, 15], low=[9, 10, 10, 12],
                                                       close=[12, 11, 15, 13]),
    "bubble": lambda: z.build_bubble3d_chart(x=[1, 2, 3, 4], y=[4, 1, 3, 2], z=[2, 3, 1, 4], sizes=[1, 5, 2, 9]),
    "heatmap": lambda: z.build_heatmap3d_chart("heat", ["r", "s", "t"], HM),
    "dbscan": lambda: z.build_dbscan_chart_3d(x=[1, 1.1, 1.2, 5, 5.1, 5.2, 9], y=[1, 1.2, 1.1, 5, 5.2, 5.1, 0],
                                              z=[1, 1.1, 1, 5, 5, 5.1, 9], eps=0.5, min_samples=2),
    "globe": lambda: z.build_globe3d_chart("globe", lats=[10, -30, 48], lons=[20, 140, -100], values=[1, 2, 3]),
}

# Each frame leaves its hover targets in window.zqPP; window.zqView() gives
# the distance and the projected cube corners of the camera as it is now.
FRAME_END = "drawLegend();ctx.font"
HOOKS = ("window.zqView=function(){return{zoom:zoom,corners:CUBE.map(function(c){"
        "var p=project(c[0],c[1],c[2]);return p?[p.x,p.y]:null;})};};window.zqPP=pp;")


def hooked(page):
    assert page.count(FRAME_END) == 1
    return page.replace(FRAME_END, HOOKS + FRAME_END)


def inside(xy, w, h):
    return 0 <= xy[0] <= w and 0 <= xy[1] <= h


@pytest.mark.parametrize("name", BUILDERS)
def test_scene_starts_in_view_and_resets_there(browser_context, tmp_path, name):
    page = str(BUILDERS[name]())
    w, h = int(var(page, "W")), int(var(page, "H"))
    labels = len(re.findall(r"'(?:[^'\\\\]|\\\\.)*'", var(page, "CL") or "[]")) if var(page, "M") != "9" else 0
    path = tmp_path / f"{name}.html"
    path.write_text(hooked(page))
    pg = browser_context.new_page()
    errors = []
    pg.on("pageerror", lambda e: errors.append(str(e)))
    pg.goto(path.as_uri())
    pg.wait_for_function("window.zqPP !== undefined")

    view = pg.evaluate("window.zqView()")
    corners = view["corners"]
    assert all(c is not None and inside(c, w, h) for c in corners), corners
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    if var(page, "ttl") != "''":
        assert min(ys) > 30  # below the title line
    if labels:  # left of the legend box, or below it
        assert max(xs) < w - 156 or min(ys) > 46 + 22 * labels

    anchors = pg.evaluate("window.zqPP.map(function(p){return[p.sx,p.sy];})")
    assert anchors, "no hover targets"
    assert [a for a in anchors if not inside(a, w, h)] == []
    if (w, h) == (900, 560):
        assert view["zoom"] == ZOOM  # the distance the Python projection of the other tests assumes

    # Zoom in and turn, then double click; zoom out, then the r key.
    box = pg.locator("canvas").bounding_box()
    pg.mouse.move(box["x"] + 20, box["y"] + h - 30)
    pg.mouse.wheel(0, -300)
    pg.keyboard.down("ArrowLeft")
    pg.wait_for_timeout(60)
    pg.keyboard.up("ArrowLeft")
    pg.mouse.dblclick(box["x"] + 20, box["y"] + h - 30)
    assert pg.evaluate("window.zqView()") == view
    pg.keyboard.press("-")
    pg.keyboard.press("r")
    assert pg.evaluate("window.zqView()") == view
    assert errors == []
    pg.close()
