"""Tables as pandas, polars and pyarrow users hold them: refusals that name the
cell in the table's own orientation, names written as labels are, shares that
refuse what they cannot show."""
import re

import numpy as np
import pandas as pd
import pytest

import zavaroza as z

pl = pytest.importorskip("polars")
pa = pytest.importorskip("pyarrow")

STORES = ["S0", "S1", "S2", "S3"]
RULE = ": chart values must be finite numbers"


def store_table(dtype="float64"):
    """4 stores x 3 columns: a frame that is not square, so that a swapped row
    and column name another cell."""
    return pd.DataFrame(np.arange(12.0).reshape(4, 3) + 1, index=STORES, columns=["c0", "c1", "c2"]).astype(dtype)


def refusal(call):
    with pytest.raises(ValueError) as e:
        call()
    return str(e.value)


@pytest.mark.parametrize("builder", ["build_heatmap", "build_grouped_bar", "build_multiline_chart", "build_histogram"])
@pytest.mark.parametrize("cell, word", [(np.nan, "NaN"), (np.inf, "inf"), (-np.inf, "-inf"), (pd.NA, "missing (NA)")])
def test_a_cell_of_a_frame_is_named_by_column_and_row(builder, cell, word):
    t = store_table("Float64" if cell is pd.NA else "float64")
    t.iloc[2, 0] = cell
    if builder == "build_histogram" and word not in ("inf", "-inf"):
        pytest.skip("a histogram leaves missing values out")
    message = refusal(lambda: getattr(z, builder)("T", t.index, t))
    assert message == "values['c0'][2] (row 'S2') is " + word + RULE


NAN_AT_2 = [1.0, 2.0, np.nan, 4.0]
DAYS = pd.date_range("2022-01-01", periods=4)


@pytest.mark.parametrize("values, place", [
    (NAN_AT_2, "values[2]"),
    (np.array(NAN_AT_2), "values[2]"),
    (pd.Series(NAN_AT_2), "values[2]"),
    (pd.Series(NAN_AT_2, index=DAYS), "values[2] (row '2022-01-03')"),
    (pd.Series(NAN_AT_2, index=pd.CategoricalIndex(list("abcd"))), "values[2] (row 'c')"),
    (pd.Series(NAN_AT_2, index=pd.MultiIndex.from_product([["N", "S"], [2022, 2023]])), "values[2] (row 'S / 2022')"),
    (pl.Series(NAN_AT_2), "values[2]"),
    (pa.array(NAN_AT_2), "values[2]"),
])
def test_a_nan_is_called_nan_through_every_door(values, place):
    assert refusal(lambda: z.build_bar_chart("B", ["a", "b", "c", "d"], values)) == place + " is NaN" + RULE


@pytest.mark.parametrize("values, word", [
    ([1, None, 3, 4], "missing (None)"),
    (pd.Series([1, None, 3, 4], dtype="Int64"), "missing (NA)"),
    (pl.Series([1, None, 3, 4]), "missing (null)"),
    (pa.array([1, None, 3, 4]), "missing (null)"),
    (np.ma.masked_array([1.0, 2, 3, 4], mask=[0, 1, 0, 0]), "missing (masked)"),
])
def test_a_missing_marker_is_called_missing_with_its_name(values, word):
    assert refusal(lambda: z.build_bar_chart("B", ["a", "b", "c", "d"], values)) == "values[1] is " + word + RULE


@pytest.mark.parametrize("table", [
    lambda: pl.DataFrame({"a": [1.0, 2.0, 3.0], "b": [1.0, None, 3.0]}),
    lambda: pa.table({"a": [1.0, 2.0, 3.0], "b": [1.0, None, 3.0]}),
])
@pytest.mark.parametrize("builder", ["build_heatmap", "build_grouped_bar"])
def test_polars_and_arrow_tables_name_their_cells_alike(table, builder):
    assert refusal(lambda: getattr(z, builder)("T", ["x", "y", "z"], table())) == \
        "values['b'][1] is missing (null)" + RULE


def test_a_list_of_series_names_the_series_and_its_row():
    north = pd.Series([1.0, 2.0, 3.0], index=DAYS[:3], name="North")
    south = pd.Series([3.0, np.nan, 1.0], index=DAYS[:3], name="South")
    assert refusal(lambda: z.build_grouped_bar("G", north.index, [north, south])) == \
        "values[1][1] (row '2022-01-02') is NaN" + RULE


