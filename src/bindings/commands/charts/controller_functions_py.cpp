// `set_chart_kind` and `set_chart_orientation`: the plot module's setters of
// the chart controller, which the native window reads.
#include "bindings/c_api/quon.h"
#include "bindings/python/call.hpp"

namespace zq::charts {

PyObject* set_chart_kind_body(py::Call& call) {
  quon_set_current_chart_kind(call.convert("kind", py::to_u8));
  return py::new_bool(true);
}

PyObject* set_chart_orientation_body(py::Call& call) {
  quon_set_chart_orientation(call.convert("vertical", py::to_flag) ? 1 : 0);
  return py::new_bool(true);
}

}  // namespace zq::charts
