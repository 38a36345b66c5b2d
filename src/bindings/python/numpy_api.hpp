// The NumPy C API for the whole library: include this header, never
// numpy/arrayobject.h directly, so that one table of NumPy functions is shared.
#pragma once
#include "bindings/python/python.hpp"

#define PY_ARRAY_UNIQUE_SYMBOL zq_numpy_api
#ifndef ZQ_NUMPY_API_OWNER
#define NO_IMPORT_ARRAY
#endif
#define NPY_NO_DEPRECATED_API NPY_2_0_API_VERSION
#include <numpy/arrayobject.h>

namespace zq::py {

// True when NumPy is loaded in this interpreter (its API table is then ready).
// Does not import NumPy: an object can only be an array once NumPy is loaded.
bool numpy_loaded();
// Imports NumPy if needed and readies its API table; throws on failure.
void require_numpy();
// `o` is a NumPy array (false without importing NumPy when it is not loaded).
bool is_ndarray(PyObject* o);
// The same for readers that never fail: false (the error cleared) when
// NumPy is loaded but its API cannot be readied.
bool is_ndarray_quiet(PyObject* o) noexcept;

}  // namespace zq::py
