#include "ml/tree/histogram_tree.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/tree/tree_builder.hpp"

#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <mutex>
#include <numeric>

namespace zq::ml::tree {

namespace {

using Pair = HistogramMoments;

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
constexpr std::size_t kHistogramRows = 8192;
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

// Variance of a node's targets from its sums (0 for no spread).
double node_variance(const Sums& s, std::size_t n) {
  return detail::moments_variance(s.sum, s.squares, static_cast<double>(n));
}

// The node's sums of `count` target columns from `first` on, in one round:
// each column's blocks in order.
template <std::size_t L>
std::array<Sums, L> node_sums(const std::array<const double*, L>& ys, std::size_t first, std::size_t count,
                              std::size_t n) {
  const std::size_t blocks = linalg::block_count(n, kBlock);
  std::vector<Sums> parts(blocks * count);
  over_blocks(
      n,
      [&](std::size_t blk, std::size_t b, std::size_t e) {
        for (std::size_t t = 0; t < count; ++t) parts[t * blocks + blk] = block_sums(ys[first + t] + b, e - b);
      },
      kParallelSumRows);
  std::array<Sums, L> total{};
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t blk = 0; blk < blocks; ++blk) total[first + t] += parts[t * blocks + blk];
  return total;
}


// Where a node's rows and targets are, for each of the L trees: rows ==
// nullptr for the root, whose rows are 0 .. n - 1 and whose targets are the
// caller's. Nodes the trees share have the same rows in every tree's buffer.
template <std::size_t L>
struct Slice {
  const std::uint32_t* rows;
  std::array<const double*, L> ys;
};

// A partition runs in at most this many blocks of rows (at least kBlock
// each), whose left and right target sums are added in block order: set by
// the node's size alone.
constexpr std::size_t kPartitionBlocks = 16;

std::size_t partition_block(std::size_t n) {
  const std::size_t per = (n + kPartitionBlocks - 1) / kPartitionBlocks;
  return std::max(kBlock, (per + 63) / 64 * 64);
}

// Both children's target sums of one tree, as the partition finds them.
struct ChildSums {
  Sums left, right;
};

typedef long long PairMask __attribute__((vector_size(16)));

// Stable partition of a node's rows and the targets of W trees (from `lane`
// on) by `codes <= bin` into each tree's destination: both sides keep
// ascending row order. Returns the number of left rows; `sums` gets each
// tree's sums of the two sides.
template <bool Identity, std::size_t W, std::size_t L>
std::size_t partition_as(const Slice<L>& src, std::size_t lane, std::size_t n, const std::uint8_t* codes,
                         std::size_t bin, const std::array<std::uint32_t*, L>& dst_rows,
                         const std::array<double*, L>& dst_ys, std::array<ChildSums, L>& sums,
                         const std::vector<std::size_t>* known_lefts) {
  auto row_of = [&](std::size_t i) { return Identity ? static_cast<std::uint32_t>(i) : src.rows[i]; };
  const std::size_t base = W == L ? 0 : lane;
  const std::size_t block = partition_block(n), blocks = linalg::block_count(n, block);
  auto over = [&](auto&& body) {
    if (n < kParallelRows) {
      for (std::size_t b = 0; b < blocks; ++b) body(b, b * block, std::min(n, (b + 1) * block));
    } else {
      linalg::for_blocks(n, block, body);
    }
  };
  std::vector<std::size_t> lefts(blocks);
  if (known_lefts) {
    lefts = *known_lefts;
  } else {
    over([&](std::size_t blk, std::size_t b, std::size_t e) {
      std::size_t c = 0;
      for (std::size_t i = b; i < e; ++i) c += codes[row_of(i)] <= bin;
      lefts[blk] = c;
    });
  }
  std::vector<std::size_t> left_at(blocks), right_at(blocks);
  std::size_t n_left = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    left_at[b] = n_left;
    n_left += lefts[b];
  }
  for (std::size_t b = 0, r = n_left; b < blocks; ++b) {
    right_at[b] = r;
    r += std::min(block, n - b * block) - lefts[b];
  }
  // Each block's (sum, sum of squares) of both sides, tree by tree.
  std::vector<std::array<Pair, 2 * W>> parts(blocks);
  over([&](std::size_t blk, std::size_t b, std::size_t e) {
    // Branch-free: unpredictable codes cost no mispredictions.
    std::size_t l = left_at[blk], r = right_at[blk];
    std::array<Pair, 2 * W> acc{};
    for (std::size_t i = b; i < e; ++i) {
      const std::uint32_t row = row_of(i);
      const std::size_t is_left = codes[row] <= bin;
      const std::size_t to = is_left ? l : r;
      l += is_left;
      r += 1 - is_left;
      const PairMask on = -PairMask{static_cast<long long>(is_left), static_cast<long long>(is_left)};
      for (std::size_t t = 0; t < W; ++t) {
        const double y = src.ys[base + t][i];
        dst_rows[base + t][to] = row;
        dst_ys[base + t][to] = y;
        const PairMask v = reinterpret_cast<PairMask>(Pair{y, y * y});
        acc[2 * t] += reinterpret_cast<Pair>(v & on);
        acc[2 * t + 1] += reinterpret_cast<Pair>(v & ~on);
      }
    }
    parts[blk] = acc;
  });
  for (std::size_t t = 0; t < W; ++t) {
    Pair left{0.0, 0.0}, right{0.0, 0.0};
    for (const auto& part : parts) {
      left += part[2 * t];
      right += part[2 * t + 1];
    }
    sums[base + t] = {{left[0], left[1]}, {right[0], right[1]}};
  }
  return n_left;
}

