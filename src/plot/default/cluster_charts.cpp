/*
 * Builds the k-means and DBSCAN pages by giving each point a group and handing the groups to the
 * shared canvas page writer. Both charts take one path: plot_of fixes the geometry and axes,
 * read_axes encodes the values, pack_groups sorts point indices into groups and write_page adds
 * the ticks and emits the page. Those steps fill a PageData that points at the axis values, so
 * these must live until write_page returns. Empty input gives an empty string.
 */
#include "plot/default/cluster_charts.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "html/escape.hpp"
#include "html/page.hpp"
#include "ml/cluster/kmeans.hpp"
#include "plot/default/canvas_page.hpp"
#include "plot/default/scatter.hpp"
#include "plot/default/scatter/dbscan_engine.hpp"
#include "plot/statistical/common/svg_text.hpp"

namespace zq::plot {

void kmeans_js_escape(std::string& out, std::string_view text) { html::append_js_single_quoted(out, text, "\\x3c"); }

namespace {

// The smallest canvas that leaves a plot area: 246 columns hold the ticks
// and the legend, 84 rows the title and the x ticks.
constexpr int32_t kMinWidth = 247, kMinHeight = 85;
// Above this many points each group keeps one point per pixel.
constexpr size_t kDedupPoints = 50000;

using canvas::Extent;
using canvas::extent_of;

struct Plot {
  int32_t left, top, width, height, plot_w, plot_h;
  canvas::PageAxes axes;  // the points are placed by their min and range
  double sx() const { return plot_w / axes.range_x; }
  double sy() const { return plot_h / axes.range_y; }
};

Plot plot_of(int32_t left, int32_t top, int32_t width, int32_t height, std::span<const double> x,
             std::span<const double> y, bool y_title) {
  // The minimum sizes leave one column and one row after the fixed margins; a height of 500 leaves
  // 416 rows. left is only a starting value: page_axes returns the final left edge and plot width,
  // so both are copied back below.
  Plot p{left, top, std::max(width, kMinWidth), std::max(height, kMinHeight), 0, 0, {}};
  p.plot_h = p.height - 84;
  p.axes = canvas::page_axes(x, y, left, p.width - 246, p.width, y_title ? 20 : 0);
  p.left = p.axes.left;
  p.plot_w = p.axes.plot_w;
  return p;
}

// The points' card values per group, in input order; above 50,000 points a
// group keeps only the first point of each pixel the page draws it on.
template <class GroupOf>
void pack_groups(canvas::PageData& d, const Plot& p, const canvas::AxisValues& xs, const canvas::AxisValues& ys,
                 size_t n, size_t groups, GroupOf&& group_of) {
  d.x = &xs;
  d.y = &ys;
  d.members.assign(groups, {});
  std::unordered_set<uint64_t> seen;
  const bool dedup = n > kDedupPoints;
  const canvas::Placement at(p.axes.min_x, p.axes.range_x, p.axes.min_y, p.axes.range_y, p.plot_w, p.plot_h);
  // Only a starting size: points of different groups may share a pixel, so the set can grow beyond
  // the number of pixels.
  if (dedup) seen.reserve(std::min<size_t>(n, static_cast<size_t>(p.plot_w) * static_cast<size_t>(p.plot_h)));
  for (size_t i = 0; i < n; ++i) {
    const size_t g = group_of(i);
    if (dedup) {
      // Pixels come from the rounded value the page places, not from the input double, so the
      // points dropped are ones that would cover a kept point of their group.
      const int16_t px = at.px(xs.placed(i)), py = at.py(ys.placed(i));
      // The group is part of the key, so one group never hides another's point on the same pixel.
      // Group 2 at pixel (5, 7) gives 2·2^40 + 5·2^20 + 7.
      const uint64_t key = (static_cast<uint64_t>(g) << 40) | ((static_cast<uint64_t>(px) & 0xFFFFF) << 20) |
                           (static_cast<uint64_t>(py) & 0xFFFFF);
      if (!seen.insert(key).second) continue;
    }
    d.members[g].push_back(static_cast<uint32_t>(i));
  }
  d.counts.resize(groups);
  // These count the points kept, so above the threshold they can add up to less than n.
  for (size_t g = 0; g < groups; ++g) d.counts[g] = d.members[g].size();
}

// Page head, frame and the page script of `d` (the family's fifths of
// each extent as ticks, while they tell the truth), to the page's end.
std::string write_page(std::string_view title, const Plot& p, size_t n, canvas::PageData& d) {
  canvas::write_page_axes_ticks(d.ticks, p.axes, p.width);
  return canvas::write_canvas_page(title, {html::next_page_id(), p.left, p.top, p.plot_w, p.plot_h, p.width, p.height,
                                           p.axes.min_x, p.axes.min_y, p.axes.range_x, p.axes.range_y, n, title},
                                   d);
}

// A centre in canvas pixels; NaN gives the plot's edge.
int32_t centre_pixel(int32_t origin, double v, int32_t limit) {
  double t = 0.0;
  // NaN is tested first because clamp would pass it through and its conversion to an integer is
  // undefined. The fraction is dropped: origin 56 and v = 120.7 give 176 when the limit allows it.
  if (!std::isnan(v)) t = std::clamp(v, 0.0, static_cast<double>(limit) - 1.0);
  return sat_sum(int64_t{origin} + static_cast<int64_t>(std::clamp(t, -2147483648.0, 2147483647.0)));
}

std::string whole_number(double v) {
  char buf[400];
  // Rounding first sends halves away from zero, so 2.5 prints as 3; formatting alone would round
  // it to even. The largest double has 309 digits and fits the buffer.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::round(v), std::chars_format::fixed, 0);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

}  // namespace

std::string render_kmeans_chart(const KMeansChartOptions& o) {
  const size_t n = std::min(o.x.size(), o.y.size());
  if (n == 0 || o.k == 0) return {};
  std::vector<double> rows(2 * n);
  for (size_t i = 0; i < n; ++i) {
    rows[2 * i] = o.x[i];
    rows[2 * i + 1] = o.y[i];
  }
  const ml::cluster::KMeansResult fit =
      (n > 100000 || o.mini_batch) ? ml::cluster::kmeans_fit_minibatch(rows, n, 2, o.k, o.max_iter, o.batch_size)
                                   : ml::cluster::kmeans_fit_multi_init(rows, n, 2, o.k, o.max_iter, o.tol, 1);
  // Colours, names and groups follow the number of centres the fit returned, which need not be
  // taken to equal k.
  const size_t m = fit.centroids.size() / 2;
  if (m == 0) return {};
  const Plot p = plot_of(56, 36, o.width, o.height, o.x, o.y, !o.y_label.empty());
  canvas::PageData d;
  d.colours = palette_collect_hex_colors(o.palette, 0, m);
  d.names.reserve(m);
  for (size_t j = 0; j < m; ++j) d.names.push_back("Cluster " + std::to_string(j + 1));
  const auto [xs, ys] = canvas::read_axes(o.x.first(n), p.axes.ex.range(), o.y.first(n), p.axes.ey.range());
  pack_groups(d, p, xs, ys, n, m, [&](size_t i) {
    // Labels are forced into [0, m - 1] because pack_groups uses them as an index without a check.
    return std::min(static_cast<size_t>(std::max(fit.labels[i], 0)), m - 1);
  });
  d.centre_x.resize(m);
  d.centre_y.resize(m);
  for (size_t j = 0; j < m; ++j) {
    d.centre_x[j] = centre_pixel(p.left, (fit.centroids[2 * j] - p.axes.min_x) * p.sx(), p.plot_w);
    // Centres are in data units, so they go through the same minimum and scale as the points, with
    // y turned over.
    d.centre_y[j] = centre_pixel(p.top, p.plot_h - (fit.centroids[2 * j + 1] - p.axes.min_y) * p.sy(), p.plot_h);
  }
  d.gridlines = o.gridlines;
  d.title = o.title;
  d.x_label = o.x_label;
  d.y_label = o.y_label;
  d.escape = kmeans_js_escape;
  d.note = "inertia: " + whole_number(fit.inertia);
  return write_page(o.title, p, n, d);
}

std::string dbscan_chart_render(const DbscanChartOptions& o) {
  const size_t n = std::min(o.x.size(), o.y.size());
  if (n == 0) return {};
  // Copies, because normalising serves the labelling alone: eps then applies to columns scaled by
  // their own range, where 15 in a column from 10 to 30 becomes 0.25. The chart below is drawn
  // from the original values.
  std::vector<double> xs(o.x.begin(), o.x.end()), ys(o.y.begin(), o.y.end());
  if (o.normalize) {
    for (auto* v : {&xs, &ys}) {
      const Extent e = extent_of(*v);
      const double r = e.range();
      for (double& t : *v) t = (t - e.min) / r;
    }
  }
  const DbscanResult r = dbscan_labels_2d(xs, ys, o.eps, o.min_samples);
  const size_t noise = static_cast<size_t>(std::count_if(r.labels.begin(), r.labels.end(), [](int32_t l) { return l < 0; }));
  const std::string heading = std::string(o.title) + " \xE2\x80\x94 " + std::to_string(r.n_clusters) +
                              " clusters, " + std::to_string(noise) + " pts bruit (" + std::to_string(n) + " total)";
  return dbscan_render_canvas(heading, o.x, o.y, r.labels, r.n_clusters, o.palette, o.x_label, o.y_label, o.width,
                              o.height, o.gridlines);
}

std::string dbscan_render_canvas(std::string_view heading, std::span<const double> x, std::span<const double> y,
                                 std::span<const int32_t> labels, uint64_t k, std::span<const uint32_t> palette,
                                 std::string_view x_label, std::string_view y_label, int32_t width, int32_t height,
                                 bool gridlines) {
  const size_t n = std::min({x.size(), y.size(), labels.size()});
  if (n == 0) return {};
  // The extra group at the end is the noise, so names and colours need k + 1 entries in that
  // order.
  const size_t groups = static_cast<size_t>(k) + 1;
  const Plot p = plot_of(65, 63, width, height, x, y, !y_label.empty());
  canvas::PageData d;
  d.colours = palette_collect_hex_colors(palette, 0, groups);
  d.names.reserve(groups);
  for (size_t g = 0; g + 1 < groups; ++g) d.names.push_back("Cluster " + std::to_string(g));  // at most 22 bytes
  d.names.emplace_back("Bruit (Noise)");
  const auto [xs, ys] = canvas::read_axes(x.first(n), p.axes.ex.range(), y.first(n), p.axes.ey.range());
  pack_groups(d, p, xs, ys, n, groups, [&](size_t i) {
    const int32_t l = labels[i];
    // With k = 3, labels 0 to 2 are clusters; 3 equals groups - 1 and joins the negative and
    // larger labels in the noise group.
    return (l < 0 || static_cast<uint64_t>(l) > k) ? groups - 1 : static_cast<size_t>(l);
  });
  d.gridlines = gridlines;
  d.title = heading;
  d.x_label = x_label;
  d.y_label = y_label;
  d.escape = js_escape_single_quoted;
  return write_page(heading, p, n, d);
}

}  // namespace zq::plot
