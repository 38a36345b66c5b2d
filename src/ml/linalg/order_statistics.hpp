// Medians by selection instead of a full sort, with the answer a stable
// ascending sort (NaN after every number) would give, down to the sign of a
// zero.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zq::ml::linalg {

// The median of `values` in that order: the middle value, or the mean of the
// two middle values; NaN when a middle value is NaN. `scratch` is reused to
// hold a copy. An empty input gives NaN.
double median_nan_last(std::span<const double> values, std::vector<double>& scratch);

// The same median, found in place (the values are reordered). Meant for
// values without -0.0 (absolute errors, for example): a middle zero is
// returned as found.
double median_nan_last_in_place(std::vector<double>& values);

// The median of values that are all >= 0 (absolute errors), in two passes
// over them and without a copy: the bit patterns of such values order as
// the values do, so a count of their leading bits finds the few values the
// middle ones lie among, and only those are selected. The same answer as the
// selection above (NaN last); NaN for no values.
double median_of_magnitudes(std::span<const double> values);

struct MagnitudeMedian {
  double median;
  bool finite;  // no difference was NaN or infinite
};
// The median of |a[i] - b[i]| over the shorter length, the differences
// computed in each pass rather than held.
MagnitudeMedian median_abs_difference(std::span<const double> a, std::span<const double> b);

}  // namespace zq::ml::linalg
