// Tables read by their named columns, whatever library holds them: a pandas
// DataFrame, a polars DataFrame, a pyarrow Table or RecordBatch. Each column
// is read on its own (never the whole table through one common type, which
// turns a table with a text column into an array of objects), so a column
// of numbers keeps its values, a missing value (None, pd.NA, NaN, a null)
// becomes NaN, and a text column reaches the encoders as its texts.
// The same libraries' one-column objects (a pandas or polars Series, a
// pyarrow Array or ChunkedArray) are read as their values the same way.
#pragma once
#include "bindings/python/ref.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zq::ml {

// A table of one of the three libraries (subclasses included).
bool is_table(PyObject* o);
// A one-column object of one of the three libraries.
bool is_column(PyObject* o);

// The column names of a table when every one is a str; empty otherwise
// (and for anything that is not a table).
std::optional<std::vector<std::string>> table_column_names(PyObject* table);

// A table as a new C-ordered (rows, columns) float64 array: numbers, flags
// (0 and 1) and missing values (NaN). A column of text, dates or other
// objects is refused with TypeError naming `name`, the column and the first
// value it cannot read; complex numbers are refused with ValueError naming
// `name`.
py::Ref table_number_array(PyObject* table, const char* name);

// A column as a NumPy array of its values: numbers with missing values read
// as NaN give a float64 array; anything else the array the library makes
// (texts as objects), for the readers to take or refuse.
py::Ref column_array(PyObject* column);

// A table as texts, row by row (values[r * width + c]), for the encoders:
// every value must be a str. A missing value is refused with ValueError, a
// value of another type (a column of numbers, say) with TypeError, both
// naming `name`, the column and the row.
struct TableTexts {
  std::vector<std::string> values;
  std::size_t n_rows = 0;
  std::size_t width = 0;
};
TableTexts table_texts(PyObject* table, const char* name);

// Refuses a NumPy array of complex numbers, naming `name` (ValueError): the
// models read real numbers, and dropping the imaginary part is no answer.
void refuse_complex(PyObject* array, const char* name);

// A short picture of a value for a message: its repr cut at 40 characters
// (the type's name where it has no repr).
std::string short_repr(PyObject* item);

// Whether an item stands for a missing value: None, pandas' NA, a NaN float.
bool is_missing_item(PyObject* item);

}  // namespace zq::ml
