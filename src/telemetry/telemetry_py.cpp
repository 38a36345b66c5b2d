// The telemetry and system-monitor functions of `zavaroza`.
#include "bindings/python/call.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "lib/chart.hpp"
#include "telemetry/store.hpp"
#include "telemetry/sysmon_page.hpp"
#include "telemetry/user_dir.hpp"

namespace zq::lib {

using namespace zq::telemetry;

PyObject* telemetry_consent_body(py::Call& call) {
  write_telemetry_consent(call.flag("enabled"));
  return py::none();
}

PyObject* telemetry_path_fn_body(py::Call&) { return py::new_text(telemetry_log_path()); }

PyObject* sysmon_body(py::Call& call) {
  std::string bg(call.text("bg_color"));
  uint32_t interval = call.u32("update_interval_ms");
  if (!sysmon_bg_color_ok(bg)) py::raise_value_error("bg_color must not contain '<', '>', '{', '}' or ';'");
  std::string page;
  // The snapshot waits about 120 ms for the CPU figures; other threads run meanwhile.
  Py_BEGIN_ALLOW_THREADS page = build_sysmon_page(bg, interval);
  Py_END_ALLOW_THREADS return lib::chart_into_py(std::move(page));
}

}  // namespace zq::lib
