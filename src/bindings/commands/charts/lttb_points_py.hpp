// The (x, y) points of `lttb`, read from Python in one pass.
#pragma once
#include <cstddef>
#include <vector>

#include "bindings/python/ref.hpp"

namespace zq::charts {

struct LttbPoints {
  std::vector<double> storage;  // interleaved x, y when copied from Python objects
  const double* data = nullptr;
  size_t n = 0;
  py::Ref array;  // keeps a NumPy buffer alive
};

// A sequence of (x, y) tuples, or a row-major (n, 2) NumPy array read in
// place. Raises TypeError for what is neither (the binder adds the argument
// name), with the conversion's own message for a bad point.
LttbPoints read_lttb_points(PyObject* o);

}  // namespace zq::charts
