// Five-number summaries of one sample: quartiles, whisker ends, outliers,
// count and mean over the finite values.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace zq::plot {

struct BoxStats {
  std::vector<double> outliers;  // beyond the 1.5 IQR fences, ascending
  double q1 = 0.0;
  double median = 0.0;
  double q3 = 0.0;
  double whisker_low = 0.0;
  double whisker_high = 0.0;
  size_t count = 0;  // finite values used
  double mean = 0.0;
};

// The finite entries in input order (NaN and infinities dropped).
std::vector<double> finite_values(std::span<const double> sample);

// The finite entries sorted ascending by the shared total-order sort.
std::vector<double> sorted_finite_values(std::span<const double> sample);

// The quantile at fraction p of an ascending sample, interpolated linearly
// between the entries at floor and ceil of p * (n - 1); 0 for no values.
double sorted_quantile(std::span<const double> sorted, double p);

// The values strictly below `lower` or strictly above `upper`, in order.
std::vector<double> boxplot_outliers(std::span<const double> sorted, double lower, double upper);

// The summary of a sample; the all-zero record when it has no finite value.
BoxStats boxplot_stats(std::span<const double> sample);
// The same from values already finite and ascending.
BoxStats boxplot_stats_of_sorted(std::span<const double> sorted);

}  // namespace zq::plot
