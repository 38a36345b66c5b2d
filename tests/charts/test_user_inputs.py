"""What users hand a chart builder: numbers and dates as labels, the many forms of a list of
numbers, picture sizes, the refusals of what cannot be read (argument, place and type in plain
words), data that must not vanish in silence, and calls that once ended the process."""

import datetime as dt
import math
import os
import re
import subprocess
import sys
import textwrap
from decimal import Decimal

import numpy as np
import pandas as pd
import pytest

import zavaroza as z
from page_support import hover_data, normalised, parse_svg, svg_of

NAN, INF = float("nan"), float("inf")
ABC = ["a", "b", "c"]

# Builders that draw one mark per label, called as users call them.
LABELLED = [
    lambda labels, values, **kw: z.build_bar_chart("t", labels, values, **kw),
    lambda labels, values, **kw: z.build_hbar("t", labels, values, **kw),
    lambda labels, values, **kw: z.build_line_chart("t", labels, values, **kw),
    lambda labels, values, **kw: z.build_pie("t", labels, values, **kw),
    lambda labels, values, **kw: z.build_lollipop_chart("t", labels, values, **kw),
    lambda labels, values, **kw: z.build_funnel("t", labels, values, **kw),
    lambda labels, values, **kw: z.build_treemap("t", labels, values, **kw),
]
LABELLED_IDS = ["bar", "hbar", "line", "pie", "lollipop", "funnel", "treemap"]


def same_page(a, b):
    return normalised(str(a)) == normalised(str(b))


# ---- labels: numbers and dates are drawn as their text ------------------------------------------

LABEL_FORMS = [
    ([2021, 2022, 2023], ["2021", "2022", "2023"]),
    (np.array([2021, 2022, 2023]), ["2021", "2022", "2023"]),
    ([np.int32(7), 2.0, 2.5], ["7", "2", "2.5"]),
    ([True, False, Decimal("1.50")], ["True", "False", "1.50"]),
    ([dt.date(2024, 1, 31), dt.date(2024, 2, 29), dt.date(2024, 3, 31)], ["2024-01-31", "2024-02-29", "2024-03-31"]),
    ([dt.datetime(2024, 1, 31, 12), dt.datetime(2024, 2, 1, 0, 30), dt.datetime(2024, 2, 2)],
     ["2024-01-31T12:00", "2024-02-01T00:30", "2024-02-02T00:00"]),
    (np.array(["2024-01-31", "2024-02-01", "2024-02-02"], dtype="datetime64[D]"),
     ["2024-01-31", "2024-02-01", "2024-02-02"]),
    (np.array(["2024-01-31T12:00", "2024-02-01", "2024-02-02"], dtype="datetime64[ns]"),
     ["2024-01-31T12:00", "2024-02-01T00:00", "2024-02-02T00:00"]),
    (pd.to_datetime(["2024-01-31 12:00", "2024-02-01 00:00", "2024-02-02 00:00"]),
     ["2024-01-31T12:00", "2024-02-01T00:00", "2024-02-02T00:00"]),
    (pd.Series(pd.to_datetime(["2024-01-31", "2024-02-01", "2024-02-02"])),
     ["2024-01-31", "2024-02-01", "2024-02-02"]),
    (lambda: (s for s in ABC), ABC),  # a generator, made afresh for each call
    (np.array([["a"], ["b"], ["c"]]), ABC),
]


@pytest.mark.parametrize("build", LABELLED, ids=LABELLED_IDS)
@pytest.mark.parametrize("given, texts", LABEL_FORMS)
def test_labels_of_every_form_draw_the_page_of_their_texts(build, given, texts):
    given = given() if callable(given) else given
    assert same_page(build(given, [5, 7, 9]), build(texts, [5, 7, 9]))


def test_year_labels_are_written_without_a_fraction():
    chart = z.build_bar_chart("t", [2021.0, 2022, 2023], [5, 7, 9])
    assert [r.get("data-lbl") for r in parse_svg(chart).iter() if r.get("data-idx") is not None] == ["2021", "2022", "2023"]
    assert ">2021<" in svg_of(chart) and "2021.0" not in svg_of(chart)


# ---- values: every iterable of numbers --------------------------------------------------------

VALUE_FORMS = [
    np.array([[5.0], [7.0], [9.0]]),
    np.array([[5], [7], [9]], dtype=np.int32),
    lambda: (v for v in [5, 7, 9]),  # made afresh for each call
    lambda: iter([5.0, 7.0, 9.0]),
    pd.Series([5, 7, 9]),
    pd.Series([5.0, 7.0, 9.0], index=[10, 20, 30]),
    pd.array([5, 7, 9], dtype="Int64"),
    pd.Series([5, 7, 9], dtype="Float64"),
    (np.int64(5), np.float32(7), Decimal(9)),
    np.array([5, 7, 9], dtype=np.uint8),
]


