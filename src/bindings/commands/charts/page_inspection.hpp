// Commands that read a finished chart page: compare two pages' SVG, count
// SVG elements, cut the SVG out, and make a data URL of it.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zq::charts {

// From the first "<svg" through the first "</svg>" after it; empty when
// either is missing. Plain substring search, so an inner svg ends the cut.
std::string_view extract_svg_run(std::string_view text);

// Standard Base64 with padding, no line breaks.
std::string base64_encode(std::string_view bytes);

struct SvgDiff {
  size_t common_prefix = 0;
  bool identical = true;
  double similarity = 1.0;
  size_t size_a = 0;
  size_t size_b = 0;
};
SvgDiff compare_svg_runs(std::string_view page_a, std::string_view page_b);

struct PageCounts {
  size_t circles = 0;
  bool has_svg = false;
  size_t paths = 0;
  size_t rects = 0;
  size_t size = 0;
};
PageCounts count_page_elements(std::string_view page);

// The JSON commands; none of them fails.
std::string chart_diff_impl(std::string_view input);        // {"a":page,"b":page}
std::string chart_info_impl(std::string_view input);        // {"html":page}
std::string export_svg_impl(std::string_view input);        // {"html":page}
std::string export_data_url_impl(std::string_view input);   // {"html":page}

}  // namespace zq::charts
