/*
 * Turns groups of samples into density curves and histograms, and writes the SVG frame in which
 * they are drawn. A renderer first prepares a page (group order, x range, x axis, grid), then
 * computes its curves on that grid, opens the page with the highest value, appends its marks and
 * finishes the page. The steps share one KdePage, and the top value returned on opening is what
 * curve heights are divided by. Curve i belongs to group i throughout, which ties colours, series
 * numbers and legend rows together.
 */
#include "plot/statistical/kde/common.hpp"

#include <algorithm>
#include <cmath>

#include "html/hover.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/sample_stats.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

namespace {
constexpr int32_t kPlotLeft = 56;
}  // namespace

// Integer division keeps the stride at 1 up to 99 samples; 100 samples give 2 and 1000 give 20.
// From 50 samples on, between 50 and 99 of them are used, which bounds the work per grid point.
size_t kde_stride(size_t n) { return n <= 50 ? 1 : n / 50; }

// An automatic bandwidth is computed once from all the samples; the stride thins only the kernel
// sums. The result has one value per grid point.
std::vector<double> kde_evaluate(std::span<const double> samples, std::span<const double> grid, double bandwidth) {
  const double h = bandwidth > 0.0 ? bandwidth : auto_bandwidth(samples);
  const size_t stride = kde_stride(samples.size());
  std::vector<double> curve;
  curve.reserve(grid.size());
  for (double x : grid) curve.push_back(kernel_mean(samples, stride, x, h));
  return curve;
}

// Each group is evaluated on its own, so without a positive bandwidth each gets its own automatic
// one.
std::vector<std::vector<double>> kde_curves_for_groups(std::span<const KdeGroup> groups,
                                                       std::span<const double> grid, double bandwidth) {
  std::vector<std::vector<double>> curves;
  curves.reserve(groups.size());
  for (const auto& g : groups) curves.push_back(kde_evaluate(g.values, grid, bandwidth));
  return curves;
}

std::vector<std::string> kde_group_names(std::span<const KdeGroup> groups) {
  std::vector<std::string> names;
  names.reserve(groups.size());
  for (const auto& g : groups) names.push_back(g.name);
  return names;
}

// The order chosen here fixes every later index, so it must be settled before curves are computed.
// An empty order, "none" or fewer than two groups returns the groups as given.
std::vector<KdeGroup> kde_group_means_order(const KdeOptions& o) {
  if (o.sort_order.empty() || o.sort_order == "none" || o.groups.size() < 2) return o.groups;
  std::vector<double> means;
  means.reserve(o.groups.size());
  for (const auto& g : o.groups) means.push_back(finite_mean(g.values));
  const auto names = kde_group_names(o.groups);
  const auto perm = sort_order_permutation(o.groups.size(), means, names, o.sort_order);
  return gather_by_index<KdeGroup>(perm, o.groups);
}

// Covers grid indices from first up to but not including end, which must lie within both spans;
// ymax must not be zero. With top 42, height 326 and a value of half ymax, y is 368 - 163 = 205.
std::vector<ScreenPoint> kde_curve_to_points(std::span<const double> grid, std::span<const double> curve,
                                             size_t first, size_t end, int32_t left, int32_t top, int32_t width,
                                             int32_t height, const PaddedRange& range, double ymax) {
  std::vector<ScreenPoint> pts;
  // Without the test, end - first would wrap to a huge unsigned number when first is past end.
  pts.reserve(end > first ? end - first : 0);
  const double l = left, t = top, w = width, h = height;
  for (size_t k = first; k < end; ++k) pts.emplace_back(w * range.share(grid[k]) + l, (t + h) - (curve[k] / ymax) * h);
  return pts;
}

double kde_trapezoid_area(std::span<const double> y, std::span<const double> x) {
  double a = 0.0;
  // Writing k + 1 < size rather than k < size - 1 keeps an empty y from wrapping. Fewer than two
  // points give area 0, and x must be at least as long as y.
  for (size_t k = 0; k + 1 < y.size(); ++k) a += (y[k] + y[k + 1]) * 0.5 * (x[k + 1] - x[k]);
  return a;
}

