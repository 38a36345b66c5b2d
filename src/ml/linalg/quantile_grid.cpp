/*
 * Builds a column's quantile grid by copying the column out of the row-major matrix, sorting it
 * and reading evenly spaced ranks, without interpolation. The picking step takes its input as
 * already sorted, so the sort must come first. NaN still count towards the ranks, so a column
 * holding some can get NaN as its upper quantiles.
 */
#include "ml/linalg/quantile_grid.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zq::ml::linalg {

std::vector<double> transformers_collect_columns(std::span<const double> values, std::size_t n_cols, std::size_t c,
                                                 std::size_t start, std::size_t end) {
  std::vector<double> out;
  if (end <= start) return out;
  out.reserve(end - start);
  for (std::size_t i = start; i < end; ++i) {
    // c is tested too, since a column past the width would land inside a later row.
    const std::size_t at = i * n_cols + c;
    if (c >= n_cols || at >= values.size()) throw std::out_of_range("column index past the end of the matrix");
    out.push_back(values[at]);
  }
  return out;
}

std::vector<double> transformers_collect_quantiles(std::span<const double> sorted, std::size_t n_quantiles,
                                                   std::size_t start, std::size_t end) {
  std::vector<double> out;
  const std::size_t n = sorted.size();
  if (end <= start || n == 0) return out;
  out.reserve(end - start);
  // A single quantile gets the divisor 1, which avoids 0 / 0.
  const double d = static_cast<double>(std::max<std::size_t>(n_quantiles > 0 ? n_quantiles - 1 : 0, 1));
  const double last = static_cast<double>(n - 1);
  for (std::size_t k = start; k < end; ++k) {
    // For 4 values and 3 quantiles, k = 1 gives round(3 * 0.5) = 2, so the positions are 0, 2 and
    // 3.
    const double t = std::round(last * (static_cast<double>(k) / d));  // halves away from zero
    std::size_t pos = 0;
    if (t > 0.0) pos = t >= 18446744073709551615.0 ? n - 1 : static_cast<std::size_t>(t);
    out.push_back(sorted[std::min(pos, n - 1)]);
  }
  return out;
}

void sort_nan_last(std::vector<double>& values) {
  // Plain < would make NaN equivalent to every number and break the strict weak ordering the sort
  // requires.
  std::stable_sort(values.begin(), values.end(), [](double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  });
}

std::vector<double> quantile_column_grid(const MatrixView& matrix, std::size_t n_quantiles, std::size_t c) {
  std::vector<double> column = transformers_collect_columns({matrix.values, matrix.size()}, matrix.n_cols, c, 0,
                                                            matrix.n_rows);
  sort_nan_last(column);
  return transformers_collect_quantiles(column, n_quantiles, 0, n_quantiles);
}

}  // namespace zq::ml::linalg
