// The sorted-window engines: neighbours of a point are looked for among the
// points whose first coordinate lies within eps of its own (two bisections
// over the first coordinates sorted in a stable total order, NaN last).
#include "plot/default/scatter/dbscan_engine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "core/sys/interrupt.hpp"
#include "core/sys/processors.hpp"
#include "plot/statistical/common/sort_order.hpp"

namespace zq::plot {

uint32_t dbscan_find(std::atomic<uint32_t>* parent, uint32_t x) {
  uint32_t p = parent[x].load(std::memory_order_relaxed);
  while (p != x) {
    uint32_t g = parent[p].load(std::memory_order_relaxed);
    // Path splitting: point x at its grandparent; losing the race is harmless.
    parent[x].compare_exchange_weak(p, g, std::memory_order_relaxed);
    x = p;
    p = parent[x].load(std::memory_order_relaxed);
  }
  return x;
}

void dbscan_union(std::atomic<uint32_t>* parent, uint32_t a, uint32_t b) {
  for (;;) {
    const uint32_t ra = dbscan_find(parent, a), rb = dbscan_find(parent, b);
    if (ra == rb) return;
    const uint32_t hi = std::max(ra, rb), lo = std::min(ra, rb);
    uint32_t expected = hi;
    // The larger root goes under the smaller, so every root stays the set's
    // smallest index whatever the interleaving.
    if (parent[hi].compare_exchange_strong(expected, lo, std::memory_order_relaxed)) return;
  }
}

namespace dbscan_detail {

unsigned worker_count() {
  const uint64_t p = platform::available_processors();
  if (p == 0) return 4;
  return static_cast<unsigned>(std::min<uint64_t>(p, 16));
}

void run_workers(uint64_t items, void (*item)(void* ctx, uint64_t i), void* ctx) {
  std::atomic<uint64_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto work = [&] {
    try {
      for (;;) {
        const uint64_t i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= items) return;
        sys::check_interrupt();
        item(ctx, i);
      }
    } catch (...) {
      std::lock_guard<std::mutex> hold(failure_lock);
      if (!failure) failure = std::current_exception();
      next.store(items, std::memory_order_relaxed);
    }
  };
  const unsigned t = worker_count();
  std::vector<std::thread> threads;
  threads.reserve(t);
  // A thread that cannot start (a thread or memory limit) leaves its items to
  // the threads that did and to the caller, which is one of the workers, so
  // its checks keep polling for an interrupt between items.
  for (unsigned k = 1; k < t; ++k) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (auto& th : threads) th.join();
  if (failure) std::rethrow_exception(failure);
}

uint64_t number_clusters(std::vector<int32_t>& labels) {
  std::vector<int32_t> id(labels.size(), -1);
  int32_t counter = 0;
  for (int32_t& l : labels) {
    if (l < 0) continue;
    int32_t& slot = id[static_cast<size_t>(l)];
    if (slot < 0) slot = counter++;
    l = slot;
  }
  return static_cast<uint64_t>(counter);
}

void require_point_count(size_t n) {
  if (n >= (size_t{1} << 31)) throw std::length_error("DBSCAN takes fewer than 2^31 points");
}

}  // namespace dbscan_detail

namespace {

using dbscan_detail::run_workers;

// Points addressed by their sorted position. The flat form keeps a copy of
// the coordinates in sorted order, so a window walk reads memory in order;
// the rows form reads through the permutation.
struct SortedFlat {
  std::vector<double> coords;  // n x d in sorted order
  size_t d = 0;
  void arrange(const double* data, const std::vector<size_t>& order) {
    coords.resize(order.size() * d);
    for (size_t k = 0; k < order.size(); ++k) std::copy(data + order[k] * d, data + (order[k] + 1) * d, &coords[k * d]);
  }
  double dist2(size_t kp, size_t kq) const {
    const double* a = coords.data() + kp * d;
    const double* b = coords.data() + kq * d;
    double s = 0.0;
    for (size_t c = 0; c < d; ++c) {
      const double t = a[c] - b[c];
      s += t * t;
    }
    return s;
  }
};

struct SortedRows {
  const std::vector<std::vector<double>>* rows = nullptr;
  const std::vector<size_t>* order = nullptr;
  double dist2(size_t kp, size_t kq) const {
    const auto& a = (*rows)[(*order)[kp]];
    const auto& b = (*rows)[(*order)[kq]];
    const size_t m = std::min(a.size(), b.size());
    double s = 0.0;
    for (size_t c = 0; c < m; ++c) {
      const double t = a[c] - b[c];
      s += t * t;
    }
    return s;
  }
};

// The sorted-window engine over first coordinates `first` (one per point);
// `arrange` readies the points for sorted-position access.
template <class Points>
class WindowEngine {
 public:
  WindowEngine(std::vector<double> first, double eps, uint64_t min_samples)
      : first_(std::move(first)), n_(first_.size()), eps_(eps), eps2_(eps * eps),
        ms_(static_cast<uint32_t>(min_samples)) {
    order_ = sort_order_permutation(n_, first_, {}, "asc");
  }
  const std::vector<size_t>& order() const { return order_; }

