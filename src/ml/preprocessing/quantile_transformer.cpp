/*
 * Fitting stores a list of reference values for each column, and transforming replaces a cell with
 * the share of its column's references at or below it, optionally passed through the inverse
 * normal distribution function. The fit builds its lists locally and moves them into the
 * transformer at the end, so an exception on the way leaves the earlier lists in place. Transforms
 * only read the transformer, and each row fills its own slice of the output, which lets rows run
 * in parallel.
 */
#include "ml/preprocessing/quantile_transformer.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/quantile_grid.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::preprocessing {

namespace {

constexpr std::size_t kParallelCells = 50000;

// References at or below v, by the halving search over an ascending list.
std::size_t count_at_or_below(const std::vector<double>& r, double v) {
  // The list must not be empty, because r[base] is read at the end whatever the size.
  std::size_t base = 0, size = r.size();
  while (size > 1) {
    const std::size_t half = size / 2;
    // With r = {1, 2, 2, 5} and v = 2, base moves to 2, the probe of 5 fails, and the result is 3.
    // A NaN v fails each comparison and counts 0.
    if (v >= r[base + half]) base += half;
    size -= half;
  }
  return v >= r[base] ? base + 1 : base;
}

double quantile_value(const std::vector<double>& refs, bool normal, double v) {
  // An empty list would mean an out-of-range read and 0/0, so its share is 0.
  const double u = refs.empty() ? 0.0 : static_cast<double>(count_at_or_below(refs, v)) / static_cast<double>(refs.size());
  if (!normal) return u;
  // Shares of exactly 0 and 1 occur at the ends of a column, where the inverse is infinite; the
  // clamp holds results to about -5.2 and 5.2.
  return inverse_normal_cdf(std::clamp(u, 1e-7, 0.9999999));
}

}  // namespace

double inverse_normal_cdf(double p) {
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01,  -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  constexpr double kLow = 0.02425, kHigh = 1.0 - kLow;
  auto tail = [&](double q) {
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  };
  if (p < kLow) return tail(std::sqrt(-2.0 * std::log(p)));
  // The distribution is symmetric, so the upper tail is the lower one evaluated at 1 - p and
  // negated.
  if (p > kHigh) return -tail(std::sqrt(-2.0 * std::log(1.0 - p)));
  // The central form is odd in q, so p = 0.5 gives 0.
  const double q = p - 0.5, r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
}

void quantile_transformer_fit(QuantileTransformer& q, const MatrixView& x) {
  if (x.n_rows == 0 && x.n_cols != 0 && q.n_quantiles != 0)
    throw InputError("X has no rows: a quantile transformer needs at least one value per column");
  checked_cells(x.n_cols, q.n_quantiles, "n_quantiles");
  std::vector<std::vector<double>> refs(x.n_cols);
  linalg::for_each_index(x.n_cols, [&](std::size_t c) {
    sys::check_interrupt();  // a column: a gather and a sort of its rows
    refs[c] = linalg::quantile_column_grid(x, q.n_quantiles, c);
  });
  q.quantiles = std::move(refs);
}

void quantile_transformer_transform_into(const QuantileTransformer& q, const MatrixView& x, std::span<double> out) {
  // This has to come before the cells are filled, since quantiles[j] is indexed without a bounds
  // check.
  require_fitted_width(q.quantiles.size(), x);
  const bool normal = q.output_distribution == "normal";
  const std::size_t d = x.n_cols;
  auto fill_row = [&](std::size_t i) {
    for (std::size_t j = 0; j < d; ++j) out[i * d + j] = quantile_value(q.quantiles[j], normal, x.values[i * d + j]);
  };
  // The limit counts cells, not rows: 50 rows of 1000 columns already go to the pool.
  if (x.size() < kParallelCells) {
    for (std::size_t i = 0; i < x.n_rows; ++i) fill_row(i);
  } else {
    linalg::for_each_index(x.n_rows, fill_row);
  }
}

std::vector<double> quantile_transformer_transform(const QuantileTransformer& q, const MatrixView& x) {
  return to_vector(x.size(), [&](std::span<double> out) { quantile_transformer_transform_into(q, x, out); });
}

std::vector<double> quantile_transformer_fit_transform(QuantileTransformer& q, const MatrixView& x) {
  quantile_transformer_fit(q, x);
  return quantile_transformer_transform(q, x);
}

}  // namespace zq::ml::preprocessing
