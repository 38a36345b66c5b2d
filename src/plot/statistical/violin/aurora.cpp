// Aurora style: warm-to-cool gradients under a soft halo.
#include <algorithm>
#include <array>

#include "plot/statistical/violin/gradient_body.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

namespace {
constexpr std::array<GradientPair, 5> kAuroraPairs = {
    {{0xf59e0b, 0x6366f1}, {0xf97316, 0x8b5cf6}, {0xef4444, 0x06b6d4}, {0xfbbf24, 0xa855f7}, {0xf43f5e, 0x0ea5e9}}};
}  // namespace

std::string violin_render_aurora(const ViolinOptions& o) {
  // The fill is 0.1 more opaque than asked for, up to 0.85: 0.6 becomes 0.7, while 0.8 and 1.0
  // both become 0.85. The cap keeps the bodies slightly translucent at the highest setting.
  const GradientViolinLook look{{"aurgf", "-60%", "-10%", "220%", "120%", "4"}, "aurg", kAuroraPairs,
                                std::min(o.fill_opacity + 0.1, 0.85), o.stroke_width};
  return violin_render_gradient(o, look);
}

}  // namespace zq::plot
