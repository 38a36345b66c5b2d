#include "bindings/commands/charts/legend_position.hpp"

#include "html/find_text.hpp"
#include "html/page.hpp"

namespace zq::charts {

std::string_view legend_side(std::string_view requested) {
  for (std::string_view side : {"top", "left", "right", "bottom"})
    if (requested == side) return side;
  return "right";
}

std::string insert_legend_position_block(std::string page, const std::optional<std::string>& legend_position) {
  if (!legend_position) return page;
  const size_t at = html::find_text(page, "</body>");
  if (at == std::string::npos) return page;
  // The side is one of four plain words, so its script string literal is the
  // word in double quotes.
  std::string block;
  block.reserve(kLegendPositionScript.size() + 64);
  block += "<script>window.__zq_legend_pos__=\"";
  block += legend_side(*legend_position);
  block += "\";";
  block += kLegendPositionScript;
  block += ";</script>";
  page.insert(at, block);
  return html::page_with_bar_layout(std::move(page));
}

}  // namespace zq::charts
