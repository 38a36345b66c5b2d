/*
 * Keeps a sequence's items alive through one owned tuple: a tuple is shared as it is, anything
 * else is gathered into a new one.
 */
#include "bindings/python/held_items.hpp"

#include "bindings/python/errors.hpp"
#include "core/sys/memory_budget.hpp"

namespace zq::py {

namespace {
Ref take_items(PyObject* o) {
  if (PyTuple_Check(o)) return Ref::borrow(o);  // immutable: nothing can free its items
  if (PyList_Check(o)) return Ref::steal(check(PyList_AsTuple(o)));
  // The hint is 0 for an object that offers no length.
  const Py_ssize_t claimed = PyObject_LengthHint(o, 0);
  if (claimed < 0) throw_current_error();
  require_memory(static_cast<std::size_t>(claimed), sizeof(PyObject*), o);
  return Ref::steal(check(PySequence_Tuple(o)));
}
}  // namespace

HeldItems::HeldItems(PyObject* sequence) : items_(take_items(sequence)) {}

}  // namespace zq::py
