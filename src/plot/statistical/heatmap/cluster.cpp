// Rows and columns reordered by their sums, heaviest first, drawn flat. The
// hover cards move with their cells.
#include "plot/default/common.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/heatmap/renderers.hpp"

namespace zq::plot {

std::string heatmap_render_cluster(const HeatmapOptions& o) {
  const HeatmapShape shape = heatmap_shape(o);
  if (!shape.drawable(o.matrix)) return "";
  const size_t R = shape.rows, C = shape.cols;
  const std::span<const double> m = o.matrix;
  // Sums of the finite entries; the shared stable sort keeps ties (an empty
  // sum ties with every zero) in input order.
  const std::vector<double> row_sums = heatmap_row_totals(m, R, C), col_sums = heatmap_column_totals(m, R, C);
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
