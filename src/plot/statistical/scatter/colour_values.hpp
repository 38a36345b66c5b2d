// The values that drive a scatter style's colour scale.
#pragma once
#include <span>

#include "plot/statistical/scatter/scatter_options.hpp"

namespace zq::plot {

struct ColourValues {
  std::span<const double> values;  // one per point
  double lo = 0.0;                 // smallest non-NaN value (+inf without one)
  double hi = 0.0;                 // largest (-inf without one)
  double span = 1e-9;              // max(hi - lo, 1e-9), NaN giving 1e-9
  // (v - lo) / span clamped into [0, 1]; NaN stays NaN.
  double position(double v) const;
};

// The first n `color_values` when there are at least n, else the first n y.
ColourValues colour_values_of(const ScatterOptions& o, size_t n);

}  // namespace zq::plot
