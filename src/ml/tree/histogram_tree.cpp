#include "ml/tree/histogram_tree.hpp"

#include "ml/linalg/parallel.hpp"
#include "ml/tree/tree_builder.hpp"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cstring>
#include <deque>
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

// Work is cut by the size of the node only, never by the number of threads,
// so every sum comes out the same however many threads share it.
//
// Histograms: below this many row-feature updates a node is one block on
// the calling thread; above, its rows are cut into equal blocks of at least
// kHistogramRows rows (at most kHistogramBlocks of them), each summed on its
// own and the block histograms added in block order. How the features are
// grouped into tasks changes no sum, so the groups follow the threads: a
// few tasks a thread, as every task turns its rows' targets into (target,
// square) pairs again, and a group of one feature spends about as much on
// that as on its histogram.
constexpr std::size_t kParallelUpdates = std::size_t{1} << 16;
constexpr std::size_t kHistogramRows = 32768;
constexpr std::size_t kHistogramBlocks = 16;
constexpr std::size_t kTasksPerThread = 2;
// Adding up fewer cells than this (some eight histograms of 20 features)
// stays on the calling thread.
constexpr std::size_t kParallelMergeCells = 8 * 256 * 20;
// Rows of a block whose (target, square) pairs stay in the first-level cache
// while every feature of a group adds them.
constexpr std::size_t kPairRows = 1024;
// A child this small is accumulated from its own rows even when its sibling
// could give it by subtraction: small nodes often have candidates of equal
// gain, and sums over a few rows keep them equal where the difference of two
// large totals would tip the tie either way.
constexpr std::size_t kSubtractRows = 2048;
// Sums and partitions run in blocks of kBlock rows counted from the node's
// first row; from kParallelRows rows on, the blocks are tasks on the pool.
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kParallelRows = 4 * kBlock;
// A sum reads 8 bytes a row and no more: the pool pays only on larger nodes.
constexpr std::size_t kParallelSumRows = 16 * kBlock;
// The split search of a node goes to the pool from this many rows and
// candidates on.
constexpr std::size_t kParallelSearchRows = 1000;
constexpr std::size_t kParallelSearchFeatures = 8;

struct Sums {
  double sum = 0.0, squares = 0.0;
  Sums& operator+=(const Sums& o) {
    sum += o.sum;
    squares += o.squares;
    return *this;
  }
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

// body(block, begin, end) over the kBlock blocks of [0, n): on the pool from
// `parallel_rows` rows, else in order on the calling thread.
template <class Body>
void over_blocks(std::size_t n, Body&& body, std::size_t parallel_rows = kParallelRows) {
  if (n < parallel_rows) {
    for (std::size_t b = 0, blk = 0; b < n; b += kBlock, ++blk) body(blk, b, std::min(n, b + kBlock));
  } else {
    linalg::for_blocks(n, kBlock, body);
  }
}

// Variance of a node's targets from its sums.
double node_variance(const Sums& s, std::size_t n) {
  const double dn = static_cast<double>(n), mean = s.sum / dn;
  return s.squares / dn - mean * mean;
}

// The node's sums: blocks in order.
Sums node_sums(const double* ys, std::size_t n) {
  std::vector<Sums> parts(linalg::block_count(n, kBlock));
  over_blocks(n, [&](std::size_t blk, std::size_t b, std::size_t e) { parts[blk] = block_sums(ys + b, e - b); },
              kParallelSumRows);
  Sums total;
  for (const Sums& part : parts) total += part;
  return total;
}

// Where a node's rows and targets are: rows == nullptr for the root, whose
// rows are 0 .. n - 1 and whose targets are the caller's.
struct Slice {
  const std::uint32_t* rows;
  const double* ys;
  std::uint32_t row(std::size_t i) const { return rows ? rows[i] : static_cast<std::uint32_t>(i); }
};

// Stable partition of a node's rows and targets by `codes <= bin` from `src`
// into `dst_rows` / `dst_ys`: both sides keep ascending row order. Returns
// the number of left rows.
template <bool Identity>
std::size_t partition_as(Slice src, std::size_t n, const std::uint8_t* codes, std::size_t bin, std::uint32_t* dst_rows,
                         double* dst_ys) {
  auto row_of = [&](std::size_t i) { return Identity ? static_cast<std::uint32_t>(i) : src.rows[i]; };
  const std::size_t blocks = linalg::block_count(n, kBlock);
  std::vector<std::size_t> lefts(blocks);
  over_blocks(n, [&](std::size_t blk, std::size_t b, std::size_t e) {
    std::size_t c = 0;
    for (std::size_t i = b; i < e; ++i) c += codes[row_of(i)] <= bin;
    lefts[blk] = c;
  });
  std::vector<std::size_t> left_at(blocks), right_at(blocks);
  std::size_t n_left = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    left_at[b] = n_left;
    n_left += lefts[b];
  }
  for (std::size_t b = 0, r = n_left; b < blocks; ++b) {
    right_at[b] = r;
    r += std::min(kBlock, n - b * kBlock) - lefts[b];
  }
  over_blocks(n, [&](std::size_t blk, std::size_t b, std::size_t e) {
    // Branch-free: unpredictable codes cost no mispredictions.
    std::size_t l = left_at[blk], r = right_at[blk];
    for (std::size_t i = b; i < e; ++i) {
      const std::uint32_t row = row_of(i);
      const std::size_t is_left = codes[row] <= bin;
      const std::size_t to = is_left ? l : r;
      l += is_left;
      r += 1 - is_left;
      dst_rows[to] = row;
      dst_ys[to] = src.ys[i];
    }
  });
  return n_left;
}

