/*
 * Hands an open SVG to page_around_open_svg, which closes it, and joins two value lists into one.
 */
#include "plot/statistical/common/page_close.hpp"

#include "plot/statistical/common/page_style.hpp"

namespace zq::plot {

std::string svg_close_and_wrap_page(std::string svg, std::string_view title, std::string_view hover_json) {
  return page_around_open_svg(title, svg, hover_json);
}

std::vector<double> waterfall_collect_values(std::span<const double> first, std::span<const double> second) {
  std::vector<double> all;
  // Room for both lists at once, so neither insert reallocates.
  all.reserve(first.size() + second.size());
  all.insert(all.end(), first.begin(), first.end());
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

}  // namespace zq::plot
