// The heatmap renderers, one per style. Each takes the record and returns the
// whole page, or the empty text (taking no page id) when there is nothing to
// draw. The presets are the common renderer on a copy with a few fields changed.
#pragma once
#include <string>
#include <vector>

#include "plot/statistical/heatmap/common.hpp"
#include "plot/statistical/heatmap/options.hpp"

namespace zq::plot {

std::string heatmap_render_annotated(const HeatmapOptions& o);
std::string heatmap_render_categorical(const HeatmapOptions& o);
std::string heatmap_render_log(const HeatmapOptions& o);
std::string heatmap_render_binned(const HeatmapOptions& o);
std::string heatmap_render_diverging(const HeatmapOptions& o);
std::string heatmap_render_smooth(const HeatmapOptions& o);
std::string heatmap_render_contour(const HeatmapOptions& o);
std::string heatmap_render_calendar(const HeatmapOptions& o);
std::string heatmap_render_confusion(const HeatmapOptions& o);

std::string heatmap_render_uneven(const HeatmapOptions& o);
std::string heatmap_render_cluster(const HeatmapOptions& o);
std::string heatmap_render_bubble(const HeatmapOptions& o);
std::string heatmap_render_marginal(const HeatmapOptions& o);
std::string heatmap_render_pivot(const HeatmapOptions& o);

// The weights the uneven style draws with when none are given.
std::vector<double> heatmap_uneven_column_weights(size_t n);
std::vector<double> heatmap_uneven_row_weights(size_t n);

}  // namespace zq::plot
