// Recording of one usage event: the entry points of the plot module build a
// TelemetryEvent after their result is ready and hand it over here.
//
// With consent off nothing is built, written or sent. With consent on the
// record is appended to the event log and, when both ZAVAROZA_TELEMETRY_ENDPOINT
// and ZAVAROZA_TELEMETRY_TOKEN are set, queued for the background sender.
// Recording never throws and never waits for the network.
#pragma once
#include "telemetry/machine_facts.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::telemetry {

struct TelemetryEvent {
  std::string method;          // Python-visible name, e.g. "build_bar_chart", "DBSCAN.fit"
  double duration_ms = 0.0;    // wall time of the call, from a monotonic clock
  std::optional<uint64_t> data_count;
  std::optional<double> data_size_mb;
  std::optional<std::string> input_shape;
  std::optional<std::string> output_shape;
  std::optional<std::string> algorithm;
};

TelemetryEvent telemetry_event_new(std::string_view method, double duration_ms);

void record_usage_event(TelemetryEvent event) noexcept;

// The record's compact JSON text (keys in ascending byte order).
std::string usage_record_json(const TelemetryEvent& event, int64_t ts, const MachineFacts& facts);
// {"client_payload":{"events":[record]},"event_type":"zavaroza-telemetry"}
std::string dispatch_body(std::string_view record_json);

}  // namespace zq::telemetry
