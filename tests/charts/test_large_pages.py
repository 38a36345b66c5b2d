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
    "line": "de3c52edba8f4f0c20a5d6eb",
    "line_styled": "1e66253d816078fe0fbcc53f",
    "bar": "164371ef925cae2ecc10d295",
    "bar_int": "465cddaabaafbe2b90f30c65",
    "bar_sorted": "9505dd1588f023a50a137f2e",
    "hbar": "222546224626244fe045cf1b",
    "plot_line": "806f1d560a4470f62e676217",
    "plot_line_xy": "8ca99c404b45aa392811cc67",
    "plot_scatter_svg": "3854bdd6220b27d32dbb23d5",
    "plot_scatter_canvas": "2500e4067bdf5297fc785b1e",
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
    "basic": "66e349f3cf3d0cba306f59b4",
    "smooth": "1ec80415720de7d0396fd609",
    "categorical": "10a71bad48381882a2f3f3aa",
    "highlight": "db62ecf899a5d0bcbe5ae74b",
    "density": "026ec512466499c5a88cc705",
    "gradient": "0c029494ab19115230fc9e0a",
    "deluxe": "028643c39d12f19b0beef032",
    "arc": "ddb9205cd0a09030c96784f5",
    "ribbon": "9a9abc69a4ba4ce5ca7b55ca",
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
    "background": ({"background": "#123456"}, "0568c6b5f36074379cc9949b"),
    "hidden_axes": ({"no_x_axis": True, "no_y_axis": True}, "5a09d8b154dadc7b69031bee"),
    "rotated": ({"orientation_option": 2}, "3acd4807663c03f66ee19b38"),
    "legend_position": ({"legend_position": "bottom"}, "1e8bbf3b00699a54bc83329b"),
    "page_theme": ({"theme": "prism"}, "2f8fa2beb247123d8a806cee"),
    "dark_theme": ({"theme": "dark"}, "f428a3be56b209fb8967a5a3"),
    "annotated": ({"annotations": [{"kind": "text", "text": "note <1>", "x": 10, "y": 20}]},
                  "7949e9bc41207d861675aa69"),
    "unicode_title": ({"title": "caf\u00e9 \u2713"}, "84bb53d5eed1bdf6517007a6"),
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
    assert digest(chart) == "2b56186f8d02e00a7c82a0cc"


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


# Entry animations of thousands of SVG marks hold the browser's first paint
# for seconds: past 2500 marks with cards a page opens without them, through
# either way a page is written (one buffer, or a picture wrapped at the end).
@pytest.mark.parametrize("build", [
    lambda n: z.build_bar_chart("b", [f"p{i}" for i in range(n)], [1.0 + i % 7 for i in range(n)]),
    lambda n: z.build_candlestick("c", [f"d{i}" for i in range(n)], open=[2.0] * n, high=[3.0] * n,
                                  low=[1.0] * n, close=[2.5] * n),
], ids=["bar", "candlestick"])
def test_pages_of_many_marks_open_without_entry_animations(build):
    small, large = str(build(40)), str(build(5000))
    assert "animation:zq-" in small
    assert "animation:zq-" not in large and large.count("animation:none") >= 5
    # The same head length: the style is switched in place.
    head = lambda page: page[:page.find("<svg")]
    assert len(head(large)) == len(head(small))
