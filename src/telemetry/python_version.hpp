// The interpreter version reported in usage events: set once at import.
#pragma once
#include <string>
#include <string_view>

namespace zq::telemetry {

// Keeps the first text it receives; later calls are ignored.
void set_python_version(std::string_view text);
// The stored text, or "unknown" while none was stored.
std::string python_version();

}  // namespace zq::telemetry
