#include "ml/metrics/regression/regression.hpp"

#include "core/text/number_text.hpp"
#include "ml/linalg/order_statistics.hpp"
#include "ml/metrics/input_checks.hpp"
#include "ml/metrics/moments.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zq::ml::metrics {

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

// The sample count of two equal, non-empty target vectors.
size_t pairs(Targets a, Targets b) { return checked_pairs(a.size(), b.size(), "y_true", "y_pred"); }

// The result, or the refusal of the non-finite input that made it NaN or infinite.
double checked(double result, Targets y_true, Targets y_pred) {
  return checked_result(result, y_true, "y_true", y_pred, "y_pred");
}

// The logarithm of 1 + v is defined above -1 only (NaN is refused with the
// other non-finite values).
void require_log_domain(Targets v, const char* name) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] <= -1.0)
      throw MetricInputError(std::string(name) + " holds " + text::plain_decimal(v[i]) +
                             " at index " + std::to_string(i) +
                             ": the squared logarithmic error needs values greater than -1");
}

double msle_sum(Targets y_true, Targets y_pred, size_t n) {
  require_log_domain(y_true, "y_true");
  require_log_domain(y_pred, "y_pred");
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = std::log1p(y_pred[i]) - std::log1p(y_true[i]);
    sum += d * d;
  }
  return sum;
}

// The scores of a spread refuse what is not a number before they score:
// a constant y_true scores 0 whatever the predictions, but not NaN ones.
void require_finite_pairs(Targets y_true, Targets y_pred) {
  refuse_non_finite(y_true, "y_true");
  refuse_non_finite(y_pred, "y_pred");
}

}  // namespace

double mean_squared_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = y_true[i] - y_pred[i];
    sum += d * d;
  }
  return checked(sum / static_cast<double>(n), y_true, y_pred);
}

double root_mean_squared_error_core(Targets y_true, Targets y_pred) {
  return std::sqrt(mean_squared_error_core(y_true, y_pred));
}

double mean_absolute_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += std::fabs(y_true[i] - y_pred[i]);
  return checked(sum / static_cast<double>(n), y_true, y_pred);
}

double r2_score_core(Targets y_true, Targets y_pred) {
  pairs(y_true, y_pred);
  require_finite_pairs(y_true, y_pred);
  return coefficient_of_determination(y_true, y_pred);
}

// 1 - Var(y_true - y_pred) / Var(y_true), both spreads taken by two passes in
// their own units; 0 for a y_true whose values are all the same.
double explained_variance_score_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  require_finite_pairs(y_true, y_pred);
  const Spread truth = spread_of(y_true);
  if (truth.constant) return 0.0;
  std::vector<double> d(n);
  for (size_t i = 0; i < n; ++i) d[i] = y_true[i] - y_pred[i];
  const Spread residual = spread_of(d);
  const double ratio = residual.scaled_squares / truth.scaled_squares;
  const double units = std::ldexp(1.0, residual.exponent - truth.exponent);
  return 1.0 - ratio * units * units;
}

double median_absolute_error_core(Targets y_true, Targets y_pred) {
  pairs(y_true, y_pred);
  const linalg::MagnitudeMedian m = linalg::median_abs_difference(y_true, y_pred);
  // An error that is NaN or infinite comes from an input that is not finite
  // (refused), or from finite inputs whose difference overflows (kept).
  if (!m.finite) checked(std::numeric_limits<double>::quiet_NaN(), y_true, y_pred);
  return m.median;
}

double mean_squared_log_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  return checked(msle_sum(y_true, y_pred, n) / static_cast<double>(n), y_true, y_pred);
}

double root_mean_squared_log_error_core(Targets y_true, Targets y_pred) {
  return std::sqrt(mean_squared_log_error_core(y_true, y_pred));
}

double mean_pinball_loss_core(Targets y_true, Targets y_pred, double alpha) {
  if (!(alpha >= 0.0 && alpha <= 1.0))
    throw MetricInputError("alpha must be a number from 0 to 1, not " + text::plain_decimal(alpha));
  const size_t n = pairs(y_true, y_pred);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = y_true[i] - y_pred[i];
    sum += d >= 0.0 ? alpha * d : (alpha - 1.0) * d;
  }
  return checked(sum / static_cast<double>(n), y_true, y_pred);
}

double mean_absolute_percentage_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double a = std::fabs(y_true[i]);
    const double den = a > kEpsilon ? a : kEpsilon;  // NaN takes epsilon
    sum += std::fabs((y_true[i] - y_pred[i]) / den);
  }
  return checked(sum / static_cast<double>(n), y_true, y_pred);
}

double max_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  double m = 0.0, sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double a = std::fabs(y_true[i] - y_pred[i]);
    sum += a;  // NaN and the infinities carry through; the comparison alone drops NaN
    if (a > m) m = a;
  }
  checked(sum, y_true, y_pred);
  return m;
}

double d2_absolute_error_score_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  double e = 0.0;
  for (size_t i = 0; i < n; ++i) e += std::fabs(y_true[i] - y_pred[i]);
  checked(e, y_true, y_pred);
  e /= static_cast<double>(n);
  std::vector<double> scratch;
  const double median = linalg::median_nan_last(y_true, scratch);
  double dev = 0.0;
  for (double t : y_true) dev += std::fabs(t - median);
  dev /= static_cast<double>(y_true.size());
  // Only a y_true whose values are all the same has no deviation.
  return dev > 0.0 ? 1.0 - e / dev : 0.0;
}

}  // namespace zq::ml::metrics
