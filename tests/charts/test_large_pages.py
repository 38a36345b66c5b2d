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
    "line": "526beba919d1357691bc0455",
    "line_styled": "b04bf221dda951ebfb03aef1",
    "bar": "f582bba23f47c08f303531ca",
    "bar_int": "e5ab6330e0feda5f58709e35",
    "bar_sorted": "7ae1221af134bc81fdb41bcd",
    "hbar": "8aec6caeb4a72c4234901534",
    "plot_line": "817c24cbaa2840cb136a1104",
    "plot_line_xy": "34325bf15009596e7cd633b2",
    "plot_scatter_svg": "47e935f17ad39d75ab16162f",
    "plot_scatter_canvas": "4d73eb1e67ada31b1b059d3f",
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
    "basic": "5bda3915fbf5c1487fe5cfde",
    "smooth": "cba3b6d8e66e1daee8866ffd",
    "categorical": "8ed29e2cc000217d6cc00370",
    "highlight": "451dca1ba98d7a016b72441c",
    "density": "f7612ff97cbc81ec68206d7a",
    "gradient": "5616563b301a832e2eccfa9a",
    "deluxe": "8519468ba228306264753c71",
    "arc": "29f9cb667f1cd14234bc0d29",
    "ribbon": "9ae0c305df81c9f93215c714",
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
    "background": ({"background": "#123456"}, "f0b3caf6e70bec354dbfeb03"),
    "hidden_axes": ({"no_x_axis": True, "no_y_axis": True}, "a93e3450ad9bceba2c5b0b59"),
    "rotated": ({"orientation_option": 2}, "68bee4e5a772ea03a0c4be60"),
    "legend_position": ({"legend_position": "bottom"}, "171748e34f2fa10edaba4e57"),
    "page_theme": ({"theme": "prism"}, "28856e24d9e9053635a8571d"),
    "dark_theme": ({"theme": "dark"}, "e449fc11526bdfaf8bf7ae66"),
    "annotated": ({"annotations": [{"kind": "text", "text": "note <1>", "x": 10, "y": 20}]},
                  "51cb39c7d0884b4f23deb406"),
    "unicode_title": ({"title": "caf\u00e9 \u2713"}, "911ca03062e5bcf353bf4989"),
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
    assert digest(chart) == "bc909d5799693290d564d097"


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