// Starts at 0 and adds one trapezoid per step: y = 0, 1, 0 over x = 0, 1, 2 gives 0, 0.5, 1.
std::vector<double> kde_cumulative_trapezoid(std::span<const double> y, std::span<const double> x) {
  std::vector<double> c(y.size(), 0.0);
  for (size_t i = 1; i < y.size(); ++i) c[i] = (y[i] + y[i - 1]) * 0.5 * (x[i] - x[i - 1]) + c[i - 1];
  return c;
}

std::vector<std::vector<double>> kde_area_normalized_curves(std::span<const KdeGroup> groups,
                                                            std::span<const double> grid, double bandwidth) {
  auto curves = kde_curves_for_groups(groups, grid, bandwidth);
  for (auto& d : curves) {
    const double a = kde_trapezoid_area(d, grid);
    // The floor also keeps an all-zero curve at zero instead of turning it into NaN through 0 / 0.
    const double divisor = a >= 1e-12 ? a : 1e-12;  // NaN falls to the floor
    for (double& v : d) v /= divisor;
  }
  return curves;
}

// Counts values per bin, then divides by count times bin width to get densities. With lo 0, hi 10
// and 5 bins, the value 3 gives t = 1.5 and lands in bin 1; if it is one of 10 values, that bin's
// density is 1 / (10 * 2) = 0.05.
KdeHistogram kde_histogram_density(std::span<const double> values, double lo, double hi, uint64_t n) {
  // The result may hold more bins than asked for, so a caller that loops to its own n must pass at
  // least 5.
  const uint64_t bins = std::max<uint64_t>(n, 5);
  const double w = std::max(hi - lo, 1e-12);
  std::vector<uint64_t> counts(bins, 0);
  const double scale = static_cast<double>(bins) / w;
  // Ends near -1.8e308 and +1.8e308: the width overflows, the bins are
  // found in halves and the width of one taken from its ends.
  const bool wide = !std::isfinite(w);
  // Dividing before subtracting stays finite: ends of -1.7e308 and 1.7e308 with 10 bins give a
  // width of 3.4e307.
  const double bin_width = wide ? hi / static_cast<double>(bins) - lo / static_cast<double>(bins)
                                : w / static_cast<double>(bins);
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    const double t = wide ? scaled_fraction(v, lo, hi) * static_cast<double>(bins) : (v - lo) * scale;
    // The negated comparison also rejects NaN. This check has to come before the cast, since
    // converting a negative or too large double to an unsigned integer is undefined and the result
    // is used as an index.
    if (!(t >= 0.0) || t >= static_cast<double>(bins)) continue;  // outside [lo, lo + w)
    ++counts[static_cast<uint64_t>(t)];
  }
  // Skipped values still count in the divisor, so the bars' total area falls below 1 when there
  // are some. The minimum of 1 avoids a division by zero for empty input.
  const double divisor = static_cast<double>(std::max<size_t>(values.size(), 1)) * bin_width;
  KdeHistogram h;
  h.densities.reserve(bins);
  for (uint64_t c : counts) {
    const double d = static_cast<double>(c) / divisor;
    h.densities.push_back(d);
    if (d > h.max) h.max = d;
  }
  return h;
}

// The result is always above zero, so dividing a curve by it is defined.
double kde_curves_max(std::span<const std::vector<double>> curves) {
  double m = 0.0;
  for (const auto& c : curves)
    for (double v : c)
      if (v > m) m = v;
  return m > 0.0 ? m : 1e-12;  // wide data (1e13, 1e308) have densities far below 1e-12
}

