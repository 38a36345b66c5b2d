"""The page scripts as pages carry them: each readable file under
src/html/scripts, stripped of its indentation and comment lines and joined
as the build does, keeps every token of the file (no line that ends where
the next cannot follow, no comment left on a code line), and the pages that
use it carry exactly those bytes."""

import pathlib

import numpy as np
import pytest
from js_tokens import stripped, tokens

import zavaroza as zq
from zavaroza import Chart

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "src" / "html" / "scripts"
FILES = sorted(p.stem for p in SCRIPTS.glob("*.js"))
BARS = dict(labels=list("abc"), values=[3, -1, 2])


def notebook_frame_page(chart):
    """The page a chart's notebook output shows in its frame."""
    import html
    import re

    quote, body = re.search(r"<iframe srcdoc=([\"'])(.*?)\1 style=", chart._repr_html_(), re.S).groups()
    return html.unescape(body)


def page_of(name):
    """A page that carries the script `name`."""
    bar = zq.build_bar_chart("B", **BARS)
    # A builder's chart draws these methods' results itself; a page this
    # process did not make (one line more) is a Chart of its own and gets
    # their scripts.
    page = Chart(str(bar) + "\n")
    pages = {
        "page": lambda: bar,
        "bar_layout": lambda: bar.legend(),
        "layout_kit": lambda: bar.legend(),
        "legend": lambda: bar.legend(),
        "ink": lambda: bar.legend(),
        "number_values": lambda: bar,
        "number_ticks": lambda: bar,
        "plot_layout": lambda: zq.build_multiline_chart("M", list("abc"), [[1, 2, 3], [3, 1, 2]], series_names=["x", "y"]),
        "pie_layout": lambda: zq.build_pie("P", list("abc"), [1, 2, 3]),
        "value_labels": lambda: page.text_auto(),
        "canvas_page": lambda: zq.plot(np.arange(3500.0), np.arange(3500.0), kind="scatter"),
        "scene_3d": lambda: zq.build_scatter3d_chart("S", x=[1, 2, 3], y=[2, 3, 4], z=[0, 1, 2]),
        "sort": lambda: page.sort_by("asc"),
        "flip": lambda: page.flip(),
        "bar_gap": lambda: page.bar_gap(0.2),
        "corner_radius": lambda: bar.corner_radius_bars(4),
        "margin": lambda: page.set_margin(8),
        "zoom": lambda: bar.zoom(),
        "crosshair": lambda: bar.crosshair(),
        "export_button": lambda: bar.export_button(),
        "entry_animation": lambda: bar.animate(),
        "label_overlay_head": lambda: zq.build_bar3d_chart("B", list("abc"), [1, 2, 3]).show_labels(),
        "label_overlay_start": lambda: zq.build_bar3d_chart("B", list("abc"), [1, 2, 3]).show_labels(),
        "label_chips": lambda: bar.show_labels(),
        "frame_fit": lambda: zq.grid([Chart("<html><body></body></html>")], cols=1),
        "picture_beside": lambda: notebook_frame_page(bar),
        "tick_classifier": lambda: zq.grid([], cols=1),
        "grid_hover": lambda: zq.build_heatmap("H", [f"r{i}" for i in range(41)], np.arange(41 * 41.0).reshape(41, 41)),
    }
    return pages.get(name)


@pytest.mark.parametrize("name", FILES)
def test_stripped_script_keeps_every_token(name):
    source = (SCRIPTS / f"{name}.js").read_text(encoding="utf-8")
    joined = stripped(source)
    assert tokens(joined) == tokens(source)
    assert "</script" not in joined.lower() and "<!--" not in joined


@pytest.mark.parametrize("name", FILES)
def test_pages_carry_the_stripped_bytes(name):
    make = page_of(name)
    if make is None:
        pytest.skip("reached through the C interface only")
    zq.set_auto_display(False)
    try:
        chart = make()
        page = chart.html if hasattr(chart, "html") else str(chart)
    finally:
        zq.set_auto_display(True)
    assert stripped((SCRIPTS / f"{name}.js").read_text(encoding="utf-8")) in page
