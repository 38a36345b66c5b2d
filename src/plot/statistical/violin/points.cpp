// Points style: a light outline with every sample as a jittered dot over it.
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_points(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  if (!page) return {};
  // A constant start rather than a random seed, so the same options place the dots alike on every
  // run. It lives outside the lambda so that one variable serves all the violins.
  uint64_t state = 0x9e3779b97f4a7c15;
  violin_for_each_slot(*page, o, o.palette, [&](const ViolinSlot& s) {
    const auto pairs = violin_hover_pairs(*page, s.group);
    // The fill is thinned so the dots stand out: the default 0.55 becomes 0.2475.
    violin_write_body(page->canvas, s.cx, s.hw, ViolinSide::Both, s.density.curve, s.density.max, s.colour,
                      o.fill_opacity * 0.45, o.stroke_width, static_cast<int32_t>(s.index), s.group.name, pairs,
                      s.density.extent);
    violin_write_jittered_points(page->canvas, s.cx, s.hw, s.group, page->scale(), s.colour, o.jitter,
                                 state);
    violin_write_category_label(*page, s.index, s.cx);
  });
  return violin_page_finish(*page, o, o.palette);
}

}  // namespace zq::plot
