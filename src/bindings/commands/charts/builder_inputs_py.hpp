// What users hand a chart builder, read into the plain forms the options
// record takes, before anything is drawn or reserved.
//
// Labels (and every other list of names) take texts, numbers and dates:
// integral numbers are written without ".0", other numbers in their
// shortest round-trip form, dates and times in ISO 8601 (their isoformat;
// numpy.datetime64 without an all-zero fraction). Number lists take any
// iterable (generators, pandas Series and nullable arrays, arrays of one
// column); None, pandas NA and NaT stand for a missing number, which the
// family draws as a gap or the builder names by its place. Containers read
// as their values (data_containers_py.hpp): a masked entry or a pyarrow or
// polars null is a missing number, a table of one column is that column, and
// a table of more is read one series per column ("values['price'][2]" names
// a place in it), whichever library holds it; a heatmap's table (and a
// `matrix` anywhere) is read as laid out, row by row, its column names
// naming the matrix' columns. Complex numbers are refused. Single options
// take integral floats for whole numbers (900.0). Widths and heights are
// whole numbers of pixels from 1 up.
//
// Whatever cannot be read is refused with ValueError naming the argument,
// the place and the type: "labels[2] is a dict ({}): a label is a text, a
// number or a date", "argument 'width' must be a whole number, got a float
// (1.5)". Values already in their plain form are passed on untouched.
#pragma once
#include <string>
#include <vector>

#include "bindings/commands/charts/builder_entry_py.hpp"
#include "bindings/commands/charts/chart_record_py.hpp"
#include "bindings/python/ref.hpp"

namespace zq::charts {

class BuilderInputs {
 public:
  // Raises ValueError (py::ErrorAlreadySet) for what cannot be read, and
  // MemoryRefused when a list claims more items than memory can hold.
  // Labels and values already plain go straight into `record`.
  BuilderInputs(const BuilderArgs& args, ChartRecordReader& record);
  // The arguments with the read objects in place of the given ones.
  const BuilderArgs& args() const { return args_; }

 private:
  void name_by_columns(std::string_view key, const std::vector<std::string>& names);

  BuilderArgs args_;
  py::Ref labels_, values_, kwargs_;
};

// One list of numbers as a chart builder reads it (any iterable, None and
// pandas NA as None): a new list, or `o` itself when already plain. Raises
// ValueError naming `name` and the place of what is not a number.
py::Ref read_number_list(std::string_view name, PyObject* o);

// A Python or NumPy complex number, which no chart draws: its float
// conversion would keep the real part only.
bool is_complex_number(PyObject* o);

}  // namespace zq::charts