// `known_lefts`: each partition block's left count, when known beforehand.
template <std::size_t W, std::size_t L>
std::size_t stable_partition(const Slice<L>& src, std::size_t lane, std::size_t n, const std::uint8_t* codes,
                             std::size_t bin, const std::array<std::uint32_t*, L>& dst_rows,
                             const std::array<double*, L>& dst_ys, std::array<ChildSums, L>& sums,
                             const std::vector<std::size_t>* known_lefts = nullptr) {
  return src.rows ? partition_as<false, W>(src, lane, n, codes, bin, dst_rows, dst_ys, sums, known_lefts)
                  : partition_as<true, W>(src, lane, n, codes, bin, dst_rows, dst_ys, sums, known_lefts);
}

// Rows [r0, r1) of a node added into the histograms of features [f0, f1):
// the moments of W trees from `lane` on, and the row count unless the node
// is the root (whose counts are known).
template <bool Identity, std::size_t W, std::size_t L>
void add_rows(LaneCell<L>* hist, const Slice<L>& src, std::size_t lane, std::size_t r0, std::size_t r1,
              std::size_t f0, std::size_t f1, const std::vector<std::size_t>& offset, const BinnedTreeData& data) {
  constexpr std::size_t rows = kPairRows / W;
  const std::size_t base = W == L ? 0 : lane;
  alignas(16) Pair pairs[rows][W];
  for (std::size_t p0 = r0; p0 < r1; p0 += rows) {
    const std::size_t m = std::min(r1 - p0, rows);
    for (std::size_t t = 0; t < W; ++t) {
      const double* ys = src.ys[base + t] + p0;
      for (std::size_t i = 0; i < m; ++i) pairs[i][t] = Pair{ys[i], ys[i] * ys[i]};
    }
    for (std::size_t f = f0; f < f1; ++f) {
      LaneCell<L>* h = hist + offset[f];
      const std::uint8_t* col = data.column(f);
      if constexpr (Identity) {
        for (std::size_t i = 0; i < m; ++i) {
          LaneCell<L>& c = h[col[p0 + i]];
          for (std::size_t t = 0; t < W; ++t) c.m[base + t] += pairs[i][t];
        }
      } else {
        const std::uint32_t* r = src.rows + p0;
        for (std::size_t i = 0; i < m; ++i) {
          LaneCell<L>& c = h[col[r[i]]];
          for (std::size_t t = 0; t < W; ++t) c.m[base + t] += pairs[i][t];
          ++c.cnt;
        }
      }
    }
  }
}

// The joint rows of two trees, both trees' four moments in one 256-bit add
// (each lane the ordinary double addition, so the sums are those of
// add_rows).
typedef double Quad __attribute__((vector_size(32), may_alias));

template <bool Identity>
__attribute__((target("avx2"))) void add_rows_joint_avx2(LaneCell<2>* hist, const Slice<2>& src, std::size_t r0,
                                                         std::size_t r1, std::size_t f0, std::size_t f1,
                                                         const std::vector<std::size_t>& offset,
                                                         const BinnedTreeData& data) {
  constexpr std::size_t rows = kPairRows / 2;
  alignas(32) Quad quads[rows];
  for (std::size_t p0 = r0; p0 < r1; p0 += rows) {
    const std::size_t m = std::min(r1 - p0, rows);
    const double *y0 = src.ys[0] + p0, *y1 = src.ys[1] + p0;
    for (std::size_t i = 0; i < m; ++i) quads[i] = Quad{y0[i], y0[i] * y0[i], y1[i], y1[i] * y1[i]};
    for (std::size_t f = f0; f < f1; ++f) {
      LaneCell<2>* h = hist + offset[f];
      const std::uint8_t* col = data.column(f);
      if constexpr (Identity) {
        for (std::size_t i = 0; i < m; ++i) *reinterpret_cast<Quad*>(h[col[p0 + i]].m) += quads[i];
      } else {
        const std::uint32_t* r = src.rows + p0;
        for (std::size_t i = 0; i < m; ++i) {
          LaneCell<2>& c = h[col[r[i]]];
          *reinterpret_cast<Quad*>(c.m) += quads[i];
          ++c.cnt;
        }
      }
    }
  }
}

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

