// The JSON side of the telemetry store: reading consent and the logged events.
#include "core/text/json/value.hpp"
#include "telemetry/events.hpp"
#include "telemetry/store.hpp"
#include "telemetry/user_dir.hpp"

namespace zq::telemetry {

const json::Value* find_member(const json::Value& object, std::string_view key) {
  if (object.kind() != json::Value::Kind::Object) return nullptr;
  // Of repeated keys the last one counts, as when the object is written.
  const json::Value* found = nullptr;
  for (const auto& m : object.members())
    if (m.first == key) found = &m.second;
  return found;
}

bool read_telemetry_consent() {
  auto text = read_own_file_text(consent_file_path());
  if (!text) return false;
  try {
    json::Value v = json::parse(*text);
    const json::Value* enabled = find_member(v, "enabled");
    return enabled != nullptr && enabled->kind() == json::Value::Kind::Bool && enabled->as_bool();
  } catch (const json::Error&) {
    return false;
  }
}

std::vector<json::Value> parse_log_events(std::string_view text) {
  std::vector<json::Value> events;
  for (std::string_view line : split_log_lines(text)) {
    try {
      events.push_back(json::parse(line));
    } catch (const json::Error&) {
      // A line that cannot be read is skipped; the rest stays readable.
    }
  }
  return events;
}

std::vector<json::Value> read_telemetry_events() {
  auto text = read_log_text();
  return text ? parse_log_events(*text) : std::vector<json::Value>{};
}

}  // namespace zq::telemetry
