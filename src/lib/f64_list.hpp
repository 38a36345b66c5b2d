// The plot module's reader of a numeric sequence argument.
#pragma once
#include "bindings/python/python.hpp"

#include <string_view>
#include <vector>

namespace zq::lib {

// A Python sequence of numbers, or an object whose `tolist()` (a NumPy array)
// or `values.tolist()` (a pandas Series) gives one. An error raised by a
// `tolist()` call passes through. Any other iterable is read item by item,
// as chart builders read numbers: an item that is no number, or a missing
// one (None, pandas NA), raises ValueError at its place ("x[1] is None:
// chart values must be finite numbers"). Anything else raises TypeError
// "Expected list, numpy array, or pandas Series of numbers".
std::vector<double> extract_f64_list(PyObject* object, std::string_view name);

}  // namespace zq::lib
