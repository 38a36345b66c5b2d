#include "ml/preprocessing/standard_scaler.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::preprocessing {

namespace {

// Column sums and sums of squares, with the extremes that tell a constant
// column (whose variance from the sums is rounding noise, not zero).
struct Sums {
  std::vector<double> s, q, lo, hi;
  explicit Sums(std::size_t d = 0)
      : s(d, 0.0), q(d, 0.0), lo(d, std::numeric_limits<double>::infinity()),
        hi(d, -std::numeric_limits<double>::infinity()) {}
};

void add_rows(const MatrixView& x, std::size_t begin, std::size_t end, Sums& acc) {
  const std::size_t d = x.n_cols;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    for (std::size_t j = 0; j < d; ++j) {
      acc.s[j] += row[j];
      acc.q[j] += row[j] * row[j];
      if (row[j] < acc.lo[j]) acc.lo[j] = row[j];
      if (row[j] > acc.hi[j]) acc.hi[j] = row[j];
    }
  }
}

Sums sums_and_squares(const MatrixView& x) {
  const std::size_t d = x.n_cols;
  Sums total(d);
  const std::size_t h = d > kFitChunkRows ? d : kFitChunkRows;
  if (x.n_rows >= kParallelRows && linalg::block_count(x.n_rows, h) >= 2) {
    auto parts = linalg::map_blocks<Sums>(x.n_rows, h, [&](std::size_t begin, std::size_t end) {
      Sums part(d);
      add_rows(x, begin, end, part);
      return part;
    });
    for (const Sums& p : parts)
      for (std::size_t j = 0; j < d; ++j) {
        total.s[j] += p.s[j];
        total.q[j] += p.q[j];
        if (p.lo[j] < total.lo[j]) total.lo[j] = p.lo[j];
        if (p.hi[j] > total.hi[j]) total.hi[j] = p.hi[j];
      }
    return total;
  }
  add_rows(x, 0, x.n_rows, total);
  return total;
}

// A variance floored at 0 (NaN counts as 0).
double plain_variance(double v) { return v > 0.0 ? v : 0.0; }

// scale from the variance; var_ reads the square of a scale that came from
// the data, and the measured variance where the column had no spread.
void set_column(StandardScaler& s, std::size_t j, double variance) {
  const double deviation = std::sqrt(plain_variance(variance));
  s.scale[j] = scale_from_spread(deviation);
  s.var[j] = s.scale[j] == deviation ? s.scale[j] * s.scale[j] : plain_variance(variance);
}

void refresh_inverse(StandardScaler& s) {
  s.inv_scale.resize(s.scale.size());
  for (std::size_t j = 0; j < s.scale.size(); ++j) s.inv_scale[j] = 1.0 / s.scale[j];
}

}  // namespace

void standard_scaler_fit_impl(StandardScaler& s, const MatrixView& x) {
  const char* span = "StandardScaler.fit";
  tracked_fit(span, matrix_fit_fingerprint(span, x), [&] { standard_scaler_fit(s, x); });
}

void standard_scaler_fit(StandardScaler& s, const MatrixView& x) {
  const std::size_t n = x.n_rows, d = x.n_cols;
  s.n_features = d;
  s.n_samples_seen = n;
  s.mean.assign(d, 0.0);
  s.scale.assign(d, 1.0);
  s.var.assign(d, 1.0);
  s.sum_sq_dev.assign(d, 0.0);
  const double r = 1.0 / static_cast<double>(n);
  if (s.with_std) {
    Sums t = sums_and_squares(x);
    for (std::size_t j = 0; j < d; ++j) {
      if (t.lo[j] == t.hi[j] && std::isfinite(t.lo[j]) && !std::isnan(t.s[j])) {  // NaN is no value
        // Every value the same: that value is the mean, and nothing spreads.
        s.mean[j] = t.lo[j];
        set_column(s, j, 0.0);
      } else {
        s.mean[j] = t.s[j] * r;
        set_column(s, j, t.q[j] * r - s.mean[j] * s.mean[j]);
      }
      s.sum_sq_dev[j] = s.var[j] * static_cast<double>(n);
    }
  } else {
    if (s.with_mean) {
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < d; ++j) s.mean[j] += x.values[i * d + j];
      for (double& m : s.mean) m *= r;
    }
    for (std::size_t j = 0; j < d; ++j) s.sum_sq_dev[j] = static_cast<double>(n);
  }
  refresh_inverse(s);
}

