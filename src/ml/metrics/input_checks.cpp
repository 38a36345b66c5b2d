#include "ml/metrics/input_checks.hpp"

#include "ml/linalg/finite_scan.hpp"

#include <string>

namespace zq::ml::metrics {

size_t checked_pairs(size_t n_a, size_t n_b, std::string_view a, std::string_view b) {
  if (n_a != n_b)
    throw MetricInputError(std::string(a) + " and " + std::string(b) + ": inconsistent numbers of samples: [" +
                           std::to_string(n_a) + ", " + std::to_string(n_b) + "]");
  require_samples(n_a, a);
  return n_a;
}

void require_samples(size_t n, std::string_view name) {
  if (n == 0) throw MetricInputError(std::string(name) + " is empty: a metric needs at least one sample");
}

void refuse_non_finite(std::span<const double> v, std::string_view name) {
  const size_t bad = linalg::first_non_finite(v);
  if (bad < v.size())
    throw MetricInputError(std::string(name) + (std::isnan(v[bad]) ? " contains NaN" : " contains infinity") +
                           " at index " + std::to_string(bad));
}

}  // namespace zq::ml::metrics
