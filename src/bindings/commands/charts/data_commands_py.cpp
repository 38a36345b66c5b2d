// Python entries of the data functions `lttb` and `drift`.
#include "bindings/commands/charts/drift.hpp"
#include "plot/default/lttb.hpp"
#include "bindings/commands/charts/builder_inputs_py.hpp"
#include "bindings/commands/charts/lttb_points_py.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/held_items.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "core/text/json/writer.hpp"

#include <cmath>
#include <string>

namespace zq::lib {

namespace {

PyObject* new_pair(double x, double y) {
  py::Ref t = py::Ref::steal(py::check(PyTuple_New(2)));
  PyTuple_SET_ITEM(t.get(), 0, py::new_float(x));
  PyTuple_SET_ITEM(t.get(), 1, py::new_float(y));
  return t.release();
}

// A sample: a sequence of numbers Python converts, refusing complex ones
// (whose conversion would keep only the real part) by their place.
std::vector<double> real_sample(py::Call& call, std::string_view name) {
  return call.convert(name, [name](PyObject* o) {
    py::check_item_sequence(o);
    const py::HeldItems items(o);
    std::vector<double> out;
    py::reserve_items(out, items.count());
    for (size_t i = 0; i < items.count(); ++i) {
      PyObject* item = items[static_cast<Py_ssize_t>(i)];
      if (!PyFloat_CheckExact(item) && charts::is_complex_number(item))
        charts::refuse_complex_number(std::string(name) + "[" + std::to_string(i) + "]", item,
                                      "samples must be real numbers");
      out.push_back(py::to_f64(item));
    }
    return out;
  });
}

}  // namespace

// The points go to the thinning directly rather than through the request
// text: the answer is the same (a non-finite value, which the request would
// carry as null, is refused with an empty list), without writing and
// re-reading every number.
PyObject* lttb_body(py::Call& call) {
  charts::LttbPoints pts = call.convert("input", charts::read_lttb_points);
  const uint64_t threshold = call.u64("threshold");
  const double* d = pts.data;
  const size_t n = pts.n;
  std::vector<size_t> picks;
  std::vector<double> kept;  // the kept points, taken while the thinning had them in the cache
  const bool keep_all = charts::lttb_keeps_all(n, threshold);
  const bool finite = keep_all ? charts::all_finite(d, 2 * n)
                               : charts::lttb_select_finite(d, d + 1, n, 2, threshold, picks, true, &kept);
  if (!finite) return py::check(PyList_New(0));
  const double* points = keep_all ? d : kept.data();
  const size_t count = keep_all ? n : picks.size();
  py::Ref out = py::Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(count))));
  for (size_t i = 0; i < count; ++i)
    PyList_SET_ITEM(out.get(), static_cast<Py_ssize_t>(i), new_pair(points[2 * i], points[2 * i + 1]));
  return out.release();
}

// The request carries a non-finite value as null, which the command refuses
// with its error answer; that answer is returned like any other.
PyObject* drift_body(py::Call& call) {
  const std::vector<double> reference = real_sample(call, "reference");
  const std::vector<double> current = real_sample(call, "current");
  std::string request;
  request.reserve(32 + 24 * (reference.size() + current.size()));
  auto numbers = [&request](const std::vector<double>& v) {
    request += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) request += ',';
      json::append_number(request, v[i]);
    }
    request += ']';
  };
  request += "{\"current\":";
  numbers(current);
  request += ",\"reference\":";
  numbers(reference);
  request += '}';
  return py::new_text(charts::drift_impl(request));
}

}  // namespace zq::lib
