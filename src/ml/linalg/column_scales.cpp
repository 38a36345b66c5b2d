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

namespace {

// Welford's running mean (about the first row's values) and sum of squared
// differences of each column over a run of rows, and how many values differ
// from the first row's.
struct Moments {
  double count = 0.0;
  std::vector<double> mean, m2, differ;
};

Moments moments_of(const TwoPartRows& x, const double* first, std::size_t begin, std::size_t end) {
  const std::size_t p = x.n_cols;
  Moments m{0.0, std::vector<double>(p, 0.0), std::vector<double>(p, 0.0), std::vector<double>(p, 0.0)};
  double* __restrict__ mean = m.mean.data();
  double* __restrict__ m2 = m.m2.data();
  double* __restrict__ differ = m.differ.data();
  const double* __restrict__ origin = first;
  for (std::size_t i = begin; i < end; ++i) {
    const double* __restrict__ row = x.row(i);
    m.count += 1.0;
    const double inv = 1.0 / m.count;
    for (std::size_t j = 0; j < p; ++j) {
      // About the first row's values: the running mean then rounds on the
      // scale of the spread, not of the offset.
      const double z = row[j] - origin[j];
      const double d = z - mean[j];
      mean[j] += d * inv;
      m2[j] += d * (z - mean[j]);
      differ[j] += z != 0.0 ? 1.0 : 0.0;
    }
  }
  return m;
}

// Chan's merge of two runs' moments into a.
void merge(Moments& a, const Moments& b) {
  if (b.count == 0.0) return;
  const double n = a.count + b.count;
  const double wb = b.count / n, cross = a.count * b.count / n;
  for (std::size_t j = 0; j < a.mean.size(); ++j) {
    const double delta = b.mean[j] - a.mean[j];
    a.mean[j] += delta * wb;
    a.m2[j] += b.m2[j] + delta * delta * cross;
    a.differ[j] += b.differ[j];
  }
  a.count = n;
}

}  // namespace

ColumnScales column_scales(const TwoPartRows& x, bool centred) {
  const std::size_t n = x.n_rows, p = x.n_cols;
  ColumnScales out{std::vector<double>(p, 0.0), std::vector<double>(p, 1.0), std::vector<char>(p, 1)};
  if (n == 0) return out;
  const double inv_n = 1.0 / static_cast<double>(n);
  if (!centred) {  // about 0: the root mean square, and which columns hold a nonzero
    std::vector<double> sq = reduce_rows(x, 2 * p, [&](const double* row, double* acc) {
      for (std::size_t j = 0; j < p; ++j) {
        acc[j] += row[j] * row[j];
        acc[p + j] += row[j] != 0.0 ? 1.0 : 0.0;
      }
    });
    for (std::size_t j = 0; j < p; ++j) {
      out.constant[j] = (sq[p + j] == 0.0 && !std::isnan(sq[j])) ? 1 : 0;
      const double s = std::sqrt(sq[j] * inv_n);
      out.scale[j] = (out.constant[j] || !(s > 0.0) || !std::isfinite(s)) ? 1.0 : s;
    }
    return out;
  }
  // One pass: Welford within blocks of rows, the blocks merged in order.
  const double* first = x.row(0);
  Moments all;
  if (n * p < kSerialCells) {
    all = moments_of(x, first, 0, n);
  } else {
    auto parts = map_blocks<Moments>(n, kBlock, [&](std::size_t begin, std::size_t end) {
      return moments_of(x, first, begin, end);
    });
    all = std::move(parts[0]);
    for (std::size_t b = 1; b < parts.size(); ++b) merge(all, parts[b]);
  }
  for (std::size_t j = 0; j < p; ++j) {
    const bool nan = std::isnan(all.m2[j]) || std::isnan(all.mean[j]);
    out.constant[j] = (all.differ[j] == 0.0 && !nan) ? 1 : 0;
    out.mean[j] = out.constant[j] ? first[j] : first[j] + all.mean[j];
    const double s = std::sqrt(all.m2[j] * inv_n);
    out.scale[j] = (out.constant[j] || !(s > 0.0) || !std::isfinite(s)) ? 1.0 : s;
  }
  return out;
}

}  // namespace zq::ml::linalg