std::size_t pool_threads() { return static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency())); }

// Grows L trees on L targets over the same rows. A task is a node of the
// trees [lane, lane + width): all L while they agree on every split above
// it, one once they part.
template <std::size_t L>
class Builder {
 public:
  Builder(const std::array<RegressionTree*, L>& trees, const std::array<const double*, L>& y,
          const BinnedTreeData& data, const std::array<TreeLeafRows*, L>& room)
      : trees_(trees), y_(y), data_(data), offset_(data.n_features + 1, 0), room_(room) {
    for (std::size_t f = 0; f < data.n_features; ++f) offset_[f + 1] = offset_[f] + data.bin_counts[f];
    for (Histogram& h : histogram_room().histograms) {
      h.resize(offset_.back());
      free_.push_back(&h);
    }
    for (std::size_t t = 0; t < L; ++t) {
      rows_[t] = {&room[t]->rows, &room[t]->spare_rows};
      ys_[t] = {&room[t]->targets, &room[t]->spare_targets};
    }
  }

  void grow();

 private:
  using Cell = LaneCell<L>;
  using Histogram = std::vector<Cell>;
  using Found = std::vector<std::pair<std::size_t, double>>;
  struct Task {
    std::size_t begin, end, depth;
    std::size_t lane, width;
    Histogram* hist = nullptr;  // the node's histograms, when it has them
    int side = -1;  // buffer holding the node's rows: 0, 1, or -1 for the root's (the callers' targets)
    // Filled in when the parent's round gave them: each tree's node sums,
    // and the best (bin, gain) of every feature.
    bool has_sums = false;
    std::array<Sums, L> sums{};
    std::array<bool, L> has_found{};
    std::array<Found, L> found{};
  };
  // A subtree, tree by tree: its nodes in pre-order (children numbered
  // within the subtree), its leaves in pre-order with the buffer holding
  // their rows, and the (feature, gain x rows) of its splits in pre-order.
  struct Built {
    std::array<std::vector<RegressionNode>, L> nodes;
    std::array<std::vector<LeafSlice>, L> leaves;
    std::array<std::vector<int>, L> sides;
    std::array<std::vector<std::pair<std::size_t, double>>, L> gains;
  };
  // A child whose split search in one tree rides along with the histogram
  // round: every feature's best (bin, gain) lands in `out`.
  struct Search {
    std::size_t n;
    double sum, squares, variance;
    Found* out;
  };

  HistogramRoom<L>& histogram_room() {
    if constexpr (L == 1) {
      return room_[0]->single;
    } else {
      return room_[0]->paired;
    }
  }
  const RegressionTree& limits() const { return *trees_[0]; }
  // Sibling subtrees grow side by side, so the spare histograms are shared
  // under a lock; the room's deque keeps every histogram in place.
  Histogram* acquire() {
    std::lock_guard<std::mutex> hold(pool_lock_);
    if (!free_.empty()) {
      Histogram* h = free_.back();
      free_.pop_back();
      return h;
    }
    return &histogram_room().histograms.emplace_back(offset_.back());
  }
  void release(Histogram* h) {
    if (!h) return;
    std::lock_guard<std::mutex> hold(pool_lock_);
    free_.push_back(h);
  }
  Slice<L> slice(const Task& t) const {
    Slice<L> s{nullptr, y_};
    if (t.side < 0) return s;
    s.rows = rows_[t.lane][t.side]->data() + t.begin;
    for (std::size_t k = 0; k < L; ++k) s.ys[k] = ys_[k][t.side]->data() + t.begin;
    return s;
  }

