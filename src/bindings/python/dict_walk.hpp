// Guards a walk over a dict whose values are converted one by one: a
// conversion may run Python code (a value's own __float__ or __index__) that
// changes the dict under the walk. Such a change ends the call as an internal
// failure, with the interpreter's own wording.
#pragma once
#include "bindings/python/python.hpp"
#include "bindings/python/ref.hpp"

namespace zq::py {

class DictWalkGuard {
 public:
  explicit DictWalkGuard(PyObject* dict);
  // Call after each conversion, before the walk moves on.
  void check_unchanged() const;

 private:
  PyObject* dict_;
  Py_ssize_t size_;
  Ref keys_;  // the keys the walk started with
};

}  // namespace zq::py
