"""Tables are read by their named columns, whatever library holds them: each kind gives what its
plain list form gives, missing values read as missing, text columns reach the encoders as texts, and
the column names seen at fit are asked for again."""

import numpy as np
import pandas as pd
import polars as pl
import pyarrow as pa
import pytest

import vororo as v

TEXT = {"colour": ["red", "blue", "red", "green"], "size": ["S", "M", "L", "S"]}
TEXT_ROWS = [list(r) for r in zip(*TEXT.values())]
NUMBERS = {"a": [1, None, 3, 4], "b": [0.5, 1.5, None, 2.5]}
NUMBER_ROWS = [[np.nan if x is None else x for x in r] for r in zip(*NUMBERS.values())]

# Every way a table of text columns is commonly held.
TEXT_TABLES = {
    "pandas object": lambda d: pd.DataFrame(d, dtype=object),
    "pandas string": lambda d: pd.DataFrame(d, dtype="string"),
    "pandas category": lambda d: pd.DataFrame(d).astype("category"),
    "polars string": pl.DataFrame,
    "polars categorical": lambda d: pl.DataFrame(d).cast(pl.Categorical),
    "pyarrow string": pa.table,
    "pyarrow large string": lambda d: pa.table({k: pa.array(c, pa.large_string()) for k, c in d.items()}),
    "pyarrow dictionary": lambda d: pa.table({k: pa.array(c).dictionary_encode() for k, c in d.items()}),
    "pyarrow record batch": pa.RecordBatch.from_pydict,
}

# Every way a table of numbers with missing values is commonly held.
NUMBER_TABLES = {
    "pandas nullable": lambda d: pd.DataFrame({"a": pd.array(d["a"], dtype="Int64"),
                                               "b": pd.array(d["b"], dtype="Float64")}),
    "pandas NaN": lambda d: pd.DataFrame(d, dtype=float),
    "pandas object": lambda d: pd.DataFrame({"a": pd.Series(d["a"], dtype=object), "b": d["b"]}),
    "polars": pl.DataFrame,
    "pyarrow": pa.table,
}


@pytest.mark.parametrize("kind", TEXT_TABLES)
@pytest.mark.parametrize("encoder", ["OneHotEncoder", "OrdinalEncoder"])
def test_text_tables_reach_the_encoders_as_their_texts(encoder, kind):
    table = TEXT_TABLES[kind](TEXT)
    by_rows = getattr(v, encoder)()
    expected = by_rows.fit_transform(TEXT_ROWS)
    model = getattr(v, encoder)()
    got = model.fit_transform(table)
    assert got.shape == expected.shape == ((4, 6) if encoder == "OneHotEncoder" else (4, 2))
    np.testing.assert_array_equal(got, expected)
    assert model.categories_ == by_rows.categories_ == [["blue", "green", "red"], ["L", "M", "S"]]
    np.testing.assert_array_equal(model.transform(table), expected)


@pytest.mark.parametrize("kind", NUMBER_TABLES)
def test_number_tables_read_missing_values_as_missing(kind):
    table = NUMBER_TABLES[kind](NUMBERS)
    expected = v.SimpleImputer().fit_transform(NUMBER_ROWS)
    np.testing.assert_array_equal(v.SimpleImputer().fit_transform(table), expected)
    np.testing.assert_array_equal(expected, [[1, 0.5], [8 / 3, 1.5], [3, 1.5], [4, 2.5]])
    with pytest.raises(ValueError, match="^X contains NaN at row 1, column 0: .*SimpleImputer"):
        v.StandardScaler().fit(table)


@pytest.mark.parametrize("make", [pd.DataFrame, lambda d: pd.DataFrame(d).astype("Float64"), pl.DataFrame, pa.table],
                         ids=["pandas", "pandas nullable", "polars", "pyarrow"])
def test_a_scaler_and_a_classifier_read_a_table_as_its_array(make):
    rng = np.random.default_rng(0)
    x = np.round(rng.normal(size=(40, 3)) * 16) / 16
    y = (x[:, 0] + x[:, 2] > 0).astype(np.int64)
    table = make({"a": x[:, 0], "b": x[:, 1], "c": x[:, 2]})
    np.testing.assert_allclose(v.StandardScaler().fit_transform(table), v.StandardScaler().fit_transform(x),
                               rtol=1e-12, atol=1e-12)
    for cls in (v.LogisticRegression, v.DecisionTreeClassifier):
        reference = cls()
        reference.fit(x, y)
        model = cls()
        model.fit(table, y)
        np.testing.assert_array_equal(model.predict(table), reference.predict(x))
        assert list(model.feature_names_in_) == ["a", "b", "c"]


FIT = {"a": [1.0, 2.0, 4.0], "b": [3.0, 4.0, 0.0], "c": [5.0, 7.0, 1.0]}
KINDS = {"pandas": pd.DataFrame, "polars": pl.DataFrame, "pyarrow": pa.table}


