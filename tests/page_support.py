"""Helpers for reading chart pages in tests: the inline SVG, the hover data,
page ids normalised for golden comparisons."""

import json
import re
import xml.etree.ElementTree as ET


def svg_of(chart):
    s = str(chart)
    return s[s.find("<svg"):s.find("</svg>") + 6]


def hover_data(chart):
    m = re.search(r"var data=(\[.*?\]);\nvar D=", str(chart), re.S)
    return json.loads(m.group(1))


def normalised(page):
    return re.sub(r"zqp\d+", "zqpN", page)


def parse_svg(chart):
    """The chart's SVG as an element tree (fails the test when it is not XML)."""
    return ET.fromstring(svg_of(chart))


def centre(pg, selector):
    box = pg.locator(selector).bounding_box()
    return box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