std::size_t stable_partition(Slice src, std::size_t n, const std::uint8_t* codes, std::size_t bin,
                             std::uint32_t* dst_rows, double* dst_ys) {
  return src.rows ? partition_as<false>(src, n, codes, bin, dst_rows, dst_ys)
                  : partition_as<true>(src, n, codes, bin, dst_rows, dst_ys);
}

std::size_t pool_threads() { return static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency())); }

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
    int side;  // buffer holding the node's rows: 0, 1, or -1 for the root's (the caller's targets)
    // Filled in when the parent's round gave them: the node's sums, and the
    // best (bin, gain) of every feature (index into found_, -1 for none).
    bool has_sums = false;
    Sums sums{};
    int found = -1;
  };
  // A child whose split search rides along with the histogram round: every
  // feature's best (bin, gain) lands in `out`.
  struct Search {
    std::size_t n;
    double sum, squares, variance;
    std::vector<std::pair<std::size_t, double>>* out;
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
  Slice slice(const Task& t) const {
    if (t.side < 0) return {nullptr, y_.data()};
    return {buffers_rows_[t.side]->data() + t.begin, buffers_ys_[t.side]->data() + t.begin};
  }

  // Histograms of every feature over the node's n rows; with `minus_from`,
  // that histogram then loses these (the sibling's by subtraction).
  // With `searches`, the features' split searches of the two children (the
  // one summed, then the one left in `minus_from`) run as soon as each
  // feature's histograms are final, in the same tasks.
  void accumulate(Slice src, std::size_t n, Histogram& out, Histogram* minus_from,
                  const Search* searches = nullptr);
  // Whether a node is searched for a split at all, and with every feature.
  bool searched(std::size_t n, std::size_t depth, double variance) const {
    return depth < tree_.max_depth && n >= tree_.min_samples_split && !(variance < 1e-15);
  }
  bool every_feature() const { return !tree_.max_features || *tree_.max_features >= data_.n_features; }
  // Best (bin, gain) of feature f from the node's histogram, the scan of the
  // direct search.
  std::pair<std::size_t, double> search(const Cell* h, std::size_t bins, std::size_t n, double sum, double squares,
                                        double variance) const;
  bool may_split(std::size_t n, std::size_t depth) const {
    const std::size_t leaf = std::max<std::size_t>(tree_.min_samples_leaf, 1);
    return depth < tree_.max_depth && n >= tree_.min_samples_split && n >= 2 * leaf;
  }
  // Moves every leaf's slice into `rows` / `targets`.
  void gather_leaves(const std::vector<int>& leaf_sides);

  RegressionTree& tree_;
  std::span<const double> y_;
  const BinnedTreeData& data_;
  std::vector<std::size_t> offset_;  // first cell of each feature
  TreeLeafRows& room_;
  std::vector<Histogram>& pool_;
  std::vector<int> free_;
  // A deque: a slot stays put while more are added.
  std::deque<std::vector<std::pair<std::size_t, double>>> found_;
  std::vector<int> found_free_;
  int found_slot() {
    if (!found_free_.empty()) {
      const int i = found_free_.back();
      found_free_.pop_back();
      return i;
    }
    found_.emplace_back();
    return static_cast<int>(found_.size() - 1);
  }
  // The two buffers the partitions move rows between: room_.rows and
  // room_.spare_rows, room_.targets and room_.spare_targets.
  std::vector<std::uint32_t>* buffers_rows_[2] = {&room_.rows, &room_.spare_rows};
  std::vector<double>* buffers_ys_[2] = {&room_.targets, &room_.spare_targets};
};

