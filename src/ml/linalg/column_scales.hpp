// The centre and spread of every column (in one pass, by Welford's updates
// merged across blocks of rows), for the fits that work on columns
// brought to one scale (an exact change of variables, so the fit's objective
// stays as it is). The spread is formed from differences to the mean, never
// from E[x^2] - E[x]^2, and has no absolute floor: a column whose values are
// all equal is told by its values, not by a small spread.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <vector>

namespace zq::ml::linalg {

struct ColumnScales {
  std::vector<double> mean;   // 0.0 for every column when not centred
  std::vector<double> scale;  // population std about mean (root mean square when not centred)
  std::vector<char> constant;  // every value equal (zero when not centred): the column carries nothing
};

// centred: means and standard deviations; otherwise zero means and the root
// mean squares. A constant column gets scale 1.0 so that dividing by it is
// harmless; its centred values are exactly 0.
ColumnScales column_scales(const TwoPartRows& x, bool centred);

}  // namespace zq::ml::linalg
