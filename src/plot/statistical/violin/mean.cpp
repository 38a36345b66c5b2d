// Mean style: each outline with a dashed amber mean line and a median dot.
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_mean(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  if (!page) return {};
  violin_for_each_slot(*page, o, o.palette, [&](const ViolinSlot& s) {
    const ViolinGroupSummary& g = s.group;
    // A design axis on the page turns the exact flag off for all five hover rows, the count
    // included.
    const bool exact = !page->design_axis;
    // Built here rather than by violin_hover_pairs, which other styles use; this list puts the
    // mean first.
    const HoverPair pairs[] = {{"Mean", g.mean, exact}, {"Median", g.median, exact}, {"Q1", g.q1, exact},
                               {"Q3", g.q3, exact}, {"N", static_cast<double>(g.count), exact}};
    violin_write_body(page->canvas, s.cx, s.hw, ViolinSide::Both, s.density.curve, s.density.max, s.colour,
                      o.fill_opacity, o.stroke_width, static_cast<int32_t>(s.index), g.name, pairs, s.density.extent);
    // Written after the body, since later SVG elements paint over earlier ones.
    violin_write_mean_marker(page->canvas, s.cx, s.hw, g, page->scale());
    violin_write_category_label(*page, s.index, s.cx);
  });
  return violin_page_finish(*page, o, o.palette);
}

}  // namespace zq::plot