void Builder::accumulate(Slice src, std::size_t n, Histogram& out, Histogram* minus_from, const Search* searches) {
  const std::size_t nf = data_.n_features, cells = offset_.back();
  const bool identity = src.rows == nullptr;  // the root: counts come from root_counts
  if (identity && room_.root_counts.size() != cells) {
    room_.root_counts.assign(cells, 0);
    linalg::for_each_index(nf, [&](std::size_t f) {
      const std::uint8_t* col = data_.column(f);
      std::uint64_t* counts = room_.root_counts.data() + offset_[f];
      for (std::size_t i = 0; i < n; ++i) ++counts[col[i]];
    });
  }
  const std::size_t blocks =
      n * nf < kParallelUpdates ? 1 : std::clamp<std::size_t>(n / kHistogramRows, 1, kHistogramBlocks);
  const std::size_t threads = n * nf < kParallelUpdates ? 1 : pool_threads();
  const std::size_t groups = threads == 1 ? 1 : std::min(nf, (kTasksPerThread * threads + blocks - 1) / blocks);
  if (blocks > 1 && room_.block_histograms.size() < (blocks - 1) * cells)
    room_.block_histograms.resize((kHistogramBlocks - 1) * cells);
  // Block 0 goes straight into `out`, block b > 0 into block_histograms.
  auto target = [&](std::size_t b) { return b == 0 ? out.data() : room_.block_histograms.data() + (b - 1) * cells; };
  // Per feature: the block histograms added in block order, the root's
  // counts, the subtraction from the parent; then the children's searches.
  auto finish = [&](std::size_t f) {
    Cell* h = out.data() + offset_[f];
    const std::size_t bins = data_.bin_counts[f];
    for (std::size_t b = 1; b < blocks; ++b) {
      const Cell* part = target(b) + offset_[f];
      for (std::size_t c = 0; c < bins; ++c) {
        h[c].sum += part[c].sum;
        h[c].sq += part[c].sq;
        h[c].cnt += part[c].cnt;
      }
    }
    if (identity)
      for (std::size_t c = 0; c < bins; ++c) h[c].cnt = room_.root_counts[offset_[f] + c];
    if (minus_from) {
      Cell* p = minus_from->data() + offset_[f];
      for (std::size_t c = 0; c < bins; ++c) {
        p[c].sum -= h[c].sum;
        p[c].sq -= h[c].sq;
        p[c].cnt -= h[c].cnt;
      }
    }
    if (searches)
      for (int side = 0; side < 2; ++side) {
        const Search& at = searches[side];
        if (!at.out) continue;
        const Cell* from = (side == 0 ? out : *minus_from).data() + offset_[f];
        (*at.out)[f] = search(from, bins, at.n, at.sum, at.squares, at.variance);
      }
  };
  // One block: a task holds its features' histograms whole and finishes them.
  const bool finish_in_tasks = blocks == 1 && searches;
  auto task = [&](std::size_t t) {
    const std::size_t b = t / groups, g = t % groups;
    const std::size_t r0 = b * n / blocks, r1 = (b + 1) * n / blocks;
    const std::size_t f0 = g * nf / groups, f1 = (g + 1) * nf / groups;
    Cell* hist = target(b);
    for (std::size_t f = f0; f < f1; ++f) std::fill_n(hist + offset_[f], data_.bin_counts[f], Cell{});
    alignas(16) Pair pairs[kPairRows];
    for (std::size_t p0 = r0; p0 < r1; p0 += kPairRows) {
      const std::size_t m = std::min(r1 - p0, kPairRows);
      const double* ys = src.ys + p0;
      for (std::size_t i = 0; i < m; ++i) pairs[i] = Pair{ys[i], ys[i] * ys[i]};
      for (std::size_t f = f0; f < f1; ++f) {
        Cell* h = hist + offset_[f];
        const std::uint8_t* col = data_.column(f);
        if (identity) {
          for (std::size_t i = 0; i < m; ++i) add_moments(h[col[p0 + i]], pairs[i]);
        } else {
          const std::uint32_t* r = src.rows + p0;
          for (std::size_t i = 0; i < m; ++i) add_to(h[col[r[i]]], pairs[i]);
        }
      }
    }
    if (finish_in_tasks)
      for (std::size_t f = f0; f < f1; ++f) finish(f);
  };
  const std::size_t tasks = blocks * groups;
  if (threads > 1) {
    linalg::for_each_index(tasks, task);
  } else {
    for (std::size_t t = 0; t < tasks; ++t) task(t);
  }
  if (finish_in_tasks || (blocks == 1 && !identity && !minus_from && !searches)) return;
  std::size_t passes = blocks - 1 + (identity ? 1 : 0) + (minus_from ? 1 : 0);
  if (searches) passes += (searches[0].out ? 1 : 0) + (searches[1].out ? 1 : 0);
  const std::size_t merged = passes * cells;
  if (threads > 1 && merged >= kParallelMergeCells) {
    linalg::for_each_index(nf, finish);
  } else {
    for (std::size_t f = 0; f < nf; ++f) finish(f);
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

void Builder::gather_leaves(const std::vector<int>& leaf_sides) {
  const std::size_t n_rows = data_.n_rows;
  if (leaf_sides.size() == 1 && leaf_sides[0] < 0) {  // the root is the only leaf
    room_.rows.resize(n_rows);
    room_.targets.resize(n_rows);
    over_blocks(n_rows, [&](std::size_t, std::size_t b, std::size_t e) {
      std::iota(room_.rows.begin() + b, room_.rows.begin() + e, static_cast<std::uint32_t>(b));
      std::copy(y_.begin() + b, y_.begin() + e, room_.targets.begin() + b);
    });
    return;
  }
  // The buffer holding most rows becomes `rows`; the other's slices move over.
  std::size_t on_spare = 0;
  for (std::size_t j = 0; j < leaf_sides.size(); ++j)
    if (leaf_sides[j] == 1) on_spare += room_.leaves[j].end - room_.leaves[j].begin;
  const int keep = 2 * on_spare > n_rows ? 1 : 0;
  if (keep == 1) {
    room_.rows.swap(room_.spare_rows);
    room_.targets.swap(room_.spare_targets);
  }
  if (std::all_of(leaf_sides.begin(), leaf_sides.end(), [&](int side) { return side == keep; })) return;
  linalg::for_each_index(leaf_sides.size(), [&](std::size_t j) {
    if (leaf_sides[j] == keep) return;
    const LeafSlice& leaf = room_.leaves[j];
    std::copy(room_.spare_rows.begin() + leaf.begin, room_.spare_rows.begin() + leaf.end,
              room_.rows.begin() + leaf.begin);
    std::copy(room_.spare_targets.begin() + leaf.begin, room_.spare_targets.begin() + leaf.end,
              room_.targets.begin() + leaf.begin);
  });
}

void Builder::grow() {
  const std::size_t n_rows = data_.n_rows;
  std::vector<RegressionNode>& nodes = tree_.nodes;
  nodes.clear();
  tree_.feature_importances.assign(data_.n_features, 0.0);
  for (int s = 0; s < 2; ++s) {
    buffers_rows_[s]->resize(n_rows);
    buffers_ys_[s]->resize(n_rows);
  }
  room_.leaves.clear();
  std::vector<int> leaf_sides;
  std::uint64_t state = kTreeSeed;
  std::vector<std::size_t> candidates;
  std::vector<char> seen;
  std::vector<std::pair<std::size_t, double>> found_at;
  std::vector<Task> stack{{0, n_rows, 0, -1, false, -1, -1}};
  while (!stack.empty()) {
    Task task = stack.back();
    stack.pop_back();
    const std::size_t n = task.end - task.begin;
    const Slice src = slice(task);
    const auto k = static_cast<std::uint32_t>(nodes.size());
    nodes.emplace_back();
    if (task.parent >= 0) (task.is_left ? nodes[task.parent].left : nodes[task.parent].right) = k;
    const Sums sums = task.has_sums ? task.sums : node_sums(src.ys, n);
    const auto [sum, squares] = sums;
    const double dn = static_cast<double>(n);
    const double variance = node_variance(sums, n);
    nodes[k].value = sum / dn;
    nodes[k].n_samples = n;

    detail::SplitChoice best;
    bool found = false;
    // A NaN variance does not stop the node; its gains are NaN and never win.
    if (searched(n, task.depth, variance)) {
      detail::draw_candidates(tree_.max_features, data_.n_features, state, candidates, seen);
      if (task.found >= 0) {
        found_at.swap(found_[task.found]);
        found_free_.push_back(task.found);
      } else if (!candidates.empty()) {
        if (task.hist < 0) {
          task.hist = acquire();
          accumulate(src, n, pool_[task.hist], nullptr);
        }
        const Cell* h = pool_[task.hist].data();
        found_at.resize(candidates.size());
        auto one = [&](std::size_t j) {
          const std::size_t f = candidates[j];
          found_at[j] = search(h + offset_[f], data_.bin_counts[f], n, sum, squares, variance);
        };
        if (n >= kParallelSearchRows && candidates.size() >= kParallelSearchFeatures && pool_threads() > 1) {
          linalg::for_each_index(candidates.size(), one);
        } else {
          for (std::size_t j = 0; j < candidates.size(); ++j) one(j);
        }
      }
      if (!candidates.empty()) {
        double top = 0.0;
        for (std::size_t j = 0; j < candidates.size(); ++j)
          if (found_at[j].second > top) {
            top = found_at[j].second;
            best = {top, candidates[j], found_at[j].first};
            found = true;
          }
      }
    }
    if (!found) {
      release(task.hist);
      room_.leaves.push_back({k, task.begin, task.end});
      leaf_sides.push_back(task.side);
      continue;
    }
    tree_.feature_importances[best.feature] += best.gain * dn;
    nodes[k].leaf = false;
    nodes[k].feature = best.feature;
    nodes[k].threshold = data_.thresholds[best.feature][best.bin];
    const int to = task.side == 0 ? 1 : 0;
    const std::size_t n_left = stable_partition(src, n, data_.column(best.feature), best.bin,
                                                buffers_rows_[to]->data() + task.begin,
                                                buffers_ys_[to]->data() + task.begin);
    const std::size_t n_right = n - n_left;
    Task left{task.begin, task.begin + n_left, task.depth + 1, k, true, -1, to};
    Task right{task.begin + n_left, task.end, task.depth + 1, k, false, -1, to};
    const bool need_left = may_split(n_left, task.depth + 1), need_right = may_split(n_right, task.depth + 1);
    if (need_left && need_right && std::max(n_left, n_right) >= kSubtractRows) {
      // The smaller child from its rows, the larger as what is left of the parent.
      Task& small = n_left <= n_right ? left : right;
      Task& large = n_left <= n_right ? right : left;
      small.hist = acquire();
      // With every feature a candidate, the children's searches need only
      // their sums and histograms, so they run in the histogram round.
      Search searches[2] = {};
      if (every_feature())
        for (int side = 0; side < 2; ++side) {
          Task& child = side == 0 ? small : large;
          const std::size_t m = child.end - child.begin;
          child.sums = node_sums(slice(child).ys, m);
          child.has_sums = true;
          const double variance = node_variance(child.sums, m);
          if (!searched(m, child.depth, variance)) continue;
          child.found = found_slot();
          found_[child.found].resize(data_.n_features);
          searches[side] = {m, child.sums.sum, child.sums.squares, variance, &found_[child.found]};
        }
      accumulate(slice(small), small.end - small.begin, pool_[small.hist], &pool_[task.hist], searches);
      large.hist = task.hist;
    } else {
      release(task.hist);
    }
    stack.push_back(right);
    stack.push_back(left);
  }
  gather_leaves(leaf_sides);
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
