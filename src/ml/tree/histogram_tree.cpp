#include "ml/tree/histogram_tree.hpp"

#include "ml/linalg/parallel.hpp"
#include "ml/tree/tree_builder.hpp"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace zq::ml::tree {

namespace {

using Cell = HistogramCell;

// A target and its square, added to a cell's sum and sq in one go (each
// lane an ordinary double addition).
typedef double Pair __attribute__((vector_size(16)));

inline void add_moments(Cell& c, Pair p) {
  Pair m;
  std::memcpy(&m, &c.sum, sizeof m);
  m += p;
  std::memcpy(&c.sum, &m, sizeof m);
}

inline void add_to(Cell& c, Pair p) {
  add_moments(c, p);
  ++c.cnt;
}

// A node's histograms of every feature, feature after feature.
using Histogram = std::vector<Cell>;

// Below this many row-feature updates a node's histograms are accumulated on
// the calling thread; the pool's hand-off costs more than it saves.
constexpr std::size_t kParallelUpdates = std::size_t{1} << 16;
constexpr std::size_t kRowBlock = 1024;
// A child this small is accumulated from its own rows even when its sibling
// could give it by subtraction: small nodes often have candidates of equal
// gain, and sums over a few rows keep them equal where the difference of two
// large totals would tip the tie either way.
constexpr std::size_t kSubtractRows = 2048;

// Rows are handled in fixed blocks counted from the node's first row, so
// sums and partitions come out the same on any number of threads.
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kParallelRows = 4 * kBlock;

struct Sums {
  double sum = 0.0, squares = 0.0;
};

// Sum and sum of squares of one block, four interleaved lanes added pairwise.
Sums block_sums(const double* ys, std::size_t n) {
  double s[4] = {0, 0, 0, 0}, q[4] = {0, 0, 0, 0};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4)
    for (std::size_t l = 0; l < 4; ++l) {
      s[l] += ys[i + l];
      q[l] += ys[i + l] * ys[i + l];
    }
  for (std::size_t l = 0; i < n; ++i, ++l) {
    s[l] += ys[i];
    q[l] += ys[i] * ys[i];
  }
  return {(s[0] + s[1]) + (s[2] + s[3]), (q[0] + q[1]) + (q[2] + q[3])};
}

// The node's sums: blocks in order.
Sums node_sums(const double* ys, std::size_t n) {
  if (n < kParallelRows) {
    Sums total;
    for (std::size_t b = 0; b < n; b += kBlock) {
      const Sums part = block_sums(ys + b, std::min(kBlock, n - b));
      total.sum += part.sum;
      total.squares += part.squares;
    }
    return total;
  }
  const std::vector<Sums> parts =
      linalg::map_blocks<Sums>(n, kBlock, [&](std::size_t b, std::size_t e) { return block_sums(ys + b, e - b); });
  Sums total;
  for (const Sums& part : parts) {
    total.sum += part.sum;
    total.squares += part.squares;
  }
  return total;
}

std::size_t pool_threads() { return static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency())); }

