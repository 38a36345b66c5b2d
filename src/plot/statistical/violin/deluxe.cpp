// Deluxe style: cool gradients under a wider, stronger halo.
#include <algorithm>
#include <array>

#include "plot/statistical/violin/gradient_body.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

namespace {
// Each pair is the bottom colour, then the top one; the bottom colour also stands for the violin
// in the legend.
constexpr std::array<GradientPair, 6> kDeluxePairs = {{{0x06b6d4, 0x6366f1},
                                                       {0x10b981, 0x0ea5e9},
                                                       {0xa855f7, 0x06b6d4},
                                                       {0xf43f5e, 0x8b5cf6},
                                                       {0x0ea5e9, 0x10b981},
                                                       {0xf59e0b, 0xef4444}}};
}  // namespace

std::string violin_render_deluxe(const ViolinOptions& o) {
  // Fill and stroke are raised from the caller's values but capped: the defaults 0.55 and 1.4
  // become 0.75 and 1.9, while an opacity of 0.8 stops at 0.92 and a width of 2.2 at 2.5.
  const GradientViolinLook look{{"dlxvf", "-80%", "-10%", "260%", "120%", "5"}, "dlxvg", kDeluxePairs,
                                std::min(o.fill_opacity + 0.2, 0.92), std::min(o.stroke_width + 0.5, 2.5)};
  return violin_render_gradient(o, look);
}

}  // namespace zq::plot