@pytest.mark.parametrize("build", LABELLED, ids=LABELLED_IDS)
@pytest.mark.parametrize("given", VALUE_FORMS, ids=range(len(VALUE_FORMS)))
def test_values_of_every_form_draw_the_page_of_their_numbers(build, given):
    given = given() if callable(given) else given
    assert same_page(build(ABC, given), build(ABC, [5.0, 7.0, 9.0]))


@pytest.mark.parametrize("build", [z.build_histogram, z.build_boxplot], ids=["histogram", "box"])
def test_samples_of_every_form(build):
    plain = build("t", None, [1.0, 2.0, 2.0, 3.0, 5.0])
    for given in ([[1.0], [2.0], [2.0], [3.0], [5.0]], (v for v in [1, 2, 2, 3, 5]),
                  pd.array([1, 2, 2, 3, 5], dtype="Int64")):
        arr = np.array(given) if isinstance(given, list) else given
        assert same_page(build("t", None, arr), plain)


def test_nullable_missing_values_are_named_or_drawn_as_gaps():
    with pytest.raises(ValueError, match=r"^values\[1\] is missing \(NA\): chart values must be finite numbers$"):
        z.build_bar_chart("t", ABC, pd.array([1, None, 3], dtype="Int64"))
    gaps = z.build_line("t", list("abcd"), pd.array([1, 2, None, 4], dtype="Int64"), variant="gapped")
    assert same_page(gaps, z.build_line("t", list("abcd"), [1, 2, None, 4], variant="gapped"))
    # Left out by the families whose rule leaves missing samples out.
    assert same_page(z.build_histogram("t", None, pd.array([1, None, 2, 3], dtype="Int64")),
                     z.build_histogram("t", None, [1, 2, 3]))


def test_plot_reads_iterables_and_names_a_missing_number():
    assert same_page(z.plot(v for v in [1.0, 2.0, 3.0]), z.plot([1.0, 2.0, 3.0]))
    with pytest.raises(ValueError, match=r"^x\[1\] is missing \(None\): chart values must be finite numbers$"):
        z.plot([1.0, None, 3.0])
    with pytest.raises(ValueError, match=r"^x\[1\] is a str \('a'\): chart values must be numbers$"):
        z.plot([1.0, "a", 3.0])


# ---- refusals in plain words -----------------------------------------------------------------

