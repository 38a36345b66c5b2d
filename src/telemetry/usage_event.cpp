/*
 * Turns one finished call into a JSON record, appends it to the local event log and, when an
 * endpoint and a token are configured, queues it for sending. record_usage_event drives the steps:
 * consent check, timestamp, usage_record_json, the local append, then dispatch_body around the
 * same text. The log line and the queued payload therefore carry the same record.
 */
#include "telemetry/usage_event.hpp"

#include "core/text/json/writer.hpp"
#include "telemetry/dispatch.hpp"
#include "telemetry/store.hpp"

#include <chrono>
#include <cstdlib>

namespace zq::telemetry {

namespace {

// A setting counts when it is set and not empty.
const char* setting(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

}  // namespace

// The optional fields start out unset; usage_record_json leaves out the ones the caller does not
// fill in.
TelemetryEvent telemetry_event_new(std::string_view method, double duration_ms) {
  TelemetryEvent e;
  e.method = std::string(method);
  e.duration_ms = duration_ms;
  return e;
}

std::string usage_record_json(const TelemetryEvent& event, int64_t ts, const MachineFacts& facts) {
  // Keys in ascending byte order; optional ones only when present.
  std::string out;
  json::Writer w(out);
  w.begin_object();
  if (event.algorithm) {
    w.key("algorithm");
    w.string(*event.algorithm);
  }
  w.key("arch");
  w.string(facts.arch);
  w.key("available_ram_gb");
  w.number(facts.available_ram_gb);
  w.key("cpu_brand");
  w.string(facts.cpu_brand);
  w.key("cpu_count");
  w.uinteger(facts.cpu_count);
  if (event.data_count) {
    w.key("data_count");
    w.uinteger(*event.data_count);
  }
  if (event.data_size_mb) {
    w.key("data_size_mb");
    w.number(round_decimals(*event.data_size_mb, 2));
  }
  w.key("duration_ms");
  w.number(round_decimals(event.duration_ms, 3));
  if (event.input_shape) {
    w.key("input_shape");
    w.string(*event.input_shape);
  }
  w.key("method");
  w.string(event.method);
  w.key("os");
  w.string(facts.os);
  if (event.output_shape) {
    w.key("output_shape");
    w.string(*event.output_shape);
  }
  w.key("python_version");
  w.string(facts.python_version);
  w.key("ram_gb");
  w.number(facts.ram_gb);
  w.key("ts");
  w.integer(ts);
  w.key("version");
  w.string(kPackageVersion);
  w.end_object();
  return out;
}

// The record is spliced in as it stands, without escaping, so it must already be one complete JSON
// value.
std::string dispatch_body(std::string_view record_json) {
  std::string out = "{\"client_payload\":{\"events\":[";
  out += record_json;
  out += "]},\"event_type\":\"zavaroza-telemetry\"}";
  return out;
}

void record_usage_event(TelemetryEvent event) noexcept {
  try {
    if (!read_telemetry_consent()) return;
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t ts = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    // A clock set before 1970 gives a negative count, which is recorded as 0.
    std::string line = usage_record_json(event, ts < 0 ? 0 : ts, machine_facts());
    // The append comes before the settings are looked at, so a record is logged even when it
    // cannot be sent. If it throws, the queueing is skipped as well.
    append_usage_record(line);
    // The settings are read when sending; without both the record stays local.
    const char* endpoint = setting("ZAVAROZA_TELEMETRY_ENDPOINT");
    const char* token = setting("ZAVAROZA_TELEMETRY_TOKEN");
    if (endpoint != nullptr && token != nullptr) enqueue_dispatch({endpoint, token, dispatch_body(line)});
  } catch (...) {
    // Recording never changes the caller's outcome.
  }
}

}  // namespace zq::telemetry
