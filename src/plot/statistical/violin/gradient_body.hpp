// The aurora and deluxe styles: outlines filled and stroked with a vertical
// two-colour gradient of their own, under a halo filter, with inner boxes.
// The two differ only in the look.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/violin/options.hpp"

namespace zq::plot {

struct GradientPair {
  uint32_t bottom;
  uint32_t top;
};

struct GradientViolinLook {
  GlowFilter filter;
  std::string_view gradient_prefix;  // "aurg": ids aurg0, aurg1, ...
  std::span<const GradientPair> pairs;
  double fill_opacity;
  double stroke_width;
};

std::string violin_render_gradient(const ViolinOptions& options, const GradientViolinLook& look);

}  // namespace zq::plot
