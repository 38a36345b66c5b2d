// The data containers users hand a chart over, read as plain Python lists:
// NumPy masked arrays, pyarrow arrays, chunked arrays, scalars, tables and
// record batches, polars series and frames, pandas frames. Nothing here
// imports a library: an object can only belong to one that is loaded, so
// each check looks the class up among the modules already imported.
//
// A masked entry and a null read as None; `null_word` says which of the two
// a None stands for, so that a refusal can call it by its name.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/python/python.hpp"
#include "bindings/python/ref.hpp"

namespace zq::charts {

// The values of a one-dimensional container as a new list: a masked array
// (any shape: nested lists for more dimensions, one column as its column),
// a pyarrow Array or ChunkedArray, a polars Series, or a table of exactly
// one column. Nothing for anything else (plain sequences, NumPy arrays,
// pandas Series, tables of more columns).
struct ContainerItems {
  py::Ref items;
  std::string_view null_word;  // "masked", "null", or empty where None is None
};
std::optional<ContainerItems> container_items(PyObject* o);

// A two-dimensional table (a pandas or polars DataFrame, a pyarrow Table or
// RecordBatch): its columns in order, each a new list, with their names as
// text and as Python writes them (`repr`), for messages such as
// "values['price'][2]".
struct TableColumns {
  std::vector<std::string> names;
  std::vector<std::string> name_reprs;
  std::vector<py::Ref> columns;
  std::string_view null_word;
};
std::optional<TableColumns> table_columns(PyObject* o);
// Only the names of a table's columns (nothing is read from the columns).
std::optional<std::vector<std::string>> table_column_names(PyObject* o);

// A pyarrow scalar as its Python value (None for a null); a null Ref for
// anything else.
py::Ref arrow_scalar_value(PyObject* o);

// NumPy's masked constant (`numpy.ma.masked`), what a masked array hands
// out for a masked entry.
bool is_masked_constant(PyObject* o);

// A NumPy masked array of any shape.
bool is_masked_array(PyObject* o);

}  // namespace zq::charts