# ---- names written as labels are ----------------------------------------------------------

def legend_names(page):
    return re.findall(r'<g data-legend="1" data-series="\d+"><rect[^>]*/><text[^>]*>([^<]*)</text>', page)


MONTHS = pd.date_range("2022-01-01", periods=3, freq="MS")


@pytest.mark.parametrize("columns, names", [
    (MONTHS, ["2022-01-01", "2022-02-01", "2022-03-01"]),
    (pd.Index([2022.0, 2023.0, 2024.0]), ["2022", "2023", "2024"]),
    (pd.MultiIndex.from_tuples([("A", 1), ("A", 2), ("B", 1)]), ["A / 1", "A / 2", "B / 1"]),
])
def test_column_names_are_written_as_labels(columns, names):
    t = pd.DataFrame(np.arange(6.0).reshape(2, 3) + 1, index=["North", "South"], columns=columns)
    page = z.build_grouped_bar("G", t.index, t).html
    assert "Timestamp(" not in page and "2022.0" not in page and "('A'" not in page
    for name in names:
        assert f"{name} \u2014 North" in page   # the card's title


@pytest.mark.parametrize("builder", ["build_grouped_bar", "build_multiline_chart", "build_stacked_bar"])
def test_a_list_of_named_series_takes_their_names(builder):
    north = pd.Series([1.0, 2.0, 3.0], index=list("abc"), name="North")
    south = pd.Series([3.0, 2.0, 1.0], index=list("abc"), name="South")
    page = getattr(z, builder)("G", north.index, [north, south]).html
    assert ">North<" in page and ">South<" in page
    assert ">S1<" not in page


@pytest.mark.parametrize("builder", ["build_multiline_chart", "build_area_chart"])
def test_two_unnamed_series_are_told_apart_by_a_legend(builder):
    if not hasattr(z, builder):
        pytest.skip(builder)
    assert legend_names(getattr(z, builder)("M", ["a", "b", "c"], [[1, 2, 3], [3, 2, 1]]).html) == ["S1", "S2"]
    north, nameless = pd.Series([1.0, 2.0, 3.0], name="North"), pd.Series([2.0, 4.0, 6.0])
    assert legend_names(getattr(z, builder)("M", ["a", "b", "c"], [nameless, nameless * 2]).html) == ["S1", "S2"]
    assert legend_names(getattr(z, builder)("M", ["a", "b", "c"], [north, nameless]).html) == ["North", "S2"]
    assert legend_names(getattr(z, builder)("M", ["a", "b", "c"], [north, nameless.rename("South")]).html) == \
        ["North", "South"]


def test_polars_series_take_their_names_too():
    page = z.build_grouped_bar("G", ["a", "b"], [pl.Series("North", [1.0, 2.0]), pl.Series("South", [2.0, 1.0])]).html
    assert ">North<" in page and ">South<" in page


# ---- a table handed to a builder of one series ---------------------------------------------

TWO_COLUMNS = pd.DataFrame({"a": [1.0, 2.0, 3.0], "b": [3.0, 2.0, 1.0]}, index=list("xyz"))


@pytest.mark.parametrize("builder, table_builder", [
    ("build_line_chart", "build_multiline_chart"),
    ("build_bar_chart", "build_grouped_bar"),
    ("build_histogram", None),
    ("build_pie_chart", None),
])
@pytest.mark.parametrize("table", [
    lambda: TWO_COLUMNS,
    lambda: pl.from_pandas(TWO_COLUMNS),
    lambda: pa.Table.from_pandas(TWO_COLUMNS, preserve_index=False),
])
def test_a_table_for_one_series_is_refused_naming_values_and_the_table_builder(builder, table_builder, table):
    message = refusal(lambda: getattr(z, builder)("T", TWO_COLUMNS.index, table()))
    expected = (f"{builder} draws one series, and `values` holds a table of 2 columns ('a', 'b'): "
                "give one column as `values` (such as table['a'])")
    assert message == expected + (f", or the whole table to {table_builder}" if table_builder else "")
    assert "nothing to draw" not in message
    if table_builder:   # the builder named draws that very table
        assert getattr(z, table_builder)("T", TWO_COLUMNS.index, table()).html


