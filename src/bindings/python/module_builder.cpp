/*
 * Publishes functions and classes as module attributes while keeping `__all__` in step. Both kinds
 * of member end in the same `module_add` call, and the row functions choose between them by each
 * row's convention.
 */
#include "bindings/python/module_builder.hpp"

#include "bindings/python/ref.hpp"

namespace zq::py {

void module_add(PyObject* module, const char* name, PyObject* value) {
  Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    // Only a missing `__all__` is replaced by a new list; any other lookup error is passed on.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw ErrorAlreadySet{};
    PyErr_Clear();
    all = Ref::steal(check(PyList_New(0)));
    check_status(PyObject_SetAttrString(module, "__all__", all.get()));
  }
  if (!PyList_Check(all.get())) raise_type_error("__all__ must be a list");
  Ref text = Ref::steal(check(PyUnicode_FromString(name)));
  if (PyList_Append(all.get(), text.get()) < 0) {
    PyErr_Clear();
    throw InternalError("could not append __name__ to __all__");
  }
  check_status(PyObject_SetAttr(module, text.get(), value));
}

void module_add_function(PyObject* module, PyMethodDef* def) {
  Ref module_name = Ref::steal(check(PyModule_GetNameObject(module)));
  // The function object keeps a pointer to `def` rather than a copy, so the definition must
  // outlive it.
  Ref fn = Ref::steal(check(PyCFunction_NewEx(def, module, module_name.get())));
  Ref name = Ref::steal(check(PyObject_GetAttrString(fn.get(), "__name__")));
  const char* utf8 = PyUnicode_AsUTF8(name.get());
  if (utf8 == nullptr) throw_current_error();
  module_add(module, utf8, fn.get());
}

void module_add_class(PyObject* module, const char* class_name) {
  PyTypeObject* type = type_object(class_name);
  module_add(module, class_name, reinterpret_cast<PyObject*>(type));
}

void module_add_rows(PyObject* module, std::span<const FunctionRow> rows, PyMethodDef* defs, size_t first,
                     size_t last) {
  // `rows` and `defs` share one index, so `defs` needs a slot for a class row as well, although
  // that slot is not read. An empty range adds nothing.
  for (size_t i = first; i < last; ++i) {
    if (rows[i].convention == Convention::Class) module_add_class(module, rows[i].name);
    else module_add_function(module, &defs[i]);
  }
}

void module_add_rows(PyObject* module, std::span<const FunctionRow> rows, PyMethodDef* defs) {
  module_add_rows(module, rows, defs, 0, rows.size());
}

}  // namespace zq::py
