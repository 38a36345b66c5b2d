/*
 * Fitting derives one replacement per column from its finite values, or takes the fill value, and
 * transforming writes it over the non-finite cells while finite ones pass through unchanged. The
 * statistics are built aside and replace the old ones in a single move at the end.
 */
#include "ml/preprocessing/simple_imputer.hpp"

#include "ml/linalg/order_statistics.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace zq::ml::preprocessing {

namespace {

double mean_of(const std::vector<double>& v) {
  // Negative zero is the neutral start of a sum: a column of only -0.0 keeps its sign, which a
  // start of 0.0 would lose.
  double s = -0.0;
  for (double x : v) s += x;
  return s / static_cast<double>(v.size());
}

double median_of(const std::vector<double>& v) {
  std::vector<double> scratch;
  return linalg::median_nan_last(v, scratch);
}

// Counted by bit pattern (0.0 and -0.0 differ); among equal counts the value
// that reached the count first in row order wins.
double most_frequent_of(const std::vector<double>& v) {
  std::unordered_map<std::uint64_t, std::size_t> counts;
  double best = 0.0;
  std::size_t best_count = 0;
  for (double x : v) {
    const std::size_t c = ++counts[std::bit_cast<std::uint64_t>(x)];
    // The strict comparison keeps the earlier winner on a tie: in 3, 5, 5, 3 the value 5 reaches
    // two first and stays.
    if (c > best_count) {
      best_count = c;
      best = x;
    }
  }
  return best;
}

}  // namespace

void simple_imputer_fit(SimpleImputer& s, const MatrixView& x) {
  const std::size_t d = x.n_cols;
  std::vector<double> stats(d, 0.0);
  enum class Rule { Mean, Median, MostFrequent, Fill };
  // A strategy that matches none of the three names is handled as the fill rule.
  const Rule rule = s.strategy == "mean"            ? Rule::Mean
                    : s.strategy == "median"        ? Rule::Median
                    : s.strategy == "most_frequent" ? Rule::MostFrequent
                                                    : Rule::Fill;
  for (std::size_t c = 0; c < d; ++c) {
    if (rule == Rule::Fill) {
      stats[c] = s.fill_value;
      continue;
    }
    std::vector<double> v;
    for (std::size_t i = 0; i < x.n_rows; ++i)
      if (std::isfinite(x.at(i, c))) v.push_back(x.at(i, c));
    // Without a finite value the statistic stays 0.0, and the helpers are never given an empty
    // list, for which the mean would be 0/0.
    if (v.empty()) continue;
    stats[c] = rule == Rule::Mean ? mean_of(v) : rule == Rule::Median ? median_of(v) : most_frequent_of(v);
  }
  s.statistics = std::move(stats);
}

std::vector<double> simple_imputer_transform(const SimpleImputer& s, const MatrixView& x) {
  const std::size_t n_stats = s.statistics.size();
  std::vector<double> out(x.size());
  map_cells_serial(x, out, [&](double v, std::size_t j) {
    if (std::isfinite(v)) return v;
    return j < n_stats ? s.statistics[j] : s.fill_value;
  });
  return out;
}

}  // namespace zq::ml::preprocessing
