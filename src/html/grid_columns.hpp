// The columns of a grid of chart cells in a narrow view.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zq::html {

// The narrowest cell at which a chart drawn `chart_width` wide still reads
// once scaled into it: a little under half its width.
uint64_t readable_cell_width(uint64_t chart_width);

// The widest chart among the pages (their first SVG's width).
uint64_t widest_chart(std::span<const std::string_view> pages);

// CSS rules for the grid `selector` that has `cols` columns `gap` px apart
// (and as much padding around): where the view is too narrow for `cols` cells
// of `min_cell` px, the grid takes as many columns as fit, down to one. Empty
// for one column.
std::string narrow_column_rules(std::string_view selector, uint64_t cols, int64_t gap, uint64_t min_cell);

}  // namespace zq::html
