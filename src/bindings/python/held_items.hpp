// The items of a sequence, held for as long as they are read. Converting an
// item may run Python code (its own __float__ or __index__) that changes the
// sequence; a reader walking the sequence's own storage would then read freed
// memory. The items are taken into a tuple first: a list (or subclass) at its
// real size, whatever its __len__ claims; any other sequence by the
// interpreter, once its claimed length has been checked against memory.
#pragma once
#include "bindings/python/python.hpp"
#include "bindings/python/ref.hpp"

#include <cstddef>

namespace zq::py {

class HeldItems {
 public:
  // Throws ErrorAlreadySet (or MemoryRefused for a length memory cannot back).
  explicit HeldItems(PyObject* sequence);

  Py_ssize_t size() const { return PyTuple_GET_SIZE(items_.get()); }
  std::size_t count() const { return static_cast<std::size_t>(size()); }
  PyObject* operator[](Py_ssize_t i) const { return PyTuple_GET_ITEM(items_.get(), i); }
  PyObject* const* begin() const { return reinterpret_cast<PyTupleObject*>(items_.get())->ob_item; }
  PyObject* const* end() const { return begin() + size(); }

 private:
  Ref items_;
};

}  // namespace zq::py