void standard_scaler_partial_fit(StandardScaler& s, const MatrixView& x) {
  if (x.n_rows == 0) return;
  if (s.n_features != 0) require_feature_count(s.n_features, x.n_cols);
  const std::size_t d = x.n_cols;
  if (s.n_features == 0) {
    s.n_features = d;
    s.mean.assign(d, 0.0);
    s.sum_sq_dev.assign(d, 0.0);
    s.scale.assign(d, 1.0);
    s.var.assign(d, 1.0);
    s.n_samples_seen = 0;
    if (d == 0) {
      s.n_samples_seen = x.n_rows;
      s.inv_scale.clear();
      return;
    }
  }
  for (std::size_t i = 0; i < x.n_rows; ++i) {
    const double m = 1.0 / static_cast<double>(++s.n_samples_seen);
    const double* row = x.row(i);
    for (std::size_t j = 0; j < d; ++j) {
      const double dev = row[j] - s.mean[j];
      s.mean[j] = m * dev + s.mean[j];
      s.sum_sq_dev[j] = s.sum_sq_dev[j] + dev * (row[j] - s.mean[j]);
    }
  }
  const double r = 1.0 / static_cast<double>(s.n_samples_seen);
  for (std::size_t j = 0; j < d; ++j) {
    if (s.with_std) {
      set_column(s, j, s.sum_sq_dev[j] * r);
    } else {
      s.scale[j] = 1.0;
      s.var[j] = 1.0;
    }
  }
  refresh_inverse(s);
}

void standard_scaler_transform_into(const StandardScaler& s, const MatrixView& x, std::span<double> out) {
  if (!s.with_mean && !s.with_std) {
    std::copy(x.values, x.values + x.size(), out.begin());
    return;
  }
  require_fitted_width(s.n_features, x);
  const double* mean = s.mean.data();
  const double* inv = s.inv_scale.data();
  if (s.with_mean && s.with_std)
    map_cells(x, kFitChunkRows, out, [=](double v, std::size_t j) { return (v - mean[j]) * inv[j]; });
  else if (s.with_std) map_cells_serial(x, out, [=](double v, std::size_t j) { return v * inv[j]; });
  else map_cells_serial(x, out, [=](double v, std::size_t j) { return v - mean[j]; });
}

std::vector<double> standard_scaler_transform(const StandardScaler& s, const MatrixView& x) {
  return to_vector(x.size(), [&](std::span<double> out) { standard_scaler_transform_into(s, x, out); });
}

std::vector<double> standard_scaler_inverse_transform(const StandardScaler& s, const MatrixView& x) {
  if (!s.with_mean && !s.with_std) return {x.values, x.values + x.size()};
  require_fitted_width(s.n_features, x);
  const double* mean = s.mean.data();
  const double* scale = s.scale.data();
  std::vector<double> out(x.size());
  if (s.with_mean && s.with_std) map_cells_serial(x, out, [=](double v, std::size_t j) { return v * scale[j] + mean[j]; });
  else if (s.with_std) map_cells_serial(x, out, [=](double v, std::size_t j) { return v * scale[j]; });
  else map_cells_serial(x, out, [=](double v, std::size_t j) { return v + mean[j]; });
  return out;
}

std::vector<double> standard_scaler_fit_transform(StandardScaler& s, const MatrixView& x) {
  standard_scaler_fit(s, x);
  return standard_scaler_transform(s, x);
}

}  // namespace zq::ml::preprocessing
