/*
 * Fitting reduces each column to a center (the median) and a scale (the gap between two
 * quantiles), and transforming subtracts the one and divides by the other through precomputed
 * factors. A column is copied out and only partly ordered, so the positions selected and the
 * positions read later must come from the same expressions. The pairs are collected first and
 * reach the scaler once all columns have succeeded. Columns are independent of each other, which
 * allows the fit to run them in parallel.
 */
#include "ml/preprocessing/robust_scaler.hpp"

#include "ml/linalg/quantile_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace zq::ml::preprocessing {

namespace {

constexpr std::size_t kParallelColumns = 4;
constexpr std::size_t kParallelColumnRows = 1000;

// floor/ceil of a position as an index: negative or NaN gives 0, beyond the
// index range the largest index.
std::size_t saturated_index(double v) {
  // Written as a negation so that NaN, which fails the comparison, also ends up here.
  if (!(v > 0.0)) return 0;
  // The literal rounds to 2^64 as a double, and converting a value that large to an index would be
  // undefined.
  if (v >= 18446744073709551615.0) return SIZE_MAX;
  return static_cast<std::size_t>(v);
}

// Puts the values that a full ascending sort would place at `positions` in
// those places (successive selections on narrowing ranges), which is all the
// order statistics read.
void select_positions(std::vector<double>& v, std::vector<std::size_t> positions) {
  // Ascending, distinct positions are required: after a selection the next search starts past k,
  // so a repeated or smaller position would lie outside its range.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  // A plain a < b is not a valid ordering once NaN is present, and nth_element requires one.
  auto less = [](double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); };  // NaN last
  std::size_t from = 0;
  for (std::size_t k : positions) {
    // For five values and the default quantiles the positions are 1, 2 and 3, selected in the
    // ranges from 0, 2 and 3 to the end.
    std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(k), v.end(),
                     less);
    from = k + 1;
  }
}

// The indices order_statistic reads for position p of n values.
void add_positions(std::vector<std::size_t>& out, double p, std::size_t n) {
  // n must be at least 1, or n - 1 wraps around and the cap is lost.
  out.push_back(std::min(saturated_index(std::floor(p)), n - 1));
  out.push_back(std::min(saturated_index(std::ceil(p)), n - 1));
}

std::pair<double, double> column_center_scale(const RobustScaler& s, const MatrixView& x, std::size_t c) {
  std::vector<double> col = linalg::transformers_collect_columns({x.values, x.size()}, x.n_cols, c, 0, x.n_rows);
  const std::size_t n = col.size();
  // A single value needs no ordering, so a lone NaN passes: it becomes the center, and its NaN
  // spread gives scale 1.
  if (n >= 2)
    for (double v : col)
      if (std::isnan(v))
        throw InputError("RobustScaler cannot order column " + std::to_string(c) + ": it holds NaN");
  const double t = static_cast<double>(n) - 1.0;
  if (n >= 2) {
    std::vector<std::size_t> positions;
    add_positions(positions, 0.5 * t, n);
    add_positions(positions, (s.quantile_low / 100.0) * t, n);
    add_positions(positions, (s.quantile_high / 100.0) * t, n);
    select_positions(col, std::move(positions));
  }
  double center = 0.0, scale = 1.0;
  if (s.with_centering && n != 0) center = order_statistic(col, 0.5 * t);
  if (s.with_scaling) {
    double lo = 0.0, hi = 0.0;
    if (n != 0) {
      lo = order_statistic(col, (s.quantile_low / 100.0) * t);
      hi = order_statistic(col, (s.quantile_high / 100.0) * t);
    }
    scale = scale_from_spread(hi - lo, std::fmax(std::fabs(lo), std::fabs(hi)));
  }
  return {center, scale};
}

}  // namespace

double order_statistic(std::span<const double> sorted, double p) {
  const std::size_t n = sorted.size();
  const std::size_t lo = saturated_index(std::floor(p)), hi = saturated_index(std::ceil(p));
  if (lo == hi) return sorted[std::min(lo, n - 1)];
  // For {1, 2, 4, 8} and p = 2.25, lo is 2, hi is 3 and f is 0.25, giving 0.25 * 8 + 0.75 * 4 = 5.
  const double f = p - static_cast<double>(lo);
  return f * sorted[std::min(hi, n - 1)] + (1.0 - f) * sorted[std::min(lo, n - 1)];
}

void robust_scaler_fit_impl(RobustScaler& s, const MatrixView& x) {
  const char* span = "RobustScaler.fit";
  tracked_fit(span, matrix_fit_fingerprint(span, x), [&] { robust_scaler_fit(s, x); });
}

void robust_scaler_fit(RobustScaler& s, const MatrixView& x) {
  const std::size_t d = x.n_cols;
  std::vector<std::pair<double, double>> cols(d);
  if (d >= kParallelColumns && x.n_rows >= kParallelColumnRows) {
    linalg::for_each_index(d, [&](std::size_t c) { cols[c] = column_center_scale(s, x, c); });
  } else {
    for (std::size_t c = 0; c < d; ++c) cols[c] = column_center_scale(s, x, c);
  }
  s.center.assign(d, 0.0);
  s.scale.assign(d, 1.0);
  for (std::size_t c = 0; c < d; ++c) {
    s.center[c] = cols[c].first;
    s.scale[c] = cols[c].second;
  }
}

void robust_scaler_transform_into(const RobustScaler& s, const MatrixView& x, std::span<double> out) {
  // With both steps off nothing fitted is read, so the copy happens before the width check and
  // works on an unfitted scaler.
  if (!s.with_centering && !s.with_scaling) {
    std::copy(x.values, x.values + x.size(), out.begin());
    return;
  }
  require_fitted_width(s.center.size(), x);
  // The two factors must be applied to v one after the other: for a scale of 2^-1070 they are 2^47
  // and 2^1023, whose own product would overflow.
  const QuotientFactors f = quotient_factors(s.scale);
  const double* c = s.center.data();
  const double* k = f.ratio.data();
  const double* p = f.power.data();
  if (s.with_centering && s.with_scaling)
    map_cells(x, kTransformChunkRows, out, [=](double v, std::size_t j) { return (v - c[j]) * k[j] * p[j]; });
  else if (s.with_centering) map_cells(x, kTransformChunkRows, out, [=](double v, std::size_t j) { return v - c[j]; });
  else map_cells(x, kTransformChunkRows, out, [=](double v, std::size_t j) { return v * k[j] * p[j]; });
}

std::vector<double> robust_scaler_transform(const RobustScaler& s, const MatrixView& x) {
  return to_vector(x.size(), [&](std::span<double> out) { robust_scaler_transform_into(s, x, out); });
}

}  // namespace zq::ml::preprocessing
