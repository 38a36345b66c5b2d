// The telemetry and system-monitor functions of `zavaroza`.
#include "bindings/python/call.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "lib/chart.hpp"
#include "telemetry/events.hpp"
#include "telemetry/push.hpp"
#include "telemetry/store.hpp"
#include "telemetry/sysmon_page.hpp"
#include "telemetry/user_dir.hpp"
#include "bindings/python/allow_threads.hpp"

namespace zq::lib {

using namespace zq::telemetry;

using py::AllowThreads;

PyObject* telemetry_consent_body(py::Call& call) {
  // The write reports no result, so the caller gets None even when the consent file could not be
  // replaced.
  write_telemetry_consent(call.flag("enabled"));
  return py::none();
}

PyObject* telemetry_path_fn_body(py::Call&) { return py::new_text(telemetry_log_path()); }

PyObject* sysmon_body(py::Call& call) {
  std::string bg(call.text("bg_color"));
  uint32_t interval = call.u32("update_interval_ms");
  // Checked before the measurement, so a refused colour costs no wait.
  if (!sysmon_bg_color_ok(bg)) py::raise_value_error("bg_color must not contain '<', '>', '{', '}' or ';'");
  // Declared outside the block so the text outlives the guard; the Python object is made only
  // after the guard has ended.
  std::string page;
  // The snapshot waits about 120 ms for the CPU figures; other threads run meanwhile.
  {
    AllowThreads unlocked;
    page = build_sysmon_page(bg, interval);
  }
  return lib::chart_into_py(std::move(page));
}

PyObject* get_metrics_body(py::Call&) {
  std::string text;
  try {
    text = json::to_text(telemetry_summary(), json::KeyOrder::Sorted);
  } catch (const std::exception& e) {
    // A failure while building or writing the summary reaches Python as a ValueError.
    py::raise_value_error(e.what());
  }
  return py::new_text(text);
}

PyObject* push_telemetry_body(py::Call& call) {
  std::string endpoint(call.text("endpoint"));
  std::string_view token = call.text("token");
  std::optional<PreparedPush> push = prepare_push(token);
  // With no events there is no request, and the caller gets 0.
  if (!push) return py::new_uint(0);
  HttpOutcome out;
  {
    AllowThreads unlocked;  // other Python threads run during the exchange
    out = send_push(endpoint, *push);
  }
  // Both failure exits come before finish_push, so the log keeps its events for a later push.
  // Without an answer the transport's own error text is raised; a status of 300 or above is raised
  // as "HTTP 404", for example.
  if (!out.answered) py::raise(PyExc_RuntimeError, out.error);
  if (out.status >= 300) py::raise(PyExc_RuntimeError, "HTTP " + std::to_string(out.status));
  // Removes only the text that was read for this push, so events logged during the exchange
  // remain.
  finish_push(*push);
  return py::new_uint(push->event_count);
}

}  // namespace zq::lib
