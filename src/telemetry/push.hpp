// The caller-driven upload of the whole event log.
#pragma once
#include "telemetry/http_post.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zq::telemetry {

inline constexpr HttpLimits kPushLimits{10000, 30000};

struct PreparedPush {
  std::string sent_text;  // the log text the events were read from
  size_t event_count = 0;
  std::string body;       // {"events":[...],"secret":...,"system":{...}}
};

// Reads the log once; nothing when it holds no event (then nothing is sent).
std::optional<PreparedPush> prepare_push(std::string_view token);
// Sends the body with its two headers.
HttpOutcome send_push(std::string_view endpoint, const PreparedPush& push);
// After an accepted upload: removes what was sent, keeping later lines.
void finish_push(const PreparedPush& push);

}  // namespace zq::telemetry
