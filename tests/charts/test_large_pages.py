"""Large pages stay byte for byte what they were: hashes of fixed pages of a
fixed generator, taken from the text-built pages, for every input form. The
values are of both signs, so the bar and line pages draw on the general value
axis: bars from the zero line, 10^5 bar labels thinned."""

import copy
import hashlib
import pickle
import re

import numpy as np
import pytest

import zavaroza as z

N = 10**5


def series(n):
    # Exact rational values: no libm in the generator, so no platform drift.
    i = np.arange(n, dtype=np.int64)
    return ((i * 7919) % 10007) / 37.0 - 100.0 + (i % 113) * 0.25


def digest(chart):
    return hashlib.sha256(re.sub(r"(zqp|zqcv|zqtip|deluxe-p|prism-p)\d+", r"\1N", str(chart)).encode()).hexdigest()[:24]


Y = series(N)
X = series(N + 17)[17:] * 0.5 - 3.0
LABELS = [f"p{i}" for i in range(N)]
FORMS = {"list": lambda a: a.tolist(), "array": lambda a: a, "tuple": lambda a: tuple(a.tolist())}

GOLDEN = {
    "line": "4ccb950d68eb0f6a94cda035",
    "line_styled": "d315a186e6eb3b343a82b163",
    "bar": "920ccf562a7cf87b3f9ce579",
    "bar_int": "057d601f978679e70be90c1f",
    "bar_sorted": "feb31351dd2b8337ae873df0",
    "hbar": "6e3d5ef2c6345947d4a5a369",
    "plot_line": "cf0fb093b9c4fa9474b05e93",
    "plot_line_xy": "0b0ab2e56eb5b6e83fbe3d8c",
    "plot_scatter_svg": "cc29b0989d3ac54a6b871a69",
    "plot_scatter_canvas": "4567d20c97f7acd018615a01",
}

CASES = {
    "line": lambda f: z.build_line_chart("big line", LABELS, f(Y)),
    "line_styled": lambda f: z.build_line_chart("styled", LABELS, f(Y), x_label="t", y_label="v", gridlines=True,
                                                show_points=False, color_hex=0x10B981, width=1200, height=600),
    "bar": lambda f: z.build_bar_chart("big bar", LABELS, f(Y)),
    "bar_int": lambda f: z.build_bar_chart("int bar", LABELS, f(np.arange(N, dtype=np.int64) % 977 - 300)),
    "bar_sorted": lambda f: z.build_bar_chart("sorted", LABELS, f(Y), sort_order="desc", palette=[0x112233, 0x445566],
                                              show_text=True, theme="dark"),
    "hbar": lambda f: z.build_hbar("hbar", LABELS[:5000], f(Y[:5000]), x_label="v"),
    "plot_line": lambda f: z.plot(f(Y), title="plot line"),
    "plot_line_xy": lambda f: z.plot(f(X), f(Y), title="plot xy", gridlines=True),
    "plot_scatter_svg": lambda f: z.plot(f(X[:3000]), f(Y[:3000]), kind="scatter", title="svg scatter"),
    "plot_scatter_canvas": lambda f: z.plot(f(X), f(Y), kind="scatter", title="canvas scatter", x_label="x"),
}


@pytest.mark.parametrize("case", sorted(CASES))
def test_large_page_is_unchanged(case):
    pages = {form: digest(CASES[case](convert)) for form, convert in FORMS.items()}
    assert pages == {form: GOLDEN[case] for form in FORMS}


# Parallel coordinates with enough rows to be written in chunks over the pool
# (one row cut short, a name to escape): the bytes of the one-buffer writer.
ROWS = 5000
PARALLEL_SERIES = series(ROWS * 5).reshape(ROWS, 5).tolist()
PARALLEL_SERIES[7] = PARALLEL_SERIES[7][:2]
PARALLEL_GOLDEN = {
    "basic": "cb976ed31324e0cdcbaabf4e",
    "smooth": "afc7c96ecdae38ea23613806",
    "categorical": "6035476d8ada5afc79438b0d",
    "highlight": "ee988b8972dbc06c0cf7eadc",
    "density": "51d27ec8022b12a7e2718b01",
    "gradient": "fb9036faad56c668bf77c539",
    "deluxe": "573c60f1f272cdd83407af23",
    "arc": "86e1ee95efdc3b05ea748898",
    "ribbon": "5df1d053b3a9b8f650b7d4cd",
}