  DbscanResult run(const Points& pts) {
    pts_ = &pts;
    xs_.resize(n_);
    pos_.resize(n_);
    finite_ = n_;
    for (size_t k = 0; k < n_; ++k) {
      xs_[k] = first_[order_[k]];
      pos_[order_[k]] = k;
      if (std::isnan(xs_[k]) && finite_ == n_) finite_ = k;
    }
    core_.assign(n_, 0);  // by sorted position
    auto mark = [this](uint64_t k) { mark_core(static_cast<size_t>(k)); };
    run_workers(n_, mark);
    parent_ = std::vector<std::atomic<uint32_t>>(n_);
    for (size_t i = 0; i < n_; ++i) parent_[i].store(static_cast<uint32_t>(i), std::memory_order_relaxed);
    auto join = [this](uint64_t k) { join_core(static_cast<size_t>(k)); };
    run_workers(n_, join);

    DbscanResult r;
    r.labels.assign(n_, -1);
    for (size_t i = 0; i < n_; ++i)
      if (core_[pos_[i]]) r.labels[i] = static_cast<int32_t>(dbscan_find(parent_.data(), static_cast<uint32_t>(i)));
    for (size_t i = 0; i < n_; ++i)
      if (r.labels[i] < 0) r.labels[i] = border_label(pos_[i]);
    r.n_clusters = dbscan_detail::number_clusters(r.labels);
    return r;
  }

 private:
  // [lo, hi) of sorted positions whose first coordinate is within eps; a
  // point with a NaN first coordinate has no neighbours.
  std::pair<size_t, size_t> window(size_t k) const {
    const double x = xs_[k];
    if (std::isnan(x)) return {0, 0};
    const auto begin = xs_.begin(), end = xs_.begin() + static_cast<std::ptrdiff_t>(finite_);
    const size_t lo = static_cast<size_t>(std::lower_bound(begin, end, x - eps_) - begin);
    const size_t hi = static_cast<size_t>(std::upper_bound(begin, end, x + eps_) - begin);
    return {lo, std::max(lo, hi)};
  }

  void mark_core(size_t k) {
    const auto [lo, hi] = window(k);
    if (lo == hi) {
      // A point that can never meet a neighbour is core only when none is asked for.
      if (ms_ == 0 && std::isnan(xs_[k])) core_[k] = 1;
      return;
    }
    if (ms_ == 0) {
      core_[k] = 1;
      return;
    }
    uint32_t count = 0;
    for (size_t j = lo; j < hi; ++j) {
      if (pts_->dist2(k, j) <= eps2_ && ++count >= ms_) {
        core_[k] = 1;
        return;
      }
    }
  }

  void join_core(size_t k) {
    if (!core_[k]) return;
    const auto [lo, hi] = window(k);
    const uint32_t p = static_cast<uint32_t>(order_[k]);
    for (size_t j = std::max(lo, k + 1); j < hi; ++j) {
      if (core_[j] && pts_->dist2(k, j) <= eps2_)
        dbscan_union(parent_.data(), p, static_cast<uint32_t>(order_[j]));
    }
  }

  int32_t border_label(size_t k) {
    const auto [lo, hi] = window(k);
    double best = std::numeric_limits<double>::infinity();
    int32_t label = -1;
    for (size_t j = lo; j < hi; ++j) {
      if (j == k || !core_[j]) continue;
      const double s = pts_->dist2(k, j);
      if (s <= eps2_ && s < best) {
        best = s;
        label = static_cast<int32_t>(dbscan_find(parent_.data(), static_cast<uint32_t>(order_[j])));
      }
    }
    return label;
  }

  std::vector<double> first_;
  size_t n_;
  double eps_, eps2_;
  uint32_t ms_;
  const Points* pts_ = nullptr;
  std::vector<size_t> order_, pos_;
  std::vector<double> xs_;
  size_t finite_ = 0;
  std::vector<uint8_t> core_;
  std::vector<std::atomic<uint32_t>> parent_;
};

}  // namespace

DbscanResult dbscan_labels_flat(std::span<const double> data, size_t n, size_t d, double eps, uint64_t min_samples) {
  if (n == 0) return {};
  if (d == 0) return {std::vector<int32_t>(n, -1), 0};
  if (n > data.size() / d) throw std::invalid_argument("DBSCAN data holds fewer than n * d values");
  dbscan_detail::require_point_count(n);
  std::vector<double> first(n);
  for (size_t i = 0; i < n; ++i) first[i] = data[i * d];
  WindowEngine<SortedFlat> engine(std::move(first), eps, min_samples);
  SortedFlat pts;
  pts.d = d;
  pts.arrange(data.data(), engine.order());
  return engine.run(pts);
}

DbscanResult dbscan_labels_rows(const std::vector<std::vector<double>>& rows, double eps, uint64_t min_samples) {
  const size_t n = rows.size();
  if (n == 0) return {};
  if (rows[0].empty()) return {std::vector<int32_t>(n, -1), 0};
  if (rows[0].size() == 2) {
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) {
      if (rows[i].size() < 2) throw std::out_of_range("DBSCAN row " + std::to_string(i) + " has fewer than 2 values");
      x[i] = rows[i][0];
      y[i] = rows[i][1];
    }
    return dbscan_labels_2d(x, y, eps, min_samples);
  }
  for (size_t i = 1; i < n; ++i)
    if (rows[i].empty()) throw std::out_of_range("DBSCAN row " + std::to_string(i) + " is empty");
  dbscan_detail::require_point_count(n);
  std::vector<double> first(n);
  for (size_t i = 0; i < n; ++i) first[i] = rows[i][0];
  WindowEngine<SortedRows> engine(std::move(first), eps, min_samples);
  SortedRows pts{&rows, &engine.order()};
  return engine.run(pts);
}

}  // namespace zq::plot
