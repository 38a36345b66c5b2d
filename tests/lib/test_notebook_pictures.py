"""The static picture in the notebook output of a page whose marks its script
draws (the canvas scatter and cluster charts, every 3D chart and the globe),
and of grids, facets and slideshows that hold such pages: a standalone SVG
drawn from the data the page carries, with the chart's title and its marks
inside the picture, no larger than the page."""

import base64
import re
import urllib.parse
import xml.etree.ElementTree as ET

import numpy as np
import pytest

import zavaroza as zq
from scene3d_support import frame, normalise, project

SVG = "{http://www.w3.org/2000/svg}"
rng = np.random.default_rng(3)
X, Y, Z = rng.normal(size=(3, 4000))
GROUPS = [["north", "south", "east"][k % 3] for k in range(4000)]


def picture_of(chart):
    """The picture's document (SVG text, or None for a PNG) and its data address."""
    html = chart._repr_html_()
    m = re.search(r'<img class="zq-nb-pic" src="([^"]*)"', html)
    assert m, html[:300]
    head, data = m.group(1).split(",", 1)
    if head == "data:image/png;base64":
        assert base64.b64decode(data).startswith(b"\x89PNG")
        return None, m.group(1)
    assert head == "data:image/svg+xml"
    return urllib.parse.unquote(data), m.group(1)


def path_vertices(d):
    """The vertices of a path of M, L, H, V and A commands (either case) and Z."""
    tokens = re.findall(r"[MmLlHhVvAaZz]|-?(?:\d+\.?\d*|\.\d+)", d)
    x = y = 0.0
    command, k = "M", 0
    while k < len(tokens):
        if tokens[k].isalpha():
            command = tokens[k]
            k += 1
            if command in "Zz":
                continue
        take = {"M": 2, "L": 2, "H": 1, "V": 1, "A": 7}[command.upper()]
        args = [float(t) for t in tokens[k:k + take]]
        k += take
        relative = command.islower()
        if command in "Hh":
            x = x + args[0] if relative else args[0]
        elif command in "Vv":
            y = y + args[0] if relative else args[0]
        else:
            dx, dy = args[-2], args[-1]
            x, y = (x + dx, y + dy) if relative else (dx, dy)
        yield x, y


def mark_points(root):
    """Every circle's centre and every vertex of every path."""
    for e in root.iter():
        if e.tag == SVG + "circle":
            yield float(e.get("cx")), float(e.get("cy"))
        elif e.tag == SVG + "path":
            yield from path_vertices(e.get("d", ""))


CHARTS = [
    ("canvas scatter", lambda: zq.plot(X, Y, kind="scatter", title="Many points"), "Many points"),
    ("grouped canvas", lambda: zq.build_scatter_chart("Points by region", x=X.tolist(), y=Y.tolist(),
                                                      color_groups=GROUPS), "Points by region"),
    ("k-means", lambda: zq.build_kmeans_chart("Clusters", x=X.tolist(), y=Y.tolist(), k=3), "Clusters"),
    ("DBSCAN", lambda: zq.build_dbscan_chart("Density", x=X.tolist(), y=Y.tolist(), eps=0.3), "Density"),
    ("scatter 3D", lambda: zq.build_scatter3d_chart("Points in space", x=X[:300].tolist(), y=Y[:300].tolist(),
                                                    z=Z[:300].tolist()), "Points in space"),
    ("bar 3D", lambda: zq.build_bar3d_chart("Bars in space", labels=["a", "b", "c"], values=[3, -1, 4]),
     "Bars in space"),
    ("pie 3D", lambda: zq.build_pie3d_chart("Shares", labels=["a", "b", "c"], values=[3, 1, 4]), "Shares"),
    ("heatmap 3D", lambda: zq.build_heatmap3d_chart("Heat", matrix=rng.random((5, 5)).tolist(),
                                                    categories=list("abcde"), x_labels=list("vwxyz")), "Heat"),
    ("violin 3D", lambda: zq.build_violin3d_chart("Violins", values=Z[:300].tolist(),
                                                  categories=[["p", "q"][k % 2] for k in range(300)]), "Violins"),
    ("globe", lambda: zq.build_globe3d_chart("Cities", lons=[2.35, -43.2, 139.7], lats=[48.85, -22.9, 35.7],
                                             values=[3, 5, 2]), "Cities"),
    ("DBSCAN 3D", lambda: zq.build_dbscan_chart_3d("Density in space", x=X[:300].tolist(), y=Y[:300].tolist(),
                                                   z=Z[:300].tolist(), eps=0.5), "Density in space"),
]


