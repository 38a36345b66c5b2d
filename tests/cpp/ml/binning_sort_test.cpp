// Long columns take the radix sort: their thresholds must be those the
// comparison sort gives.
#include "fixtures.hpp"
#include "ml/tree/binning.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace zq::ml;
using namespace zq::ml::tree;

namespace {

// Plain version of the thresholds: sort, drop duplicates, then cut the distinct values into at
// most kMaxBins groups of nearly equal count. The last slot holds kLastThreshold, and a column
// with fewer than two distinct values gets nothing else.
std::vector<double> reference_thresholds(std::vector<double> s) {
  std::sort(s.begin(), s.end());
  // -0.0 equals 0.0 here, so the two zeros make one value and no threshold falls between them.
  s.erase(std::unique(s.begin(), s.end(), [](double a, double b) { return a == b; }), s.end());
  const std::size_t u = s.size();
  if (u < 2) return {kLastThreshold};
  const std::size_t n = std::min(u, kMaxBins);
  const double ratio = static_cast<double>(u) / static_cast<double>(n);
  std::vector<double> out(n);
  for (std::size_t j = 0; j + 1 < n; ++j) {
    // When the distinct values fit in the bins, ratio is 1 and pos is j + 1, so every gap between
    // neighbours gets a threshold.
    const std::size_t pos = std::min(u - 1, static_cast<std::size_t>(static_cast<double>(j + 1) * ratio));
    out[j] = threshold_between(s[pos - 1], s[pos]);
  }
  out[n - 1] = kLastThreshold;
  return out;
}

}  // namespace

TEST(TreeBinning, LongColumnsGetTheThresholdsOfAComparisonSort) {
  const auto u = fixtures::uniform(5000, 3);
  struct Case {
    const char* name;
    std::vector<double> column;
  };
  std::vector<Case> cases;
  cases.push_back({"uniform", u});
  std::vector<double> wide(u.size()), few(u.size()), zeros(u.size()), same(u.size(), -7.25);
  for (std::size_t i = 0; i < u.size(); ++i) {
    // Scales by powers of two from 2^-100 to 2^99 and negates every third value, so signs and
    // exponents both matter to the order.
    wide[i] = std::ldexp(u[i], static_cast<int>(i % 200) - 100) * (i % 3 == 0 ? -1.0 : 1.0);
    few[i] = std::floor(u[i] * 40.0);  // 80 distinct values, many repeats
    zeros[i] = i % 4 == 0 ? -0.0 : (i % 4 == 1 ? 0.0 : u[i]);
  }
  wide[7] = std::numeric_limits<double>::max();
  wide[8] = -std::numeric_limits<double>::max();
  wide[9] = std::numeric_limits<double>::denorm_min();
  cases.push_back({"signs and magnitudes", wide});
  cases.push_back({"repeated values", few});
  cases.push_back({"negative and positive zero", zeros});
  cases.push_back({"constant", same});
  cases.push_back({"just long enough", std::vector<double>(u.begin(), u.begin() + 256)});
  // Columns long enough to be spread over value buckets first.
  const auto big = fixtures::uniform(300000, 11);
  std::vector<double> spread(big.size()), crowded(big.size()), mixed(big.size());
  for (std::size_t i = 0; i < big.size(); ++i) {
    spread[i] = (big[i] - 0.5) * 1e3;
    // Nearly all values in a sliver next to one outlier: one bucket holds them.
    crowded[i] = i == 17 ? 1e12 : 1.0 + big[i] * 1e-9;
    mixed[i] = i % 5 == 0 ? (i % 2 ? -0.0 : 0.0) : std::round(big[i] * 3000.0) - 1500.0;
  }
  spread[3] = std::numeric_limits<double>::max();  // a range wider than any double
  spread[4] = -std::numeric_limits<double>::max();
  cases.push_back({"long, a range wider than any double", spread});
  // Without the two extremes the same column has an ordinary finite range, which makes it a
  // separate case.
  spread[3] = spread[4] = 0.0;
  cases.push_back({"long, spread", spread});
  cases.push_back({"long, crowded", crowded});
  cases.push_back({"long, repeats and signed zeros", mixed});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view points into the case's column as one feature of n rows; the vectors are then
    // compared element by element without tolerance.
    const linalg::MatrixView x{c.column.data(), c.column.size(), 1};
    EXPECT_EQ(compute_feature_thresholds(x, 0), reference_thresholds(c.column));
  }
}
