/*
 * Lays out the legend and label space for charts of several series, and reorders whole series
 * without splitting them. The permutation from the sort step is also what the hover step expands
 * to single points, so the caller must pass the order it really drew in, or cards end up on the
 * wrong series.
 */
#include "plot/statistical/line/series_chart.hpp"

#include "plot/default/common.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

LegendLayout series_chart_legend(const SeriesChartOptions& o, std::span<const std::string_view> names,
                                 double font_size, double extra) {
  LegendLayoutRequest q;
  q.count = names.size();
  q.x = sat_sum(int64_t{o.width} - 146);
  q.y = 48;
  q.row_pitch = 18;
  q.entry_width = legend_entry_width(names, 18, font_size) + extra;
  q.right = o.width;
  q.bottom = o.height;
  return legend_layout(q);
}

int32_t series_chart_label_bottom(const SeriesChartOptions& o) {
  // An x title takes 16 px off the bottom, no title only 2: a height of 480 gives 464 or 478.
  return sat_sum(int64_t{o.height} - (o.x_label.empty() ? 2 : 16));
}

std::vector<size_t> series_sort_order(std::span<const SeriesRecord> series, std::string_view word) {
  const size_t m = series.size();
  if (word.empty() || word == "none" || m < 2) {
    std::vector<size_t> identity(m);
    for (size_t i = 0; i < m; ++i) identity[i] = i;
    return identity;
  }
  std::vector<double> sums(m);
  std::vector<std::string> names(m);
  for (size_t s = 0; s < m; ++s) {
    // Negative zero is the neutral start for a sum: starting from +0.0 would turn a series of only
    // -0.0 values into +0.0.
    double sum = -0.0;
    for (double v : series[s].values) sum += v;
    sums[s] = sum;
    names[s] = series[s].name;
  }
  return sort_order_permutation(m, sums, names, word);
}

std::string series_hover_json(std::span<const html::HoverItem> items, std::span<const size_t> order, size_t n) {
  DrawOrder draw;
  // Stops at the first series out of place. An unchanged order leaves perm empty and skips the
  // expansion below.
  for (size_t s = 0; s < order.size() && draw.identity; ++s) draw.identity = order[s] == s;
  if (!draw.identity && !items.empty()) {
    // Order {1, 0} with n = 3 expands to 3, 4, 5, 0, 1, 2.
    draw.perm.reserve(order.size() * n);
    for (size_t s : order)
      for (size_t j = 0; j < n; ++j) draw.perm.push_back(s * n + j);
  }
  return hover_json_in_order(items, draw, draw.perm.size());
}

}  // namespace zq::plot
