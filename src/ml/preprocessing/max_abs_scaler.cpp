/*
 * Scales columns by their largest magnitude and rows by their own norm. A fit folds absolute
 * values into per-column maxima, in one pass or in blocks that are merged afterwards, and a
 * partial fit carries on from the stored maxima. Divisors are derived from the maxima whenever
 * they are needed, so the stored state stays raw and later batches can still raise it. The row
 * normaliser keeps no state.
 */
#include "ml/preprocessing/max_abs_scaler.hpp"

#include <cmath>

namespace zq::ml::preprocessing {

namespace {

// NaN is never greater, so it is skipped.
void fold_abs(std::vector<double>& m, const double* row, std::size_t d) {
  for (std::size_t j = 0; j < d; ++j) {
    const double a = std::fabs(row[j]);
    if (a > m[j]) m[j] = a;
  }
}

double row_norm(NormKind kind, const double* row, std::size_t d) {
  switch (kind) {
    case NormKind::L1: {
      // Adding to -0.0 changes no term, and since the terms are absolute values, a row of zeros
      // still sums to +0.0.
      double s = -0.0;
      for (std::size_t j = 0; j < d; ++j) s += std::fabs(row[j]);
      return s;
    }
    case NormKind::Max: {
      double m = 0.0;
      // The comparison skips NaN, whereas the L1 and L2 sums turn NaN: the row (3, NaN, -4) has
      // the Max norm 4.
      for (std::size_t j = 0; j < d; ++j)
        if (std::fabs(row[j]) > m) m = std::fabs(row[j]);
      return m;
    }
    case NormKind::L2: break;
  }
  double s = -0.0;
  for (std::size_t j = 0; j < d; ++j) s += row[j] * row[j];
  return std::sqrt(s);
}

}  // namespace

void max_abs_scaler_fit_impl(MaxAbsScaler& s, const MatrixView& x) {
  const char* span = "MaxAbsScaler.fit";
  tracked_fit(span, matrix_fit_fingerprint(span, x), [&] { max_abs_scaler_fit(s, x); });
}

void max_abs_scaler_fit(MaxAbsScaler& s, const MatrixView& x) {
  const std::size_t d = x.n_cols;
  std::vector<double> m(d, 0.0);
  if (x.n_rows < kParallelRows) {
    for (std::size_t i = 0; i < x.n_rows; ++i) fold_abs(m, x.row(i), d);
  } else {
    // Each block fills its own list, so the blocks share no writes. Merging can reuse fold_abs
    // because the partial maxima are never negative and their absolute value is themselves.
    auto parts =
        linalg::map_blocks<std::vector<double>>(x.n_rows, kFitChunkRows, [&](std::size_t begin, std::size_t end) {
          std::vector<double> p(d, 0.0);
          for (std::size_t i = begin; i < end; ++i) fold_abs(p, x.row(i), d);
          return p;
        });
    for (const auto& p : parts) fold_abs(m, p.data(), d);
  }
  s.n_features = d;
  s.max_abs = std::move(m);
}

// A batch without rows changes nothing and does not bind the width. n_features 0 means unbound:
// the first batch with rows sets the width and starts from zeros. Batches holding -3 and then 2
// leave the maximum 3.
void max_abs_scaler_partial_fit(MaxAbsScaler& s, const MatrixView& x) {
  if (x.n_rows == 0) return;
  if (s.n_features != 0) require_feature_count(s.n_features, x.n_cols);
  if (s.n_features == 0) {
    s.n_features = x.n_cols;
    s.max_abs.assign(x.n_cols, 0.0);
  }
  for (std::size_t i = 0; i < x.n_rows; ++i) fold_abs(s.max_abs, x.row(i), x.n_cols);
}

std::vector<double> max_abs_scaler_scales(const MaxAbsScaler& s) {
  // Works on a copy; replacing a zero maximum in the state itself would hide later, smaller values
  // from the running maximum.
  std::vector<double> out = s.max_abs;
  for (double& m : out) m = scale_from_spread(m);
  return out;
}

void max_abs_scaler_transform_into(const MaxAbsScaler& s, const MatrixView& x, std::span<double> out) {
  require_fitted_width(s.n_features, x);
  const QuotientFactors f = quotient_factors(max_abs_scaler_scales(s));
  const double* k = f.ratio.data();
  const double* p = f.power.data();
  // The lambda copies raw pointers into f, so f must stay alive until map_cells returns.
  map_cells(x, kTransformChunkRows, out, [=](double v, std::size_t j) { return v * k[j] * p[j]; });
}

std::vector<double> max_abs_scaler_transform(const MaxAbsScaler& s, const MatrixView& x) {
  return to_vector(x.size(), [&](std::span<double> out) { max_abs_scaler_transform_into(s, x, out); });
}

NormKind norm_kind(std::string_view text) {
  if (text == "l1") return NormKind::L1;
  if (text == "max") return NormKind::Max;
  return NormKind::L2;
}

std::vector<double> normalizer_transform(NormKind kind, const MatrixView& x) {
  std::vector<double> out(x.size());
  const std::size_t d = x.n_cols;
  if (d == 0) return out;
  const bool pooled = x.n_rows >= kParallelRows;
  row_pass(x.n_rows, kTransformChunkRows, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const double* row = x.row(i);
      double* o = out.data() + i * d;
      // A row of zeros (or NaN) divides by 1; any other by its norm, however small.
      const double div = scale_from_spread(row_norm(kind, row, d));
      // The two forms can differ in the last bit, so merging them would change results: under the
      // Max norm a row holding just 49 gives exactly 1 by division, but 49 * (1 / 49) gives
      // 0.9999999999999999.
      if (pooled) {
        const double inv = 1.0 / div;
        for (std::size_t j = 0; j < d; ++j) o[j] = row[j] * inv;
      } else {
        for (std::size_t j = 0; j < d; ++j) o[j] = row[j] / div;
      }
    }
  });
  return out;
}

}  // namespace zq::ml::preprocessing
