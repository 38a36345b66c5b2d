// A table handed to a builder that draws one series: refused naming
// `values`, its columns and the builder that draws a table, in place of a
// builder's "nothing to draw".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "bindings/python/python.hpp"

namespace zq::charts {

// The message for `values` holding a table of two or more columns (a
// DataFrame of any library, a two-dimensional array, a list of Series or of
// rows), "build_line_chart draws one series, and `values` holds a table of
// 2 columns ('a', 'b'): give one column as `values` (such as table['a']), or
// the whole table to build_multiline_chart"; none for anything else.
std::optional<std::string> table_for_one_series_message(std::string_view builder, PyObject* values);

}  // namespace zq::charts
