/*
 * Maps columns linearly onto a target range and back. Fitting folds rows into a minimum and a
 * maximum per column and then derives data_range from them; the divisors are read from data_range,
 * so whatever changes the extremes must refresh it afterwards. The target range is read at
 * transform time, not at fit time, so changing it needs no new fit.
 */
#include "ml/preprocessing/min_max_scaler.hpp"

#include <limits>

namespace zq::ml::preprocessing {

namespace {

struct Extremes {
  std::vector<double> lo, hi;
};

// NaN compares false both ways and is skipped.
void fold(Extremes& e, const double* row, std::size_t d) {
  for (std::size_t j = 0; j < d; ++j) {
    // Two separate tests, not an else-if: the first value of a column has to replace both starting
    // ends.
    if (row[j] < e.lo[j]) e.lo[j] = row[j];
    if (row[j] > e.hi[j]) e.hi[j] = row[j];
  }
}

// Ends 2 and 10 give the range 8. A column without values still has its inverted starting ends,
// whose difference is negative and so becomes 0.
void refresh_range(MinMaxScaler& s) {
  s.data_range.resize(s.data_min.size());
  for (std::size_t j = 0; j < s.data_min.size(); ++j) {
    const double range = s.data_max[j] - s.data_min[j];
    s.data_range[j] = range > 0.0 ? range : 0.0;  // NaN (infinite ends) and no values count as none
  }
}

}  // namespace

void min_max_scaler_fit_impl(MinMaxScaler& s, const MatrixView& x) {
  const char* span = "MinMaxScaler.fit";
  tracked_fit(span, matrix_fit_fingerprint(span, x), [&] { min_max_scaler_fit(s, x); });
}

void min_max_scaler_fit(MinMaxScaler& s, const MatrixView& x) {
  const std::size_t d = x.n_cols;
  constexpr double kBig = std::numeric_limits<double>::max();
  // The ends start inverted, low at the largest double and high at its negative, so that ordinary
  // values replace both.
  Extremes e{std::vector<double>(d, kBig), std::vector<double>(d, -kBig)};
  if (x.n_rows < kParallelRows) {
    for (std::size_t i = 0; i < x.n_rows; ++i) fold(e, x.row(i), d);
  } else {
    auto parts = linalg::map_blocks<Extremes>(x.n_rows, kFitChunkRows, [&](std::size_t begin, std::size_t end) {
      Extremes p{std::vector<double>(d, kBig), std::vector<double>(d, -kBig)};
      for (std::size_t i = begin; i < end; ++i) fold(p, x.row(i), d);
      return p;
    });
    // Lows are merged only with lows and highs with highs. Calling fold on a block's lo would test
    // it against hi too, and a column of NaN would then leave its starting value, the largest
    // double, as the maximum.
    for (const Extremes& p : parts)
      for (std::size_t j = 0; j < d; ++j) {
        if (p.lo[j] < e.lo[j]) e.lo[j] = p.lo[j];
        if (p.hi[j] > e.hi[j]) e.hi[j] = p.hi[j];
      }
  }
  s.n_features = d;
  s.data_min = std::move(e.lo);
  s.data_max = std::move(e.hi);
  refresh_range(s);
}

void min_max_scaler_partial_fit(MinMaxScaler& s, const MatrixView& x) {
  if (x.n_rows == 0) return;
  if (s.n_features != 0) require_feature_count(s.n_features, x.n_cols);
  const std::size_t d = x.n_cols;
  if (s.n_features == 0) {
    // Without columns n_features stays 0, so the scaler remains unbound and a later batch may
    // still set the width.
    if (d == 0) {
      s.data_min.clear();
      s.data_max.clear();
      s.data_range.clear();
      return;
    }
    s.n_features = d;
    s.data_min.assign(d, std::numeric_limits<double>::infinity());
    s.data_max.assign(d, -std::numeric_limits<double>::infinity());
  }
  // The stored ends are moved out so that fold can extend them, then moved back. Until then the
  // lists in s must not be read. Stored ends 2 and 10 with a batch of 1 and 7 become 1 and 10.
  Extremes e{std::move(s.data_min), std::move(s.data_max)};
  for (std::size_t i = 0; i < x.n_rows; ++i) fold(e, x.row(i), d);
  s.data_min = std::move(e.lo);
  s.data_max = std::move(e.hi);
  refresh_range(s);
}

// A data range of 8 mapped onto 0 to 1 gives the factor 1 / 8 = 0.125.
std::vector<double> min_max_scaler_scale(const MinMaxScaler& s) {
  std::vector<double> out(s.data_range.size());
  const double span = s.feature_range_max - s.feature_range_min;
  for (std::size_t j = 0; j < out.size(); ++j) out[j] = span / scale_from_spread(s.data_range[j]);
  return out;
}

void min_max_scaler_transform_into(const MinMaxScaler& s, const MatrixView& x, std::span<double> out) {
  require_fitted_width(s.n_features, x);
  std::vector<double> divisors(s.data_range.size());
  for (std::size_t j = 0; j < divisors.size(); ++j) divisors[j] = scale_from_spread(s.data_range[j]);
  const QuotientFactors f = quotient_factors(divisors, s.feature_range_max - s.feature_range_min);
  const double* lo = s.data_min.data();
  const double* k = f.ratio.data();
  const double* p = f.power.data();
  const double base = s.feature_range_min;
  // With minimum 2, range 8 and target 0 to 1, the value 6 becomes (6 - 2) / 8 = 0.5. Nothing is
  // clamped: 12 becomes 1.25.
  map_cells(x, kTransformChunkRows, out, [=](double v, std::size_t j) { return (v - lo[j]) * k[j] * p[j] + base; });
}

std::vector<double> min_max_scaler_transform(const MinMaxScaler& s, const MatrixView& x) {
  return to_vector(x.size(), [&](std::span<double> out) { min_max_scaler_transform_into(s, x, out); });
}

std::vector<double> min_max_scaler_inverse_transform(const MinMaxScaler& s, const MatrixView& x) {
  require_fitted_width(s.n_features, x);
  std::vector<double> t(s.data_range.size());
  const double span = s.feature_range_max - s.feature_range_min;
  // The inverse factor is divisor over span, so the two ends of the target range must differ. With
  // minimum 2, range 8 and target 0 to 1, 0.5 goes back to 0.5 * 8 + 2 = 6.
  for (std::size_t j = 0; j < t.size(); ++j) t[j] = scale_from_spread(s.data_range[j]) / span;
  const double* lo = s.data_min.data();
  const double* k = t.data();
  const double base = s.feature_range_min;
  return to_vector(x.size(), [&](std::span<double> out) {
    map_cells(x, kTransformChunkRows, out, [=](double v, std::size_t j) { return (v - base) * k[j] + lo[j]; });
  });
}

}  // namespace zq::ml::preprocessing
