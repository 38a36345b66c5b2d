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

#include <optional>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "bindings/python/python.hpp"

namespace zq::charts {

// Same arguments as kwargs_to_chart_config; the record that reading its text
// would give, or nothing. Never raises and leaves no Python error set.
std::optional<All> chart_record_from_py(std::string_view title, PyObject* labels, PyObject* values,
                                        std::optional<std::string_view> theme, PyObject* kwargs);

}  // namespace zq::charts