REFUSALS = [
    (dict(labels=["a", {}]), r"labels[1] is a dict ({}): a label is a text, a number or a date"),
    (dict(labels=["a", None, "c"]), r"labels[1] is missing (None): a label is a text, a number or a date"),
    (dict(labels=[1.0, NAN, 3.0]), r"labels[1] is NaN: a label is a text, a number or a date"),
    (dict(labels=np.array(["2024-01-01", "NaT", "2024-01-03"], dtype="datetime64[D]")),
     r"labels[1] is missing (NaT): a label is a text, a number or a date"),
    (dict(labels="abc"), "argument 'labels': expected a list of labels (texts, numbers or dates), got a str ('abc')"),
    (dict(labels=5), "argument 'labels': expected a list of labels (texts, numbers or dates), got an int (5)"),
    (dict(values=[1, "x", 3]), "values[1] is a str ('x'): chart values must be numbers"),
    (dict(values=[1, dt.date(2024, 1, 1), 3]),
     "values[1] is a date (datetime.date(2024, 1, 1)): chart values must be numbers"),
    (dict(values={"a": 1}), "argument 'values': expected a list of numbers, got a dict ({'a': 1})"),
    (dict(values=5), "argument 'values': expected a list of numbers, got an int (5)"),
    (dict(values=np.zeros((3, 2, 2))),
     "argument 'values': expected a list of numbers in one dimension, got an array of shape (3, 2, 2)"),
    (dict(width="9"), "argument 'width' must be a whole number, got a str ('9')"),
    (dict(width=1.5), "argument 'width' must be a whole number, got a float (1.5)"),
    (dict(width=10**30), "argument 'width' is too large: 1000000000000000000000000000000 (at most 2147483647)"),
    (dict(width=1e30), "argument 'width' is too large: 1e30 (at most 2147483647)"),
    (dict(width=-5), "argument 'width' must be a positive number of pixels, got -5"),
    (dict(width=0), "argument 'width' must be a positive number of pixels, got 0"),
    (dict(height=-2**31), "argument 'height' must be a positive number of pixels, got -2147483648"),
    (dict(gridlines=1), "argument 'gridlines' must be True or False, got an int (1)"),
    (dict(variant=3), "argument 'variant' must be a text, got an int (3)"),
    (dict(palette=[0x112233, 2.5]), "palette[1] must be a whole number, got a float (2.5)"),
    (dict(color_hex=-1), "argument 'color_hex' is too small: -1 (at least 0)"),
    (dict(annotations=[{"kind": "hline", "y": "top"}]), "annotations[0]['y'] must be a number, got a str ('top')"),
    (dict(annotations=[{"kind": "hline", "y": 1}, {"kind": "text", "x": 0, "y": 1, "frac": 1}]),
     "annotations[1]['frac'] must be True or False, got an int (1)"),
    (dict(annotations=[{"kind": 5}]), "annotations[0]['kind'] must be a text, got an int (5)"),
    (dict(annotations=[{"y": 1}]), 'annotations[0] has no \'kind\': give one such as "hline", "vline", "rect" or "text"'),
    (dict(annotations=["hline"]), """annotations[0] must be a dict such as {"kind": "hline", "y": 10}, got a str ('hline')"""),
    (dict(annotations={"kind": "hline"}), "argument 'annotations' must be a list of dicts, got a dict ({'kind': 'hline'})"),
    (dict(annotations=[["hline", None, "top"] + [None] * 10]),
     "annotations[0][2] (y) must be a number, got a str ('top')"),
    (dict(images="a.png"), "argument 'images' must be a list of texts, got a str ('a.png')"),
    (dict(images=["a.png", 5, None]), "images[1] must be a text or None, got an int (5)"),
    (dict(descriptions=[[["kind", "fruit"]], [["kind", 5]]]), "descriptions[1][0][1] must be a text, got an int (5)"),
    (dict(descriptions=[["kind", "fruit"]]), "descriptions[0][0] must be a list of texts, got a str ('kind')"),
]


@pytest.mark.parametrize("build", LABELLED[:3], ids=LABELLED_IDS[:3])
@pytest.mark.parametrize("given, message", REFUSALS)
def test_what_cannot_be_read_is_refused_in_plain_words(build, given, message):
    args = {"labels": ABC, "values": [1, 2, 3], **given}
    with pytest.raises(ValueError) as e:
        build(args.pop("labels"), args.pop("values"), **args)
    assert str(e.value) == message
    assert not re.search(r"f64|i32|u32|invalid type|nothing to draw", str(e.value))


SIZE_REFUSALS = [(given, message) for given, message in REFUSALS if set(given) <= {"width", "height"}]


@pytest.mark.parametrize("given, message", SIZE_REFUSALS)
def test_plot_and_live_stream_refuse_the_sizes_builders_refuse(given, message):
    with pytest.raises(ValueError) as e:
        z.plot([1, 2, 3], **given)
    assert str(e.value) == message
    for kind in ("line", "scatter"):
        # A whole number is kept and refused where the stream is drawn; other
        # sizes where they are given.
        with pytest.raises(ValueError) as e:
            stream = z.LiveStream(kind, **given)
            stream.extend([1, 2], [3, 4])
            stream.render()
        assert str(e.value) == message


def test_live_stream_of_a_size_it_cannot_draw_keeps_its_points():
    stream = z.LiveStream(width=0, height=-5)
    stream.extend([1, 2, 3], [4, 5, 6])
    with pytest.raises(ValueError, match=r"^argument 'width' must be a positive number of pixels, got 0$"):
        stream.render()
    assert stream.n == 3


@pytest.mark.parametrize("size, drawn", [(dict(width=900.0), 'width="900"'), (dict(height=np.int64(300)), 'height="300"')])
def test_plot_and_live_stream_draw_whole_sizes_as_builders_do(size, drawn):
    assert drawn in svg_of(z.plot([1, 2, 3], **size))
    stream = z.LiveStream(**size)
    stream.extend([1, 2], [3, 4])
    assert drawn in svg_of(stream.render())


