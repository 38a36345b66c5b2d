// Closing a chart's SVG and wrapping it into the interactive page, and the
// value list that frames gather their range from.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "html/page.hpp"

namespace zq::plot {

// Closes the SVG (svg_close) and builds the page around it with the hover
// JSON already in drawing order (hover_json_in_order).
std::string svg_close_and_wrap_page(std::string svg, std::string_view title, std::string_view hover_json);
// The same with the cards as given.
inline std::string svg_close_and_wrap_page(std::string svg, std::string_view title,
                                           std::span<const html::HoverItem> items) {
  return svg_close_and_wrap_page(std::move(svg), title, html::hover_items_to_json(items));
}

// The entries of `first` followed by those of `second`.
std::vector<double> waterfall_collect_values(std::span<const double> first, std::span<const double> second);

}  // namespace zq::plot
