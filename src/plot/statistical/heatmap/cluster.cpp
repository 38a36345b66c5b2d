// Rows and columns reordered by their sums, heaviest first, drawn flat. The
// hover cards move with their cells.
#include <cmath>

#include "plot/default/common.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

std::string heatmap_render_cluster(const HeatmapOptions& o) {
  const HeatmapShape shape = heatmap_shape(o);
  if (!shape.drawable(o.matrix)) return "";
  const size_t R = shape.rows, C = shape.cols;
  const std::span<const double> m = o.matrix;
  // Sums of the finite entries (0 when there are none); the shared stable
  // sort keeps ties in input order.
  std::vector<double> row_sums(R, 0.0), col_sums(C, 0.0);
  for (size_t i = 0; i < R; ++i)
    for (size_t j = 0; j < C; ++j)
      if (const double v = m[i * C + j]; std::isfinite(v)) row_sums[i] += v;
  for (size_t j = 0; j < C; ++j)
    for (size_t i = 0; i < R; ++i)
      if (const double v = m[i * C + j]; std::isfinite(v)) col_sums[j] += v;
  const std::vector<size_t> row_order = sort_order_permutation(R, row_sums, {}, "desc");
  const std::vector<size_t> col_order = sort_order_permutation(C, col_sums, {}, "desc");

  const std::vector<std::string> labels = gather_strings_by_index(row_order, o.labels);
  const std::vector<std::string> col_labels = gather_strings_by_index(col_order, shape.col_names);
  std::vector<double> matrix(R * C);
  DrawOrder drawn;  // drawn.perm[k] = input cell drawn at k
  drawn.identity = false;
  drawn.perm.resize(R * C);
  for (size_t a = 0; a < R; ++a)
    for (size_t b = 0; b < C; ++b) {
      const size_t from = row_order[a] * C + col_order[b];
      matrix[a * C + b] = m[from];
      drawn.perm[a * C + b] = from;
    }
  HeatmapOptions copy = o;
  copy.labels = labels;
  copy.col_labels = col_labels;
  copy.matrix = matrix;
  copy.flat_cells = true;
  return heatmap_render_common_with_cards(copy, hover_json_in_order(o.hover_items, drawn, R * C));
}

}  // namespace zq::plot