@pytest.mark.parametrize("call, message", [
    (lambda: z.build_grouped_bar("t", ABC, series=[[1, 2, 3], [4, "x", 6]]),
     "series[1][1] is a str ('x'): chart values must be numbers"),
    (lambda: z.build_scatter_chart("t", x=[1, 2, 3], y=(v for v in [1, "y", 3])),
     "y[1] is a str ('y'): chart values must be numbers"),
    (lambda: z.build_candlestick("t", ABC, open=[1, 2, 3], high=[2, 3, 4], low=[0, 1, 2], close=[1, 2, [3]]),
     "close[2] is a list ([3]): chart values must be numbers"),
])
def test_refusals_name_the_keyword_and_the_place(call, message):
    with pytest.raises(ValueError) as e:
        call()
    assert str(e.value) == message


@pytest.mark.parametrize("size, drawn", [(dict(width=900.0), 'width="900"'), (dict(width=np.int64(640)), 'width="640"'),
                                         (dict(width=1e9), 'width="1000000000"'), (dict(height=1), 'height="1"')])
def test_sizes_that_are_whole_positive_pixels_are_drawn(size, drawn):
    root = parse_svg(z.build_bar_chart("t", ABC, [1, 2, 3], **size))
    assert drawn in svg_of(z.build_bar_chart("t", ABC, [1, 2, 3], **size))
    assert root.tag.endswith("svg")


def test_a_heatmap_height_of_zero_still_fits_its_rows():
    page = z.build_heatmap("t", ["p", "q"], [1, 2, 3, 4], col_labels=["x", "y"], height=0)
    assert int(parse_svg(page).get("height")) > 0


# ---- data that must not vanish in silence ------------------------------------------------------

def test_every_positive_treemap_item_keeps_a_tile_and_a_card():
    chart = z.build_treemap("t", list("abcd"), [1e6, 1, 1, 1])
    tiles = re.findall(r"<rect[^>]*data-idx=\"(\d+)\"[^>]*>", svg_of(chart))
    assert sorted(tiles) == ["0", "1", "2", "3"]
    root = parse_svg(chart)
    w, h = float(root.get("width")), float(root.get("height"))
    for r in re.findall(r"<rect[^>]*data-idx=\"\d+\"[^>]*>", svg_of(chart)):
        x, y = float(re.search(r' x="([^"]+)"', r).group(1)), float(re.search(r' y="([^"]+)"', r).group(1))
        rw, rh = float(re.search(r' width="([^"]+)"', r).group(1)), float(re.search(r' height="([^"]+)"', r).group(1))
        assert rw >= 1 and rh >= 1 and 0 <= x and x + rw <= w and 0 <= y and y + rh <= h
    # Each tile carries its card's label and value.
    cards = re.findall(r'<rect data-idx="\d+" data-lbl="(\w)" data-v="([^"]+)"', svg_of(chart))
    assert [(lbl, float(v)) for lbl, v in cards] == [("a", 1e6), ("b", 1.0), ("c", 1.0), ("d", 1.0)]


@pytest.mark.parametrize("build", [z.build_choropleth, z.build_bubble_map])
def test_maps_place_three_letter_codes_and_name_the_labels_they_cannot_place(build):
    # Three-letter codes name the same countries as two-letter codes and English names.
    assert svg_of(build("t", ["USA", "fra", "DEU"], [1, 2, 3])) == svg_of(build("t", ["US", "France", "de"], [1, 2, 3]))
    with pytest.raises(ValueError) as e:
        build("t", ["XYZ", "Atlantis", "U.S."], [1, 2, 3])
    assert str(e.value) == (f"{build.__name__} has nothing to draw: no label names a country of the map (give "
                            'country codes such as "US" or "USA", or English names): "XYZ", "Atlantis", "U.S."')
    page = svg_of(build("t", ["US", "Atlantis", "France"], [1, 2, 3]))
    assert re.search(r'<text[^>]*>Not on the map: Atlantis</text>', page)
    assert "Not on the map" not in svg_of(build("t", ["US", "FR"], [1, 2]))


@pytest.mark.parametrize("call, message", [
    (lambda: z.build_histogram("t", None, [1, 2, 3, INF]), "values[3] is inf: chart values must be finite numbers"),
    (lambda: z.build_histogram("t", None, np.array([1.0, NAN, -INF])),
     "values[2] is -inf: chart values must be finite numbers"),
    (lambda: z.build_histogram_overlay("t", None, [1, 2, 3], overlay=[1, INF]),
     "overlay[1] is inf: chart values must be finite numbers"),
    (lambda: z.build_boxplot("t", list("aab"), [1, INF, 2]), "values[1] is inf: chart values must be finite numbers"),
    (lambda: z.build_histogram("t", None, [NAN, None, NAN]),
     "build_histogram has nothing to draw: a histogram needs at least one finite number; all 3 `values` are missing"),
    (lambda: z.build_boxplot("t", None, [NAN, None]),
     "build_boxplot has nothing to draw: a box plot needs at least one finite number; all 2 `values` are missing"),
    (lambda: z.build_boxplot("t", ["p", "q"], None, series=[[NAN], [None, NAN]]),
     "build_boxplot has nothing to draw: a box plot needs at least one finite number; all 3 `series` are missing"),
    (lambda: z.build_violin("t", ["a", "b"], [NAN, None]),
     "build_violin has nothing to draw: a violin needs at least one finite number; all 2 `values` are missing"),
])
def test_samples_that_cannot_be_drawn_are_refused(call, message):
    with pytest.raises(ValueError) as e:
        call()
    assert str(e.value) == message


