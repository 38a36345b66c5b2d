// What users hand a chart builder, read into the plain forms the options
// record takes, before anything is drawn or reserved.
//
// Labels (and every other list of names) take texts, numbers and dates:
// integral numbers are written without ".0", other numbers in their
// shortest round-trip form (float32 and float16 in their own precision:
// np.float32(0.1) as "0.1"), dates and times in ISO 8601, each list of them
// in the shortest form that shows them all whole (time_labels.hpp: the date
// alone at midnight, else the time of day, with the offset a timestamp
// carries). Number lists take any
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
// whole numbers of pixels from 1 up, for `plot` and `LiveStream` too.
//
// Whatever cannot be read is refused with ValueError naming the argument,
// the place and the type: "labels[2] is a dict ({}): a label is a text, a
// number or a date", "argument 'width' must be a whole number, got a float
// (1.5)". Values already in their plain form are passed on untouched.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bindings/commands/charts/builder_entry_py.hpp"
#include "bindings/commands/charts/chart_record_py.hpp"
#include "bindings/python/call.hpp"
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

// Names (a table's columns, Series' names, an index) written as labels are:
// dates in the shortest ISO 8601 form that shows them all whole, integral
// numbers without ".0", a MultiIndex's tuples as their parts joined
// ("North / 2022-01-01"); a name no label can be (None, NaN) as Python
// prints it.
std::vector<std::string> name_texts(PyObject* names);

// The label of row `i` of a pandas Series or DataFrame, in that form; none
// for other containers and for a default index (0, 1, 2, ...), whose label
// is the position.
std::optional<std::string> row_label_text(PyObject* holder, size_t i);

// Whether `builder` reads a table it is handed as laid out, row by row (a
// heatmap's matrix), rather than one series per column.
bool reads_table_as_laid_out(std::string_view builder);

// One list of numbers as a chart builder reads it (any iterable, None and
// pandas NA as None): a new list, or `o` itself when already plain. Raises
// ValueError naming `name` and the place of what is not a number.
py::Ref read_number_list(std::string_view name, PyObject* o);

// A picture's side as every chart builder takes it: a whole number of
// pixels (900.0 too) of 1 or more, else ValueError in the builders' words
// ("argument 'width' must be a positive number of pixels, got 0",
// "argument 'height' must be a whole number, got a float (inf)"). `builder`
// is the caller's name (a heatmap takes a height of 0: it fits its rows).
int32_t pixel_size(std::string_view builder, std::string_view name, PyObject* o);
// The same check in two steps, for a caller that keeps a size before it
// draws: the whole number (in 32 bits), then its positivity.
int32_t pixel_whole_number(std::string_view name, PyObject* o);
void require_positive_pixels(std::string_view builder, std::string_view name, int32_t pixels);
// A size parameter of a bound call read by pixel_whole_number; the
// signature's default when not given.
int32_t pixel_argument(const py::Call& call, std::string_view name);

// A Python or NumPy complex number, which no chart draws: its float
// conversion would keep the real part only.
bool is_complex_number(PyObject* o);
// Refuses the complex number `o` found at `place` ("values[2]") with the
// ValueError "<place> is a complex number (<o>): <rule>".
[[noreturn]] void refuse_complex_number(const std::string& place, PyObject* o, std::string_view rule);

}  // namespace zq::charts
