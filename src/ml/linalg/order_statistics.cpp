#include "ml/linalg/order_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::linalg {

namespace {

// A stable sort keeps -0.0 and +0.0 in input order, selection does not: the
// zero at sorted position `rank` is the (rank - negatives)-th zero of the input.
double stable_zero_at(std::span<const double> values, std::size_t rank) {
  std::size_t negatives = 0;
  for (double x : values) negatives += x < 0.0;
  std::size_t want = rank - negatives;
  for (double x : values) {
    if (x == 0.0 && want-- == 0) return x;
  }
  return 0.0;
}

// The two middle values (the same one twice for an odd count), selected in
// place; NaN for a middle position that holds NaN. Returns false when empty.
struct Middle {
  double lo, hi;
};

Middle select_middle(std::vector<double>& v) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const std::size_t n = v.size();
  const auto numbers_end = std::partition(v.begin(), v.end(), [](double x) { return !std::isnan(x); });
  const std::size_t numbers = static_cast<std::size_t>(numbers_end - v.begin());
  const std::size_t upper = n / 2;
  if (upper >= numbers) return {nan, nan};
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(upper);
  std::nth_element(v.begin(), at, numbers_end);
  const double hi = *at;
  return {n % 2 == 1 ? hi : *std::max_element(v.begin(), at), hi};
}

}  // namespace

double median_nan_last(std::span<const double> values, std::vector<double>& scratch) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  scratch.assign(values.begin(), values.end());
  const std::size_t upper = values.size() / 2;
  Middle m = select_middle(scratch);
  if (m.hi == 0.0) m.hi = stable_zero_at(values, upper);
  if (values.size() % 2 == 1) return m.hi;
  if (m.lo == 0.0) m.lo = stable_zero_at(values, upper - 1);
  return (m.lo + m.hi) * 0.5;
}

double median_nan_last_in_place(std::vector<double>& values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  const Middle m = select_middle(values);
  return values.size() % 2 == 1 ? m.hi : (m.lo + m.hi) * 0.5;
}

}  // namespace zq::ml::linalg