CANDLE = dict(open=[1, 2, 3], high=[2, 3, 4], low=[0.5, 1, 2], close=[1.5, 2.5, 3.5])


@pytest.mark.parametrize("change, message", [
    (dict(high=[2, 0.5, 4]), "candle 1 has high 0.5 below its low 1"),
    (dict(close=[1.5, 2.5, 4.5]), "candle 2 has close 4.5 above its high 4"),
    (dict(close=[0.25, 2.5, 3.5]), "candle 0 has close 0.25 below its low 0.5"),
    (dict(open=[1, 3.5, 3]), "candle 1 has open 3.5 above its high 3"),
    (dict(open=[1, 2, 1.5]), "candle 2 has open 1.5 below its low 2"),
])
def test_a_candle_outside_its_own_range_is_refused_by_index(change, message):
    with pytest.raises(ValueError) as e:
        z.build_candlestick("t", ABC, **{**CANDLE, **change})
    assert str(e.value) == message
    assert z.build_candlestick("t", ABC, **CANDLE)  # equal prices and bodies inside their range draw


# ---- calls that once ended the process ---------------------------------------------------------

def run_child(code, env=None):
    full = {**os.environ, "OPENBLAS_NUM_THREADS": "1", **(env or {})}
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True, env=full,
                          timeout=600)
    assert done.returncode == 0, done.stderr[-2000:]
    return done.stdout.strip()


def test_a_circular_lollipop_of_negative_size_is_a_value_error():
    out = run_child("""
        import zavaroza as zq
        try:
            zq.lollipop("t", labels=["a", "b", "c"], values=[1, 2, 3], variant="circular", width=-2**31, height=-5)
        except ValueError as e:
            print("ValueError", e)
        """)
    assert out == "ValueError argument 'width' must be a positive number of pixels, got -2147483648"


def test_ten_million_bars_under_a_4_gib_limit_end_in_an_exception():
    out = run_child("""
        import resource
        resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))
        import zavaroza as z
        try:
            z.build_bar_chart("t", ["a"] * 10**7, [1.0] * 10**7)
            print("drawn")
        except (MemoryError, ValueError) as e:
            print(type(e).__name__)
        """)
    assert out in ("drawn", "MemoryError", "ValueError")


def test_a_page_built_when_worker_threads_cannot_start():
    # Room for the page but not for the pool's threads: the calling thread writes the marks.
    out = run_child("""
        import resource
        import zavaroza as z
        labels = [f"b{i}" for i in range(300000)]
        values = [float(i % 97) for i in range(300000)]
        vm = next(int(l.split()[1]) * 1024 for l in open("/proc/self/status") if l.startswith("VmSize:"))
        resource.setrlimit(resource.RLIMIT_AS, (vm + (400 << 20),) * 2)
        try:
            page = str(z.build_bar_chart("t", labels, values))
            print("drawn", page.count("<rect") > 300000)
        except MemoryError:
            print("MemoryError")
        """)
    assert out in ("drawn True", "MemoryError")


def test_arrays_are_read_once_numpy_is_imported_after_the_first_pages():
    # Pages made before NumPy is imported leave it unimported; an array
    # handed over once it is imported is read as its numbers.
    out = run_child("""
        import re, sys
        import zavaroza as z
        def svg(values):
            page = str(z.line("T", x_labels=["a", "b", "c"], values=values))
            return re.sub(r"zq[a-z]*\\d+", "", page[page.index("<svg"):page.index("</svg>")])
        plain = svg([1.0, 2.5, 4.0])
        assert "numpy" not in sys.modules
        import numpy as np
        assert svg(np.array([1.0, 2.5, 4.0])) == plain
        assert svg(np.array([[1.0], [2.5], [4.0]])) == plain
        print("ok")
    """)
    assert out == "ok"
