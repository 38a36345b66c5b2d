/*
 * Measures charts and writes the media rules that take columns away from a grid as the view
 * narrows.
 */
#include "html/grid_columns.hpp"

#include <algorithm>

#include "html/page.hpp"

namespace zq::html {

uint64_t readable_cell_width(uint64_t chart_width) { return chart_width * 45 / 100; }

uint64_t widest_chart(std::span<const std::string_view> pages) {
  uint64_t widest = 0;
  for (std::string_view page : pages) {
    const int64_t w = svg_read_size(page).first;
    if (w > 0) widest = std::max<uint64_t>(widest, static_cast<uint64_t>(w));
  }
  return widest;
}

std::string narrow_column_rules(std::string_view selector, uint64_t cols, int64_t gap, uint64_t min_cell) {
  std::string out;
  if (cols <= 1 || min_cell == 0) return out;
  const uint64_t g = gap > 0 ? static_cast<uint64_t>(gap) : 0;
  cols = std::min<uint64_t>(cols, 12);
  // From the widest view that is too narrow to the narrowest: the last rule
  // that matches wins.
  for (uint64_t c = cols - 1; c >= 1; --c) {
    // The width c + 1 columns need, with c + 2 gaps because the padding adds one at each side; one
    // pixel less gets c columns. With cols 3, min_cell 200 and gap 10, two columns start at 639 px
    // and one at 429 px.
    const uint64_t needed = (c + 1) * min_cell + (c + 2) * g;
    out += "@media (max-width:" + std::to_string(needed - 1) + "px){";
    out.append(selector);
    out += "{grid-template-columns:repeat(" + std::to_string(c) + ",1fr)}}";
  }
  return out;
}

}  // namespace zq::html
