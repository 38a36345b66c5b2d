/*
 * Builds the ascending list of distinct labels, finds a label's position in such a list by binary
 * search, and draws row indices by weight. class_index relies on the order that
 * unique_sorted_labels produces. The resampling shares nothing with them and carries its
 * randomness in the caller's state.
 */
#include "ml/linalg/labels.hpp"

#include "ml/linalg/random.hpp"

#include <algorithm>
#include <stdexcept>

namespace zq::ml::linalg {

std::vector<std::int32_t> unique_sorted_labels(std::span<const std::int32_t> labels) {
  // Few distinct labels (the usual case): one pass keeping them sorted, with
  // no copy and no sort of all labels.
  constexpr std::size_t kFewLabels = 64;
  std::vector<std::int32_t> out;
  bool overflow = false;
  for (std::size_t i = 0; i < labels.size() && !overflow; ++i) {
    const std::int32_t v = labels[i];
    // Runs of equal labels skip the search.
    if (i > 0 && v == labels[i - 1]) continue;
    const auto it = std::lower_bound(out.begin(), out.end(), v);
    if (it != out.end() && *it == v) continue;
    // A 65th distinct label abandons this pass; out is then rebuilt by sorting a full copy.
    if (out.size() == kFewLabels) overflow = true;
    else out.insert(it, v);
  }
  if (!overflow) return out;
  out.assign(labels.begin(), labels.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::ptrdiff_t class_index(std::span<const std::int32_t> classes, std::int32_t label) {
  auto it = std::lower_bound(classes.begin(), classes.end(), label);
  if (it == classes.end() || *it != label) return -1;
  return it - classes.begin();
}

std::vector<std::uint64_t> adaboost_weighted_resample(std::size_t n, std::span<const double> weights,
                                                      std::uint64_t& state) {
  if (weights.size() < n) throw std::invalid_argument("fewer weights than rows");
  std::vector<std::uint64_t> out;
  if (n == 0) return out;
  double total = 0.0;
  for (std::size_t i = 0; i < n; ++i) total += weights[i];
  // Scaling makes the average p equal 1: weights 1, 3 become 0.5, 1.5.
  const double scale = static_cast<double>(n) / total;
  std::vector<double> p(n);
  std::vector<std::size_t> alias(n);
  for (std::size_t i = 0; i < n; ++i) {
    p[i] = weights[i] * scale;
    alias[i] = i;
  }
  std::vector<std::size_t> small, large;
  for (std::size_t i = 0; i < n; ++i) (p[i] < 1.0 ? small : large).push_back(i);
  while (!small.empty() && !large.empty()) {
    const std::size_t s = small.back();
    small.pop_back();
    const std::size_t l = large.back();
    alias[s] = l;
    // Row l fills the gap of s: with 0.5 and 1.5, alias[0] = 1 and p[1] drops to 1.
    p[l] = p[l] - (1.0 - p[s]);
    if (p[l] < 1.0) {
      large.pop_back();
      small.push_back(l);
    }
  }
  out.resize(n);
  for (std::size_t d = 0; d < n; ++d) {
    const std::uint64_t r = splitmix_step(state);
    // The top 31 bits pick the column and the low 21 the coin, so they share no bits.
    std::uint64_t j = ((r >> 33) * static_cast<std::uint64_t>(n)) >> 31;
    j = std::min<std::uint64_t>(j, n - 1);
    const double u = static_cast<double>(r & 0x1FFFFFULL) * 0x1p-21;
    out[d] = (p[j] > u) ? j : alias[j];
  }
  return out;
}

}  // namespace zq::ml::linalg
