// Byte comparison of the SVG parts of two chart pages.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zq::charts {

// From the first "<svg" through the end of the first "</svg>" after it;
// empty when either is missing. Plain substring search, so an inner svg's
// closing tag ends the cut.
std::string_view extract_svg_run(std::string_view text);

struct SvgDiff {
  size_t common_prefix = 0;
  bool identical = true;
  double similarity = 1.0;
  size_t size_a = 0;
  size_t size_b = 0;
};
SvgDiff compare_svg_runs(std::string_view page_a, std::string_view page_b);

// The comparison answer of two pages: common_prefix, identical, ok,
// similarity, size_a, size_b.
std::string chart_diff_pages(std::string_view a, std::string_view b);

// {"a":page,"b":page} (or ["a","b"]) in, the comparison answer out, or
// {"error":"invalid JSON","ok":false}; never fails.
std::string chart_diff_impl(std::string_view input_json);

}  // namespace zq::charts
