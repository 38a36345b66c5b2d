#include "ml/preprocessing/standard_scaler.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::preprocessing {

namespace {

struct Sums {
  std::vector<double> s, q;
};

void add_rows(const MatrixView& x, std::size_t begin, std::size_t end, Sums& acc) {
  const std::size_t d = x.n_cols;
  for (std::size_t i = begin; i < end; ++i) {
    const double* row = x.row(i);
    for (std::size_t j = 0; j < d; ++j) {
      acc.s[j] += row[j];
      acc.q[j] += row[j] * row[j];
    }
  }
}

Sums sums_and_squares(const MatrixView& x) {
  const std::size_t d = x.n_cols;
  Sums total{std::vector<double>(d, 0.0), std::vector<double>(d, 0.0)};
  const std::size_t h = d > kFitChunkRows ? d : kFitChunkRows;
  if (x.n_rows >= kParallelRows && linalg::block_count(x.n_rows, h) >= 2) {
    auto parts = linalg::map_blocks<Sums>(x.n_rows, h, [&](std::size_t begin, std::size_t end) {
      Sums part{std::vector<double>(d, 0.0), std::vector<double>(d, 0.0)};
      add_rows(x, begin, end, part);
      return part;
    });
    for (const Sums& p : parts)
      for (std::size_t j = 0; j < d; ++j) {
        total.s[j] += p.s[j];
        total.q[j] += p.q[j];
      }
    return total;
  }
  add_rows(x, 0, x.n_rows, total);
  return total;
}

// sqrt of a variance floored at 0 (NaN counts as 0), then at 1e-15.
double deviation(double variance) { return floor_1e15(std::sqrt(variance > 0.0 ? variance : 0.0)); }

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
  s.sum_sq_dev.assign(d, 0.0);
  const double r = 1.0 / static_cast<double>(n);
  if (s.with_std) {
    Sums t = sums_and_squares(x);
    for (std::size_t j = 0; j < d; ++j) {
      s.mean[j] = t.s[j] * r;
      s.scale[j] = deviation(t.q[j] * r - s.mean[j] * s.mean[j]);
    }
  } else if (s.with_mean) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < d; ++j) s.mean[j] += x.values[i * d + j];
    for (double& m : s.mean) m *= r;
  }
  for (std::size_t j = 0; j < d; ++j) s.sum_sq_dev[j] = s.scale[j] * s.scale[j] * static_cast<double>(n);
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
  for (std::size_t j = 0; j < d; ++j) s.scale[j] = s.with_std ? deviation(s.sum_sq_dev[j] * r) : 1.0;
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