@pytest.mark.parametrize("name, build, title", CHARTS, ids=[c[0] for c in CHARTS])
def test_script_drawn_pages_show_a_picture_of_their_chart(name, build, title):
    chart = build()
    svg, src = picture_of(chart)
    page = str(chart)
    assert "drawn by its page's script" not in chart._repr_html_()
    assert len(src) < len(page), (len(src), len(page))
    assert svg is not None
    root = ET.fromstring(svg)
    width, height = float(root.get("width")), float(root.get("height"))
    assert width >= 200 and height >= 100
    texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
    assert any(t.startswith(title) for t in texts), texts[:8]
    points = list(mark_points(root))
    assert len(points) > 3
    outside = [(x, y) for x, y in points if not (0 <= x <= width and 0 <= y <= height)]
    assert not outside, outside[:5]


def test_picture_of_many_points_stays_small():
    # A hundred thousand points: the page's script packs four bytes a point;
    # the picture merges them per pixel.
    x, y = rng.normal(size=(2, 100_000))
    chart = zq.plot(x, y, kind="scatter", title="Dense")
    _, src = picture_of(chart)
    assert len(src) < len(str(chart)) / 3


@pytest.mark.parametrize("compose", [
    lambda cells: zq.grid(cells, cols=2),
    lambda cells: zq.facet(cells),
])
def test_composed_pictures_draw_their_script_drawn_cells(compose):
    cells = [zq.build_scatter3d_chart("Cell in space", x=[1, 2, 3], y=[3, 1, 2], z=[2, 3, 1]),
             zq.plot(X, Y, kind="scatter", title="Cell of points"),
             zq.Chart("<!DOCTYPE html><html><head></head><body><p>Only words</p></body></html>")]
    svg, _ = picture_of(compose(cells))
    texts = ["".join(t.itertext()) for t in ET.fromstring(svg).iter(SVG + "text")]
    assert "Cell in space" in texts and "Cell of points" in texts
    # A cell no picture can draw says so in its place.
    assert "Not drawn in this picture" in texts


def test_a_slideshow_shows_its_first_slide_drawn_by_script():
    show = zq.build_slideshow([zq.build_pie3d_chart("First slide", labels=["a", "b"], values=[1, 2]),
                               zq.build_bar_chart("Second slide", ["a", "b"], [1, 2])])
    svg, _ = picture_of(show)
    texts = ["".join(t.itertext()) for t in ET.fromstring(svg).iter(SVG + "text")]
    assert "First slide" in texts and "Second slide" not in texts
    assert "Slide 1 of 2" in show._repr_html_()


def test_a_map_picture_is_its_svg_without_rasterising(monkeypatch):
    # Rasterising a world map's thousands of paths takes seconds; its picture
    # stays the SVG, still smaller than the page.
    import sys
    import types
    rasteriser = types.ModuleType("cairosvg")
    rasteriser.svg2png = lambda **_: pytest.fail("the map picture was rasterised")
    monkeypatch.setitem(sys.modules, "cairosvg", rasteriser)
    chart = zq.build_choropleth("Sales by country", ["France", "Brazil", "Japan"], [3, 5, 2])
    svg, src = picture_of(chart)
    assert svg is not None and len(src) < len(str(chart))
    assert len(list(ET.fromstring(svg).iter(SVG + "path"))) > 100


def test_bar_picture_follows_the_scene_frame():
    """The picture of 3D bars stands them on the plane of zero the page
    declares, writes the page's tick texts and draws its texts in the page's
    inks."""
    chart = zq.build_bar3d_chart("Bars", x=[0, 1, 2], y=[0, 0, 0], z=[-5, 3, 8], background="#ffffff")
    page = str(chart)
    axes, ink = frame(page)
    svg, _ = picture_of(chart)
    root = ET.fromstring(svg)
    ticks = [(t.text, t.get("fill")) for t in root.iter(SVG + "text") if t.get("font-size") == "8.5"]
    assert ticks == [(text, ink[1 + k]) for k, axis in enumerate(axes) for text in axis[3]]
    names = {t.text: t.get("fill") for t in root.iter(SVG + "text") if t.get("font-size") == "10.5"}
    assert names == {"Z": ink[6]}
    # Each bar's face: a round-capped stroke from its foot to its top.
    faces = [[float(v) for v in re.findall(r"-?[\d.]+", p.get("d"))] for p in root.iter(SVG + "path")
             if p.get("stroke-linecap") == "round" and p.get("stroke-opacity") is None]
    lo, hi = axes[2][:2]
    at = lambda v: (v - lo) / (hi - lo) - 0.5  # noqa: E731
    expected = {}
    for i, v in enumerate([-5, 3, 8]):
        nx = normalise(i, [0, 1, 2])
        (fx, fy), (tx, ty) = project((nx, -0.5, at(0))), project((nx, -0.5, at(v)))
        expected[i] = (fx, fy, tx - fx, ty - fy)
    assert len(faces) == 3
    for face in faces:
        assert any(face == pytest.approx(e, abs=0.15) for e in expected.values()), (face, expected)


