// The bubble map: countries named by the labels filled by their position in a
// twelve-colour palette and marked with their codes. Three faces: the page, the
// quick chart's fast SVG (circles sized by value on a grid) and the painter.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/hover.hpp"
#include "plot/controller/chart_fn_types.hpp"

namespace zq::plot::map {

// The page; empty when there is no label/value pair. The given cards are used
// when there are any, else one "Valeur" card per element.
std::string bubble_map_render(std::string_view title, std::span<const std::string> labels,
                              std::span<const double> values, int32_t width, int32_t height,
                              const std::vector<html::HoverItem>& hover_items);
// The map SVG (elements carry data-idx); of the values only their count
// counts; empty without a pair.
std::string bubble_map_write_svg(std::span<const double> values, std::span<const std::string> labels, int32_t width,
                                 int32_t height);
void bubble_map_render_fast_svg(std::string& out, std::span<const double> values,
                                std::span<const std::string> palette, int32_t margin, int32_t plot_width,
                                int32_t plot_height, double max_value, bool vertical);
void bubble_map_paint_native(const ChartPaintInput* input);

}  // namespace zq::plot::map
