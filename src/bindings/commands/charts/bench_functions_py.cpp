// Python entries of `bench_pure_native` and `bench_chart_value`.
#include "bindings/commands/charts/render_bench.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/ref.hpp"
#include "core/text/json/reader.hpp"

namespace zq::charts {

PyObject* bench_pure_native_body(py::Call& call) {
  const uint64_t n = call.u64("n");
  const std::array<double, 4> means = bench_pure_native_impl(n);
  py::Ref t = py::Ref::steal(py::check(PyTuple_New(4)));
  for (Py_ssize_t i = 0; i < 4; ++i) PyTuple_SET_ITEM(t.get(), i, py::new_float(means[static_cast<size_t>(i)]));
  return t.release();
}

// True when the text is one JSON value of any kind with only whitespace after it.
PyObject* bench_chart_value_body(py::Call& call) {
  const std::string_view text = call.convert("chart_json", py::to_text);
  bool ok = true;
  try {
    json::Reader r(text);
    r.skip_value();
    r.finish();
  } catch (const json::Error&) {
    ok = false;
  }
  return py::new_bool(ok);
}

}  // namespace zq::charts