// Stable partition of a node's rows (and their targets) by `codes <= bin`:
// both sides keep ascending row order, so the result is the same whichever
// way it is computed. `tmp_rows` / `tmp_ys` hold n entries.
std::size_t stable_partition(std::uint32_t* rows, double* ys, std::size_t n, const std::uint8_t* codes,
                             std::size_t bin, std::uint32_t* tmp_rows, double* tmp_ys) {
  if (n < kParallelRows || pool_threads() == 1) {
    // Both places are written and only one advances: no branch to mispredict
    // (l never passes i, so the left side can be written in place).
    std::size_t l = 0, r = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t row = rows[i];
      const double v = ys[i];
      const std::size_t left = codes[row] <= bin;
      rows[l] = row;
      ys[l] = v;
      tmp_rows[r] = row;
      tmp_ys[r] = v;
      l += left;
      r += 1 - left;
    }
    std::copy_n(tmp_rows, r, rows + l);
    std::copy_n(tmp_ys, r, ys + l);
    return l;
  }
  const std::vector<std::size_t> lefts = linalg::map_blocks<std::size_t>(n, kBlock, [&](std::size_t b, std::size_t e) {
    std::size_t c = 0;
    for (std::size_t i = b; i < e; ++i) c += codes[rows[i]] <= bin;
    return c;
  });
  std::vector<std::size_t> left_at(lefts.size()), right_at(lefts.size());
  std::size_t n_left = 0;
  for (std::size_t b = 0; b < lefts.size(); ++b) {
    left_at[b] = n_left;
    n_left += lefts[b];
  }
  for (std::size_t b = 0, r = n_left; b < lefts.size(); ++b) {
    right_at[b] = r;
    r += std::min(kBlock, n - b * kBlock) - lefts[b];
  }
  linalg::for_blocks(n, kBlock, [&](std::size_t blk, std::size_t b, std::size_t e) {
    std::size_t l = left_at[blk], r = right_at[blk];
    for (std::size_t i = b; i < e; ++i) {
      const std::size_t to = codes[rows[i]] <= bin ? l++ : r++;
      tmp_rows[to] = rows[i];
      tmp_ys[to] = ys[i];
    }
  });
  linalg::for_blocks(n, kBlock, [&](std::size_t, std::size_t b, std::size_t e) {
    std::copy(tmp_rows + b, tmp_rows + e, rows + b);
    std::copy(tmp_ys + b, tmp_ys + e, ys + b);
  });
  return n_left;
}

class Builder {
 public:
  Builder(RegressionTree& tree, std::span<const double> y, const BinnedTreeData& data, TreeLeafRows& room)
      : tree_(tree), y_(y), data_(data), offset_(data.n_features + 1, 0), room_(room), pool_(room.histograms) {
    for (std::size_t f = 0; f < data.n_features; ++f) offset_[f + 1] = offset_[f] + data.bin_counts[f];
    for (std::size_t h = 0; h < pool_.size(); ++h) {
      pool_[h].resize(offset_.back());
      free_.push_back(static_cast<int>(h));
    }
  }

  void grow();

 private:
  struct Task {
    std::size_t begin, end, depth;
    std::int64_t parent;  // -1 for the root
    bool is_left;
    int hist;  // index into pool_, -1 when the node gets none
  };

  int acquire() {
    if (!free_.empty()) {
      const int h = free_.back();
      free_.pop_back();
      return h;
    }
    pool_.emplace_back(offset_.back());
    return static_cast<int>(pool_.size() - 1);
  }
  void release(int h) {
    if (h >= 0) free_.push_back(h);
  }

  // Histograms of every feature over rows[0 .. n), each bin summed in
  // row-list order; `identity` when the rows are 0 .. n - 1 in order.
  void accumulate(const std::uint32_t* rows, const double* ys, std::size_t n, bool identity, Histogram& out);
  // Best (bin, gain) of feature f from the node's histogram, the scan of the
  // direct search.
  std::pair<std::size_t, double> search(const Cell* h, std::size_t bins, std::size_t n, double sum, double squares,
                                        double variance) const;
  bool may_split(std::size_t n, std::size_t depth) const {
    const std::size_t leaf = std::max<std::size_t>(tree_.min_samples_leaf, 1);
    return depth < tree_.max_depth && n >= tree_.min_samples_split && n >= 2 * leaf;
  }

  RegressionTree& tree_;
  std::span<const double> y_;
  const BinnedTreeData& data_;
  std::vector<std::size_t> offset_;  // first cell of each feature
  TreeLeafRows& room_;
  std::vector<Histogram>& pool_;
  std::vector<int> free_;
};

