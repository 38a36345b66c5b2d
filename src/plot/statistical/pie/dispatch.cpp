#include <algorithm>
#include <vector>

#include "html/hover.hpp"
#include "html/page.hpp"
#include "plot/default/common.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/pie/options.hpp"
#include "plot/statistical/pie/renderers.hpp"

namespace zq::plot {

PieStyle pie_parse_variant(std::string_view word) { return kPieStyles.parse(word); }

namespace {

bool sorts_its_slices(PieStyle style) {
  return style != PieStyle::Subplots && style != PieStyle::Proportional && style != PieStyle::Nested;
}

}  // namespace

std::string pie_render_svg(const PieOptions& o) { return kPieStyles.render(o.style, o); }

std::string pie_page_around(const PieOptions& o, std::string_view svg) {
  // A single pie draws its slices in sort order, and the card at data-idx i
  // is the card of the slice drawn at i. A grid with no series draws the
  // basic pie, and so sorts too.
  const bool single = sorts_its_slices(o.style) || (o.style != PieStyle::Nested && o.series.empty());
  const size_t n = std::min(o.labels.size(), o.values.size());
  const std::string_view word = o.view_order.empty() || o.view_order == "none" ? o.sort_order : o.view_order;
  const DrawOrder order = single ? draw_order(n, o.values, o.labels, word) : DrawOrder{};
  // The slices' rings let the page sweep them again over what is shown.
  std::string marked;
  if (svg.find(" data-ring=\"") != std::string_view::npos && svg.starts_with("<svg")) {
    marked.reserve(svg.size() + 20);
    marked.append("<svg data-zq-pie=\"1\"");
    marked.append(svg.substr(4));
    svg = marked;
  }
  // The page closes the SVG after what the page style adds to it (a
  // theme's filter definitions); the pie's renderers close their own.
  if (svg.ends_with("</svg>")) svg.remove_suffix(6);
  // Subplot cells number their slices cell after cell; each slice of label
  // i shows label i's card.
  if ((o.style == PieStyle::Subplots || o.style == PieStyle::Proportional) && !o.series.empty() &&
      !o.hover_items.empty()) {
    const size_t slots = pie_subplot_slots(o);
    std::vector<html::HoverItem> cells;
    cells.reserve(slots * o.series.size());
    for (size_t k = 0; k < o.series.size(); ++k)
      for (size_t i = 0; i < slots; ++i) cells.push_back(i < o.hover_items.size() ? o.hover_items[i] : html::HoverItem{});
    return page_around_open_svg(o.title, svg, html::hover_items_to_json(cells));
  }
  return page_around_open_svg(o.title, svg, hover_json_in_order(o.hover_items, order, n));
}

std::string pie_render_variant(const PieOptions& o) { return pie_page_around(o, pie_render_svg(o)); }

}  // namespace zq::plot