  // Histograms of every feature over the node's n rows, for trees [lane,
  // lane + width); with `minus_from`, that histogram then loses these (the
  // sibling's by subtraction). With `searches` (two sides of L trees), the
  // features' split searches of the two children (the one summed, then the
  // one left in `minus_from`) run as soon as each feature's histograms are
  // final, in the same tasks.
  void accumulate(const Slice<L>& src, std::size_t n, std::size_t lane, std::size_t width, Histogram& out,
                  Histogram* minus_from, const Search* searches = nullptr);
  // Whether a node is searched for a split at all.
  bool searched(std::size_t n, std::size_t depth, double variance) const {
    return depth < limits().max_depth && n >= limits().min_samples_split && !(variance <= limits().spread_floor);
  }
  bool every_feature() const { return !limits().max_features || *limits().max_features >= data_.n_features; }
  // Best (bin, gain) of one tree's feature from the node's histogram, the
  // scan of the direct search.
  std::pair<std::size_t, double> search(const Cell* h, std::size_t tree, std::size_t bins, std::size_t n, double sum,
                                        double squares, double variance) const;
  bool may_split(std::size_t n, std::size_t depth) const {
    const std::size_t leaf = std::max<std::size_t>(limits().min_samples_leaf, 1);
    return depth < limits().max_depth && n >= limits().min_samples_split && n >= 2 * leaf;
  }
  // Grows the subtree of one node. `state` is the candidate draw's state,
  // passed along in pre-order, when candidates are drawn at random; then
  // the subtrees grow one after the other.
  Built grow_node(Task task, std::uint64_t* state);
  // Partitions a node of trees [lane, lane + width), which agree on `best`,
  // into its two children; `hist` (the node's histograms or none) passes to
  // them.
  std::array<Task, 2> split(const Task& task, std::size_t lane, std::size_t width, const detail::SplitChoice& best,
                            Histogram* hist);
  // Grows the children's subtrees: side by side unless a draw's state is
  // passed along.
  std::vector<Built> grow_children(std::vector<Task>& children, std::uint64_t* state);
  // Moves every leaf's slice of one tree into its `rows` / `targets`.
  void gather_leaves(std::size_t tree, const std::vector<int>& leaf_sides);
  // Rows of each of the root's partition blocks whose code for `feature` is
  // at most `bin`.
  std::vector<std::size_t> root_block_lefts(std::size_t feature, std::size_t bin);

  std::array<RegressionTree*, L> trees_;
  std::array<const double*, L> y_;
  const BinnedTreeData& data_;
  std::vector<std::size_t> offset_;  // first cell of each feature
  std::array<TreeLeafRows*, L> room_;
  std::mutex pool_lock_;
  std::vector<Histogram*> free_;
  // Each tree's two buffers the partitions move rows between: its rows and
  // spare_rows, targets and spare_targets.
  std::array<std::array<std::vector<std::uint32_t>*, 2>, L> rows_;
  std::array<std::array<std::vector<double>*, 2>, L> ys_;
};