std::optional<KdePage> kde_page_prepare(const KdeOptions& o, uint64_t grid_min) {
  KdePage page;
  page.groups = kde_group_means_order(o);
  if (page.groups.empty()) return std::nullopt;
  std::vector<std::span<const double>> samples;
  samples.reserve(page.groups.size());
  // These spans point into page.groups, so the groups must already be in their final order and
  // stay unchanged while the spans are in use.
  for (const auto& g : page.groups) samples.emplace_back(g.values);
  const auto range = padded_x_range(samples);
  if (!range) return std::nullopt;
  page.range = *range;
  // Seven x ticks over the range while they tell the truth, else the
  // general axis over it (the curves then drawn over the whole axis).
  const int32_t plot_width = kde_plot_width(o, page.groups.size());
  const int32_t right_margin = sat_sum(int64_t{o.width} - kPlotLeft - plot_width);
  ValueAxisRequest q;
  q.data.include(page.range.lo);
  q.data.include(page.range.hi);
  q.proposal = {page.range.lo, page.range.span, 6, push_x_tick_label};
  // Twice the narrower side margin, never below zero. At width 900 a single group leaves 20 on the
  // right and gives 40; several groups leave 140, so the left margin of 56 decides and gives 112.
  q.label_room = 2.0 * std::max(std::min(kPlotLeft, right_margin), 0);
  q.extent_px = plot_width;
  q.suffix_from_1e4 = true;
  page.x_axis = value_axis(q);
  // The range has to be replaced before the grid is filled, because both the grid and the later
  // mapping to pixels read page.range; otherwise curves and ticks would disagree.
  if (!page.x_axis.kept) page.range = {page.x_axis.min, page.x_axis.span, page.x_axis.max};
  // Needs at least 2 points, as the step below divides by w - 1.
  const uint64_t w = std::max(o.grid_points, grid_min);
  page.grid.reserve(w);
  for (uint64_t k = 0; k < w; ++k) {
    const double x = (static_cast<double>(k) * page.range.span) / static_cast<double>(w - 1) + page.range.lo;
    // The product overflows near 1.8e308: the same point between the ends.
    page.grid.push_back(std::isfinite(x) ? x : page.range.at(static_cast<double>(k) / static_cast<double>(w - 1)));
  }
  return page;
}

namespace {

// Labels of a y axis from 0 to ymax: two decimals, or more when a fifth of
// the axis is below 0.01, so tiny densities do not all read "0.00".
int y_label_decimals(double ymax) {
  const double step = ymax / 5;
  // The negated comparisons send NaN, like zero and negative steps, to the plain two decimals.
  if (!(step < 0.01) || !(step > 0.0)) return 2;
  // For ymax 0.02 the step is 0.004, its log10 about -2.4, and 1 + 2.4 rounds up to 4 decimals.
  return static_cast<int>(std::min(12.0, std::ceil(1.0 - std::log10(step))));
}

// The number of decimals is a template argument because a writer in the table below receives only
// the text and the value.
template <int Decimals>
void push_decimals(std::string& out, double v) {
  push_fixed_decimals(out, v, Decimals);
}

// The tick text writer of `decimals` (2 to 12) decimals.
TickLabelWriter decimals_writer(int decimals) {
  static constexpr TickLabelWriter kWriters[] = {
      push_y_tick_label,  push_decimals<3>, push_decimals<4>,  push_decimals<5>,  push_decimals<6>, push_decimals<7>,
      push_decimals<8>,   push_decimals<9>, push_decimals<10>, push_decimals<11>, push_decimals<12>};
  // Entry 0 stands for two decimals and entry 10 for twelve, so the clamp limits and the table
  // must change together.
  return kWriters[std::clamp(decimals, 2, 12) - 2];
}

}  // namespace

// The 76 is the left margin of 56 plus 20 on the right; the 196 leaves 140 there for the legend.
// Width 900 thus gives 824 or 704. The 64-bit subtraction cannot overflow before sat_sum narrows
// it.
int32_t kde_plot_width(const KdeOptions& o, size_t groups) {
  return sat_sum(int64_t{o.width} - (groups == 1 ? 76 : 196));
}

