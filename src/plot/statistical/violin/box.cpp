// Default style: each outline with a dark inner box, whisker and median dot.
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_box(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  // Without groups there is no page to finish, so the result is an empty string.
  if (!page) return {};
  violin_for_each_slot(*page, o, o.palette, [&](const ViolinSlot& s) {
    const auto pairs = violin_hover_pairs(*page, s.group);
    violin_write_body(page->canvas, s.cx, s.hw, ViolinSide::Both, s.density.curve, s.density.max, s.colour,
                      o.fill_opacity, o.stroke_width, static_cast<int32_t>(s.index), s.group.name, pairs,
                      s.density.extent);
    // Written after the body to lie on top of it. It takes body_hw(), not hw, so the box narrows
    // with a small bell; the body narrows itself through the extent.
    violin_write_inner_box(page->canvas, s.cx, s.body_hw(), s.group, page->scale());
    violin_write_category_label(*page, s.index, s.cx);
  });
  return violin_page_finish(*page, o, o.palette);
}

}  // namespace zq::plot