template <std::size_t L>
void Builder<L>::accumulate(const Slice<L>& src, std::size_t n, std::size_t lane, std::size_t width, Histogram& out,
                            Histogram* minus_from, const Search* searches) {
  const std::size_t nf = data_.n_features, cells = offset_.back();
  const bool identity = src.rows == nullptr;  // the root: counts come from root_counts
  std::vector<std::uint64_t>& root_counts = room_[0]->root_counts;
  if (identity && root_counts.size() != cells) {
    root_counts.assign(cells, 0);
    linalg::for_each_index(nf, [&](std::size_t f) {
      const std::uint8_t* col = data_.column(f);
      std::uint64_t* counts = root_counts.data() + offset_[f];
      for (std::size_t i = 0; i < n; ++i) ++counts[col[i]];
    });
  }
  // A power of two, so that blocks times feature groups fill the threads in
  // whole waves.
  const std::size_t blocks =
      n * nf < kParallelUpdates ? 1 : std::bit_floor(std::clamp<std::size_t>(n / kHistogramRows, 1, kHistogramBlocks));
  const std::size_t threads = n * nf < kParallelUpdates ? 1 : pool_threads();
  const std::size_t groups = threads == 1 ? 1 : std::min(nf, (kTasksPerThread * threads + blocks - 1) / blocks);
  // Block 0 goes straight into `out`, block b > 0 into a spare histogram.
  std::array<Histogram*, kHistogramBlocks> parts{};
  for (std::size_t b = 1; b < blocks; ++b) parts[b] = acquire();
  auto target = [&](std::size_t b) { return b == 0 ? out.data() : parts[b]->data(); };
  const std::size_t last = lane + width;
  // Per feature: the block histograms added in block order, the root's
  // counts, the subtraction from the parent; then the children's searches.
  auto finish = [&](std::size_t f) {
    Cell* h = out.data() + offset_[f];
    const std::size_t bins = data_.bin_counts[f];
    for (std::size_t b = 1; b < blocks; ++b) {
      const Cell* part = target(b) + offset_[f];
      for (std::size_t c = 0; c < bins; ++c) {
        for (std::size_t t = lane; t < last; ++t) h[c].m[t] += part[c].m[t];
        h[c].cnt += part[c].cnt;
      }
    }
    if (identity)
      for (std::size_t c = 0; c < bins; ++c) h[c].cnt = root_counts[offset_[f] + c];
    if (minus_from) {
      Cell* p = minus_from->data() + offset_[f];
      for (std::size_t c = 0; c < bins; ++c) {
        for (std::size_t t = lane; t < last; ++t) p[c].m[t] -= h[c].m[t];
        p[c].cnt -= h[c].cnt;
      }
    }
    if (searches)
      for (std::size_t side = 0; side < 2; ++side)
        for (std::size_t t = lane; t < last; ++t) {
          const Search& at = searches[side * L + t];
          if (!at.out) continue;
          const Cell* from = (side == 0 ? out : *minus_from).data() + offset_[f];
          (*at.out)[f] = search(from, t, bins, at.n, at.sum, at.squares, at.variance);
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
    if constexpr (L == 2) {
      if (width == L && has_avx2()) {
        if (identity) {
          add_rows_joint_avx2<true>(hist, src, r0, r1, f0, f1, offset_, data_);
        } else {
          add_rows_joint_avx2<false>(hist, src, r0, r1, f0, f1, offset_, data_);
        }
        if (finish_in_tasks)
          for (std::size_t f = f0; f < f1; ++f) finish(f);
        return;
      }
    }
    if (width == L) {
      if (identity) {
        add_rows<true, L>(hist, src, 0, r0, r1, f0, f1, offset_, data_);
      } else {
        add_rows<false, L>(hist, src, 0, r0, r1, f0, f1, offset_, data_);
      }
    } else if (identity) {
      add_rows<true, 1>(hist, src, lane, r0, r1, f0, f1, offset_, data_);
    } else {
      add_rows<false, 1>(hist, src, lane, r0, r1, f0, f1, offset_, data_);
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
  if (!finish_in_tasks && (blocks > 1 || identity || minus_from || searches)) {
    std::size_t passes = blocks - 1 + (identity ? 1 : 0) + (minus_from ? 1 : 0);
  if (searches)
    for (std::size_t k = 0; k < 2 * L; ++k) passes += searches[k].out ? 1 : 0;
  const std::size_t merged = passes * cells;
  if (threads > 1 && merged >= kParallelMergeCells) {
    linalg::for_each_index(nf, finish);
  } else {
    for (std::size_t f = 0; f < nf; ++f) finish(f);
  }
  }
  for (std::size_t b = 1; b < blocks; ++b) release(parts[b]);
}

template <std::size_t L>
std::pair<std::size_t, double> Builder<L>::search(const Cell* h, std::size_t tree, std::size_t bins, std::size_t n,
                                                  double sum, double squares, double variance) const {
  if (bins < 2) return {0, 0.0};
  const std::size_t min_leaf = limits().min_samples_leaf;
  const double dn = static_cast<double>(n);
  std::size_t best_bin = 0, nl = 0;
  double best = 0.0, sl = 0.0, ql = 0.0;
  for (std::size_t b = 0; b + 1 < bins; ++b) {
    if (h[b].cnt == 0) continue;  // an empty bin repeats the boundary before it
    nl += h[b].cnt;
    sl += h[b].m[tree][0];
    ql += h[b].m[tree][1];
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

template <std::size_t L>
void Builder<L>::gather_leaves(std::size_t tree, const std::vector<int>& leaf_sides) {
  const std::size_t n_rows = data_.n_rows;
  TreeLeafRows& room = *room_[tree];
  if (leaf_sides.size() == 1 && leaf_sides[0] < 0) {  // the root is the only leaf
    room.rows.resize(n_rows);
    room.targets.resize(n_rows);
    over_blocks(n_rows, [&](std::size_t, std::size_t b, std::size_t e) {
      std::iota(room.rows.begin() + b, room.rows.begin() + e, static_cast<std::uint32_t>(b));
      std::copy(y_[tree] + b, y_[tree] + e, room.targets.begin() + b);
    });
    return;
  }
  // The buffer holding most rows becomes `rows`; the other's slices move over.
  std::size_t on_spare = 0;
  for (std::size_t j = 0; j < leaf_sides.size(); ++j)
    if (leaf_sides[j] == 1) on_spare += room.leaves[j].end - room.leaves[j].begin;
  const int keep = 2 * on_spare > n_rows ? 1 : 0;
  if (keep == 1) {
    room.rows.swap(room.spare_rows);
    room.targets.swap(room.spare_targets);
  }
  if (std::all_of(leaf_sides.begin(), leaf_sides.end(), [&](int side) { return side == keep; })) return;
  linalg::for_each_index(leaf_sides.size(), [&](std::size_t j) {
    if (leaf_sides[j] == keep) return;
    const LeafSlice& leaf = room.leaves[j];
    std::copy(room.spare_rows.begin() + leaf.begin, room.spare_rows.begin() + leaf.end, room.rows.begin() + leaf.begin);
    std::copy(room.spare_targets.begin() + leaf.begin, room.spare_targets.begin() + leaf.end,
              room.targets.begin() + leaf.begin);
  });
}

template <std::size_t L>
std::vector<std::size_t> Builder<L>::root_block_lefts(std::size_t feature, std::size_t bin) {
  const std::size_t n = data_.n_rows, nf = data_.n_features, cells = offset_.back();
  const std::size_t block = partition_block(n), blocks = linalg::block_count(n, block);
  std::vector<std::uint32_t>& table = room_[0]->root_block_counts;
  if (table.size() != blocks * cells) {
    // Per feature and block, how many rows have each code or a lower one.
    table.assign(blocks * cells, 0);
    linalg::for_each_index(nf * blocks, [&](std::size_t t) {
      const std::size_t f = t / blocks, b = t % blocks;
      const std::uint8_t* col = data_.column(f);
      std::uint32_t* at = table.data() + offset_[f] * blocks + b * data_.bin_counts[f];
      for (std::size_t i = b * block, e = std::min(n, (b + 1) * block); i < e; ++i) ++at[col[i]];
      for (std::size_t c = 1; c < data_.bin_counts[f]; ++c) at[c] += at[c - 1];
    });
  }
  std::vector<std::size_t> lefts(blocks);
  const std::size_t bins = data_.bin_counts[feature];
  for (std::size_t b = 0; b < blocks; ++b)
    lefts[b] = table[offset_[feature] * blocks + b * bins + std::min(bin, bins - 1)];
  return lefts;
}

template <std::size_t L>
std::array<typename Builder<L>::Task, 2> Builder<L>::split(const Task& task, std::size_t lane, std::size_t width,
                                                          const detail::SplitChoice& best, Histogram* hist) {
  const std::size_t n = task.end - task.begin, last = lane + width;
  const int to = task.side == 0 ? 1 : 0;
  std::array<std::uint32_t*, L> dst_rows{};
  std::array<double*, L> dst_ys{};
  for (std::size_t t = lane; t < last; ++t) {
    dst_rows[t] = rows_[t][to]->data() + task.begin;
    dst_ys[t] = ys_[t][to]->data() + task.begin;
  }
  const Slice<L> src = slice(task);
  const std::uint8_t* codes = data_.column(best.feature);
  std::array<ChildSums, L> sums{};
  // The root's rows are every row, so its blocks' left counts come from
  // counts kept for the data set.
  std::vector<std::size_t> root_lefts;
  if (!src.rows) root_lefts = root_block_lefts(best.feature, best.bin);
  const std::vector<std::size_t>* known = src.rows ? nullptr : &root_lefts;
  const std::size_t n_left = width == L
                                 ? stable_partition<L>(src, lane, n, codes, best.bin, dst_rows, dst_ys, sums, known)
                                 : stable_partition<1>(src, lane, n, codes, best.bin, dst_rows, dst_ys, sums, known);
  const std::size_t n_right = n - n_left;
  std::array<Task, 2> kids;
  Task& left = kids[0];
  Task& right = kids[1];
  left = {task.begin, task.begin + n_left, task.depth + 1, lane, width};
  left.side = to;
  left.has_sums = true;
  right = left;
  right.begin = task.begin + n_left;
  right.end = task.end;
  for (std::size_t t = lane; t < last; ++t) {
    left.sums[t] = sums[t].left;
    right.sums[t] = sums[t].right;
  }
  const bool need_left = may_split(n_left, task.depth + 1), need_right = may_split(n_right, task.depth + 1);
  if (hist && need_left && need_right && std::max(n_left, n_right) >= kSubtractRows) {
    // The smaller child from its rows, the larger as what is left of the parent.
    Task& small = n_left <= n_right ? left : right;
    Task& large = n_left <= n_right ? right : left;
    small.hist = acquire();
    // With every feature a candidate, the children's searches need only
    // their sums and histograms, so they run in the histogram round.
    std::array<Search, 2 * L> searches{};
    if (every_feature())
      for (std::size_t side = 0; side < 2; ++side) {
        Task& child = side == 0 ? small : large;
        const std::size_t m = child.end - child.begin;
        for (std::size_t t = lane; t < last; ++t) {
          const double variance = node_variance(child.sums[t], m);
          if (!searched(m, child.depth, variance)) continue;
          child.has_found[t] = true;
          child.found[t].resize(data_.n_features);
          searches[side * L + t] = {m, child.sums[t].sum, child.sums[t].squares, variance, &child.found[t]};
        }
      }
    accumulate(slice(small), small.end - small.begin, lane, width, *small.hist, hist, searches.data());
    large.hist = hist;
  } else {
    release(hist);
  }
  return kids;
}

template <std::size_t L>
std::vector<typename Builder<L>::Built> Builder<L>::grow_children(std::vector<Task>& children, std::uint64_t* state) {
  std::vector<Built> out(children.size());
  if (state || children.size() == 1 || pool_threads() == 1) {
    for (std::size_t i = 0; i < children.size(); ++i) out[i] = grow_node(std::move(children[i]), state);
  } else {
    linalg::for_each_index(children.size(),
                           [&](std::size_t i) { out[i] = grow_node(std::move(children[i]), nullptr); });
  }
  return out;
}

// `self` of tree t, then its left and right subtrees renumbered after it.
template <class Built>
void attach(Built& out, std::size_t t, RegressionNode self, std::pair<std::size_t, double> gain, Built& left,
            Built& right) {
  const auto shift = static_cast<std::uint32_t>(1 + left.nodes[t].size());
  std::vector<RegressionNode>& nodes = out.nodes[t];
  nodes.reserve(shift + right.nodes[t].size());
  self.left = 1;
  self.right = shift;
  nodes.push_back(self);
  auto append = [&](Built& from, std::uint32_t by) {
    for (RegressionNode node : from.nodes[t]) {
      if (!node.leaf) {
        node.left += by;
        node.right += by;
      }
      nodes.push_back(node);
    }
    for (LeafSlice leaf : from.leaves[t]) {
      leaf.node += by;
      out.leaves[t].push_back(leaf);
    }
    out.sides[t].insert(out.sides[t].end(), from.sides[t].begin(), from.sides[t].end());
    out.gains[t].insert(out.gains[t].end(), from.gains[t].begin(), from.gains[t].end());
  };
  out.gains[t].push_back(gain);
  append(left, 1);
  append(right, shift);
}

template <std::size_t L>
typename Builder<L>::Built Builder<L>::grow_node(Task task, std::uint64_t* state) {
  const std::size_t n = task.end - task.begin, lane = task.lane, last = task.lane + task.width;
  if (n >= detail::kInterruptCheckRows) sys::check_interrupt();
  const Slice<L> src = slice(task);
  const double dn = static_cast<double>(n);
  std::array<RegressionNode, L> self{};
  std::array<Sums, L> sums{};
  std::array<double, L> variance{};
  if (!task.has_sums) task.sums = node_sums<L>(src.ys, lane, task.width, n);
  for (std::size_t t = lane; t < last; ++t) {
    sums[t] = task.sums[t];
    variance[t] = node_variance(sums[t], n);
    self[t].value = sums[t].sum / dn;
    self[t].n_samples = n;
  }

  // Each tree's best split. A NaN variance does not stop the node; its
  // gains are NaN and never win.
  std::array<detail::SplitChoice, L> best{};
  std::array<bool, L> found{};
  std::array<bool, L> search_here{};
  std::array<Found, L> found_at;
  bool any_searched = false, any_here = false;
  for (std::size_t t = lane; t < last; ++t) any_searched = any_searched || searched(n, task.depth, variance[t]);
  // Several trees are grown together only where every feature is a
  // candidate, so one draw serves them all.
  std::vector<std::size_t> candidates;
  std::vector<char> seen;
  std::uint64_t unused = kTreeSeed;
  if (any_searched)
    detail::draw_candidates(limits().max_features, data_.n_features, state ? *state : unused, candidates, seen);
  for (std::size_t t = lane; t < last; ++t) {
    if (!searched(n, task.depth, variance[t])) continue;
    if (task.has_found[t]) {
      found_at[t] = std::move(task.found[t]);
    } else if (!candidates.empty()) {
      search_here[t] = any_here = true;
    }
  }
  if (any_here && !task.hist && every_feature()) {
    // The node's own searches ride along with its histogram round.
    task.hist = acquire();
    std::array<Search, 2 * L> searches{};
    for (std::size_t t = lane; t < last; ++t) {
      if (!search_here[t]) continue;
      found_at[t].resize(data_.n_features);
      searches[t] = {n, sums[t].sum, sums[t].squares, variance[t], &found_at[t]};
      search_here[t] = false;
    }
    accumulate(src, n, lane, task.width, *task.hist, nullptr, searches.data());
    any_here = false;
  }
  if (any_here) {
    if (!task.hist) {
      task.hist = acquire();
      accumulate(src, n, lane, task.width, *task.hist, nullptr);
    }
    const Cell* h = task.hist->data();
    for (std::size_t t = lane; t < last; ++t) {
      if (!search_here[t]) continue;
      found_at[t].resize(candidates.size());
      auto one = [&](std::size_t j) {
        const std::size_t f = candidates[j];
        found_at[t][j] = search(h + offset_[f], t, data_.bin_counts[f], n, sums[t].sum, sums[t].squares, variance[t]);
      };
      if (n >= kParallelSearchRows && candidates.size() >= kParallelSearchFeatures && pool_threads() > 1) {
        linalg::for_each_index(candidates.size(), one);
      } else {
        for (std::size_t j = 0; j < candidates.size(); ++j) one(j);
      }
    }
  }
  for (std::size_t t = lane; t < last; ++t) {
    if (!searched(n, task.depth, variance[t]) || candidates.empty()) continue;
    double top = 0.0;
    for (std::size_t j = 0; j < candidates.size(); ++j)
      if (found_at[t][j].second > top) {
        top = found_at[t][j].second;
        best[t] = {top, candidates[j], found_at[t][j].first};
        found[t] = true;
      }
  }
  for (std::size_t t = lane; t < last; ++t)
    if (found[t]) {
      self[t].leaf = false;
      self[t].feature = best[t].feature;
      self[t].threshold = data_.thresholds[best[t].feature][best[t].bin];
    }
  Built out;
  bool together = true;
  for (std::size_t t = lane; t < last; ++t)
    together = together && found[t] && best[t].feature == best[lane].feature && best[t].bin == best[lane].bin;
  if (together) {
    std::array<Task, 2> pair = split(task, lane, task.width, best[lane], task.hist);
    std::vector<Task> children{std::move(pair[0]), std::move(pair[1])};
    std::vector<Built> grown = grow_children(children, state);
    for (std::size_t t = lane; t < last; ++t)
      attach(out, t, self[t], {best[t].feature, best[t].gain * dn}, grown[0], grown[1]);
    return out;
  }
  // The trees part here: each goes on alone, the first to split taking
  // the node's histogram and any other a copy made before it is changed.
  std::array<Histogram*, L> own{};
  bool taken = false;
  for (std::size_t t = lane; t < last; ++t) {
    if (!found[t] || !task.hist) continue;
    if (!taken) {
      own[t] = task.hist;
      taken = true;
    } else {
      own[t] = acquire();
      *own[t] = *task.hist;
    }
  }
  std::vector<Task> children;
  std::vector<std::size_t> tree_of;
  for (std::size_t t = lane; t < last; ++t) {
    if (!found[t]) {
      out.nodes[t] = {self[t]};
      out.leaves[t] = {{0, task.begin, task.end}};
      out.sides[t] = {task.side};
      continue;
    }
    std::array<Task, 2> pair = split(task, t, 1, best[t], own[t]);
    children.push_back(std::move(pair[0]));
    children.push_back(std::move(pair[1]));
    tree_of.push_back(t);
  }
  if (!taken) release(task.hist);
  std::vector<Built> grown = grow_children(children, state);
  for (std::size_t j = 0; j < tree_of.size(); ++j) {
    const std::size_t t = tree_of[j];
    attach(out, t, self[t], {best[t].feature, best[t].gain * dn}, grown[2 * j], grown[2 * j + 1]);
  }
  return out;
}

template <std::size_t L>
void Builder<L>::grow() {
  const std::size_t n_rows = data_.n_rows;
  for (std::size_t t = 0; t < L; ++t)
    for (int s = 0; s < 2; ++s) {
      rows_[t][s]->resize(n_rows);
      ys_[t][s]->resize(n_rows);
    }
  std::uint64_t state = kTreeSeed;
  Task root{0, n_rows, 0, 0, L};
  Built built = grow_node(std::move(root), every_feature() ? nullptr : &state);
  for (std::size_t t = 0; t < L; ++t) {
    RegressionTree& tree = *trees_[t];
    tree.nodes = std::move(built.nodes[t]);
    room_[t]->leaves = std::move(built.leaves[t]);
    gather_leaves(t, built.sides[t]);
    tree.feature_importances.assign(data_.n_features, 0.0);
    for (const auto& [feature, gain] : built.gains[t]) tree.feature_importances[feature] += gain;
    double total = 0.0;
    for (double v : tree.feature_importances) total += v;
    if (total > 0.0)
      for (double& v : tree.feature_importances) v /= total;
  }
}

}  // namespace

void fit_regression_tree_histograms(RegressionTree& tree, std::span<const double> y, const BinnedTreeData& data,
                                    TreeLeafRows* leaves) {
  require_row_count(data.n_rows);
  TreeLeafRows own;
  Builder<1>({&tree}, {y.data()}, data, {leaves ? leaves : &own}).grow();
}

void fit_regression_tree_pair_histograms(RegressionTree& a, RegressionTree& b, std::span<const double> ya,
                                         std::span<const double> yb, const BinnedTreeData& data, TreeLeafRows& rows_a,
                                         TreeLeafRows& rows_b) {
  auto every = [&](const RegressionTree& t) { return !t.max_features || *t.max_features >= data.n_features; };
  const bool alike = a.max_depth == b.max_depth && a.min_samples_split == b.min_samples_split &&
                     a.min_samples_leaf == b.min_samples_leaf && every(a) && every(b);
  if (!alike) {
    fit_regression_tree_histograms(a, ya, data, &rows_a);
    fit_regression_tree_histograms(b, yb, data, &rows_b);
    return;
  }
  require_row_count(data.n_rows);
  Builder<2>({&a, &b}, {ya.data(), yb.data()}, data, {&rows_a, &rows_b}).grow();
}

}  // namespace zq::ml::tree
