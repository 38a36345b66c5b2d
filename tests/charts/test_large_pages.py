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
    "line": "c86647bb4506f452fa27c9ea",
    "line_styled": "12697c5824d96d31c8e41192",
    "bar": "ddd5ca8b6808bccaa96b3b1e",
    "bar_int": "08bfe711f929acb3a3424437",
    "bar_sorted": "7c93d68bc330226dc4205aef",
    "hbar": "bd61636646055153b74fd54e",
    "plot_line": "8c68c23c86d6e9e9859a42cb",
    "plot_line_xy": "952166b32663bbf20c557c4b",
    "plot_scatter_svg": "5e1a4c9d050cb3d284296e6b",
    "plot_scatter_canvas": "63f545bc4f17010876b64940",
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
    "basic": "90e6b2c5ddc5835284a1ed9e",
    "smooth": "81390523f4359c4b189ff618",
    "categorical": "5867837159cdd074aad719d4",
    "highlight": "db717a23b85070f885f8b4ac",
    "density": "9f91275ba962b8103455c99d",
    "gradient": "c3cc5a92f78d5ee9e0bcbd69",
    "deluxe": "7d1cc3a4bc1738669ae0a705",
    "arc": "10833e61ec984c9db0555e94",
    "ribbon": "3ddf839406509b3001bf6289",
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
    "background": ({"background": "#123456"}, "04581071687d23cf88c78772"),
    "hidden_axes": ({"no_x_axis": True, "no_y_axis": True}, "a9972b4b6565bed217c94fbb"),
    "rotated": ({"orientation_option": 2}, "793a9d1c0185e2443cd4d9b9"),
    "legend_position": ({"legend_position": "bottom"}, "44305b7c7db03b54d3979088"),
    "page_theme": ({"theme": "prism"}, "0742461c7bc2ac0e62a3fc6a"),
    "dark_theme": ({"theme": "dark"}, "9c6dc2e0e7234c173800c8e1"),
    "annotated": ({"annotations": [{"kind": "text", "text": "note <1>", "x": 10, "y": 20}]},
                  "e09e7cdc4a451bf9b892a80a"),
    "unicode_title": ({"title": "caf\u00e9 \u2713"}, "e69112fbc713d7b3c81ace45"),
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
    assert digest(chart) == "4c22ea66ee9cffc1ef432924"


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
