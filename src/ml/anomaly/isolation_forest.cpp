/*
 * Trains and scores a forest in one pass. isolation_forest_run checks the shape of x, fixes the
 * subsample size, fills one tree slot per index in parallel, then scores the training rows and
 * reads the threshold off the sorted scores. The order matters: tree building and
 * isolation_forest_c_psi both read subsample_size from the model, and scoring reads model.trees.
 */
#include "ml/anomaly/isolation_forest.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/quantile_grid.hpp"
#include "ml/linalg/random.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::ml::anomaly {

namespace {

// Odd, so multiples for different tree indexes stay distinct modulo 2^64 and no two trees of a
// forest start from the same state.
constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ULL;

// Recursive tree builder. All calls append to one node vector and advance one random state, so
// visiting left before right is part of what makes a seed reproducible.
struct Builder {
  const MatrixView& x;
  std::uint16_t limit;
  std::vector<IsolationNode>& nodes;
  std::uint64_t& state;

  std::int32_t leaf(std::size_t size, std::uint16_t depth) {
    IsolationNode n;
    n.size = static_cast<std::uint32_t>(size);
    n.depth = depth;
    nodes.push_back(n);
    return static_cast<std::int32_t>(nodes.size() - 1);
  }

  std::int32_t build(std::vector<std::uint32_t> sample, std::uint16_t depth) {
    const std::size_t s = sample.size();
    if (s <= 1 || depth >= limit) return leaf(s, depth);
    // Two draws per cut, feature first. The modulo needs at least one column, which
    // isolation_forest_run checks.
    const auto f = static_cast<std::size_t>(splitmix64_chain_next(state) % x.n_cols);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (std::uint32_t r : sample) {
      const double v = x.at(r, f);
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
    // A constant feature ends the branch without trying another one. NaN fails both comparisons
    // above, so it never moves lo or hi.
    if (lo == hi) return leaf(s, depth);
    // The low 52 bits scaled by 2^-52 give u in [0, 1). With lo = 2, hi = 6 and u = 0.5 the split
    // is 4.
    const double u = static_cast<double>(splitmix64_chain_next(state) & ((1ULL << 52) - 1)) * 0x1p-52;
    const double split = lo + u * (hi - lo);
    std::vector<std::uint32_t> left, right;
    for (std::uint32_t r : sample) (x.at(r, f) < split ? left : right).push_back(r);
    sample = {};
    IsolationNode node;
    node.split = split;
    node.feature = static_cast<std::int32_t>(f);
    node.size = static_cast<std::uint32_t>(s);
    node.depth = depth;
    // The parent goes in before its children, which puts the root at index 0, where scoring
    // starts.
    nodes.push_back(node);
    const std::size_t p = nodes.size() - 1;
    const std::int32_t l = build(std::move(left), static_cast<std::uint16_t>(depth + 1));
    const std::int32_t r = build(std::move(right), static_cast<std::uint16_t>(depth + 1));
    // Reached through the index, since the recursive push_backs may have reallocated the vector
    // and left a reference dangling.
    nodes[p].left = l;
    nodes[p].right = r;
    return static_cast<std::int32_t>(p);
  }
};

// round(v) as a count, halves away from zero; negative or NaN gives 0.
std::size_t saturated_round(double v) {
  const double r = std::round(v);
  if (!(r > 0.0)) return 0;
  // The literal rounds to 2^64 as a double, and casting a value that large to a 64-bit size_t is
  // undefined.
  if (r >= 18446744073709551615.0) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(r);
}

}  // namespace

double average_path_length(double m) {
  if (m < 2.0) return 0.0;
  if (m == 2.0) return 1.0;
  // ln(m - 1) plus Euler's constant approximates the harmonic number H(m - 1). For m = 256 the
  // result is about 10.24; at m = 2 it would give 0.15 instead of 1, hence the separate case.
  return 2.0 * (std::log(m - 1.0) + 0.5772156649015329) - 2.0 * (m - 1.0) / m;
}

std::uint64_t splitmix64_chain_next(std::uint64_t& state) { return linalg::splitmix_step(state); }

IsolationTree isolation_forest_build_trees(const IsolationForestModel& model, const MatrixView& x, std::size_t t) {
  std::uint64_t state = model.seed + static_cast<std::uint64_t>(t) * kGamma;
  const std::size_t psi = model.subsample_size;
  std::vector<std::uint32_t> sample(psi);
  for (std::size_t i = 0; i < psi; ++i) sample[i] = static_cast<std::uint32_t>(splitmix64_chain_next(state) % x.n_rows);
  IsolationTree tree;
  // ceil(log2(psi)): 256 rows give 8 levels, 100 rows give 7.
  tree.depth_limit = static_cast<std::uint16_t>(std::min<double>(std::ceil(std::log2(static_cast<double>(psi))), 65535.0));
  tree.nodes.reserve(2 * psi);
  Builder{x, tree.depth_limit, tree.nodes, state}.build(std::move(sample), 0);
  return tree;
}

double isolation_forest_c_psi(const IsolationForestModel& model) {
  // The floor keeps the divisor above zero for a model whose subsample_size is still 0.
  return std::max(average_path_length(static_cast<double>(model.subsample_size)), 1e-12);
}

double isolation_tree_path_length(const IsolationForestModel& model, const MatrixView& x, std::size_t row,
                                  double c_psi) {
  const double* v = x.row(row);
  double total = 0.0;
  for (const IsolationTree& tree : model.trees) {
    // The walk sends a value left only when it is below the split, as in Builder::build, so NaN
    // goes right in both.
    const IsolationNode* n = &tree.nodes[0];
    while (n->feature >= 0) n = &tree.nodes[static_cast<std::size_t>(n->split > v[n->feature] ? n->left : n->right)];
    // A leaf holding several rows adds the expected depth of the subtree that was not grown: depth
    // 8 with 3 rows counts as about 9.21.
    total += n->depth + average_path_length(n->size);
  }
  const double mean = total / static_cast<double>(model.trees.size());
  return -std::exp2(-mean / c_psi);
}

void isolation_forest_run(IsolationForestModel& model, const MatrixView& x) {
  const std::size_t n = x.n_rows;
  if (n == 0) throw InputError(kNoRows);
  if (x.n_cols == 0) throw InputError("X has rows but no columns: there is no feature to split on");
  if (n > std::numeric_limits<std::uint32_t>::max())
    throw InputError("X has more rows than an isolation tree can index");
  if (x.n_cols > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw InputError("X has more columns than an isolation tree can index");
  std::size_t psi = std::min(n, model.max_samples);
  // A single row is drawn twice, which keeps the depth limit and c_psi at 1 or more.
  if (psi < 3) psi = 2;
  checked_cells(model.n_estimators, 2 * psi, "n_estimators");
  model.subsample_size = psi;
  std::vector<IsolationTree> trees(model.n_estimators);
  linalg::for_each_index(trees.size(), [&](std::size_t t) {
    sys::check_interrupt();
    trees[t] = isolation_forest_build_trees(model, x, t);
  });
  model.trees = std::move(trees);
  const double c_psi = isolation_forest_c_psi(model);
  std::vector<double> scores(n);
  linalg::for_each_index(n, [&](std::size_t i) {
    if (i % 64 == 0) sys::check_interrupt();
    scores[i] = isolation_tree_path_length(model, x, i, c_psi);
  });
  std::vector<double> sorted = std::move(scores);
  linalg::sort_nan_last(sorted);  // NaN only comes from a forest without trees, where every score is NaN
  // For n = 1000 and contamination 0.1 this gives 100, then index 99 after the decrement.
  // Contamination 0 stays at index 0, the lowest score, and no training row lies strictly below
  // that.
  std::size_t index = std::min(n - 1, saturated_round(static_cast<double>(n) * model.contamination));
  if (index > 0) --index;
  model.threshold = sorted[index];
}

}  // namespace zq::ml::anomaly
