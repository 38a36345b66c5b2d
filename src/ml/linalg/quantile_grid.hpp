// Per-column quantile grid of the quantile transformer: the column sorted
// ascending and n_quantiles of its values picked at evenly spaced ranks.
#pragma once

#include "ml/linalg/matrix.hpp"

#include <span>
#include <vector>

namespace zq::ml::linalg {

// Column c of rows [start, end) of a row-major matrix with n_cols columns.
std::vector<double> transformers_collect_columns(std::span<const double> values, std::size_t n_cols, std::size_t c,
                                                 std::size_t start, std::size_t end);

// Grid entries start..end of a sorted column (no interpolation). An empty
// column gives an empty grid.
std::vector<double> transformers_collect_quantiles(std::span<const double> sorted, std::size_t n_quantiles,
                                                   std::size_t start, std::size_t end);

// Ascending stable sort in a total order: NaN after every number, -0.0 and
// +0.0 kept in input order.
void sort_nan_last(std::vector<double>& values);

// The grid of column c (n_quantiles values; empty when the matrix has no rows).
std::vector<double> quantile_column_grid(const MatrixView& matrix, std::size_t n_quantiles, std::size_t c);

}  // namespace zq::ml::linalg
