// The telemetry's use of the shared JSON writers.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace zq::telemetry {

// TEMPORARY until the shared writer lands.
inline void append_json_string(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    if (c == '"' || c == '\\') { out.push_back('\\'); out.push_back(c); }
    else if (static_cast<unsigned char>(c) < 0x20) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); out += b; }
    else out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace zq::telemetry
