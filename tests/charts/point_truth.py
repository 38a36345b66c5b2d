"""Checks that a chart of points draws the data users bring truthfully: its
tick texts read as distinct, increasing, short numbers, map linearly onto
the plot, and put every point where its values say; every text stays inside
the picture."""

import re

from axis_truth import NS, axis_map, texts_inside, value_ticks

# The data a user brings: (x, y) of the same sign and size.
USER_DATA = {
    "billions": ([1.2e9, 5e9, 9.9e9, 3.3e9], [7.7e8, 4.1e9, 6.9e9, 2.6e9]),
    "micro": ([1.2e-6, 3.4e-6, 2.2e-6, 0.8e-6], [9e-7, 2.5e-6, 1.9e-6, 7e-7]),
    "mixed": ([120.0, -80.0, 45.0, -230.0], [100.0, -60.0, 30.0, -200.0]),
    "negative": ([-3.0, -8.0, -1.0, -5.0], [-2.0, -6.0, -0.5, -4.0]),
    "flat": ([5.0] * 4, [5.0] * 4),
    "one": ([42.0], [30.0]),
}

# A short number: at most four digits before the point or suffix.
READABLE = re.compile(r"-?\d{1,4}(\.\d+)?([kMBT]|e-?\d+)?")


def check_points(root, points):
    """`points`: (x, y, cx, cy) per drawn point. The ticks of both axes read
    well and place every point within a pixel and a half of its values."""
    texts_inside(root)
    maps = []
    for cls, baseline in (("zq-xt", 0), ("zq-yt", 4)):
        ticks = value_ticks(root, cls, baseline)
        assert all(READABLE.fullmatch(t) for _, _, t in ticks), [t for _, _, t in ticks]
        maps.append(axis_map(ticks))
    to_x, to_y = maps
    for x, y, cx, cy in points:
        assert abs(to_x(x) - cx) <= 1.5 and abs(to_y(y) - cy) <= 1.5, (x, y, cx, cy)


def first_circle(group):
    """(cx, cy) of the first circle in an element (itself or inside it)."""
    c = group if group.tag == NS + "circle" else next(group.iter(NS + "circle"))
    return float(c.get("cx")), float(c.get("cy"))
