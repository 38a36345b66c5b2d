/*
 * Turns unusable metric input into a MetricInputError that names the argument and, for a bad
 * value, its index. The probability check tests whole ranges first and looks at single values only
 * after a failure, so accepted input never reaches the slower search.
 */
#include "ml/metrics/input_checks.hpp"

#include "core/text/number_text.hpp"
#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/parallel.hpp"

#include <string>

namespace zq::ml::metrics {

size_t checked_pairs(size_t n_a, size_t n_b, std::string_view a, std::string_view b) {
  if (n_a != n_b)
    throw MetricInputError(std::string(a) + " and " + std::string(b) + ": inconsistent numbers of samples: [" +
                           std::to_string(n_a) + ", " + std::to_string(n_b) + "]");
  // Lengths are equal by now, so testing one covers both; 0 against 3 was already refused as
  // inconsistent.
  require_samples(n_a, a);
  return n_a;
}

void require_samples(size_t n, std::string_view name) {
  if (n == 0) throw MetricInputError(std::string(name) + " is empty: a metric needs at least one sample");
}

void refuse_non_finite(std::span<const double> v, std::string_view name) {
  const size_t bad = linalg::first_non_finite(v);
  // An index at the size means that no bad value was found.
  if (bad < v.size())
    throw MetricInputError(std::string(name) + (std::isnan(v[bad]) ? " contains NaN" : " contains infinity") +
                           " at index " + std::to_string(bad));
}

namespace {

constexpr size_t kProbabilityBlock = size_t{1} << 16;

}  // namespace

void refuse_non_probabilities(std::span<const double> v, std::string_view name) {
  size_t from = 0;
  if (v.size() <= 2 * kProbabilityBlock) {
    if (all_probabilities(v.data(), v.size())) return;
  } else {
    const std::vector<char> clean = linalg::map_blocks<char>(v.size(), kProbabilityBlock, [&](size_t begin, size_t end) {
      return static_cast<char>(all_probabilities(v.data() + begin, end - begin));
    });
    size_t b = 0;
    while (b < clean.size() && clean[b]) ++b;
    if (b == clean.size()) return;
    // Results come in block order, so the first failing block holds the first bad value: b = 2
    // starts the search at 131,072.
    from = b * kProbabilityBlock;
  }
  // The negated range test also catches NaN, which fails both comparisons.
  for (size_t i = from; i < v.size(); ++i)
    if (!(v[i] >= 0.0 && v[i] <= 1.0))
      throw MetricInputError(std::string(name) + " holds " + (std::isnan(v[i]) ? std::string("NaN") : text::plain_decimal(v[i])) +
                             " at index " + std::to_string(i) + ": probabilities lie between 0 and 1");
}

}  // namespace zq::ml::metrics
