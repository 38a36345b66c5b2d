/*
 * Picks the numbers behind a colour scale and measures their range, so that position() can turn a
 * value into a fraction.
 */
#include "plot/statistical/scatter/colour_values.hpp"

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/scatter/common.hpp"

namespace zq::plot {

double ColourValues::position(double v) const { return clamp_unit((v - lo) / span); }

ColourValues colour_values_of(const ScatterOptions& o, size_t n) {
  ColourValues c;
  c.values = (o.color_values.size() >= n ? o.color_values : o.y).first(n);
  Bounds b;
  for (double v : c.values) b.add(v);
  c.lo = b.lo;
  c.hi = b.hi;
  // The floor keeps position() from dividing by zero when the values are all equal.
  c.span = b.span_at_least(1e-9);
  return c;
}

}  // namespace zq::plot
