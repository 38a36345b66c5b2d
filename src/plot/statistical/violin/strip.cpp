// Strip style: the samples as jittered dots only, no density.
#include <algorithm>
#include <cmath>

#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_strip(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  if (!page) return {};
  uint64_t state = 0xd1b54a32d192ed03;
  // At least half the spread, so a strip never stacks its dots on one line.
  const double j = std::isnan(o.jitter) ? 0.5 : std::max(o.jitter, 0.5);
  violin_for_each_slot(
      *page, o, o.palette,
      [&](const ViolinSlot& s) {
        violin_write_jittered_points(page->canvas, s.cx, s.hw, s.group, page->scale(), s.colour, j, state);
        violin_write_category_label(*page, s.index, s.cx);
      },
      false);
  return violin_page_finish(*page, o, o.palette);
}

}  // namespace zq::plot
