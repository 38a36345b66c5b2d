// The heatmap's style words and dispatcher: both read the family's style
// table (descriptor.cpp).
#include "plot/statistical/heatmap/options.hpp"

namespace zq::plot {

uint8_t heatmap_parse_variant(std::string_view name) { return kHeatmapStyles.parse(name); }

std::string heatmap_render_variant(const HeatmapOptions& options) { return kHeatmapStyles.render(options.style, options); }

}  // namespace zq::plot