// Must follow kde_page_prepare and come before any mark is appended, since it writes the SVG root.
// The canvas geometry is set first because the tick and axis writers take it from there.
double kde_page_open(KdePage& page, const KdeOptions& o, double ymax, int32_t height_cut, size_t reserve,
                     std::string_view y_title) {
  ChartCanvas& c = page.canvas;
  c.width = o.width;
  c.height = o.height;
  c.plot_left = kPlotLeft;
  c.plot_top = 42;
  c.plot_width = kde_plot_width(o, page.groups.size());
  c.plot_height = sat_sum(int64_t{o.height} - height_cut);
  // Five steps from 0 to the highest density while they tell the truth,
  // else the general axis from 0 (the curves scaled to its top).
  ValueAxisRequest q;
  q.data.include(0.0);
  q.data.include(ymax);
  q.baseline = true;
  q.proposal = {0.0, ymax, 5, decimals_writer(y_label_decimals(ymax))};
  q.label_room = kPlotLeft - 4;
  q.suffix_from_1e4 = true;
  const ValueAxis y = value_axis(q);
  const double top = y.kept ? ymax : y.min + y.span;
  // The pixel row of density zero, from which areas and bars rise. With height 420 and a cut of 94
  // it is 42 + 326 = 368.
  page.bottom = sat_sum(int64_t{c.plot_top} + c.plot_height);
  canvas_begin(c, o.title, reserve);
  svg_open(c.out, c.width, c.height);
  const int32_t mid = sat_sum(int64_t{c.plot_left} + c.plot_width / 2);
  svg_write_title(c.out, o.title, mid, 26, c.width);
  svg_write_y_ticks(c, y, o.gridlines);
  svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  svg_write_x_label(c.out, o.x_title, mid, sat_sum(int64_t{o.height} - 4));
  svg_write_y_label(c.out, y_title, 14, c.plot_top, c.plot_height);
  return top;
}

std::string kde_page_finish(KdePage& page, const KdeOptions& o) {
  ChartCanvas& c = page.canvas;
  svg_write_x_ticks(c, page.x_axis, false);
  // The same single-group test as in kde_plot_width, so a legend is written exactly when room was
  // left for it. Its column starts 12 pixels right of the plot: 772 against 760 at width 900.
  if (page.groups.size() != 1) {
    std::vector<std::string_view> names;
    names.reserve(page.groups.size());
    for (const auto& g : page.groups) names.emplace_back(g.name);
    // The column ends above the x ticks' row.
    svg_write_legend_column(c.out, names, o.palette, sat_sum(int64_t{o.width} - 128), c.plot_top, 22, 14, c.width,
                            sat_sum(int64_t{page.bottom} + 4));
  }
  return canvas_finish(c, html::hover_items_to_json(o.hover_items));
}

uint32_t kde_colour(const KdeOptions& o, size_t i) { return palette_colour(o.palette, i); }

std::vector<ScreenPoint> kde_points_of(const KdePage& page, std::span<const double> curve, double ymax) {
  const ChartCanvas& c = page.canvas;
  return kde_curve_to_points(page.grid, curve, 0, std::min(page.grid.size(), curve.size()), c.plot_left,
                             c.plot_top, c.plot_width, c.plot_height, page.range, ymax);
}

// Only opens the group; the caller appends the closing tag after its last mark.
void kde_group_open(std::string& out, size_t i) {
  out.append("<g data-series=\"");
  push_u64(out, i);
  out.append("\">");
}

// The area is written before the line because SVG paints in document order, which keeps the line
// visible on top. Both use the same points, and ymax must be the value kde_page_open returned.
void kde_write_curve_groups(KdePage& page, const KdeOptions& o, std::span<const std::vector<double>> curves,
                            double ymax, double fill_opacity, bool filled) {
  std::string& out = page.canvas.out;
  for (size_t i = 0; i < curves.size(); ++i) {
    const auto points = kde_points_of(page, curves[i], ymax);
    const uint32_t colour = kde_colour(o, i);
    kde_group_open(out, i);
    if (filled) {
      out.append("<path d=\"");
      push_area_path(out, points, page.bottom);
      out.append("\" fill=\"");
      push_colour(out, colour);
      out.append("\" fill-opacity=\"");
      push_fixed2(out, fill_opacity);
      out.append("\"/>");
    }
    out.append("<polyline points=\"");
    push_polyline_points(out, points);
    out.append("\" fill=\"none\" stroke=\"");
    push_colour(out, colour);
    out.append("\" stroke-width=\"2\" stroke-linejoin=\"round\"/></g>");
  }
}

size_t kde_reserve(const KdePage& page, size_t points, size_t per_point, size_t fixed) {
  size_t cells;
  // When the product overflows, a very large count takes its place and capped_reserve limits it,
  // so extreme grid sizes do not wrap to a small number.
  if (__builtin_mul_overflow(page.groups.size(), points, &cells)) cells = SIZE_MAX / 2;
  return capped_reserve(cells, per_point, fixed);
}

}  // namespace zq::plot
