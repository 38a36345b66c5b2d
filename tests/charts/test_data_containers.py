"""The containers data scientists pass (NumPy masked arrays, pandas, polars and pyarrow) read as
their data: the same page as the list form, a masked entry or a null as a missing value named by
its place, tables a column per series (a heatmap's as laid out, never transposed), or a refusal in plain
words."""

import datetime as dt
import re
import warnings

import numpy as np
import pandas as pd
import polars as pl
import pyarrow as pa
import pytest

import zavaroza as z
from page_support import normalised, svg_of

ABC = ["a", "b", "c"]


def same_page(a, b):
    return normalised(str(a)) == normalised(str(b))


# Builders that draw one mark per label, as users call them.
LABELLED = {
    "bar": lambda labels, values, **kw: z.build_bar_chart("t", labels, values, **kw),
    "pie": lambda labels, values, **kw: z.build_pie_chart("t", labels, values, **kw),
    "treemap": lambda labels, values, **kw: z.build_treemap("t", labels, values, **kw),
    "line": lambda labels, values, **kw: z.build_line_chart("t", labels, values, **kw),
    "funnel": lambda labels, values, **kw: z.build_funnel("t", labels, values, **kw),
}

# Each container of the values 5, 7, 9, made afresh for each call.
VALUE_CONTAINERS = {
    "masked, nothing masked": lambda: np.ma.masked_array([5.0, 7.0, 9.0], mask=[False] * 3),
    "masked column": lambda: np.ma.masked_array([[5], [7], [9]]),
    "pyarrow array": lambda: pa.array([5, 7, 9]),
    "pyarrow chunked": lambda: pa.chunked_array([[5], [7, 9]]),
    "pyarrow scalars": lambda: [pa.scalar(5), pa.scalar(7.0), pa.scalar(9)],
    "polars series": lambda: pl.Series([5, 7, 9]),
    "pandas frame of one column": lambda: pd.DataFrame({"v": [5, 7, 9]}),
    "polars frame of one column": lambda: pl.DataFrame({"v": [5, 7, 9]}),
    "pyarrow table of one column": lambda: pa.table({"v": [5, 7, 9]}),
}


@pytest.mark.parametrize("build", LABELLED.values(), ids=LABELLED.keys())
@pytest.mark.parametrize("make", VALUE_CONTAINERS.values(), ids=VALUE_CONTAINERS.keys())
def test_values_in_a_container_draw_the_page_of_their_list(build, make):
    assert same_page(build(ABC, make()), build(ABC, [5, 7, 9]))


LABEL_CONTAINERS = [
    (lambda: pa.array(ABC), ABC),
    (lambda: pa.chunked_array([["a", "b"], ["c"]]), ABC),
    (lambda: [pa.scalar("a"), pa.scalar("b"), pa.scalar("c")], ABC),
    (lambda: pa.array([2021, 2022, 2023]), ["2021", "2022", "2023"]),
    (lambda: pa.array([dt.date(2024, 1, 31), dt.date(2024, 2, 29), dt.date(2024, 3, 31)]),
     ["2024-01-31", "2024-02-29", "2024-03-31"]),
    (lambda: pl.Series(ABC), ABC),
    (lambda: pl.DataFrame({"name": ABC}), ABC),
    (lambda: pd.DataFrame({"name": ABC}), ABC),
    (lambda: np.ma.masked_array(ABC), ABC),
]


@pytest.mark.parametrize("build", [LABELLED["bar"], LABELLED["pie"]], ids=["bar", "pie"])
@pytest.mark.parametrize("make, texts", LABEL_CONTAINERS, ids=range(len(LABEL_CONTAINERS)))
def test_labels_in_a_container_draw_the_page_of_their_texts(build, make, texts):
    assert same_page(build(make(), [5, 7, 9]), build(texts, [5, 7, 9]))


# ---- masked entries and nulls are missing values -----------------------------------------------

