// `show_chart_value(chart_json)`: opens the native window on a JSON chart.
// The text is copied first and the interpreter lock released while the
// window runs, so other Python threads can switch the chart meanwhile.
#include "bindings/c_api/quon.h"
#include "bindings/python/allow_threads.hpp"
#include "bindings/python/call.hpp"

namespace zq::charts {

PyObject* show_chart_value_body(py::Call& call) {
  std::string text = call.convert("chart_json", py::to_owned_text);
  // A NUL would end the C text early and show a different chart.
  if (text.find('\0') != std::string::npos) return py::new_bool(false);
  bool shown = false;
  {
    py::AllowThreads unlocked;
    shown = quon_show_chart_value(text.c_str());
  }
  return py::new_bool(shown);
}

}  // namespace zq::charts
