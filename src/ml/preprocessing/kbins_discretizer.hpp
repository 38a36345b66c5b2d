// K-bins discretiser: n_bins + 1 edges per column (equal width or
// nearest-rank quantiles of the finite values); a value's bin is the number
// of interior edges at or below it.
#pragma once
#include "ml/preprocessing/row_passes.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zq::ml::preprocessing {

struct KBinsDiscretizer {
  std::string strategy = "quantile";
  std::vector<std::vector<double>> bin_edges;  // one list per fitted column
  std::uint64_t n_bins = 5;
};

// Refuses (InputError) an n_bins whose edges would not fit in memory.
void kbins_fit(KBinsDiscretizer& k, const MatrixView& x);
std::vector<double> kbins_transform(const KBinsDiscretizer& k, const MatrixView& x);

}  // namespace zq::ml::preprocessing
