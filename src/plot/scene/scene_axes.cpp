#include "plot/scene/scene_axes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/text/digit_writers.hpp"
#include "html/js_3d/page.hpp"
#include "plot/scene/scene_data.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot::scene {

namespace {

// The scene's tick texts are 8.5 px; the cube's edges have always carried
// five ticks (four intervals), which the general axis aims at too.
constexpr double kTickFont = 8.5;
constexpr int32_t kQuarters = 4;
constexpr int32_t kTargetIntervals = 5;
// The candles' prices fill the lower seven tenths of the cube.
constexpr double kCandleShare = 0.7;

// A value as the page holds it, for the comparisons of a range: the page's
// rounding keeps the order of finite values, so only the others (which it
// writes as finite stand-ins) are mapped here.
double held(double v) { return std::isfinite(v) ? v : html::js3d_page_coordinate(v); }

// The page's range of some coordinates: their least and largest value as
// the script reads them, and its width (1 where they are all equal), as
// the scene script's rangeOf takes it.
struct Extent {
  double lo = 0, hi = 0, range = 1;
};
Extent extent_of(std::span<const double> values) {
  if (values.empty()) return {};
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (double v : values) {
    const double h = held(v);
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  Extent e{html::js3d_page_coordinate(lo), html::js3d_page_coordinate(hi), 0};
  e.range = e.hi - e.lo;
  if (e.range == 0) e.range = 1;
  return e;
}

// The kit's value axis over `data`, the cube's five quarter ticks from
// `min` over `span` proposed first: in two decimals (the texts the scene
// always wrote) and else in the value form (0, 250k, ..., 1M), each kept
// while it tells the truth; otherwise the general axis in one form.
ValueAxis kit_axis(DataRange data, bool baseline, double min, double span) {
  ValueAxisRequest q;
  q.data = data;
  q.baseline = baseline;
  q.proposal = {min, span, kQuarters, &text::push_fixed2};
  q.target_count = kTargetIntervals;
  q.font_size = kTickFont;
  ValueAxis a = value_axis(q);
  if (a.kept) return a;
  q.proposal.label = &push_axis_number;
  return value_axis(q);
}

void add_ticks(SceneAxis& s, const ValueAxis& a) {
  const double slack = std::fabs(s.hi - s.lo) * 1e-9;
  for (const AxisTick& t : a.ticks)
    if (t.value >= std::min(s.lo, s.hi) - slack && t.value <= std::max(s.lo, s.hi) + slack)
      s.ticks.push_back({t.value, a.label(t.value)});
}

// An axis whose cube edge spans the data, `lo` to `lo + range`.
SceneAxis spanning_axis(double lo, double range) {
  SceneAxis s;
  if (!std::isfinite(lo) || !std::isfinite(lo + range)) return s;
  s = {true, lo, lo + range, {}};
  add_ticks(s, kit_axis({lo, lo + range}, false, lo, range));
  return s;
}
SceneAxis spanning_axis(const Extent& e) { return spanning_axis(e.lo, e.range); }

// A value axis from zero over the data, the page's own span proposed.
SceneAxis zero_axis(DataRange data, double min, double span) {
  SceneAxis s;
  if (data.empty()) data = {0, 0};
  const ValueAxis a = kit_axis(data, true, min, span);
  if (!std::isfinite(a.min) || !std::isfinite(a.max) || !(a.max > a.min)) return s;
  s = {true, a.min, a.max, {}};
  add_ticks(s, a);
  return s;
}

// The stacked bars' column sums: each column (the points of one x, to a
// thousandth) stacks its positive values up from zero and its negative
// values down, so the axis spans the deepest and the tallest stack.
SceneAxis stacked_axis(std::span<const double> x, std::span<const double> z) {
  struct Stack {
    double up = 0, down = 0;
  };
  std::map<double, Stack> columns;
  const size_t n = std::min(x.size(), z.size());
  for (size_t i = 0; i < n; ++i) {
    const double v = html::js3d_page_coordinate(z[i]);
    Stack& s = columns[std::floor(html::js3d_page_coordinate(x[i]) * 1000 + 0.5)];
    (v < 0 ? s.down : s.up) += v;
  }
  DataRange data{0, 0};
  for (const auto& [key, s] : columns) {
    data.include(s.up);
    data.include(s.down);
  }
  // The page's own axis ran from 0 to the tallest stack (at least 1).
  return zero_axis(data, 0, std::max(1.0, data.hi));
}

}  // namespace

bool stands_on_zero(int mode) { return mode == kBar || mode == kLollipop || mode == kHeatmap || mode == kStackedBar; }

SceneAxes scene_axes(int mode, std::span<const double> x, std::span<const double> y, std::span<const double> z) {
  const size_t n = std::min({x.size(), y.size(), z.size()});
  x = x.first(n);
  y = y.first(n);
  z = z.first(n);
  switch (mode) {
    case kPie:
    case kFunnel:
    case kSunburst:
    case kGlobe:
      return {};
    case kStackedBar:
      return {spanning_axis(extent_of(x)), spanning_axis(extent_of(y)), stacked_axis(x, z)};
    case kCandlestick: {
      // The candles stand along x by their number (y holds it) and rise
      // by their prices (x holds them); nothing is placed along y.
      const Extent prices = extent_of(x);
      SceneAxis price = spanning_axis(prices);
      price.hi = prices.lo + prices.range / kCandleShare;
      return {spanning_axis(extent_of(y)), SceneAxis{}, price};
    }
    case kDumbbell: {
      // Both ends of every item on one scale along x; the height only
      // lifts the items apart.
      const Extent a = extent_of(x), b = extent_of(z);
      const double lo = std::min(a.lo, b.lo), hi = std::max(a.hi, b.hi);
      return {spanning_axis(lo, hi - lo == 0 ? 1 : hi - lo), spanning_axis(extent_of(y)), SceneAxis{}};
    }
    default:
      break;
  }
  const Extent ez = extent_of(z);
  SceneAxis third = stands_on_zero(mode) ? zero_axis({ez.lo, ez.hi}, ez.lo, ez.range) : spanning_axis(ez);
  return {spanning_axis(extent_of(x)), spanning_axis(extent_of(y)), std::move(third)};
}

}  // namespace zq::plot::scene
