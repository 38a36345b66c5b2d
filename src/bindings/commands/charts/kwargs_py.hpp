// Python arguments of a chart builder -> the options JSON text.
//
// The text is one compact JSON object, keys in ascending byte order, each
// once: "title" (when not empty), "labels", "values" (or "series" when the
// values read as a list of lists of numbers), "theme" (when given, also
// empty), then every keyword argument under its own name (a keyword replaces
// a member of the same name). Whatever converts to JSON null (None, NaN,
// infinities, sets, objects json.dumps refuses) is left out. Doubles keep
// ".0" (1.0), integers are plain (1); NumPy float64/int64 arrays of one or
// two dimensions are written straight from their buffers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"
#include "bindings/python/python.hpp"

namespace zq::charts {

// `labels`, `values` and `kwargs` may be null (absent); `kwargs` is a dict.
// Throws py::ErrorAlreadySet only when the dict changes during the walk.
std::string kwargs_to_chart_config(std::string_view title, PyObject* labels, PyObject* values,
                                   std::optional<std::string_view> theme, PyObject* kwargs);

// Appends the JSON value of one Python object and returns true, or appends
// nothing and returns false when the object converts to null. Python errors
// raised while trying are discarded.
bool py_to_json_value(PyObject* o, std::string& out);

// For the Python chart builders: raises ValueError with the options reader's
// message when the command reported an unreadable options text.
void raise_if_unreadable(const OptionsDiagnostics& diag);

}  // namespace zq::charts
