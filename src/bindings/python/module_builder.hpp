// Adding members to a module: every name also goes into `__all__`, in order
// of addition, duplicates kept.
#pragma once
#include "bindings/python/class_builder.hpp"

namespace zq::py {

// Appends `name` to `__all__` (made on first use), then sets the attribute.
void module_add(PyObject* module, const char* name, PyObject* value);
// A built-in function bound to the module, added under its `__name__`.
void module_add_function(PyObject* module, PyMethodDef* def);
// The class's shared type object, added under the class name.
void module_add_class(PyObject* module, const char* class_name);
// Every row of a member table in order: functions and class rows alike.
void module_add_rows(PyObject* module, std::span<const FunctionRow> rows, PyMethodDef* defs);
// Rows [first, last) of a member table.
void module_add_rows(PyObject* module, std::span<const FunctionRow> rows, PyMethodDef* defs, size_t first,
                     size_t last);

}  // namespace zq::py
