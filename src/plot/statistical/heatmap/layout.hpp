// The geometry of the common renderer, computed once per chart and read by
// its colour bar and contour marks.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plot/statistical/heatmap/colour_scale.hpp"
#include "plot/statistical/heatmap/common.hpp"

namespace zq::plot {

struct HeatmapLayout {
  HeatmapShape shape;
  HeatmapRange range;
  double lnlo = 0.0;
  double lnrange = 1e-12;
  bool bar_right = false;
  int32_t width = 0;   // W
  int32_t height = 0;  // H
  int32_t pw = 0;      // plot width
  int32_t ph = 0;      // plot height
  int32_t xr = 0;      // where the right bar and right-aligned labels start
  std::vector<int32_t> x_edges;  // C + 1 column edges from the matrix's left
  std::vector<int32_t> y_edges;  // R + 1 row edges from the matrix's top
};

inline constexpr int32_t kHeatmapLeft = 100;
inline constexpr int32_t kHeatmapTop = 88;

void heatmap_write_contours(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g);
void heatmap_write_contour_path(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g);
void heatmap_write_colour_bar(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g,
                              const HeatmapColours& colours);

}  // namespace zq::plot
