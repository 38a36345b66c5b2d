// Violin-box style: a mirrored density outline over the whole value axis
// around a narrow box with its whiskers and outliers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/common/sample_stats.hpp"

namespace zq::plot {

namespace {

constexpr size_t kDensityPoints = 64;

// Silverman-like bandwidth over the finite sample, at least `floor` (a
// hundredth of the axis).
double violin_bandwidth(std::span<const double> sample, double floor) {
  const double c = static_cast<double>(sample.size());
  const double sd = finite_deviation(sample, finite_mean(sample), std::max(c, 1.0));
  double bw = std::pow(c, -0.2) * (std::max(sd, 1e-9) * 1.06);
  if (std::isinf(bw)) bw = std::min(sd * (std::pow(c, -0.2) * 1.06), std::numeric_limits<double>::max());
  if (std::isnan(bw) || bw < floor) bw = floor;
  return bw;
}

void write_outline(BoxFrame& f, int32_t cx, int32_t half_width, std::span<const double> sample, uint32_t colour) {
  MarkWriter w(f.canvas.out);
  w.lit("<path d=\"");
  {  // every caller has at least one value
    // In shares of each end where the axis' length overflows (ends near +-1.8e308).
    const double e = f.axis_max - f.axis_min;
    const bool finite = std::isfinite(e);
    const double step = finite ? e / 63.0 : f.axis_max / 63.0 - f.axis_min / 63.0;
    const double hundredth = finite ? 0.01 * e : 0.01 * f.axis_max - 0.01 * f.axis_min;
    const auto pts = boxplot_kde_grid(f.axis_min, step, sample, violin_bandwidth(sample, hundredth),
                                      static_cast<double>(sample.size()), 0, kDensityPoints);
    double peak = 0.0;
    for (const auto& p : pts)
      if (p.second > peak) peak = p.second;  // a NaN never wins
    if (!(peak > 0.0)) peak = 1.0;  // no density anywhere: no width (wide data have tiny densities)
    int32_t dx[kDensityPoints], y[kDensityPoints];
    for (size_t k = 0; k < kDensityPoints; ++k) {
      dx[k] = sat_i32((pts[k].second / peak) * static_cast<double>(half_width));
      y[k] = box_frame_y(f, pts[k].first);
    }
    w.lit("M ").i32(sat_sum(int64_t{cx} - dx[0])).lit(" ").i32(y[0]);
    for (size_t k = 1; k < kDensityPoints; ++k) w.lit(" L ").i32(sat_sum(int64_t{cx} - dx[k])).lit(" ").i32(y[k]);
    for (size_t k = kDensityPoints; k-- > 0;) w.lit(" L ").i32(sat_sum(int64_t{cx} + dx[k])).lit(" ").i32(y[k]);
  }
  w.lit(" Z\" fill=\"#").hex6(colour).lit("\" fill-opacity=\"0.22\" stroke=\"#").hex6(colour);
  w.lit("\" stroke-width=\"1.4\" stroke-opacity=\"0.85\"/>");
}

}  // namespace

std::string boxplot_render_violin(const BoxplotOptions& o) {
  std::optional<UprightPage> page = box_upright_begin(o);
  if (!page) return {};
  BoxFrame& f = page->frame;
  const int32_t hb = sat_i32(0.18 * f.slot);
  const int32_t outline = sat_i32(0.42 * f.slot);
  box_for_each_slot(*page, o.palette, [&](const UprightSlot& s) {
    write_outline(f, s.cx, outline, finite_values(s.sample), s.colour);
    boxplot_write_shapes(f.canvas, s.cx, hb, s.stats, s.colour, o.fill_opacity + 0.18, o.box_stroke_width, o.notch,
                         s.label, s.index, f.axis_min, f.axis_max, f.design_axis);
    boxplot_write_outliers(f.canvas, s.cx, s.stats, s.colour, 3.0, f.axis_min, f.axis_max);
  });
  return box_upright_finish(*page, o, o.palette, box_hover_json(o.hover_items, page->cats.source));
}

}  // namespace zq::plot
