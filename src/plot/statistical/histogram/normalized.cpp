#include <algorithm>
#include <cmath>
#include <limits>

#include "ml/linalg/parallel.hpp"
#include "plot/statistical/common/sample_stats.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/histogram/binning.hpp"
#include "plot/statistical/histogram/common.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

namespace {

constexpr size_t kCurvePoints = 96;

// Rule-of-thumb Gaussian estimate over the finite values only, so that one
// NaN does not flatten the curve (the bars leave it out too).
struct KdeInput {
  std::vector<double> values;
  double inverse_bandwidth;
  double factor;
};

KdeInput kde_input(std::span<const double> all) {
  KdeInput k;
  k.values.reserve(all.size());
  for (double v : all)
    if (std::isfinite(v)) k.values.push_back(v);
  const double m = static_cast<double>(k.values.size());
  const double sd = finite_deviation(k.values, finite_mean(k.values), m);
  const double spread = sd >= 1e-9 ? sd : 1e-9;  // a NaN deviation counts as below the floor
  double h = std::max(1.06 * spread * std::pow(m, -0.2), 1e-9);
  if (std::isinf(h)) h = std::min(spread * (1.06 * std::pow(m, -0.2)), std::numeric_limits<double>::max());
  k.inverse_bandwidth = 1.0 / h;
  k.factor = 1.0 / (h * 2.5066282746310002 * m);
  if (k.factor == 0.0) k.factor = (k.inverse_bandwidth / 2.5066282746310002) / m;  // h near 1.8e308
  return k;
}

}  // namespace

std::vector<double> histogram_kde_curve(std::span<const double> grid, std::span<const double> values,
                                        double inverse_bandwidth, double factor) {
  std::vector<double> curve(grid.size());
  auto point = [&](size_t k) {
    const double x = grid[k];
    double s = 0.0;
    for (double v : values) {
      const double z = (x - v) * inverse_bandwidth;
      const double e = (z * -0.5) * z;
      // Below -746 the exponential rounds to exactly 0, and adding 0 changes
      // no bit of the sum: the far values cost a compare, not an exp.
      if (!(e < -746.0)) {
        s += std::exp(e);
      } else if (std::isinf(z)) {
        // x - v overflowed (values near -1.8e308 and +1.8e308): in shares.
        const double zs = x * inverse_bandwidth - v * inverse_bandwidth;
        const double es = (zs * -0.5) * zs;
        if (!(es < -746.0)) s += std::exp(es);
      }
    }
    curve[k] = s * factor;
  };
  // Each point is one ordered sum, so splitting the points changes no byte.
  if (values.size() * grid.size() >= 200000) ml::linalg::for_each_index(grid.size(), point);
  else
    for (size_t k = 0; k < grid.size(); ++k) point(k);
  return curve;
}

std::string histogram_render_normalized(const HistogramOptions& o) {
  const std::optional<HistogramBins> binned = histogram_binned(o);
  if (!binned) return {};
  const HistogramBins& bins = *binned;
  const size_t n = bins.size();
  uint64_t counted = 0;
  for (uint64_t c : bins.counts) counted += c;
  const double total = static_cast<double>(counted);
  const double bin_w = bins.edges[1] - bins.edges[0] > 0 ? bins.edges[1] - bins.edges[0] : 1e-12;
  std::vector<double> density(n);
  for (size_t i = 0; i < n; ++i) density[i] = (static_cast<double>(bins.counts[i]) / total) / bin_w;

  const double lo = bins.edges[0], hi = bins.edges[n];
  std::vector<double> grid(kCurvePoints);
  for (size_t k = 0; k < kCurvePoints; ++k) {
    grid[k] = (static_cast<double>(k) * (hi - lo)) / 95.0 + lo;
    // Edges near -1.8e308 and +1.8e308: the same point between them.
    if (!std::isfinite(grid[k])) grid[k] = interpolate(lo, hi, static_cast<double>(k) / 95.0);
  }
  const KdeInput kde = kde_input(o.values);
  const std::vector<double> curve = histogram_kde_curve(grid, kde.values, kde.inverse_bandwidth, kde.factor);

  double ymax = 0.0;
  for (double d : density)
    if (d > ymax) ymax = d;
  for (double d : curve)
    if (d > ymax) ymax = d;
  // Wide data (1e12, 1e308) have densities far below 1e-9: the axis is
  // theirs; only no density at all takes a floor.
  if (!(ymax > 0.0)) ymax = 1e-9;
  // The density axis: five steps of 0 to the highest density while they
  // read right, else 1-2-5 steps.
  ValueAxisRequest q;
  q.data.include(0.0);
  q.data.include(ymax);
  q.baseline = true;
  q.proposal = {0.0, ymax, 5, push_y_tick_label};
  q.suffix_from_1e4 = true;
  q.label_room = 52;
  const ValueAxis densities = value_axis(q);
  ymax = histogram_axis_top(densities);

  ChartCanvas c = histogram_canvas(o, {56, 36, 20, 46});
  histogram_open(c, o, n * 240 + 19120);
  svg_write_y_ticks(c, densities, o.gridlines);
  histogram_axes_and_titles(c, o);

  const HistogramEdgeAxis edges = histogram_edges_below(c, bins.edges);
  const int32_t bar_w = histogram_bar_width(edges.slot, o.bar_gap);
  const std::string opacity = histogram_opacity_text(o.fill_alpha);
  const int32_t base = sat_sum(int64_t{c.plot_height} + 36);
  {
    MarkWriter w(c.out);
    for (size_t i = 0; i < n; ++i) {
      const int32_t h = histogram_bar_length(c.plot_height, density[i], ymax);
      char* p = w.begin(MarkWriter::kElementRoom);
      p = put_bin_rect_start(p, i, bins.edges[i], bins.edges[i + 1]);
      p = put_lit(p, " data-kv-Density=\"");
      p = put_value_text(p, density[i]);  // 8e-13 of wide data, not 0.00
      p = put_lit(p, "\" data-kv-Count=\"");
      p = put_int(p, histogram_count_i32(bins.counts[i]));
      p = put_lit(p, "\"");
      p = put_bin_bar_box(p, kUpright, base, h, edges.at(i, 56), bar_w, o.bar_colour, opacity);
      w.end(p);
    }
    w.lit("<path d=\"");
    const double span = hi - lo > 0 ? hi - lo : 1e-12;
    for (size_t k = 0; k < kCurvePoints; ++k) {
      const int32_t x = edges.design ? sat_sum(int64_t{sat_i32(c.plot_width * ((grid[k] - lo) / span))} + 56)
                                     : sat_sum(int64_t{56} + sat_i32(edges.axis.fraction(grid[k]) * c.plot_width));
      const int32_t y = sat_sum(int64_t{base} - histogram_bar_length(c.plot_height, curve[k], ymax));
      char* p = w.begin(64);
      p = k == 0 ? put_lit(p, "M") : put_lit(p, " L");
      p = put_int(p, x);
      *p++ = ' ';
      p = put_int(p, y);
      w.end(p);
    }
    w.lit("\" fill=\"none\" stroke=\"#f59e0b\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>");
    histogram_write_edge_ticks_below(w, c, edges, bins.edges);
  }
  return histogram_close(c, histogram_hover_json(o));
}

}  // namespace zq::plot
