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

}  // namespace zq::ml::linalg
