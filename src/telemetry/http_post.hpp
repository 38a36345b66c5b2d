// One blocking JSON POST (and a plain GET) over libcurl with the telemetry's safety rules:
// HTTPS with peer and host verification (plain HTTP only to a loopback
// address), no redirects, connect and total time limits. Error texts name the
// failure kind only, never the URL (so no user-info, query or token).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::telemetry {

struct HttpLimits {
  long connect_ms;
  long total_ms;
};

struct HttpOutcome {
  bool answered = false;  // a response head arrived; `status` holds its code
  long status = 0;
  std::string error;      // why no answer arrived, when `answered` is false
};

// Why `url` may not be posted to, or nothing when it may.
std::optional<std::string> refuse_endpoint(std::string_view url);

// Sends `body` with the headers ("Name: value", in order). The response body
// is discarded.
HttpOutcome http_post_json(std::string_view url, const std::vector<std::string>& headers, std::string_view body,
                           HttpLimits limits);

struct HttpBody {
  bool answered = false;
  long status = 0;
  std::string body;  // empty unless the whole body arrived within max_bytes
  bool too_large = false;
};

// A plain GET of an http or https address (redirects too, at most 5), TLS
// peer and host verified, within the time limits; a body above `max_bytes`
// is cut off and marked too large.
HttpBody http_get(std::string_view url, HttpLimits limits, size_t max_bytes);

}  // namespace zq::telemetry
