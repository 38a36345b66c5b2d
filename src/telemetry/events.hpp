// The logged events read back as JSON values, and their summary.
#pragma once
#include "core/text/json/value.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zq::telemetry {

// The member `key` of an object (the last of repeated keys), or null.
const json::Value* find_member(const json::Value& object, std::string_view key);

// Every line of `text` that parses as one JSON value, in order.
std::vector<json::Value> parse_log_events(std::string_view text);
// The events of the log; empty when it is missing, unreadable or not UTF-8.
std::vector<json::Value> read_telemetry_events();

// Statistics per method name of its durations (in log order, never empty).
json::Value telemetry_method_stats(const std::map<std::string, std::vector<double>>& durations);
// The summary of a log text: event_count, events, methods, system.
json::Value telemetry_summary_of(const std::vector<json::Value>& events);
// The summary of the log on disk; {"events":[]} when it cannot be read.
json::Value telemetry_summary();
// The seven machine-fact members of the first event (null where missing).
json::Value system_of_first_event(const std::vector<json::Value>& events);

}  // namespace zq::telemetry