MISSING = [
    (lambda: np.ma.masked_array([1.0, 4.0, 2.0], mask=[False, True, False]), "missing (masked)"),
    (lambda: np.ma.masked_array([[1.0], [4.0], [2.0]], mask=[[False], [True], [False]]), "missing (masked)"),
    (lambda: [1.0, np.ma.masked, 2.0], "missing (masked)"),
    (lambda: pa.array([1, None, 2]), "missing (null)"),
    (lambda: pa.chunked_array([[1], [None, 2]]), "missing (null)"),
    (lambda: [pa.scalar(1), pa.scalar(None, pa.int64()), pa.scalar(2)], "missing (null)"),
    (lambda: pl.Series([1, None, 2]), "missing (null)"),
    (lambda: pl.DataFrame({"v": [1, None, 2]}), "missing (null)"),
]


@pytest.mark.parametrize("family", ["bar", "pie", "treemap"])
@pytest.mark.parametrize("make, word", MISSING, ids=range(len(MISSING)))
def test_a_masked_entry_or_a_null_is_refused_by_its_place(family, make, word):
    with pytest.raises(ValueError) as e:
        LABELLED[family](ABC, make())
    assert str(e.value) == f"values[1] is {word}: chart values must be finite numbers"
    assert "4.00" not in str(e.value)


@pytest.mark.parametrize("make", [m for m, _ in MISSING], ids=range(len(MISSING)))
def test_a_masked_entry_or_a_null_is_a_gap_where_the_style_draws_gaps(make):
    gapped = z.build_line("t", ABC, make(), variant="gapped")
    assert same_page(gapped, z.build_line("t", ABC, [1.0, None, 2.0], variant="gapped"))


def test_plot_refuses_a_masked_entry_and_a_null_by_their_place():
    for given, word in [(np.ma.masked_array([1.0, 4.0, 2.0], mask=[0, 1, 0]), "missing (masked)"),
                        (pa.array([1.0, None, 2.0]), "missing (null)"), (pl.Series([1.0, None, 2.0]), "missing (null)")]:
        with pytest.raises(ValueError, match=re.escape(f"x[1] is {word}: chart values must be finite numbers")):
            z.plot(given)


# ---- tables: a column per series ---------------------------------------------------------------

COLUMNS = {"x": [1, 2, 3], "y": [4, 5, 6]}
TABLES = {
    "pandas": lambda: pd.DataFrame(COLUMNS),
    "polars": lambda: pl.DataFrame(COLUMNS),
    "pyarrow table": lambda: pa.table(COLUMNS),
    "pyarrow record batch": lambda: pa.RecordBatch.from_pydict(COLUMNS),
}
# Each builder with its list form: the table's columns are its rows, one series each.
TABLE_BUILDERS = {
    "grouped bar": lambda values, **kw: z.build_grouped_bar("t", ABC, values, **kw),
    "stacked bar": lambda values, **kw: z.build_stacked_bar("t", ABC, values, **kw),
    "multiline": lambda values, **kw: z.build_multiline_chart("t", ABC, values, **kw),
}


@pytest.mark.parametrize("build", TABLE_BUILDERS.values(), ids=TABLE_BUILDERS.keys())
@pytest.mark.parametrize("make", TABLES.values(), ids=TABLES.keys())
def test_a_table_reads_a_column_per_series_beside_its_list_form(build, make):
    rows = [COLUMNS["x"], COLUMNS["y"]]
    # The columns' names name the series, unless the caller names them.
    assert same_page(build(make()), build(rows, series_names=["x", "y"]))
    assert same_page(build(make(), series_names=["p", "q"]), build(rows, series_names=["p", "q"]))
    # A masked table of rows is its list of rows, whatever library holds the numbers.
    assert same_page(build(np.ma.masked_array(rows)), build(rows))


