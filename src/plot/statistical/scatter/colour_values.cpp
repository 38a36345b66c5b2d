#include "plot/statistical/scatter/colour_values.hpp"

#include <limits>

#include "plot/statistical/common/colour_ramp.hpp"

namespace zq::plot {

double ColourValues::position(double v) const { return clamp_unit((v - lo) / span); }

ColourValues colour_values_of(const ScatterOptions& o, size_t n) {
  ColourValues c;
  c.values = (o.color_values.size() >= n ? o.color_values : o.y).first(n);
  c.lo = std::numeric_limits<double>::infinity();
  c.hi = -c.lo;
  for (double v : c.values) {
    if (v < c.lo) c.lo = v;
    if (v > c.hi) c.hi = v;
  }
  const double d = c.hi - c.lo;
  c.span = d > 1e-9 ? d : 1e-9;
  return c;
}

}  // namespace zq::plot