def bar(title, values=(3, 1, 4, 2)):
    return zq.build_bar_chart(title, ["north", "south", "east", "west"], list(values))


# What a chart is called in its picture's alternative text and in the line
# that stands in for it where neither shows.
NAMES = [
    ("title", lambda: bar("Sales"), "Sales"),
    ("grid title", lambda: zq.grid([bar("Left"), bar("Right")], cols=2, title="Grid title"), "Grid title"),
    ("facet cells", lambda: zq.facet([bar("Cell 0"), bar("Cell 1")]), "Cell 0, Cell 1"),
    ("grid cells", lambda: zq.grid([bar("A"), zq.grid([bar("B"), bar("C")], cols=2)]), "A, B, C"),
    ("slideshow title", lambda: zq.build_slideshow([bar("First"), bar("Second")], title="Show title"), "Show title"),
    ("a11y", lambda: bar("").a11y(title="Quarterly revenue"), "Quarterly revenue"),
    ("a11y over a title", lambda: bar("Sales").a11y(title="Sales by region, 2024"), "Sales by region, 2024"),
    ("NUL dropped", lambda: bar("Sa\x00les"), "Sales"),
    ("markup as text", lambda: bar('<b>"Q1"</b> & \u201cQ2\u201d'), '<b>"Q1"</b> & \u201cQ2\u201d'),
]


@pytest.mark.parametrize("name, build, called", NAMES, ids=[n[0] for n in NAMES])
def test_outputs_name_their_chart(name, build, called):
    import html as html_text

    chart = build()
    out = chart._repr_html_()
    alt = html_text.unescape(re.search(r'<img class="zq-nb-pic" src="[^"]*" alt="([^"]*)"', out).group(1))
    assert alt == called
    line = html_text.unescape(re.search(r'style="display:none">(Chart[^<]*)</div>$', out).group(1))
    assert line == f"Chart \u201c{called}\u201d: this viewer shows neither the live chart nor its picture."
    # Written in ASCII, characters beyond it as references.
    assert out.isascii()
    if name in ("title", "NUL dropped", "markup as text"):
        svg, _ = picture_of(chart)
        texts = ["".join(t.itertext()) for t in ET.fromstring(svg).iter(SVG + "text")]
        assert called in texts


def test_a_slideshow_picture_shows_its_title_over_its_first_slide():
    svg, _ = picture_of(zq.build_slideshow([bar("First slide"), bar("Second slide")], title="Show title"))
    root = ET.fromstring(svg)
    (heading,) = [t for t in root.findall(SVG + "text")]
    assert heading.text == "Show title"
    texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
    assert "First slide" in texts and "Second slide" not in texts


BIG = [
    ("bars", lambda: zq.build_bar_chart("Bars", [f"c{k}" for k in range(3000)], rng.random(3000).tolist())),
    ("points", lambda: zq.build_scatter_chart("Points", x=X[:3000].tolist(), y=Y[:3000].tolist())),
    ("cells", lambda: zq.build_heatmap("Heat", [f"r{k}" for k in range(100)], series=rng.random((100, 100)).tolist())),
    ("waterfall", lambda: zq.build_waterfall("Steps", [f"c{k}" for k in range(1000)], rng.normal(size=1000).tolist(),
                                             variant="horizontal")),
]


@pytest.mark.parametrize("name, build", BIG, ids=[b[0] for b in BIG])
def test_large_pictures_are_never_rasterised(monkeypatch, name, build):
    # The picture's form is chosen before any drawing: an SVG, never smaller
    # than a PNG would be worth rasterising for.
    import sys
    import types

    rasteriser = types.ModuleType("cairosvg")
    rasteriser.svg2png = lambda **_: pytest.fail("a picture was rasterised")
    monkeypatch.setitem(sys.modules, "cairosvg", rasteriser)
    chart = build()
    svg, src = picture_of(chart)
    assert svg is not None and len(src) < len(str(chart))


def test_a_picture_leaves_out_rows_drawn_outside_it():
    # Ten thousand ridges of which the page draws all but a few below its
    # own edge: the picture holds what shows.
    chart = zq.build_ridgeline_chart("Rows", categories=[f"c{k}" for k in range(10_000)],
                                     values=rng.normal(size=10_000).tolist())
    svg, src = picture_of(chart)
    assert len(src) < len(str(chart)) / 10
    root = ET.fromstring(svg)
    height = float(root.get("height"))
    # Every mark left reaches into the drawing or stands just beside it.
    for x, y in mark_points(root):
        assert -128 <= y <= height + 128, y
    for t in root.iter(SVG + "text"):
        assert -64 <= float(t.get("y")) <= height + 64