def test_a_table_of_series_as_a_keyword_reads_the_same():
    listed = z.build_grouped_bar("t", ABC, series=[COLUMNS["x"], COLUMNS["y"]], series_names=["x", "y"])
    for make in TABLES.values():
        assert same_page(z.build_grouped_bar("t", ABC, series=make()), listed)


# ---- tables: a heatmap's matrix as laid out ----------------------------------------------------

GRID = {"x": [1, 4], "y": [2, 5], "z": [3, 6]}
GRID_ROWS = [[1, 2, 3], [4, 5, 6]]
GRID_TABLES = {
    "pandas": lambda: pd.DataFrame(GRID_ROWS, columns=list("xyz")),
    "polars": lambda: pl.DataFrame(GRID),
    "pyarrow table": lambda: pa.table(GRID),
    "pyarrow record batch": lambda: pa.RecordBatch.from_pydict(GRID),
}
ROWS = ["r1", "r2"]


@pytest.mark.parametrize("make", GRID_TABLES.values(), ids=GRID_TABLES.keys())
def test_a_heatmap_reads_a_table_as_laid_out(make):
    # Rows are rows; the columns' names name the columns unless the caller does.
    listed = z.build_heatmap("T", ROWS, GRID_ROWS, col_labels=list("xyz"))
    assert same_page(z.build_heatmap("T", ROWS, make()), listed)
    assert same_page(z.build_heatmap("T", ROWS, series=make()), listed)
    assert same_page(z.build_heatmap("T", ROWS, make(), col_labels=list("pqr")),
                     z.build_heatmap("T", ROWS, GRID_ROWS, col_labels=list("pqr")))
    scene = lambda chart: re.sub(r"c3d\d+", "c3dN", str(chart))
    assert scene(z.build_heatmap3d_chart("T", ROWS, matrix=make())) == \
        scene(z.build_heatmap3d_chart("T", ROWS, matrix=GRID_ROWS, x_labels=list("xyz")))


def test_a_heatmap_cell_shows_its_own_row():
    svg = svg_of(z.build_heatmap("T", ROWS, pd.DataFrame(GRID_ROWS, columns=list("xyz"))))
    cells = re.findall(r'data-v="([^"]*)" data-r="([^"]*)" data-c="([^"]*)"', svg)
    assert cells == [(f"{v}.00", r, c) for r, row in zip(ROWS, GRID_ROWS) for v, c in zip(row, "xyz")]


# ---- complex numbers: refused by their place, as the list form is ----------------------------

@pytest.mark.parametrize("call, message", [
    (lambda: z.build_bar_chart("T", ABC, [1 + 2j, 2, 3]), "values[0] is a complex number ((1+2j))"),
    (lambda: z.build_bar_chart("T", ABC, np.array([1.0, 2.0, 3.0]) + 2j), "values[0] is a complex number ((1+2j))"),
    (lambda: z.build_bar_chart("T", ABC, [1.0, np.complex64(2)]), "values[1] is a complex number ((2+0j))"),
    (lambda: z.build_pie("T", ABC, pd.Series([1, 2, 3]) + 1j), "values[0] is a complex number ((1+1j))"),
    (lambda: z.build_grouped_bar("T", ABC, np.ones((2, 3)) * 1j), "values[0][0] is a complex number (1j)"),
    (lambda: z.build_heatmap("T", ROWS, np.ones((2, 3)) + 1j), "values[0][0] is a complex number ((1+1j))"),
    (lambda: z.build_line_chart("T", ABC, [1, 2, 3], y=np.arange(3) + 0j), "y[0] is a complex number (0j)"),
    (lambda: z.build_scatter_chart("T", x=np.arange(3) * 1j, y=[1, 2, 3]), "x[0] is a complex number (0j)"),
    (lambda: z.plot([1, 2, 3], np.arange(3) + 1j), "y[0] is a complex number (1j)"),
    (lambda: z.plot(np.arange(1, 4) + 1j, [1, 2, 3]), "x[0] is a complex number ((1+1j))"),
])
def test_complex_numbers_are_refused_naming_their_place(call, message):
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # never NumPy's warning that drops the imaginary part
        with pytest.raises(ValueError) as e:
            call()
    assert str(e.value) == message + ": chart values must be real numbers"