@pytest.mark.parametrize("fit_kind", KINDS)
@pytest.mark.parametrize("use_kind", KINDS)
def test_the_column_names_of_the_fit_are_asked_for_whatever_the_library(fit_kind, use_kind):
    scaler = v.StandardScaler()
    scaler.fit(KINDS[fit_kind](FIT))
    np.testing.assert_allclose(scaler.transform(KINDS[use_kind](FIT)), scaler.transform(np.array(list(FIT.values())).T))
    moved = KINDS[use_kind]({"c": FIT["c"], "a": FIT["a"], "b": FIT["b"]})
    with pytest.raises(ValueError, match="^the column names of X differ from those seen in fit: column 0 is 'c' "
                                         "where fit saw 'a'"):
        scaler.transform(moved)
    encoder = v.OneHotEncoder()
    encoder.fit(KINDS[fit_kind](TEXT))
    with pytest.raises(ValueError, match="column 0 is 'size' where fit saw 'colour'"):
        encoder.transform(KINDS[use_kind]({"size": TEXT["size"], "colour": TEXT["colour"]}))


@pytest.mark.parametrize("call, error, says", [
    (lambda: v.StandardScaler().fit(pd.DataFrame({"a": [1.0, 2.0], "name": ["x", "y"]})), TypeError,
     r"^X column 'name' holds text \(row 0: 'x'\): the model reads numbers; encode text columns first"),
    (lambda: v.Ridge().fit(pl.DataFrame({"a": [1.0, 2.0], "name": ["x", "y"]}), [1.0, 2.0]), TypeError,
     r"^X column 'name' holds text"),
    (lambda: v.StandardScaler().fit(np.array([[1 + 1j, 2], [3, 4]])), ValueError,
     r"^X holds complex numbers \(complex128\): the models read real numbers"),
    (lambda: v.LogisticRegression().fit(pd.DataFrame({"z": [1j, 2]}), [0, 1]), ValueError,
     r"^X holds complex numbers \(column 'z', complex128\)"),
    (lambda: v.OneHotEncoder().fit(pd.DataFrame({"colour": ["red", None]})), ValueError,
     r"^x column 'colour', row 1 is missing \((None|nan)\): the encoders read text categories"),
    (lambda: v.OrdinalEncoder().fit(pa.table({"n": [1, 2]})), TypeError,
     r"^x column 'n' holds int64 values: the encoders read text categories; convert the column to text"),
    (lambda: v.LabelEncoder().fit(["b", 1, "c", "a"]), TypeError,
     r"^argument 'y': y holds labels of mixed types: y\[1\] is 1 \(int\) where y\[0\] is 'b' \(str\)"),
    (lambda: v.LabelEncoder().fit_transform(["b", None, "a"]), ValueError,
     r"^argument 'y': y\[1\] is missing \(None\): LabelEncoder encodes text labels"),
    (lambda: v.LabelEncoder().fit(pd.Series(["b", pd.NA], dtype="string")), ValueError,
     r"^argument 'y': y\[1\] is missing \(<NA>\)"),
])
def test_what_a_table_cannot_give_is_refused_in_words(call, error, says):
    with pytest.raises(error, match=says):
        call()


@pytest.mark.parametrize("labels", [pd.Series(["b", "a", "b"]), pd.Series(["b", "a", "b"], dtype="category"),
                                    pl.Series(["b", "a", "b"]), pa.chunked_array([["b", "a"], ["b"]])],
                         ids=["pandas", "pandas category", "polars", "pyarrow"])
def test_label_columns_are_read_as_their_texts(labels):
    e = v.LabelEncoder()
    assert e.fit_transform(labels).tolist() == [1, 0, 1] and e.classes_ == ["a", "b"]
    assert e.transform(labels) == [1, 0, 1]


@pytest.mark.parametrize("y", [pd.Series([0, None, 1], dtype="Int64"), pl.Series([0, None, 1]),
                               pa.chunked_array([[0, None], [1]])], ids=["pandas", "polars", "pyarrow"])
@pytest.mark.parametrize("model, says", [(v.LogisticRegression, "y contains NaN at index 1: class labels must be "
                                                                 "integers"), (v.Ridge, "y contains NaN at index 1$")])
def test_a_missing_target_is_refused_where_it_lies(y, model, says):
    with pytest.raises(ValueError, match=f"^{says}"):
        model().fit([[0.0], [1.0], [2.0]], y)


# A masked array's hidden values are never read: masked cells are missing.
def test_masked_values_are_missing_never_their_hidden_values():
    x = np.ma.masked_array([[1.0, 2.0], [1e9, 4.0], [3.0, 6.0]], mask=[[0, 0], [1, 0], [0, 0]])
    np.testing.assert_array_equal(v.SimpleImputer().fit_transform(x), [[1, 2], [2, 4], [3, 6]])
    with pytest.raises(ValueError, match="^X contains NaN at row 1, column 0: "):
        v.StandardScaler().fit(x)
    y = np.ma.masked_array([0, 1, 1], mask=[0, 1, 0])
    with pytest.raises(ValueError, match="^y contains NaN at index 1: class labels must be integers"):
        v.LogisticRegression().fit([[0.0], [1.0], [2.0]], y)
    unmasked = v.LogisticRegression()
    unmasked.fit(np.ma.masked_array(x.data), np.ma.masked_array([0, 1, 1]))
    plain = v.LogisticRegression()
    plain.fit(x.data, [0, 1, 1])
    np.testing.assert_array_equal(unmasked.predict(x.data), plain.predict(x.data))
