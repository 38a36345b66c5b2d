/*
 * Turns the logged events into one JSON object: duration figures by method, the events themselves,
 * their count and the machine facts of the first event. telemetry_summary reads and parses the
 * log, telemetry_summary_of groups durations under method names, and telemetry_method_stats
 * reduces each group to rounded figures. Nothing is kept between calls.
 */
#include "telemetry/events.hpp"
#include "telemetry/machine_facts.hpp"
#include "telemetry/store.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zq::telemetry {

namespace {

using Kind = json::Value::Kind;

double r3(double x) { return std::round(x * 1000.0) / 1000.0; }

bool is_number(const json::Value& v) { return v.kind() == Kind::Int || v.kind() == Kind::UInt || v.kind() == Kind::Float; }

}  // namespace

// Each list must hold at least one value, because the mean divides by n and percentile uses n - 1.
// telemetry_summary_of keeps this rule by creating a list only when it adds a duration.
json::Value telemetry_method_stats(const std::map<std::string, std::vector<double>>& durations) {
  std::vector<json::Value::Member> methods;
  for (const auto& [name, d] : durations) {
    const size_t n = d.size();
    double sum = -0.0, smallest = DBL_MAX, largest = 0.0;
    for (double x : d) {
      sum += x;
      smallest = std::min(smallest, x);
      largest = std::max(largest, x);
    }
    std::vector<double> sorted = d;
    std::sort(sorted.begin(), sorted.end());
    // Picks a stored value without interpolation: of 4 values, q 0.5 gives index 2, the third
    // smallest, and q 0.95 gives 3.8, cut to index 3. The min keeps the index inside the list.
    auto percentile = [&](double q) {
      double k = static_cast<double>(n) * q;
      size_t i = static_cast<size_t>(k);
      return sorted[std::min(n - 1, i)];
    };
    methods.emplace_back(name, json::Value::object({
                                   {"avg_ms", json::Value::number(r3(sum / static_cast<double>(n)))},
                                   {"count", json::Value::uinteger(n)},
                                   {"max_ms", json::Value::number(r3(largest))},
                                   {"min_ms", json::Value::number(r3(smallest))},
                                   {"p50_ms", json::Value::number(r3(percentile(0.5)))},
                                   {"p95_ms", json::Value::number(r3(percentile(0.95)))},
                                   {"p99_ms", json::Value::number(r3(percentile(0.99)))},
                                   {"total_ms", json::Value::number(r3(sum))},
                               }));
  }
  return json::Value::object(std::move(methods));
}

json::Value system_of_first_event(const std::vector<json::Value>& events) {
  std::vector<json::Value::Member> system;
  if (events.empty()) return json::Value::object();
  for (const char* key : {"arch", "available_ram_gb", "cpu_brand", "cpu_count", "os", "python_version", "ram_gb"}) {
    const json::Value* v = find_member(events.front(), key);
    // A missing key becomes null, so the object has the same keys for any non-empty log.
    system.emplace_back(key, v ? *v : json::Value::null());
  }
  return json::Value::object(std::move(system));
}

json::Value telemetry_summary_of(const std::vector<json::Value>& events) {
  std::map<std::string, std::vector<double>> durations;
  for (const json::Value& e : events) {
    const json::Value* d = find_member(e, "duration_ms");
    // An event skipped here adds nothing to the method figures but still counts in event_count and
    // appears in events.
    if (d == nullptr || !is_number(*d)) continue;
    const json::Value* m = find_member(e, "method");
    if (m == nullptr || m->kind() != Kind::String) continue;
    durations[m->as_string()].push_back(d->as_double());
  }
  return json::Value::object({
      {"event_count", json::Value::uinteger(events.size())},
      {"events", json::Value::array(events)},
      {"methods", telemetry_method_stats(durations)},
      {"system", system_of_first_event(events)},
  });
}

json::Value telemetry_summary() {
  auto text = read_log_text();
  // An unreadable log yields only an empty "events"; a readable but empty one yields all four
  // keys.
  if (!text) return json::Value::object({{"events", json::Value::array()}});
  return telemetry_summary_of(parse_log_events(*text));
}

}  // namespace zq::telemetry
