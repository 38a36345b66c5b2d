/*
 * Picks the value range and tick texts for the window's plot. It proposes 0 to m in fifths to the
 * shared axis code, which either keeps that proposal or supplies its own range and labels.
 */
#include "viewer/value_scale.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/axis_tenths.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::viewer {

ViewerScale viewer_value_scale(std::span<const double> values) {
  plot::ValueAxisRequest q;
  q.data = plot::finite_range(values);
  q.baseline = true;
  const double m = q.data.empty() ? 1.0 : std::max(q.data.hi, 1.0);
  q.proposal = {0.0, m, 5, plot::push_tenths};
  q.font_size = 11.0;
  const plot::ValueAxis axis = plot::value_axis(q);
  ViewerScale s;
  s.kept = axis.kept;
  if (axis.kept) {
    // The texts and positions the window has always drawn: m / 5 x k.
    s.range = {0.0, m};
    // With m = 50 the six ticks stand for 0, 10, 20, 30, 40 and 50, at fractions 0 to 1.
    for (int k = 0; k <= 5; ++k) {
      ViewerTick t{static_cast<double>(k) / 5.0, {}};
      plot::push_tenths(t.text, m / 5 * k);
      s.ticks.push_back(std::move(t));
    }
    return s;
  }
  s.range = {axis.min, axis.max};
  for (const plot::AxisTick& t : axis.ticks) s.ticks.push_back({t.fraction, axis.label(t.value)});
  return s;
}

// For example, base 40, gap 6 and widest 37.2 give 45.2, rounded up to 46.
float margin_for_ticks(float base, float gap, float widest) { return std::max(base, std::ceil(gap + widest + 2.0f)); }

}  // namespace zq::viewer
