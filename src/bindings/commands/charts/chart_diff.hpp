// Byte comparison of the SVG parts of two chart pages.
#pragma once
#include <string>
#include <string_view>

namespace zq::charts {

// From the first "<svg" through the end of the first "</svg>" after it;
// empty when either is missing.
std::string_view extract_svg_run(std::string_view text);

// The comparison answer of two pages: common_prefix, identical, ok,
// similarity, size_a, size_b.
std::string chart_diff_pages(std::string_view a, std::string_view b);

// {"a":page,"b":page} in, the comparison answer out; never throws.
std::string chart_diff_impl(std::string_view input_json);

}  // namespace zq::charts
