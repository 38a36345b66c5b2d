#include "bindings/python/dict_walk.hpp"

#include "bindings/python/errors.hpp"

namespace zq::py {

DictWalkGuard::DictWalkGuard(PyObject* dict)
    : dict_(dict), size_(PyDict_Size(dict)), keys_(Ref::steal(check(PyDict_Keys(dict)))) {}

void DictWalkGuard::check_unchanged() const {
  if (PyDict_Size(dict_) != size_) throw InternalError("dictionary changed size during iteration");
  // Same size: the key set is unchanged exactly when every first key remains.
  const Py_ssize_t n = PyList_GET_SIZE(keys_.get());
  for (Py_ssize_t i = 0; i < n; ++i) {
    const int present = PyDict_Contains(dict_, PyList_GET_ITEM(keys_.get(), i));
    if (present < 0) throw_current_error();
    if (present == 0) throw InternalError("dictionary keys changed during iteration");
  }
}

}  // namespace zq::py
