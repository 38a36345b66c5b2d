"""The catalogue's own sample calls, run as their demo code runs them."""

import re

import zavaroza as zq

MARK_TAGS = ("path", "rect", "circle", "ellipse", "line", "polyline", "polygon", "text")


def catalogue_samples():
    """(family, style) for every style the catalogue lists."""
    return [(family, v["key"]) for family, entry in zq.chart_variants().items() for v in entry["variants"]]


def sample_chart(family, style):
    """The chart that the demo code of (family, style) builds."""
    scope = {}
    exec(zq.demo(family, style), scope)
    return scope["c"]


def demo_title(style):
    return style[:1].upper() + style[1:] + " demo"


def mark_count(svg, title):
    """Drawing elements of an SVG text, its full-size background and its title left out."""
    count = 0
    for m in re.finditer(r"<(%s)\b([^>]*)>" % "|".join(MARK_TAGS), svg):
        tag, attrs = m.groups()
        if tag == "rect" and 'width="100%"' in attrs:
            continue
        if tag == "text" and svg.startswith(title + "<", m.end()):
            continue
        count += 1
    return count
