/*
 * Resolves a style in two steps: box_render_plan maps it to a renderer and flags, and
 * boxplot_render_variant calls that renderer. Four styles share the box renderer and differ only
 * in their flags, so the plan is where they part.
 */
#include "plot/statistical/boxplot/variant.hpp"

#include "plot/statistical/boxplot/box.hpp"
#include "plot/statistical/boxplot/renderers.hpp"

namespace zq::plot {

BoxStyle box_parse_variant(std::string_view word) { return kBoxplotStyles.parse(word); }

BoxRenderPlan box_render_plan(const BoxplotOptions& o) {
  switch (o.style) {
    case BoxStyle::Basic: return {BoxRenderer::Box, o.notch, o.show_points, false};
    // The omitted flags keep their false defaults; only the Box case of the dispatcher reads them.
    case BoxStyle::Horizontal: return {BoxRenderer::Horizontal};
    case BoxStyle::Notched: return {BoxRenderer::Box, true, o.show_points, false};
    case BoxStyle::Grouped: return {BoxRenderer::Grouped};
    case BoxStyle::Points: return {BoxRenderer::Box, o.notch, true, false};
    // Leaves show_points aside, so all_points stays false whatever the options ask.
    case BoxStyle::Outliers: return {BoxRenderer::Box, o.notch, false, true};
    case BoxStyle::Strip: return {BoxRenderer::Strip};
    case BoxStyle::Violin: return {BoxRenderer::Violin};
    case BoxStyle::LetterValue: return {BoxRenderer::LetterValue};
    case BoxStyle::Rainbow: return {BoxRenderer::Rainbow};
  }
  // Reached only by a style without a case above; the default plan is a box with no flags set.
  return {};
}

std::string boxplot_render_variant(const BoxplotOptions& o) {
  const BoxRenderPlan plan = box_render_plan(o);
  switch (plan.renderer) {
    case BoxRenderer::Box: return boxplot_render_box(o, plan.notch, plan.all_points, plan.outliers_only);
    case BoxRenderer::Horizontal: return boxplot_render_horizontal(o);
    case BoxRenderer::Grouped: return boxplot_render_grouped(o);
    case BoxRenderer::Strip: return boxplot_render_strip(o);
    case BoxRenderer::Violin: return boxplot_render_violin(o);
    case BoxRenderer::LetterValue: return boxplot_render_boxen(o);
    case BoxRenderer::Rainbow: return boxplot_render_rainbow(o);
  }
  return {};
}

}  // namespace zq::plot
