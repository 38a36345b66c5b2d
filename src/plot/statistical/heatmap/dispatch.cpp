/*
 * Draws a heatmap in the chosen style by using the options' style number as an index into a table
 * of render functions.
 */
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

// Position is meaning: entry k serves style value k, so the order must follow the style values.
const std::array<HeatmapRenderer, kHeatmapStyleCount> kHeatmapRenderers = {
    heatmap_render_common,   heatmap_render_annotated, heatmap_render_categorical, heatmap_render_uneven,
    heatmap_render_log,      heatmap_render_binned,    heatmap_render_diverging,   heatmap_render_smooth,
    heatmap_render_contour,  heatmap_render_calendar,  heatmap_render_cluster,     heatmap_render_bubble,
    heatmap_render_marginal, heatmap_render_confusion, heatmap_render_pivot,
};

std::string heatmap_render_variant(const HeatmapOptions& options) {
  // An out-of-range style gets the common renderer.
  if (options.style >= kHeatmapRenderers.size()) return heatmap_render_common(options);
  return kHeatmapRenderers[options.style](options);
}

}  // namespace zq::plot
