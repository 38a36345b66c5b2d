"""Where the 3D page draws: the scene script's projection at its initial
camera, the normalisation of a page's coordinates into the cube and the frame
the page declares (its axes and text colours)."""

import json
import math
import re

YAW, PITCH, ZOOM, FOV = 0.785, 0.6, 2.0, 0.8  # the starting camera of a 900 x 560 scene


def eye():
    return [ZOOM * math.cos(YAW) * math.cos(PITCH), ZOOM * math.sin(YAW) * math.cos(PITCH), ZOOM * math.sin(PITCH)]


def project(p, w=900, h=560):
    """Canvas position of a point of the normalised cube."""
    e = eye()
    le = math.sqrt(sum(c * c for c in e)) or 1
    f = [-c / le for c in e]
    lr = math.hypot(f[0], f[1]) or 1e-6
    r = [-f[1] / lr, f[0] / lr, 0]
    u = [f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0]]
    v = [p[i] - e[i] for i in range(3)]
    d = sum(v[i] * f[i] for i in range(3))
    t = math.tan(FOV / 2)
    sc = 0.34 * min(w, h)
    x = sum(v[i] * r[i] for i in range(3)) / (d * t * w / h)
    y = sum(v[i] * u[i] for i in range(3)) / (d * t)
    return w / 2 + x * sc, h / 2 - y * sc


def array(page, name):
    body = re.search(r"\b" + name + r"=\[([^\]]*)\]", str(page)).group(1)
    return [float(v) for v in body.split(",")] if body else []


def normalise(v, values):
    """The cube coordinate of v on an axis whose page values are `values`."""
    lo, hi = min(values), max(values)
    return (v - lo) / ((hi - lo) or 1) - 0.5


def var(page, name):
    """The text of script variable `name` (a list, a quoted string or an integer), or None."""
    m = re.search(r"[,;{ ]" + name + r"=(\[[^\]]*\]|'(?:[^'\\]|\\.)*'|-?\d+)", str(page))
    return m.group(1) if m else None


def nums(page, name):
    body = var(page, name)[1:-1]
    return [float(v) for v in body.split(",")] if body else []


def frame(page):
    """The frame the page declares: its three axes ([lo, hi, tick values, tick
    texts], or None) and its text colours."""
    m = re.search(r"var AXT=(\[.*?\]),INK=(\[.*?\]);", str(page))
    as_json = lambda s: json.loads(s.replace("'", '"'))  # noqa: E731 (no quote in these texts)
    return as_json(m.group(1)), as_json(m.group(2))


def ink_on(css, behind):
    """What a "#rrggbb" or "rgba(r,g,b,a)" text colour shows on `behind`."""
    if css.startswith("#"):
        return [int(css[k:k + 2], 16) for k in (1, 3, 5)]
    *rgb, a = [float(v) for v in css[5:-1].split(",")]
    return [round(b + (c - b) * a) for c, b in zip(rgb, behind)]
