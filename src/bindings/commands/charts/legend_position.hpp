// The legend-position step of the chart finishers: one script block that
// stores the wanted side and runs the legend layout script in the browser.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zq::charts {

extern const std::string_view kLegendPositionScript;

// "top", "left", "right" or "bottom" exactly; every other text is "right".
std::string_view legend_side(std::string_view requested);

// Replaces the first "</body>" by the block; absent position or no
// "</body>" leaves the page as it is.
std::string insert_legend_position_block(std::string page, const std::optional<std::string>& legend_position);

}  // namespace zq::charts
