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
    "line": "889def252b9b48a2cbb0f279",
    "line_styled": "79d95c13dacf952e7778cf13",
    "bar": "27a01c5eb2577b4e8632ddac",
    "bar_int": "b616179dc354fb18f4f5bd14",
    "bar_sorted": "08d3cfe0cc4241a260df1a2f",
    "hbar": "38de7080b7372c827ee1417f",
    "plot_line": "f60e2cafa3065a8aab42f3ad",
    "plot_line_xy": "911bde31b9059490631e701b",
    "plot_scatter_svg": "7640c0660b060d3f50ad52d3",
    "plot_scatter_canvas": "dd1da53be330185a04d3076f",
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
    "basic": "a4b04b6530c97ac2260279c1",
    "smooth": "09850cbc3fd7841f67196fcf",
    "categorical": "ec28ab4bc7a01390820e7798",
    "highlight": "98193a73149c0d4b33f6639c",
    "density": "5865409dd1bfc8b099c6dd10",
    "gradient": "1dec19ed08923750c825f55b",
    "deluxe": "44e62f944e0ffc269c2d14ae",
    "arc": "f4b496ef848e59254e9a6dbc",
    "ribbon": "6d9eec98d2dc1a20e7d9d2b1",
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
    "background": ({"background": "#123456"}, "4cec0ed759adf5270d534ba7"),
    "hidden_axes": ({"no_x_axis": True, "no_y_axis": True}, "4ecb11b6d41e945385a9c79b"),
    "rotated": ({"orientation_option": 2}, "25d9e08dd41a559b39b944ec"),
    "legend_position": ({"legend_position": "bottom"}, "b6e572f5521eff080e945f9a"),
    "page_theme": ({"theme": "prism"}, "2dfdcc3d78d5be1022480dfe"),
    "dark_theme": ({"theme": "dark"}, "d69a36fe3600e2664452a383"),
    "annotated": ({"annotations": [{"kind": "text", "text": "note <1>", "x": 10, "y": 20}]},
                  "645296cfb45b8f7c6a1f32eb"),
    "unicode_title": ({"title": "caf\u00e9 \u2713"}, "f4a0cfce848f35082783a238"),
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
    assert digest(chart) == "9953c74849b620e9ff301278"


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


def test_large_page_on_a_dark_background_has_one_ink_whichever_thread_wrote_it():
    # The rows are written in chunks over the pool: every chunk picks its
    # texts' ink for the page's own background, not for the white default.
    chart = z.build_bar_chart("dark", LABELS, np.abs(Y) + 50.0, show_text=True, background="#111111")
    values = re.findall(r'<text data-series="\d+"[^>]*fill="(#[0-9a-f]{6})"', str(chart))
    assert len(values) > 1000 and set(values) == {"#cbd5e1"}
