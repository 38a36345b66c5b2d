/*
 * Reduces a sample to the numbers a box is drawn from. boxplot_stats drops the non-finite values,
 * sorts the rest and hands them to boxplot_stats_of_sorted, which reads the quartiles by position
 * and finds the whisker ends by binary search. Both steps rely on finite, ascending input, so a
 * caller that skips the sort must supply it.
 */
#include "plot/statistical/boxplot/stats.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/sample_stats.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

std::vector<double> finite_values(std::span<const double> sample) {
  std::vector<double> out;
  out.reserve(sample.size());
  for (double v : sample)
    if (std::isfinite(v)) out.push_back(v);
  return out;
}

std::vector<double> sorted_finite_values(std::span<const double> sample) {
  std::vector<double> v = finite_values(sample);
  sort_values_nan_last(v);
  return v;
}

double sorted_quantile(std::span<const double> sorted, double p) {
  if (sorted.empty()) return 0.0;
  const size_t last = sorted.size() - 1;
  const double pos = p * static_cast<double>(last);
  const size_t lo = static_cast<size_t>(std::floor(pos));  // 0 <= pos <= last
  const size_t hi = std::min(static_cast<size_t>(std::ceil(pos)), last);
  if (lo == hi) return sorted[lo];
  // For six values and p = 0.25, pos is 1.25, so the result lies a quarter of the way from entry 1
  // to entry 2.
  return interpolate(sorted[lo], sorted[hi], pos - static_cast<double>(lo));
}

std::vector<double> boxplot_outliers(std::span<const double> sorted, double lower, double upper) {
  std::vector<double> out;
  for (double v : sorted)
    if (v < lower || v > upper) out.push_back(v);
  return out;
}

BoxStats boxplot_stats_of_sorted(std::span<const double> v) {
  BoxStats s;
  if (v.empty()) return s;
  s.q1 = sorted_quantile(v, 0.25);
  s.median = sorted_quantile(v, 0.5);
  s.q3 = sorted_quantile(v, 0.75);
  const double iqr = s.q3 - s.q1;
  const double lower = s.q1 - 1.5 * iqr;
  const double upper = s.q3 + 1.5 * iqr;
  // Ascending values: the first at or above the lower fence is the smallest,
  // the last at or below the upper fence the largest.
  s.whisker_low = s.q1;
  auto lo_it = std::lower_bound(v.begin(), v.end(), lower);
  // The min keeps the whisker from ending inside the box: for 0, 10, 10, 10 q1 is 7.5 and the
  // lower fence 3.75, so the first value within the fences is 10 and the whisker stays at 7.5.
  if (lo_it != v.end()) s.whisker_low = std::min(s.whisker_low, *lo_it);
  s.whisker_high = s.q3;
  auto hi_it = std::upper_bound(v.begin(), v.end(), upper);
  if (hi_it != v.begin()) s.whisker_high = std::max(s.whisker_high, *(hi_it - 1));
  s.outliers = boxplot_outliers(v, lower, upper);
  s.count = v.size();
  s.mean = finite_mean(v);
  return s;
}

BoxStats boxplot_stats(std::span<const double> sample) {
  const std::vector<double> v = sorted_finite_values(sample);
  return boxplot_stats_of_sorted(v);
}

}  // namespace zq::plot