void Builder::accumulate(const std::uint32_t* rows, const double* ys, std::size_t n, bool identity, Histogram& out) {
  const std::size_t nf = data_.n_features;
  // Rows go in blocks that stay in the first-level cache while every feature
  // of a group adds them to its histogram; each bin still sums its rows in
  // row-list order, whatever the grouping.
  auto group = [&](std::size_t f0, std::size_t f1) {
    for (std::size_t f = f0; f < f1; ++f) std::fill_n(out.data() + offset_[f], data_.bin_counts[f], Cell{});
    alignas(16) Pair pairs[kRowBlock];
    for (std::size_t b0 = 0; b0 < n; b0 += kRowBlock) {
      const std::size_t m = std::min(n - b0, kRowBlock);
      for (std::size_t i = 0; i < m; ++i) pairs[i] = Pair{ys[b0 + i], ys[b0 + i] * ys[b0 + i]};
      for (std::size_t f = f0; f < f1; ++f) {
        Cell* h = out.data() + offset_[f];
        const std::uint8_t* col = data_.column(f);
        if (identity) {  // the counts come from root_counts
          for (std::size_t i = 0; i < m; ++i) add_moments(h[col[b0 + i]], pairs[i]);
        } else {
          const std::uint32_t* r = rows + b0;
          for (std::size_t i = 0; i < m; ++i) add_to(h[col[r[i]]], pairs[i]);
        }
      }
    }
    if (identity)
      for (std::size_t f = f0; f < f1; ++f)
        for (std::size_t b = 0; b < data_.bin_counts[f]; ++b) out[offset_[f] + b].cnt = room_.root_counts[offset_[f] + b];
  };
  if (identity && room_.root_counts.size() != offset_.back()) {
    room_.root_counts.assign(offset_.back(), 0);
    linalg::for_each_index(nf, [&](std::size_t f) {
      const std::uint8_t* col = data_.column(f);
      std::uint64_t* counts = room_.root_counts.data() + offset_[f];
      for (std::size_t i = 0; i < n; ++i) ++counts[col[i]];
    });
  }
  const std::size_t threads = pool_threads();
  const std::size_t groups = n * nf >= kParallelUpdates ? std::min(nf, threads) : 1;
  if (groups > 1) {
    linalg::for_each_index(groups, [&](std::size_t g) { group(g * nf / groups, (g + 1) * nf / groups); });
  } else {
    group(0, nf);
  }
}

std::pair<std::size_t, double> Builder::search(const Cell* h, std::size_t bins, std::size_t n, double sum,
                                               double squares, double variance) const {
  if (bins < 2) return {0, 0.0};
  const std::size_t min_leaf = tree_.min_samples_leaf;
  const double dn = static_cast<double>(n);
  std::size_t best_bin = 0, nl = 0;
  double best = 0.0, sl = 0.0, ql = 0.0;
  for (std::size_t b = 0; b + 1 < bins; ++b) {
    if (h[b].cnt == 0) continue;  // an empty bin repeats the boundary before it
    nl += h[b].cnt;
    sl += h[b].sum;
    ql += h[b].sq;
    if (nl < min_leaf || n - nl < min_leaf) continue;
    const std::size_t nr = n - nl;
    const double dl = static_cast<double>(nl), dr = static_cast<double>(nr);
    const double sr = sum - sl, qr = squares - ql;
    const double var_l = ql / dl - (sl / dl) * (sl / dl);
    const double var_r = qr / dr - (sr / dr) * (sr / dr);
    const double gain = variance - (dl / dn) * var_l - (dr / dn) * var_r;
    if (gain > best) {
      best = gain;
      best_bin = b;
    }
  }
  return {best_bin, best};
}