def test_one_column_and_two_dimensional_arrays():
    assert z.build_line_chart("T", TWO_COLUMNS.index, TWO_COLUMNS[["a"]]).html
    message = refusal(lambda: z.build_line_chart("T", TWO_COLUMNS.index, TWO_COLUMNS.to_numpy()))
    assert message.startswith("build_line_chart draws one series, and `values` holds a table of 2 columns: ")


# ---- grouped statistics: labels give the groups, cards the value form -------------------------

REGIONS = np.array(["West", "East", "South", "North"] * 10)
SAMPLES = np.random.default_rng(0).normal(size=40)


def group_names(page):
    return list(dict.fromkeys(re.findall(r'data-lbl="([^"]+)"', page)))


@pytest.mark.parametrize("builder", ["build_violin", "build_boxplot"])
@pytest.mark.parametrize("labels", [["North", "South", "East", "West"], ["East", "North"]])
def test_labels_beside_categories_give_the_groups_and_their_order(builder, labels):
    page = getattr(z, builder)("V", labels=labels, values=SAMPLES, categories=REGIONS).html
    assert group_names(page) == labels
    # Without labels the groups come in the order the samples first name them.
    assert group_names(getattr(z, builder)("V", values=SAMPLES, categories=REGIONS).html) == \
        ["West", "East", "South", "North"]


@pytest.mark.parametrize("builder", ["build_violin", "build_boxplot", "build_ridgeline_chart", "build_kde_chart"])
@pytest.mark.parametrize("table", [
    lambda: pd.DataFrame({"north": [1.0, 2.0, 3.0, 4.0], "south": [3.0, 2.0, 1.0, 2.0]}),
    lambda: pl.DataFrame({"north": [1.0, 2.0, 3.0, 4.0], "south": [3.0, 2.0, 1.0, 2.0]}),
])
def test_a_table_of_samples_names_its_groups_by_its_columns(builder, table):
    page = getattr(z, builder)("V", values=table()).html
    assert ">north<" in page and ">south<" in page and ">G1<" not in page


@pytest.mark.parametrize("builder", ["build_violin", "build_boxplot"])
def test_a_label_without_samples_is_refused_naming_it(builder):
    assert refusal(lambda: getattr(z, builder)("V", labels=["North", "Central"], values=SAMPLES,
                                               categories=pd.Categorical(REGIONS))) == \
        "labels[1] is 'Central', a group without samples: each label names a group of `categories` to draw, in order"


@pytest.mark.parametrize("builder, variant", [("build_violin", "box"), ("build_violin", "horizontal"),
                                              ("build_violin", "mean"), ("build_boxplot", "basic")])
@pytest.mark.parametrize("scale", [1.0, 1e-6])
def test_box_and_violin_cards_print_the_value_form(builder, variant, scale):
    page = getattr(z, builder)("V", labels=list(REGIONS), values=SAMPLES * scale, variant=variant).html
    values = re.findall(r'data-kv-(?:Median|Q1|Q3|Mean|Min|Max)="([^"]*)"', page)
    assert values
    for text in values:
        # Two decimals, or three significant digits: never 17 digits, never 0.00 for a value not 0.
        assert re.fullmatch(r"-?\d+\.\d\d|-?\d(\.\d{1,2})?e-?\d+", text), text
        assert text not in ("0.00", "-0.00")


# ---- shares below 0 ------------------------------------------------------------------------

@pytest.mark.parametrize("builder, needs", [
    ("build_pie_chart", "a pie needs shares of 0 or more"),
    ("build_donut_chart", "a donut needs shares of 0 or more"),
    ("build_treemap", "a treemap needs tile values of 0 or more"),
    ("build_sunburst", "a sunburst needs values of 0 or more"),
    ("build_funnel", "a funnel needs stage values of 0 or more"),
    ("build_pie3d_chart", "a pie needs shares of 0 or more"),
    ("build_sunburst3d_chart", "a sunburst needs values of 0 or more"),
    ("build_funnel3d_chart", "a funnel needs stage values of 0 or more"),
])
def test_every_share_chart_refuses_a_value_below_0_by_its_label(builder, needs):
    sales = pd.Series([5, -2, 0, 3], index=["North", "South", "East", "West"])
    extra = {"parents": [""] * 4} if "sunburst" in builder else {}
    assert refusal(lambda: getattr(z, builder)("P", sales.index, sales, **extra)) == \
        f"{builder} has nothing to draw: {needs}; 1 of the 4 `values` are below 0: South -2"
