#include "plot/statistical/heatmap/numbers.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {

// One value in two decimals when the shared data-value form writes it so
// (it reads as the value) and it fits the room, else three significant digits.
bool one_value_in_two_decimals(double v, double room, double font) {
  std::string exact, fixed;
  push_data_value(exact, v);
  push_fixed2(fixed, v);
  return exact == fixed && text_width_estimate(fixed, font) <= room;
}

ValueAxis one_value_axis(bool two_decimals) {
  ValueAxis a;
  a.kept = true;
  a.kept_label = two_decimals ? push_fixed2 : push_axis_number;
  return a;
}

}  // namespace

HeatmapBarTicks heatmap_bar_ticks(double lo, double hi, int32_t count, double room, double font, double length,
                                  double gap) {
  HeatmapBarTicks b;
  if (!(hi > lo)) {
    b.kept = false;
    b.axis = one_value_axis(one_value_in_two_decimals(lo, room, font));
    b.ticks.push_back({lo, 0.0});
    return b;
  }
  ValueAxisRequest q;
  q.data.include(lo);
  q.data.include(hi);
  q.proposal = {lo, hi - lo, count, push_fixed2};
  q.font_size = font;
  q.label_room = room;
  b.axis = value_axis(q);
  if (b.axis.kept) {
    b.ticks = b.axis.ticks;
    return b;
  }
  b.kept = false;
  // The general ticks that fall on the bar, each at least `gap` px past the
  // one before; more of them when too few fall on it.
  const int32_t least = std::max(count, 4);
  for (int32_t target = least; target <= 4 * least; target *= 2) {
    if (target != count) b.axis = nice_value_axis(q.data, false, target, font);
    b.ticks.clear();
    const double slack = (hi - lo) * 1e-9;
    double last = -INFINITY;
    for (const AxisTick& t : b.axis.ticks) {
      if (t.value < lo - slack || t.value > hi + slack) continue;
      const double f = std::clamp((t.value - lo) / (hi - lo), 0.0, 1.0);
      if ((f - last) * length < gap) continue;
      b.ticks.push_back({t.value, f});
      last = f;
    }
    if (b.ticks.size() >= 2) break;
  }
  return b;
}

HeatmapValueTexts heatmap_value_texts(std::span<const double> extremes, double room, double font) {
  const DataRange r = finite_range(extremes);
  HeatmapValueTexts t;
  if (r.empty()) return t;
  if (r.lo == r.hi) {
    t.two_decimals = one_value_in_two_decimals(r.lo, room, font);
    return t;
  }
  ValueAxisRequest q;
  q.data = r;
  q.proposal = {r.lo, r.hi - r.lo, 4, push_fixed2};
  q.font_size = font;
  q.label_room = room;
  t.two_decimals = value_axis(q).kept;
  return t;
}

char* HeatmapValueTexts::put(char* p, double v) const {
  if (two_decimals) return put_fixed2(p, v);
  std::string s;
  push_axis_number(s, v);
  s.resize(std::min(s.size(), kRoom));
  return std::copy(s.begin(), s.end(), p);
}

}  // namespace zq::plot
