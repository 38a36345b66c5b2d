// The chart commands of the line family: `build_line` in its ten styles, the
// multi-line chart and the area chart. Options JSON text in, finished page
// out, never failing.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_line_impl(std::string_view options_json);
std::string line_page(const All& options);
// The gapped style draws a missing number (None, NaN) as a gap in its line.
bool line_draws_gaps(const All& options);
// What of a view build_line's renderers draw (ViewDraws): the margin, but
// for the sparkline grid.
uint8_t draws_line_view(const All& options);
std::string build_multiline_chart_impl(std::string_view options_json);
std::string multiline_chart_page(const All& options);
std::string build_area_chart_impl(std::string_view options_json);
std::string area_chart_page(const All& options);

}  // namespace zq::charts
