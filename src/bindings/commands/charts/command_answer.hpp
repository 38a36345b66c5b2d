// Shared pieces of the JSON commands of the chart command core.
#pragma once
#include <string>
#include <string_view>

#include "core/text/json/reader.hpp"

namespace zq::charts {

// {"error":message,"ok":false}
std::string error_answer(std::string_view message);
// "invalid JSON: " and the reader's message with its position.
std::string invalid_json_answer(const json::Error& e, const json::Reader& r);

}  // namespace zq::charts