def test_a_complex_option_is_refused():
    with pytest.raises(ValueError, match=re.escape("argument 'value' must be a real number, got a complex number ((1+2j))")):
        z.build_gauge("T", value=1 + 2j)


def test_a_frame_draws_its_columns_as_named_series():
    frame = pd.DataFrame({"2023": [12, 7, 9], "2024": [15, 6, 11]}, index=["north", "south", "east"])
    svg = svg_of(z.build_grouped_bar("Sales", frame.index, frame))
    assert re.findall(r">(2023|2024)</text>", svg) == ["2023", "2024"]
    assert re.findall(r'data-v="([^"]*)"', svg) == ["12.00", "15.00", "7.00", "6.00", "9.00", "11.00"]


@pytest.mark.parametrize("call, message", [
    (lambda: z.build_grouped_bar("t", ABC, pd.DataFrame({"name": ["p", "q", "r"], "y": [1, 2, 3]})),
     "values['name'][0] is a str ('p'): chart values must be numbers"),
    (lambda: z.build_grouped_bar("t", ABC, pl.DataFrame({"x": [1, None, 3], "y": [4, 5, 6]})),
     "values['x'][1] is missing (null): chart values must be finite numbers"),
    (lambda: z.build_grouped_bar("t", ABC, np.ma.masked_array([[1, 2, 3], [4, 5, 6]], mask=[[0, 0, 0], [0, 1, 0]])),
     "values[1][1] is missing (masked): chart values must be finite numbers"),
    (lambda: z.build_bar_chart("t", pd.DataFrame({"name": ABC, "n": [1, 2, 3]}), [1, 2, 3]),
     "argument 'labels': expected a list of labels (texts, numbers or dates), got a table of 2 columns"),
    (lambda: z.build_bar_chart("t", ABC, [1, 2, 3], x=pa.table(COLUMNS)),
     "argument 'x': expected a list of numbers, got a table of 2 columns"),
    (lambda: z.build_grouped_bar("t", ABC, pd.DataFrame()), "argument 'values': the table has no columns"),
    (lambda: z.build_bar_chart("t", pa.array(["a", None, "c"]), [1, 2, 3]),
     "labels[1] is missing (null): a label is a text, a number or a date"),
    (lambda: z.build_bar_chart("t", np.ma.masked_array(ABC, mask=[0, 1, 0]), [1, 2, 3]),
     "labels[1] is missing (masked): a label is a text, a number or a date"),
])
def test_what_a_container_cannot_give_is_refused_in_words(call, message):
    with pytest.raises(ValueError) as e:
        call()
    assert str(e.value) == message


def test_plot_reads_a_table_as_its_columns():
    frame = pd.DataFrame({"x": [1.0, 2.0, 3.0], "y": [3.0, 1.0, 2.0]})
    scatter = z.plot(frame)
    assert "x vs y" in str(scatter)
    for other in (pl.DataFrame(frame), pa.Table.from_pandas(frame, preserve_index=False)):
        assert same_page(z.plot(other), scatter)
    one = z.plot([3.0, 1.0, 2.0])
    for column in (pd.DataFrame({"y": [3.0, 1.0, 2.0]}), pa.table({"y": [3.0, 1.0, 2.0]}), pa.array([3.0, 1.0, 2.0])):
        assert same_page(z.plot(column), one)


def test_pyarrow_scalars_as_options_read_as_their_values():
    given = z.build_bar_chart("t", ABC, [1, 2, 3], width=pa.scalar(640), variant=pa.scalar("horizontal"),
                              gridlines=pa.scalar(True), height=pa.scalar(None, pa.int64()))
    assert same_page(given, z.build_bar_chart("t", ABC, [1, 2, 3], width=640, variant="horizontal", gridlines=True))
