// The plot module's reader of a numeric sequence argument.
#pragma once
#include "bindings/python/python.hpp"

#include <vector>

namespace zq::lib {

// A Python sequence of numbers, or an object whose `tolist()` (a NumPy array)
// or `values.tolist()` (a pandas Series) gives one. An error raised by a
// `tolist()` call passes through; anything else unreadable raises TypeError
// "Expected list, numpy array, or pandas Series of numbers".
std::vector<double> extract_f64_list(PyObject* object);

}  // namespace zq::lib
