// The depth-first builder shared by every tree: an explicit work stack in
// pre-order (a node, its whole left subtree, then its right subtree), so node
// numbers and candidate draws follow the recursive order while a deep tree
// never deepens the thread's stack. A criterion supplies the node summary,
// the stop rule, the per-feature split search and the leaf contents.
#pragma once

#include "core/sys/interrupt.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/random.hpp"
#include "ml/tree/binning.hpp"
#include "ml/tree/decision_tree.hpp"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

namespace zq::ml::tree::detail {

// The variance of n targets from their sum and sum of squares. What is no
// more than the rounding of the squares, in whatever units, is no spread: 0
// (a node whose targets are all the same), where a fixed floor such as 1e-15
// would stop every node of targets in units of 1e-10. NaN stays NaN.
inline double moments_variance(double sum, double squares, double n) {
  const double mean = sum / n, mean_square = squares / n;
  const double v = mean_square - mean * mean;
  return v <= 4.0 * 2.220446049250313e-16 * mean_square ? 0.0 : v;
}

struct SplitChoice {
  double gain = 0.0;
  std::size_t feature = 0;
  std::size_t bin = 0;
};

struct TreeLimits {
  std::optional<std::size_t> max_features;
  std::size_t max_depth = 0;
  std::size_t min_samples_split = 0;
  std::uint64_t seed = kTreeSeed;  // first state of the candidate-feature draw
};

// The candidate features of one node: drawn with the xorshift state when
// fewer than all are asked for, else every feature in index order (the state
// untouched).
inline void draw_candidates(std::optional<std::size_t> max_features, std::size_t n_features, std::uint64_t& state,
                            std::vector<std::size_t>& out, std::vector<char>& seen) {
  out.clear();
  const std::size_t m = max_features.value_or(n_features);
  if (m >= n_features) {
    for (std::size_t f = 0; f < n_features; ++f) out.push_back(f);
    return;
  }
  seen.assign(n_features, 0);
  while (out.size() < m) {
    const std::size_t f = static_cast<std::size_t>(linalg::xorshift_step(state) % n_features);
    if (seen[f]) continue;
    seen[f] = 1;
    out.push_back(f);
  }
}

// Rows whose code for the feature is at most `bin` first; returns their count.
inline std::size_t partition_rows(std::uint32_t* rows, std::size_t n, const std::uint8_t* codes, std::size_t bin) {
  std::size_t i = 0, end = n;
  while (i < end) {
    if (codes[rows[i]] > bin) {
      std::swap(rows[i], rows[end - 1]);
      --end;
    } else {
      ++i;
    }
  }
  return i;
}

// Nodes of at least this many rows look for an interrupt: a subtree below
// it grows in about a millisecond, and small nodes stay free of the check.
inline constexpr std::size_t kInterruptCheckRows = 2048;

// Criterion interface:
//   using Node; struct Stats;
//   Stats summarise(const uint32_t* rows, size_t n);
//   void open(Node&, const Stats&, size_t n);        // fields every new node gets
//   bool stops(const Stats&, size_t n);              // criterion's own stop rule
//   std::pair<size_t,double> search(size_t f, const uint32_t* rows, size_t n, const Stats&);
//   double importance_weight(const Stats&, size_t n);
//   void close_leaf(Node&, const Stats&);
template <class Criterion>
void grow_tree(std::vector<typename Criterion::Node>& nodes, std::vector<double>& importances,
               const BinnedTreeData& data, const TreeLimits& limits, Criterion& crit,
               std::vector<std::uint32_t>* leaf_of_row) {
  struct Task {
    std::size_t begin, end, depth;
    std::int64_t parent;  // -1 for the root
    bool is_left;
  };
  const std::size_t n_rows = data.n_rows;
  nodes.clear();
  importances.assign(data.n_features, 0.0);
  std::vector<std::uint32_t> rows(n_rows);
  std::iota(rows.begin(), rows.end(), 0u);
  if (leaf_of_row) leaf_of_row->assign(n_rows, 0);
  std::uint64_t state = limits.seed;
  std::vector<std::size_t> candidates;
  std::vector<char> seen;
  std::vector<SplitChoice> found;
  std::vector<Task> stack{{0, n_rows, 0, -1, false}};
  while (!stack.empty()) {
    const Task task = stack.back();
    stack.pop_back();
    const std::size_t n = task.end - task.begin;
    if (n >= kInterruptCheckRows) sys::check_interrupt();
    std::uint32_t* part = rows.data() + task.begin;
    const auto k = static_cast<std::uint32_t>(nodes.size());
    nodes.emplace_back();
    if (task.parent >= 0) (task.is_left ? nodes[task.parent].left : nodes[task.parent].right) = k;
    const auto stats = crit.summarise(part, n);
    crit.open(nodes[k], stats, n);
    nodes[k].n_samples = n;

    std::optional<SplitChoice> best;
    if (task.depth < limits.max_depth && n >= limits.min_samples_split && !crit.stops(stats, n)) {
      draw_candidates(limits.max_features, data.n_features, state, candidates, seen);
      found.assign(candidates.size(), SplitChoice{});
      auto one = [&](std::size_t i) {
        const auto [bin, gain] = crit.search(candidates[i], part, n, stats);
        found[i] = SplitChoice{gain, candidates[i], bin};
      };
      if (n < 1000 || candidates.size() < 8) {
        for (std::size_t i = 0; i < candidates.size(); ++i) one(i);
      } else {
        linalg::for_each_index(candidates.size(), one);
      }
      double top = 0.0;
      for (const SplitChoice& c : found)
        if (c.gain > top) {
          top = c.gain;
          best = c;
        }
    }
    if (!best) {
      crit.close_leaf(nodes[k], stats);
      if (leaf_of_row)
        for (std::size_t i = 0; i < n; ++i) (*leaf_of_row)[part[i]] = k;
      continue;
    }
    importances[best->feature] += best->gain * crit.importance_weight(stats, n);
    nodes[k].leaf = false;
    nodes[k].feature = best->feature;
    nodes[k].threshold = data.thresholds[best->feature][best->bin];
    const std::size_t n_left = partition_rows(part, n, data.column(best->feature), best->bin);
    stack.push_back({task.begin + n_left, task.end, task.depth + 1, k, false});
    stack.push_back({task.begin, task.begin + n_left, task.depth + 1, k, true});
  }
  double total = 0.0;
  for (double v : importances) total += v;
  if (total > 0.0)
    for (double& v : importances) v /= total;
}

}  // namespace zq::ml::tree::detail
