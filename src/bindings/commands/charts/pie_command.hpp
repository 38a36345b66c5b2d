// The pie commands: options JSON text in, finished page out, never failing
// (an unreadable text draws an empty chart area with every default).
#pragma once
#include <string>
#include <string_view>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

std::string build_pie_impl(std::string_view options_json);
std::string build_pie_chart_impl(std::string_view options_json);
std::string build_donut_chart_impl(std::string_view options_json);
// The same over the options record.
std::string pie_page(const All& options);
std::string pie_chart_page(const All& options);
std::string donut_chart_page(const All& options);
// What of a view their renderers draw (ViewDraws): the single pies and rings
// their slices' order; build_pie as the style it picks.
uint8_t draws_pie_view(const All& options);
inline uint8_t draws_pie_order(const All&) { return kDrawsOrder; }

}  // namespace zq::charts
