// The heatmap command: options JSON text in, finished page out, never failing
// (an unreadable text draws with every default, which is no page at all).
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

std::string build_heatmap_impl(std::string_view options_json);

}  // namespace zq::charts