@pytest.mark.parametrize("variant", sorted(PARALLEL_GOLDEN))
def test_large_parallel_page_is_unchanged(variant):
    chart = z.build_parallel("big", axes=["a", "b<c", "d", "e", "f"], series=PARALLEL_SERIES,
                             series_names=[f"r{k}" for k in range(ROWS)], category_indices=[k % 5 for k in range(ROWS)],
                             variant=variant, highlight_index=3, color_axis=2)
    assert digest(chart) == PARALLEL_GOLDEN[variant]


# The same page with finishing options and global settings: the rows stay in
# their chunks through the finish unless an option edits the page.
PARALLEL_OPTIONS_GOLDEN = {
    "background": ({"background": "#123456"}, "eb4299575bce78bdb47a3e56"),
    "hidden_axes": ({"no_x_axis": True, "no_y_axis": True}, "fdb8446ec65fe36afd9bf356"),
    "rotated": ({"orientation_option": 2}, "1829b5c4bcc81935b088d761"),
    "legend_position": ({"legend_position": "bottom"}, "976fac5f9bad9f11e8609045"),
    "page_theme": ({"theme": "prism"}, "4b01795168c1169b0f00775a"),
    "dark_theme": ({"theme": "dark"}, "fe058ba8c198116a63ad73cd"),
    "annotated": ({"annotations": [{"kind": "text", "text": "note <1>", "x": 10, "y": 20}]},
                  "6ae130dfd9f023279c6108e0"),
    "unicode_title": ({"title": "caf\u00e9 \u2713"}, "69aa0271689bb966fc3e1a96"),
}


def big_parallel(title="big", variant="basic", **options):
    return z.build_parallel(title, axes=["a", "b<c", "d", "e", "f"], series=PARALLEL_SERIES, variant=variant, **options)


@pytest.mark.parametrize("case", sorted(PARALLEL_OPTIONS_GOLDEN))
def test_large_parallel_page_with_options_is_unchanged(case):
    options, golden = PARALLEL_OPTIONS_GOLDEN[case]
    assert digest(big_parallel(**options)) == golden


def test_large_parallel_page_with_global_settings_is_unchanged():
    z.config(font="Georgia", export_button=True, background="#0a0a0a", margin=4)
    try:
        chart = big_parallel(variant="smooth")
    finally:
        z.reset_config()
    assert digest(chart) == "5347c8d96dd7ca9c46f8ff3e"


def test_large_chart_kept_as_its_str():
    # A page written in chunks goes straight into the str the Chart keeps:
    # every way of reading the Chart gives that text.
    chart = big_parallel()
    text = str(chart)
    assert text is chart.html and text is chart.__getstate__() and text.isascii()
    assert len(chart) == len(text) > 1 << 20 and repr(chart) == f"ZavaRoza.Chart({len(text)} bytes)" and chart
    for clone in (pickle.loads(pickle.dumps(chart)), copy.copy(chart), copy.deepcopy(chart), z.Chart(text)):
        assert str(clone) == text
    assert chart.to_svg() == z.Chart(text).to_svg()
    assert str(chart.no_legend()) == str(z.Chart(text).no_legend())
    chart.__setstate__("<p>x</p>")
    assert str(chart) == "<p>x</p>" and len(chart) == 8


@pytest.mark.parametrize("title", ["ascii title", "caf\u00e9 \u2713"])
def test_large_page_text_is_the_page(title):
    # Above a megabyte the str is made over the pool when the page is ASCII,
    # decoded as UTF-8 otherwise: the same text either way.
    chart = z.build_line_chart(title, [f"p{i}" for i in range(4 * N)], series(4 * N))
    text = str(chart)
    assert len(text.encode()) == len(chart) > 2 << 20
    assert text == chart.html == chart.__getstate__()
    assert text.isascii() == title.isascii() and title in text


def test_generator_is_fixed():
    assert Y[:3].tolist() == [-100.0, 114.27702702702703, 58.09459459459458]
    assert len(set(Y.tolist())) > N // 4
