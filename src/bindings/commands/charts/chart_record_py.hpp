// Python arguments of a chart builder -> the options record, filled straight
// from the values instead of through the options text.
//
// Only values whose text form reads back to exactly what is stored here are
// taken: exact str, bool, int (64-bit) and finite float; exact lists and
// tuples of those; C-contiguous float64/int64 NumPy vectors. No Python code
// runs during the walk (no __float__, __index__, __len__ or __iter__), so
// neither the dict nor a list can change under it. Anything else (another
// type, a NaN, an out-of-range integer, a key given twice, a field kind this
// filler does not know) makes it give up, and the caller takes the text path,
// which then decides the page, the errors and every side effect as before.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "bindings/python/python.hpp"

namespace zq::charts {

// The record filled in steps, so that the builder's input reading can take
// the labels and values into it in the same walk that finds them plain (one
// touch of each item of a long list). Never raises and leaves no Python
// error set.
class ChartRecordReader {
 public:
  explicit ChartRecordReader(std::string_view title);
  // Takes the labels (or values) when they are of the plain form; false,
  // with the record as it was, when they are not.
  bool take_labels(PyObject* labels);
  bool take_values(PyObject* values);
  // Drops what was taken: the caller's code has run since, and may have
  // changed the lists.
  void forget_taken();
  // The record with the labels and values not taken yet, the theme and the
  // keywords; nothing when one of them is not plain. Called once.
  std::optional<All> finish(PyObject* labels, PyObject* values, std::optional<std::string_view> theme,
                            PyObject* kwargs);

 private:
  bool member(std::string_view key, PyObject* o);
  bool take(std::string_view key, PyObject* o);

  All all_;
  std::bitset<kChartDataFieldCount> data_seen_;
  std::bitset<kChartStyleFieldCount> style_seen_;
  bool labels_taken_ = false, values_taken_ = false;
  std::string_view values_key_;
};

// Same arguments as kwargs_to_chart_config; the record that reading its text
// would give, or nothing. Never raises and leaves no Python error set.
std::optional<All> chart_record_from_py(std::string_view title, PyObject* labels, PyObject* values,
                                        std::optional<std::string_view> theme, PyObject* kwargs);

}  // namespace zq::charts
