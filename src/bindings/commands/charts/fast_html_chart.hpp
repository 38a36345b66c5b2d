// The lean bar-chart page of `build_html_chart`: fixed 1200 x 600 canvas,
// one coloured bar per value, the data left in window.__ZAVAROZA_STATE__.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/options.hpp"

namespace zq::charts {

// How the state script writes a value: the shortest plain decimal
// (build_html_chart) or rounded to two decimals (the C fast exporter). A
// value that is not finite is written null either way.
enum class StateNumber : uint8_t { PlainDecimal, TwoDecimals };

// One bar per label and value (the shorter list decides); the empty text
// when there is no bar.
std::string fast_chart_page(std::string_view title, std::span<const std::string> labels,
                            std::span<const double> values, StateNumber form = StateNumber::PlainDecimal);

// The page of the options' title, labels and values; never fails.
std::string html_chart_page(const All& options);
// The same from the chart options text.
std::string build_html_chart_impl(std::string_view options_json);

}  // namespace zq::charts
