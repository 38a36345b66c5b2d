// Simple imputer: one replacement per column (mean, median or most frequent
// of the finite values, or the fill value) written into every non-finite cell.
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <string>
#include <vector>

namespace zq::ml::preprocessing {

struct SimpleImputer {
  std::string strategy = "mean";
  std::vector<double> statistics;
  double fill_value = 0.0;
};

void simple_imputer_fit(SimpleImputer& s, const MatrixView& x);
// Columns beyond the fitted ones take the fill value; nothing is read out of range.
std::vector<double> simple_imputer_transform(const SimpleImputer& s, const MatrixView& x);

}  // namespace zq::ml::preprocessing
