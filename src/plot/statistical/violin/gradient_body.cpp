/*
 * Draws a whole violin page in which each body is filled and stroked with its own two-colour
 * gradient, as set by the look passed in. The gradients and the halo filter are defined first,
 * then each slot refers to them by id while its body, inner box and label are written. The legend
 * colours are collected in the gradient loop, so that loop has to run before the slots are walked.
 */
#include "plot/statistical/violin/gradient_body.hpp"

#include <vector>

#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_gradient(const ViolinOptions& o, const GradientViolinLook& look) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  if (!page) return {};
  ChartCanvas& c = page->canvas;
  const size_t n = page->groups.size();
  std::vector<uint32_t> legend(n);
  c.out.append("<defs>");
  svg_write_glow_filter(c.out, look.filter);
  for (size_t i = 0; i < n; ++i) {
    // Pairs repeat when there are more violins than pairs; the list must not be empty, since its
    // size is the divisor.
    const GradientPair& pair = look.pairs[i % look.pairs.size()];
    legend[i] = pair.bottom;
    // The direction is upwards, so offset 0 is the foot of the body.
    const GradientStop stops[] = {{"0", pair.bottom, ""}, {"1", pair.top, ""}};
    svg_write_linear_gradient(c.out, look.gradient_prefix, i, GradientDirection::Up, stops);
  }
  c.out.append("</defs>");
  violin_for_each_slot(*page, o, legend, [&](const ViolinSlot& s) {
    const auto pairs = violin_hover_pairs(*page, s.group);
    violin_write_body_open(c, s.cx, s.hw, ViolinSide::Both, s.density.curve, s.density.max,
                           static_cast<int32_t>(s.index), s.group.name, pairs, s.density.extent);
    // Built once and used for both fill and stroke; prefix and index must give the same id as in
    // the defs loop.
    std::string paint = "url(#";
    paint.append(look.gradient_prefix);
    push_u64(paint, s.index);
    paint.push_back(')');
    c.out.append(" fill=\"").append(paint).append("\" fill-opacity=\"");
    push_fixed2(c.out, look.fill_opacity);
    c.out.append("\" stroke=\"").append(paint).append("\" stroke-width=\"");
    push_fixed2(c.out, look.stroke_width);
    c.out.append("\" filter=\"url(#").append(look.filter.id).append(")\"/>");
    violin_write_inner_box(c, s.cx, s.body_hw(), s.group, page->scale());
    violin_write_category_label(*page, s.index, s.cx);
  });
  return violin_page_finish(*page, o, legend);
}

}  // namespace zq::plot
