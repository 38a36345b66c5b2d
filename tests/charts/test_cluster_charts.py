"""The k-means and DBSCAN canvas pages: what they cluster, how points are
packed, escaping, and (in headless Chromium) drawing and legend toggles."""

import re

import numpy as np
import pytest
from page_support import canvas_pixels, canvas_points, nothing_to_draw

import zavaroza as z


def script_of(chart):
    page = str(chart)
    start = page.find("<script>(function(){var cv")
    return page[start:page.find("</script>", start)]


def var(chart, name):
    return re.search(rf"[,;{{]{name}=(-?[\d.]+)", script_of(chart)).group(1)


def two_blobs(per=40):
    rng = np.random.default_rng(5)
    pts = np.vstack([rng.normal((0, 0), 0.2, (per, 2)), rng.normal((5, 5), 0.2, (per, 2))])
    return pts[:, 0].tolist(), pts[:, 1].tolist()


@pytest.mark.parametrize("builder, kwargs", [
    (z.build_kmeans_chart, {"x": [1.0, 2.0], "y": []}),
    (z.build_kmeans_chart, {"x": [1.0, 2.0], "y": [1.0, 2.0], "k": 0}),
    (z.build_dbscan_chart, {"x": [1.0, 2.0], "y": []}),
    (z.build_dbscan_chart, {}),
])
def test_no_points_give_an_empty_page(builder, kwargs):
    with nothing_to_draw():
        builder("t", **kwargs)


def test_kmeans_page_groups_centres_and_pixels():
    xs, ys = two_blobs()
    chart = z.build_kmeans_chart("Blobs", x=xs + [100.0, -50.0], y=ys, k=2)
    s = script_of(chart)
    # Only min(len x, len y) points are clustered, but the x range covers all values.
    assert var(chart, "minX") == "-50.0" and var(chart, "rX") == "150.0"
    assert "GN=['Cluster 1','Cluster 2']" in s and "GC=['#6366f1','#f43f5e']" in s
    pw, ph = int(var(chart, "pW")), int(var(chart, "pH"))
    assert (pw, ph) == (1000 - 246, 580 - 84)
    groups = canvas_points(chart)
    assert sorted(len(g) for g in groups) == [40, 40]
    # Each point carries its value at the card's five digits, and stands
    # where that value puts it.
    cards = sorted((float(p[4]), float(p[5])) for g in groups for p in g)
    assert cards == sorted((float(f"{x:.5g}"), float(f"{y:.5g}")) for x, y in zip(xs, ys))
    # The y data cross zero: a general axis with a zero tick, which places them.
    min_y, range_y = float(var(chart, "minY")), float(var(chart, "rY"))
    assert min_y <= min(ys) and min_y + range_y >= max(ys) and "[0.25,'0']" in s
    expect = {(int(min(max((x - -50.0) * (pw / 150.0), 0), pw - 1)),
               int(min(max(ph - (y - min_y) * (ph / range_y), 0), ph - 1))) for x, y in cards}
    assert {(p[2], p[3]) for g in groups for p in g} == expect
    assert re.search(r"CPX=\[\d+,\d+\],CPY=\[\d+,\d+\]", s) and ",NOTE='inertia: " in s


def test_dbscan_page_heading_noise_group_and_normalize():
    xs, ys = two_blobs()
    chart = z.build_dbscan_chart("Two", x=xs + [20.0], y=ys + [20.0], eps=0.5, min_samples=4)
    s = script_of(chart)
    assert "<title>Two \u2014 2 clusters, 1 pts bruit (81 total)</title>" in str(chart)
    assert "GN=['Cluster 0','Cluster 1','Bruit (Noise)']" in s and var(chart, "N") == "81"
    assert [len(g) for g in canvas_pixels(chart)] == [40, 40, 1]
    # Every point noise: one group, in the first colour.
    none = z.build_dbscan_chart("", x=xs, y=ys, eps=1e-9, min_samples=3)
    assert "GN=['Bruit (Noise)']" in script_of(none) and "GC=['#6366f1']" in script_of(none)
    assert "<title> \u2014 0 clusters, 80 pts bruit (80 total)</title>" in str(none)
    # Normalised coordinates cluster in [0, 1]; the ticks keep the raw range.
    scaled = z.build_dbscan_chart("", x=[v * 1000 for v in xs], y=ys, eps=0.1, min_samples=4, normalize=True)
    assert "2 clusters" in str(scaled) and float(var(scaled, "rX")) > 1000


@pytest.mark.parametrize("builder", [z.build_kmeans_chart, z.build_dbscan_chart])
def test_one_point_per_pixel_above_fifty_thousand(builder):
    for n, kept in ((50000, 50000), (50001, 1)):
        chart = builder("", x=[1.0] * n, y=[2.0] * n, k=1, min_samples=1)
        assert sum(len(g) for g in canvas_pixels(chart)) == kept


def test_script_strings_cannot_end_the_script():
    title = "a'b\\c\r</script>\u2028"
    xs, ys = two_blobs()
    km = script_of(z.build_kmeans_chart(title, x=xs, y=ys, x_label="</script>"))
    assert "var TT='a\\'b\\\\c\\r\\x3c/script>\\u2028'" in km and "XL='\\x3c/script>'" in km
    db = script_of(z.build_dbscan_chart(title, x=xs, y=ys))
    assert "var TT='a\\'b\\\\c\\r\\u003c/script>\\u2028" in db
    assert "\r" not in km + db and "\u2028" not in km + db


def test_narrow_requests_draw_at_the_minimum_size_and_background_applies():
    xs, ys = two_blobs()
    chart = z.build_kmeans_chart("", x=xs, y=ys, width=100, height=10, background="red", no_x_axis=True)
    assert (var(chart, "W"), var(chart, "H"), var(chart, "pW"), var(chart, "pH")) == ("247", "85", "1", "1")
    page = str(chart)
    assert "background:#e63946!important" in page and ".zq-ax-x,.zq-xt,.zq-xl{display:none}" in page


def test_kmeans_page_draws_and_its_legend_hides_a_cluster(open_page):
    xs, ys = two_blobs()
    chart = z.build_kmeans_chart("Blobs", x=xs, y=ys, k=2)
    pg = open_page(chart, "km.html")
    px, py = canvas_pixels(chart)[0][0]

    def colour_at(x, y):
        return pg.evaluate(f"() => Array.from(document.querySelector('canvas').getContext('2d')"
                           f".getImageData({56 + x}, {36 + y}, 1, 1).data)")

    assert colour_at(px, py)[:3] == [0x63, 0x66, 0xF1]
    box = pg.locator("canvas").bounding_box()
    pg.mouse.click(box["x"] + 1000 - 172, box["y"] + 50)
    assert colour_at(px, py)[:3] == [255, 255, 255]
