// The stacked radar: the outline of series k joins, axis by axis, the running
// sum of the values of series 0..k (a negative value pulls it inward); the
// outermost layer is painted first.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

// What series s adds on axis k: its value there (missing and NaN values
// add nothing; a negative one takes away).
double stacked_part(const RadarSeries& s, size_t k) {
  const double v = k < s.values.size() ? s.values[k] : 0.0;
  return v >= std::numeric_limits<double>::lowest() ? v : 0.0;  // false for NaN and -inf
}

// The scale of the stacked rings: the largest running sum (at least 1) and
// every running sum for the radial axis.
void stack_scale(const RadarOptions& o, RadarGeometry& g) {
  double lo = 0, hi = 0;
  std::vector<double> running(g.axis_count, 0.0);
  for (const RadarSeries& s : o.series)
    for (size_t k = 0; k < g.axis_count; ++k) {
      const double total = running[k] += stacked_part(s, k);
      lo = total < lo ? total : lo;
      hi = total > hi ? total : hi;
    }
  g.max_value = hi < 1 ? 1 : hi;
  // A sum is never NaN (parts are finite or +inf); an infinite one takes no
  // part in the radial axis.
  g.data = {lo, std::isfinite(hi) ? hi : 0.0};
  if (!std::isfinite(hi)) {
    running.assign(g.axis_count, 0.0);
    for (const RadarSeries& s : o.series)
      for (size_t k = 0; k < g.axis_count; ++k) g.data.include(running[k] += stacked_part(s, k));
  }
}

void radar_stack_vertex_points(std::vector<RadarPoint>& out, std::span<const double> cumulative,
                               const RadarGeometry& g) {
  out.clear();
  for (size_t k = 0; k < g.axis_count; ++k) {
    const double t = radar_reach(cumulative[k], g);
    out.push_back({g.cx + g.cos_a[k] * t, g.cy - g.sin_a[k] * t});
  }
}

// Each layer's outline: series s holds points s*a .. s*a+a-1.
std::vector<RadarPoint> stack_layers(const RadarOptions& o, const RadarGeometry& g) {
  const size_t a = g.axis_count;
  std::vector<double> running(a, 0.0);
  std::vector<RadarPoint> layers;
  layers.reserve(a * g.series_count);
  std::vector<RadarPoint> layer;
  for (const RadarSeries& s : o.series) {
    for (size_t k = 0; k < a; ++k) running[k] += stacked_part(s, k);
    radar_stack_vertex_points(layer, running, g);
    layers.insert(layers.end(), layer.begin(), layer.end());
  }
  return layers;
}

}  // namespace

std::string render_radar_stacked(const RadarOptions& o) {
  std::string opacity;
  const double layer_opacity = radar_clamped_opacity(o.fill_alpha, 1.7, 0.25, 0.95);
  push_fixed2(opacity, layer_opacity);
  RadarPageSpec spec;
  spec.adjust = [&](RadarGeometry& g) { stack_scale(o, g); };
  spec.paint_at = [&o, layer_opacity](const RadarGeometry& g, RadarPoint q, uint32_t behind) {
    const size_t k = radar_sector_of(g, q), next = (k + 1) % g.axis_count;
    // The layers' outer edges on the two axes, painted from the outermost in.
    std::vector<std::pair<double, double>> edges;
    double a = 0, b = 0;
    for (const RadarSeries& s : o.series) edges.emplace_back(a += stacked_part(s, k), b += stacked_part(s, next));
    std::optional<uint32_t> paint;
    for (size_t i = edges.size(); i-- > 0;)
      if (radar_sector_holds(g, k, radar_reach(edges[i].first, g), radar_reach(edges[i].second, g), q))
        paint = mix_colours(paint.value_or(behind), radar_colour(o, i), layer_opacity);
    return paint;
  };
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    const size_t a = g.axis_count;
    const std::vector<RadarPoint> layers = stack_layers(o, g);
    for (size_t i = g.series_count; i-- > 0;) {
      const uint32_t c = radar_colour(o, i);
      radar_group_start(w, i);
      radar_polygon_points(w, std::span<const RadarPoint>(layers).subspan(i * a, a));
      w.lit(" fill=\"#").hex6(c).lit("\" fill-opacity=\"").text(opacity).lit("\" stroke=\"#").hex6(c);
      w.lit("\" stroke-width=\"1.5\" stroke-linejoin=\"round\"/></g>");
    }
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
