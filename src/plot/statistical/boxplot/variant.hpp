// The box style words, and the dispatcher that sends the options to exactly
// one renderer with the flags of the style.
#pragma once
#include <string>
#include <string_view>

#include "plot/family/descriptor.hpp"
#include "plot/statistical/boxplot/box_options.hpp"

namespace zq::plot {

// The family's styles: the one table the parser and the dispatcher read.
using BoxplotStyles = StyleTable<BoxStyle>;
extern const BoxplotStyles kBoxplotStyles;

// The whole word, byte for byte and case-sensitively; anything else is Basic.
BoxStyle box_parse_variant(std::string_view word);

enum class BoxRenderer : uint8_t { Box, Horizontal, Grouped, Strip, Violin, LetterValue, Rainbow };

// Which renderer draws a style, with the box renderer's three flags.
struct BoxRenderPlan {
  BoxRenderer renderer = BoxRenderer::Box;
  bool notch = false;
  bool all_points = false;
  bool outliers_only = false;
};
BoxRenderPlan box_render_plan(const BoxplotOptions& options);

std::string boxplot_render_variant(const BoxplotOptions& options);

}  // namespace zq::plot
