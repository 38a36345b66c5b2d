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
    "line": "a7bd587cedda7894e300777e",
    "line_styled": "5f08457e8b14f61329034877",
    "bar": "3dbd5918bb5858931e9a449c",
    "bar_int": "27d770b0127dfb511ffa88a2",
    "bar_sorted": "db20af496beaf3e0ef6437bb",
    "hbar": "602ed77dd8b02b377f59ca76",
    "plot_line": "b1a29a8102786eb1008c7ee4",
    "plot_line_xy": "02220b431e5b2c66f674707d",
    "plot_scatter_svg": "689b365c4fe8c6855e7ac832",
    "plot_scatter_canvas": "a028d323343f72cc761b9aea",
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


def test_canvas_scatter_page_stays_near_the_bytes_of_its_pixels():
    # 10^5 points of both signs, each value carried at the five digits its
    # card prints (21 bits an axis here), the page placing the points from
    # them: within 1.5 times the 555,618 bytes of the last release's page,
    # which carried only the points' pixels (4 bytes a point), and far below
    # 16 bytes a point of the values in full.
    page = str(z.plot(X, Y, kind="scatter"))
    assert len(page) <= 1.5 * 555_618
    assert re.search(r"AX=\[2,21,", page) and re.search(r"AY=\[2,21,", page)


# Parallel coordinates with enough rows to be written in chunks over the pool
# (one row cut short, a name to escape): the bytes of the one-buffer writer.
ROWS = 5000
PARALLEL_SERIES = series(ROWS * 5).reshape(ROWS, 5).tolist()
PARALLEL_SERIES[7] = PARALLEL_SERIES[7][:2]
PARALLEL_GOLDEN = {
    "basic": "b98b0fb3136ef6f74214b16b",
    "smooth": "ccba50eaf0e444f4e37d75b4",
    "categorical": "aa37d27e20629b542cc53ed6",
    "highlight": "0c9b4f9603053ccd47e74842",
    "density": "d983553fb579827892d66257",
    "gradient": "53d4d4d29fadc0180c2c3f67",
    "deluxe": "80b14d56cdf650116cd458ee",
    "arc": "e27b6a5ca5a7372c06ce5b56",
    "ribbon": "e4636ff732d4878d5ae76891",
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
    "background": ({"background": "#123456"}, "a7691f329edbe7f5881efb62"),
    "hidden_axes": ({"no_x_axis": True, "no_y_axis": True}, "d622596f1fa928ab9d0c7234"),
    "rotated": ({"orientation_option": 2}, "ac09f372b221c21b1e1ab0d6"),
    "legend_position": ({"legend_position": "bottom"}, "f8365ecfa5fcfd7c02a666ae"),
    "page_theme": ({"theme": "prism"}, "1c2ec0f687e4f0abffe904bc"),
    "dark_theme": ({"theme": "dark"}, "2b551daed6862ddc4004ea36"),
    "annotated": ({"annotations": [{"kind": "text", "text": "note <1>", "x": 10, "y": 20}]},
                  "3c870afaccb52453565feaeb"),
    "unicode_title": ({"title": "caf\u00e9 \u2713"}, "2af4b6e53841c05da39dd63b"),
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
    assert digest(chart) == "36cb3480e38630d21e933342"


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
    marks_style = large[large.find("@keyframes zq-i"):large.find(".zq-bg{")]
    assert "animation:" not in marks_style and "svg rect[data-idx]{transform-box:fill-box" in marks_style
    # The same head length: the style is switched in place.
    head = lambda page: page[:page.find("<svg")]
    assert len(head(large)) == len(head(small))


# The edge of that rule, for renderers that count their marks as they write
# them and for those whose page is searched (a candle is two marks): 2500
# marks with cards still animate, 2501 do not.
@pytest.mark.parametrize("build, per_item", [
    (lambda n: z.build_bar_chart("b", [f"p{i}" for i in range(n)], [1.0 + i % 7 for i in range(n)]), 1),
    (lambda n: z.build_bar_chart("b", [f"p{i}" for i in range(n)], [(i % 7) - 3.0 for i in range(n)],
                                 horizontal=True), 1),
    (lambda n: z.plot(np.arange(n) * 0.5, np.arange(n) % 11, kind="scatter"), 1),
    (lambda n: z.build_candlestick("c", [f"d{i}" for i in range(n)], open=[2.0] * n, high=[3.0] * n,
                                   low=[1.0] * n, close=[2.5] * n), 2),
], ids=["bar", "hbar", "plot_scatter", "candlestick"])
def test_entry_animations_end_past_2500_marks(build, per_item):
    for marks, animated in ((2500, True), (2502, False)):
        page = str(build(marks // per_item))
        assert page.count(' data-idx="') == marks
        assert ("animation:zq-" in page) == animated, marks


def test_long_line_plots_keep_their_entry_animations():
    # One polyline and at most 30 point markers, however long the series.
    for page in (str(z.plot(Y)), str(z.plot(X, Y)), str(z.build_line_chart("l", LABELS, Y))):
        assert "animation:zq-" in page and page.count(' data-idx="') <= 30
