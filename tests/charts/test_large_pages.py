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
    "line": "a9952d18dbb358ce235406d6",
    "line_styled": "cfb96a42f6d9e50300ea44f7",
    "bar": "12779ca15b58862d355fd66c",
    "bar_int": "6a15bd4e3169eddb5dd2bf56",
    "bar_sorted": "a69a4617afbae740caff88e4",
    "hbar": "2a10cb026e18a30b09d27917",
    "plot_line": "cb2272f9aea9019b8b2c0ccc",
    "plot_line_xy": "12b7b9fca060f8b29aa6ed40",
    "plot_scatter_svg": "37e449d16eb524f7c9774981",
    "plot_scatter_canvas": "644aad4f2763acb62c10050c",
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
    "basic": "99acafc2ccb6561cd22b5684",
    "smooth": "cfc91cf04b75bfc2dd3eb6f5",
    "categorical": "0dc7027d2c52f1b7b3dbcb0a",
    "highlight": "3e76594bf00a71bb6cd74635",
    "density": "4c476a349eed3d2a7eed4bc0",
    "gradient": "a7d7711c1fc02414dc21097e",
    "deluxe": "46625c44e1637176db135792",
    "arc": "f3785d7ee10a4ad69ab422c3",
    "ribbon": "9e32c70a0e929aa6f91fb73d",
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
    "background": ({"background": "#123456"}, "a149e0ecaa5fcb324ec06ca6"),
    "hidden_axes": ({"no_x_axis": True, "no_y_axis": True}, "32df9ccc5647d5ece0d464d7"),
    "rotated": ({"orientation_option": 2}, "ffb3c4d0b611e26728ab7cce"),
    "legend_position": ({"legend_position": "bottom"}, "0a52628a028f2aa8c0bc24f6"),
    "page_theme": ({"theme": "prism"}, "55dd9decce04f85571a0d492"),
    "dark_theme": ({"theme": "dark"}, "d367660f50af7a2ab33d6f11"),
    "annotated": ({"annotations": [{"kind": "text", "text": "note <1>", "x": 10, "y": 20}]},
                  "b420f69e29a9b813184a2bd9"),
    "unicode_title": ({"title": "caf\u00e9 \u2713"}, "e4404f63862b27e6e904717b"),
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
    assert digest(chart) == "1fc8b8b40d180e6b7b22e5d5"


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
