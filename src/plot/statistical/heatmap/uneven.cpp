// Columns of different widths and rows of different heights: the caller's
// weights, or a fixed irregular pattern for a side that has none.
#include <cmath>

#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

std::vector<double> heatmap_uneven_column_weights(size_t n) {
  std::vector<double> w(n);
  for (size_t j = 0; j < n; ++j) w[j] = std::fabs(std::sin(1.31 * static_cast<double>(j))) * 1.6 + 1.0;
  return w;
}

std::vector<double> heatmap_uneven_row_weights(size_t n) {
  std::vector<double> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = std::fabs(std::cos(0.83 * static_cast<double>(i))) * 1.4 + 1.0;
  return w;
}

std::string heatmap_render_uneven(const HeatmapOptions& o) {
  const HeatmapShape shape = heatmap_shape(o);
  // Generated only for a chart that is drawn: the pattern is one weight per
  // label, and the labels alone do not bound what they would cost.
  if (!shape.drawable(o.matrix)) return "";
  std::vector<double> cols, rows;
  HeatmapOptions copy = o;
  if (o.col_weights.empty()) {
    cols = heatmap_uneven_column_weights(shape.cols);
    copy.col_weights = cols;
  }
  if (o.row_weights.empty()) {
    rows = heatmap_uneven_row_weights(shape.rows);
    copy.row_weights = rows;
  }
  return heatmap_render_common(copy);
}

}  // namespace zq::plot
