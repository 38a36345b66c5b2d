// Edits the chart finishers make to a finished page: background with hidden
// axes, and rotation by a quarter, half or three-quarter turn.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::html {

// The finishers' name for page_set_background (same rule, one implementation).
std::string chart_page_set_background(std::string page, std::optional<std::string_view> colour);
std::string page_apply_background_and_axes(std::string page, std::optional<std::string_view> background,
                                           bool show_x_axis, bool show_y_axis);
std::string page_apply_rotation(std::string page, int32_t degrees);

}  // namespace zq::html
