// The lean bar-chart page of `build_html_chart`: fixed 1200 x 600 canvas,
// one coloured bar per value, the data left in window.__ZAVAROZA_STATE__.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zq::charts {

// Empty text when there is no bar.
std::string fast_chart_page(std::string_view title, const std::vector<std::string>& labels,
                            const std::vector<double>& values);

// Chart options text in (title, labels, values); never fails.
std::string build_html_chart_impl(std::string_view options_json);

}  // namespace zq::charts
