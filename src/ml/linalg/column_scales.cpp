#include "ml/linalg/column_scales.hpp"

#include "ml/linalg/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::linalg {

namespace {

constexpr std::size_t kSerialCells = 100000;
constexpr std::size_t kBlock = 4096;

// Sums f(row, acc) over the rows, serial below the cut-off, else in blocks
// whose partials are added in block order (the same answer on any pool).
template <class F>
std::vector<double> reduce_rows(const TwoPartRows& x, std::size_t width, F&& f) {
  std::vector<double> acc(width, 0.0);
  if (x.n_rows * x.n_cols < kSerialCells) {
    for (std::size_t i = 0; i < x.n_rows; ++i) f(x.row(i), acc.data());
    return acc;
  }
  auto parts = map_blocks<std::vector<double>>(x.n_rows, kBlock, [&](std::size_t begin, std::size_t end) {
    std::vector<double> part(width, 0.0);
    for (std::size_t i = begin; i < end; ++i) f(x.row(i), part.data());
    return part;
  });
  for (const auto& part : parts)
    for (std::size_t j = 0; j < width; ++j) acc[j] += part[j];
  return acc;
}

}  // namespace

ColumnScales column_scales(const TwoPartRows& x, bool centred) {
  const std::size_t n = x.n_rows, p = x.n_cols;
  ColumnScales out{std::vector<double>(p, 0.0), std::vector<double>(p, 1.0), std::vector<char>(p, 1)};
  if (n == 0) return out;
  const double inv_n = 1.0 / static_cast<double>(n);
  if (centred) {
    std::vector<double> sums = reduce_rows(x, p, [&](const double* row, double* acc) {
      for (std::size_t j = 0; j < p; ++j) acc[j] += row[j];
    });
    for (std::size_t j = 0; j < p; ++j) out.mean[j] = sums[j] * inv_n;
  }
  // Squares of the differences to the mean, and how many values differ from
  // the first row's: a column is constant when none does.
  const double* first = x.row(0);
  std::vector<double> sq = reduce_rows(x, 2 * p, [&](const double* row, double* acc) {
    for (std::size_t j = 0; j < p; ++j) {
      const double d = row[j] - out.mean[j];
      acc[j] += d * d;
      acc[p + j] += (centred ? row[j] != first[j] : row[j] != 0.0) ? 1.0 : 0.0;
    }
  });
  for (std::size_t j = 0; j < p; ++j) {
    const bool nan = std::isnan(sq[j]);
    out.constant[j] = (sq[p + j] == 0.0 && !nan) ? 1 : 0;
    const double s = std::sqrt(sq[j] * inv_n);
    out.scale[j] = (out.constant[j] || !(s > 0.0) || !std::isfinite(s)) ? 1.0 : s;
  }
  return out;
}

}  // namespace zq::ml::linalg
