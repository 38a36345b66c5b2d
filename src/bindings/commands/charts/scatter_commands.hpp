// The scatter chart command: options JSON text in, finished page out, never
// failing.
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// The default scatter renderer unless `variant`, `symbol`, `symbols` or a
// non-empty `color_values` asks for one of the styled scatter charts.
std::string build_scatter_chart_impl(std::string_view options_json);
// The default scatter chart alone (what `plot` and LiveStream draw): width
// 900, height 540 and regression type "linear" unless given.
std::string scatter_default_impl(std::string_view options_json);
// The same two over the options record.
std::string scatter_chart_page(const All& options);
std::string scatter_default_page(const All& options);
// What of a view the renderers draw (ViewDraws): the margin, on the default
// renderer's SVG page.
uint8_t draws_scatter_view(const All& options);

}  // namespace zq::charts