void Builder::grow() {
  const std::size_t n_rows = data_.n_rows;
  std::vector<RegressionNode>& nodes = tree_.nodes;
  nodes.clear();
  tree_.feature_importances.assign(data_.n_features, 0.0);
  std::vector<std::uint32_t>& rows = room_.rows;
  std::vector<std::uint32_t>& tmp_rows = room_.spare_rows;
  rows.resize(n_rows);
  tmp_rows.resize(n_rows);
  std::iota(rows.begin(), rows.end(), 0u);
  // The targets in row-list order, moved with their rows by every partition.
  std::vector<double>& ys = room_.targets;
  std::vector<double>& tmp_ys = room_.spare_targets;
  ys.assign(y_.begin(), y_.begin() + static_cast<std::ptrdiff_t>(n_rows));
  tmp_ys.resize(n_rows);
  room_.leaves.clear();
  std::uint64_t state = kTreeSeed;
  std::vector<std::size_t> candidates;
  std::vector<char> seen;
  std::vector<Task> stack{{0, n_rows, 0, -1, false, -1}};
  while (!stack.empty()) {
    Task task = stack.back();
    stack.pop_back();
    const std::size_t n = task.end - task.begin;
    std::uint32_t* part = rows.data() + task.begin;
    double* part_y = ys.data() + task.begin;
    const auto k = static_cast<std::uint32_t>(nodes.size());
    nodes.emplace_back();
    if (task.parent >= 0) (task.is_left ? nodes[task.parent].left : nodes[task.parent].right) = k;
    const auto [sum, squares] = node_sums(part_y, n);
    const double dn = static_cast<double>(n), mean = sum / dn;
    const double variance = squares / dn - mean * mean;
    nodes[k].value = sum / dn;
    nodes[k].n_samples = n;

    detail::SplitChoice best;
    bool found = false;
    // A NaN variance does not stop the node; its gains are NaN and never win.
    if (task.depth < tree_.max_depth && n >= tree_.min_samples_split && !(variance < 1e-15)) {
      detail::draw_candidates(tree_.max_features, data_.n_features, state, candidates, seen);
      if (!candidates.empty()) {
        if (task.hist < 0) {
          task.hist = acquire();
          accumulate(part, part_y, n, task.parent < 0, pool_[task.hist]);
        }
        const Cell* h = pool_[task.hist].data();
        double top = 0.0;
        for (std::size_t f : candidates) {
          const auto [bin, gain] = search(h + offset_[f], data_.bin_counts[f], n, sum, squares, variance);
          if (gain > top) {
            top = gain;
            best = {gain, f, bin};
            found = true;
          }
        }
      }
    }
    if (!found) {
      release(task.hist);
      room_.leaves.push_back({k, task.begin, task.end});
      continue;
    }
    tree_.feature_importances[best.feature] += best.gain * dn;
    nodes[k].leaf = false;
    nodes[k].feature = best.feature;
    nodes[k].threshold = data_.thresholds[best.feature][best.bin];
    const std::size_t n_left = stable_partition(part, part_y, n, data_.column(best.feature), best.bin, tmp_rows.data(), tmp_ys.data());
    const std::size_t n_right = n - n_left;
    Task left{task.begin, task.begin + n_left, task.depth + 1, k, true, -1};
    Task right{task.begin + n_left, task.end, task.depth + 1, k, false, -1};
    const bool need_left = may_split(n_left, task.depth + 1), need_right = may_split(n_right, task.depth + 1);
    if (need_left && need_right && std::max(n_left, n_right) >= kSubtractRows) {
      // The smaller child from its rows, the larger as what is left of the parent.
      Task& small = n_left <= n_right ? left : right;
      Task& large = n_left <= n_right ? right : left;
      small.hist = acquire();
      accumulate(rows.data() + small.begin, ys.data() + small.begin, small.end - small.begin, false,
                 pool_[small.hist]);
      Histogram& parent = pool_[task.hist];
      const Histogram& sub = pool_[small.hist];
      for (std::size_t c = 0; c < parent.size(); ++c) {
        parent[c].sum -= sub[c].sum;
        parent[c].sq -= sub[c].sq;
        parent[c].cnt -= sub[c].cnt;
      }
      large.hist = task.hist;
    } else {
      release(task.hist);
    }
    stack.push_back(right);
    stack.push_back(left);
  }
  double total = 0.0;
  for (double v : tree_.feature_importances) total += v;
  if (total > 0.0)
    for (double& v : tree_.feature_importances) v /= total;
}

}  // namespace

void fit_regression_tree_histograms(RegressionTree& tree, std::span<const double> y, const BinnedTreeData& data,
                                    TreeLeafRows* leaves) {
  require_row_count(data.n_rows);
  TreeLeafRows own;
  Builder(tree, y, data, leaves ? *leaves : own).grow();
}

}  // namespace zq::ml::tree
