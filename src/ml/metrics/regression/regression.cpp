#include "ml/metrics/regression/regression.hpp"

#include "ml/linalg/order_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq::ml::metrics {

namespace {

constexpr double kGuard = 1e-15;
constexpr double kEpsilon = 2.220446049250313e-16;

size_t pairs(Targets a, Targets b) { return std::min(a.size(), b.size()); }

double msle_sum(Targets y_true, Targets y_pred, size_t n) {
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = y_true[i], p = y_pred[i];
    if (t < 0.0 || p < 0.0) continue;
    const double d = std::log(p + 1.0) - std::log(t + 1.0);
    sum += d * d;
  }
  return sum;
}

}  // namespace

double mean_squared_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = y_true[i] - y_pred[i];
    sum += d * d;
  }
  return sum / static_cast<double>(n);
}

double root_mean_squared_error_core(Targets y_true, Targets y_pred) {
  return std::sqrt(mean_squared_error_core(y_true, y_pred));
}

double mean_absolute_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += std::fabs(y_true[i] - y_pred[i]);
  return sum / static_cast<double>(n);
}

double r2_score_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  double mean = 0.0;
  for (size_t i = 0; i < n; ++i) mean += y_true[i];
  mean /= static_cast<double>(n);
  double ss_res = 0.0, ss_tot = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double r = y_true[i] - y_pred[i];
    const double t = y_true[i] - mean;
    ss_res += r * r;
    ss_tot += t * t;
  }
  return ss_tot < kGuard ? 0.0 : 1.0 - ss_res / ss_tot;
}

double explained_variance_score_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  const double count = static_cast<double>(n);
  std::vector<double> d(n);
  double m_d = 0.0, m_t = 0.0;
  for (size_t i = 0; i < n; ++i) {
    d[i] = y_true[i] - y_pred[i];
    m_d += d[i];
  }
  m_d /= count;
  for (size_t i = 0; i < n; ++i) m_t += y_true[i];
  m_t /= count;
  double v_d = 0.0, v_t = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double a = d[i] - m_d;
    const double b = y_true[i] - m_t;
    v_d += a * a;
    v_t += b * b;
  }
  v_d /= count;
  v_t /= count;
  return v_t < kGuard ? 0.0 : 1.0 - v_d / v_t;
}

double median_absolute_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  std::vector<double> e(n);
  for (size_t i = 0; i < n; ++i) e[i] = std::fabs(y_true[i] - y_pred[i]);
  return linalg::median_nan_last_in_place(e);
}

double mean_squared_log_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  return msle_sum(y_true, y_pred, n) / static_cast<double>(n);
}

double root_mean_squared_log_error_core(Targets y_true, Targets y_pred) {
  return std::sqrt(mean_squared_log_error_core(y_true, y_pred));
}

double mean_pinball_loss_core(Targets y_true, Targets y_pred, double alpha) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = y_true[i] - y_pred[i];
    sum += d >= 0.0 ? alpha * d : (alpha - 1.0) * d;
  }
  return sum / static_cast<double>(n);
}

double mean_absolute_percentage_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double a = std::fabs(y_true[i]);
    const double den = a > kEpsilon ? a : kEpsilon;  // NaN takes epsilon
    sum += std::fabs((y_true[i] - y_pred[i]) / den);
  }
  return sum / static_cast<double>(n);
}

double max_error_core(Targets y_true, Targets y_pred) {
  const size_t n = pairs(y_true, y_pred);
  double m = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double a = std::fabs(y_true[i] - y_pred[i]);
    if (a > m) m = a;
  }
  return m;
}

double d2_absolute_error_score_core(Targets y_true, Targets y_pred) {
  if (y_true.empty()) return 0.0;
  std::vector<double> scratch;
  const double median = linalg::median_nan_last(y_true, scratch);
  const size_t n = pairs(y_true, y_pred);
  double e = 0.0;
  if (n > 0) {
    for (size_t i = 0; i < n; ++i) e += std::fabs(y_true[i] - y_pred[i]);
    e /= static_cast<double>(n);
  }
  double dev = 0.0;
  for (double t : y_true) dev += std::fabs(t - median);
  dev /= static_cast<double>(y_true.size());
  return dev < kGuard ? 0.0 : 1.0 - e / dev;
}

}  // namespace zq::ml::metrics
