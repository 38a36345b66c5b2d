// The heatmap command: options JSON text in, finished page out, never failing
// (an unreadable text draws with every default, which is no page at all).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_heatmap_impl(std::string_view options_json);
// The same over the options record (the Python path).
std::string heatmap_page(const All& options);

}  // namespace zq::charts
