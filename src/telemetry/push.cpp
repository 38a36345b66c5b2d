/*
 * Uploads the stored event log in three steps for the caller to run in order: prepare_push builds
 * the request, send_push posts it, and finish_push hands the sent text to the store for removal.
 * Sending removes nothing itself, so the caller must check the outcome before finishing.
 */
#include "telemetry/push.hpp"

#include "telemetry/events.hpp"
#include "telemetry/machine_facts.hpp"
#include "telemetry/store.hpp"

namespace zq::telemetry {

std::optional<PreparedPush> prepare_push(std::string_view token) {
  auto text = read_log_text();
  if (!text) return std::nullopt;
  std::vector<json::Value> events = parse_log_events(*text);
  if (events.empty()) return std::nullopt;
  PreparedPush push;
  push.event_count = events.size();
  // Must run before std::move(events) below gives the list away.
  json::Value system = system_of_first_event(events);
  json::Value body = json::Value::object({
      {"events", json::Value::array(std::move(events))},
      {"secret", json::Value::string(std::string(token))},
      {"system", std::move(system)},
  });
  push.body = json::to_text(body, json::KeyOrder::Sorted);
  // The raw text is kept so that finish_push can name exactly what was sent.
  push.sent_text = std::move(*text);
  return push;
}

HttpOutcome send_push(std::string_view endpoint, const PreparedPush& push) {
  return http_post_json(endpoint, {"Content-Type: application/json", std::string(kUserAgentHeader)}, push.body,
                        kPushLimits);
}

void finish_push(const PreparedPush& push) { (void)remove_sent_prefix(push.sent_text); }

}  // namespace zq::telemetry
