#include "plot/statistical/common/sample_stats.hpp"

#include <cmath>

namespace zq::plot {

namespace {

// A power of two within a factor two below the largest finite magnitude
// (1 for none): shares of it stay under 2 in magnitude, and scaling by it
// is exact.
double power_of_two_near(std::span<const double> values) {
  double largest = 0.0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::fmax(largest, std::fabs(v));
  if (!(largest > 0.0)) return 1.0;
  int exponent = 0;
  std::frexp(largest, &exponent);  // largest = m * 2^exponent, 0.5 <= m < 1
  return std::ldexp(1.0, exponent - 1);
}

}  // namespace

double interpolate(double a, double b, double t) {
  const double d = b - a;
  if (std::isfinite(d) || !std::isfinite(a) || !std::isfinite(b)) return a + t * d;
  return (1.0 - t) * a + t * b;
}

double finite_mean(std::span<const double> values) {
  if (values.empty()) return 0.0;
  const double n = static_cast<double>(values.size());
  double sum = -0.0;
  for (double v : values) sum += v;
  const double plain = sum / n;
  if (std::isfinite(plain) || std::isnan(plain)) return plain;
  // Infinite from finite values only when the sum overflowed.
  const double scale = power_of_two_near(values);
  double shares = 0.0;
  for (double v : values) shares += v / scale;
  return (shares / n) * scale;
}

double finite_deviation(std::span<const double> values, double mean, double divisor) {
  double sq = 0.0;
  for (double v : values) sq += (v - mean) * (v - mean);
  const double plain = std::sqrt(sq / divisor);
  if (std::isfinite(plain) || std::isnan(plain) || !std::isfinite(mean)) return plain;
  // Shares under 2, differences of them under 4: neither the differences
  // nor their squares leave the range.
  const double scale = std::fmax(power_of_two_near(values), power_of_two_near(std::span(&mean, 1)));
  double shares = 0.0;
  for (double v : values) {
    const double d = v / scale - mean / scale;
    shares += d * d;
  }
  return std::sqrt(shares / divisor) * scale;
}

}  // namespace zq::plot
