#include "ml/preprocessing/standard_scaler.hpp"

#include "ml/metrics/moments.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::preprocessing {

namespace {

// The divisor of a column from its deviation: a column whose values are all
// the same has none and divides by 1, so it maps to 0 at its training value
// and a test value a hair away stays a hair away. Any real spread, however
// small its units (1e-150 as well as 1), is the divisor.
double scale_from_deviation(double deviation) { return deviation > 0.0 ? deviation : 1.0; }

// mean, scale, var and the carried squares from the column moments.
void set_statistics(StandardScaler& s, const metrics::ColumnMoments& m) {
  const std::size_t d = m.shift.size();
  const double r = 1.0 / static_cast<double>(m.count);
  s.mean = m.means();
  s.moment_shift = m.shift;
  s.moment_offset = m.offset;
  s.sum_sq_dev = m.squares;
  s.scale.assign(d, 1.0);
  s.var.assign(d, 1.0);
  if (s.with_std)
    for (std::size_t j = 0; j < d; ++j) {
      s.var[j] = m.squares[j] * r;
      s.scale[j] = scale_from_deviation(std::sqrt(s.var[j]));
    }
}

void refresh_inverse(StandardScaler& s) {
  s.inv_scale.resize(s.scale.size());
  for (std::size_t j = 0; j < s.scale.size(); ++j) s.inv_scale[j] = 1.0 / s.scale[j];
}

// The record's running moments.
metrics::ColumnMoments moments_of(const StandardScaler& s) {
  return {s.n_samples_seen, s.moment_shift, s.moment_offset, s.sum_sq_dev};
}

// Statistics of no row over d columns, which the first batch replaces.
void clear_statistics(StandardScaler& s, std::size_t d, double mean, double squares) {
  s.mean.assign(d, mean);
  s.moment_shift.assign(d, mean);
  s.moment_offset.assign(d, 0.0);
  s.sum_sq_dev.assign(d, squares);
  s.scale.assign(d, 1.0);
  s.var.assign(d, 1.0);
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
  if (n == 0) {
    // No row: nothing to take a mean of.
    clear_statistics(s, d, std::numeric_limits<double>::quiet_NaN(), 0.0);
  } else if (s.with_mean || s.with_std) {
    set_statistics(s, metrics::column_moments(x, kParallelRows));
  } else {
    // Neither step: the mean stays 0 (partial_fit keeps running means).
    clear_statistics(s, d, 0.0, static_cast<double>(n));
  }
  refresh_inverse(s);
}

void standard_scaler_partial_fit(StandardScaler& s, const MatrixView& x) {
  if (x.n_rows == 0) return;
  if (s.n_features != 0) require_feature_count(s.n_features, x.n_cols);
  const std::size_t d = x.n_cols;
  if (s.n_features == 0) {
    s.n_features = d;
    clear_statistics(s, d, 0.0, 0.0);
    s.n_samples_seen = 0;
    if (d == 0) {
      s.n_samples_seen = x.n_rows;
      s.inv_scale.clear();
      return;
    }
  }
  // The batch's moments merged into the running ones: the same figures as
  // fit on all the rows seen, up to the rounding of the merge.
  metrics::ColumnMoments running = moments_of(s);
  metrics::merge_moments(running, metrics::column_moments(x, kParallelRows));
  s.n_samples_seen = running.count;
  set_statistics(s, running);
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
