// The 2-D grid engine: points bucketed into square cells of side eps/2 in
// compressed-row form, single precision throughout. Inputs the grid cannot
// serve (eps not positive and finite, non-finite coordinates, a grid of more
// than 4n cells) are answered exactly by the sorted-window engine.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/default/scatter/dbscan_engine.hpp"

namespace zq::plot {

namespace {

using dbscan_detail::run_workers;

// Ceiling or truncation of a non-negative float to u64, saturating; NaN and
// negatives give 0.
uint64_t sat_u64(float v) {
  // Written as a negated comparison so that NaN, which fails every comparison, also lands here.
  if (!(v > 0.0f)) return 0;
  // The bound is 2^64; converting a float that large to uint64_t would be undefined.
  if (v >= 18446744073709551616.0f) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(v);
}

// Uses two numberings. Point indices i address xf_, yf_, cell_, core_ and parent_; positions j in
// cell order address sx_, sy_ and member_, and member_[j] turns a position into an index. Cell c
// owns the positions start_[c] up to start_[c + 1]. The caller must supply finite coordinates and
// a grid of fewer than 2^32 cells, as cell numbers are kept in 32 bits.
class GridEngine {
 public:
  GridEngine(std::span<const double> x, std::span<const double> y, size_t n, float epsf, uint32_t ms, uint64_t cols,
             uint64_t rows, float minx, float miny, float inv)
      : n_(n), eps2f_(epsf * epsf), ms_(ms), C_(cols), R_(rows), minx_(minx), miny_(miny), inv_(inv) {
    xf_.resize(n);
    yf_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      xf_[i] = static_cast<float>(x[i]);
      yf_[i] = static_cast<float>(y[i]);
    }
  }

  // The phases depend on each other: counts need the buckets, core marks need the counts, joins
  // need every core mark, and labels need every join. run_workers returns after its threads have
  // ended, so core_ is no longer written once joining starts.
  DbscanResult run() {
    bucket();
    plus_counts();
    core_.assign(n_, 0);
    auto mark = [this](uint64_t i) { mark_core(static_cast<size_t>(i)); };
    // Each item writes its own byte of core_ and otherwise reads shared data, so no lock is
    // needed.
    run_workers(n_, mark);
    parent_ = std::vector<std::atomic<uint32_t>>(n_);
    for (size_t i = 0; i < n_; ++i) parent_[i].store(static_cast<uint32_t>(i), std::memory_order_relaxed);
    representatives();
    same_cell_joins();
    auto join = [this](uint64_t r) { join_row(r); };
    // One item is one grid row. Rows reach into each other's cells, which works because the sets
    // change through the atomic parent_ alone.
    run_workers(R_, join);

    DbscanResult res;
    res.labels.assign(n_, -1);
    for (size_t i = 0; i < n_; ++i)
      if (core_[i]) res.labels[i] = static_cast<int32_t>(dbscan_find(parent_.data(), static_cast<uint32_t>(i)));
    for (size_t i = 0; i < n_; ++i)
      if (!core_[i]) res.labels[i] = border_label(i);
    res.n_clusters = dbscan_detail::number_clusters(res.labels);
    return res;
  }

 private:
  // The clamp keeps a coordinate that rounds past the last column inside the grid. With eps 1, inv
  // is 2, so an x 1.3 above the minimum gives 2.6 and column 2.
  uint64_t cell_x(size_t i) const { return std::min(C_ - 1, sat_u64((xf_[i] - minx_) * inv_)); }
  uint64_t cell_y(size_t i) const { return std::min(R_ - 1, sat_u64((yf_[i] - miny_) * inv_)); }

  // A counting sort by cell. Points in cells 0, 2, 0 of a three-cell grid give counts 2, 0, 1,
  // starts 0, 2, 2, 3 and members 0, 2, 1. Within a cell the point indices ascend, which
  // representatives and the tie order of border_label build on.
  void bucket() {
    const uint64_t cells = C_ * R_;
    cell_.resize(n_);
    counts_.assign(cells, 0);
    for (size_t i = 0; i < n_; ++i) {
      cell_[i] = static_cast<uint32_t>(cell_y(i) * C_ + cell_x(i));
      ++counts_[cell_[i]];
    }
    start_.assign(cells + 1, 0);
    for (uint64_t c = 0; c < cells; ++c) start_[c + 1] = start_[c] + counts_[c];
    // A copy serves as the write cursors, so start_ keeps the cell boundaries for later phases.
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    sx_.resize(n_);
    sy_.resize(n_);
    member_.resize(n_);
    for (size_t i = 0; i < n_; ++i) {
      const uint32_t at = fill[cell_[i]]++;
      sx_[at] = xf_[i];
      sy_[at] = yf_[i];
      member_[at] = static_cast<uint32_t>(i);
    }
  }

  void plus_counts() {
    plus_.assign(C_ * R_, 0);
    for (uint64_t r = 0; r < R_; ++r) {
      for (uint64_t k = 0; k < C_; ++k) {
        const uint64_t c = r * C_ + k;
        // Empty cells keep 0; mark_core looks up the cell of an existing point, which is not
        // empty.
        if (counts_[c] == 0) continue;
        uint32_t s = counts_[c];
        if (r > 0) s += counts_[c - C_];
        if (r + 1 < R_) s += counts_[c + C_];
        if (k > 0) s += counts_[c - 1];
        if (k + 1 < C_) s += counts_[c + 1];
        plus_[c] = s;
      }
    }
  }

  float dist2(float ax, float ay, float bx, float by) const {
    const float dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
  }

  // Calls visit(position) for the points of the cells within two rows and two
  // columns of (cy, cx), rows outer, columns inner, points in cell order; stops
  // when visit answers true.
  template <class Visit>
  void around(uint64_t cy, uint64_t cx, Visit&& visit) const {
    // A cell side is eps/2, so two cells each way cover the reach of eps. The tests come before
    // the subtraction because the indices are unsigned and would wrap below 0.
    const uint64_t r0 = cy >= 2 ? cy - 2 : 0, r1 = std::min(cy + 2, R_ - 1);
    const uint64_t k0 = cx >= 2 ? cx - 2 : 0, k1 = std::min(cx + 2, C_ - 1);
    for (uint64_t r = r0; r <= r1; ++r)
      for (uint64_t k = k0; k <= k1; ++k) {
        const uint64_t c = r * C_ + k;
        for (uint32_t j = start_[c]; j < start_[c + 1]; ++j)
          if (visit(j)) return;
      }
  }

  // Tries the count of the cell and its edge neighbours first, and measures distances only when
  // that falls short. The walk meets the point itself at distance 0, so it counts towards
  // min_samples. With min_samples 0 the first test passes for every point.
  void mark_core(size_t i) {
    const uint32_t c = cell_[i];
    if (plus_[c] >= ms_) {
      core_[i] = 1;
      return;
    }
    uint32_t count = 0;
    around(c / C_, c % C_, [&](uint32_t j) {
      if (dist2(xf_[i], yf_[i], sx_[j], sy_[j]) <= eps2f_ && ++count >= ms_) {
        core_[i] = 1;
        return true;
      }
      return false;
    });
  }

  // rep_ holds a position, not a point index: the cell's first core point, or -1 when it has none.
  void representatives() {
    rep_.assign(C_ * R_, -1);
    for (uint64_t c = 0; c < C_ * R_; ++c)
      for (uint32_t j = start_[c]; j < start_[c + 1]; ++j)
        if (core_[member_[j]]) {
          rep_[c] = static_cast<int32_t>(j);
          break;
        }
  }

  // Two points of one cell are at most about 0.71 eps apart, the cell's diagonal, so no distance
  // is measured. Since this makes each cell's core points one set, a single union is enough to
  // link two cells later.
  void same_cell_joins() {
    for (uint64_t c = 0; c < C_ * R_; ++c) {
      if (rep_[c] < 0) continue;
      const uint32_t a = member_[static_cast<uint32_t>(rep_[c])];
      for (uint32_t j = static_cast<uint32_t>(rep_[c]) + 1; j < start_[c + 1]; ++j)
        if (core_[member_[j]]) dbscan_union(parent_.data(), a, member_[j]);
    }
  }

  void join_row(uint64_t r) {
    for (uint64_t k = 0; k < C_; ++k) {
      const uint64_t a = r * C_ + k;
      if (rep_[a] < 0) continue;
      const uint64_t r0 = r >= 2 ? r - 2 : 0, r1 = std::min(r + 2, R_ - 1);
      const uint64_t k0 = k >= 2 ? k - 2 : 0, k1 = std::min(k + 2, C_ - 1);
      for (uint64_t rr = r0; rr <= r1; ++rr)
        for (uint64_t kk = k0; kk <= k1; ++kk) {
          const uint64_t b = rr * C_ + kk;
          // Takes each pair of cells once, from the lower-numbered one, and skips the cell itself.
          if (b <= a || rep_[b] < 0) continue;
          // Subtracts the smaller from the larger, as unsigned differences would wrap. In a grid
          // 10 wide, cells 23 and 24 give 1 and are joined outright; 23 and 34 give 2 and go to
          // the distance test.
          const uint64_t manhattan = (rr > r ? rr - r : r - rr) + (kk > k ? kk - k : k - kk);
          if (manhattan == 1) {
            dbscan_union(parent_.data(), member_[static_cast<uint32_t>(rep_[a])],
                         member_[static_cast<uint32_t>(rep_[b])]);
            continue;
          }
          link_first_pair(a, b);
        }
    }
  }

  // Stops at the first core pair within eps, because one link already merges everything core in
  // both cells. If no pair is close enough the cells stay unlinked here, though they may still
  // meet through others.
  void link_first_pair(uint64_t a, uint64_t b) {
    for (uint32_t p = start_[a]; p < start_[a + 1]; ++p) {
      if (!core_[member_[p]]) continue;
      for (uint32_t q = start_[b]; q < start_[b + 1]; ++q) {
        if (!core_[member_[q]]) continue;
        if (dist2(sx_[p], sy_[p], sx_[q], sy_[q]) <= eps2f_) {
          dbscan_union(parent_.data(), member_[p], member_[q]);
          return;
        }
      }
    }
  }

  // Visits the whole neighbourhood, so the visitor answers false throughout. The strict comparison
  // lets the first of equally near core points win: lower row, then lower column, then lower
  // index. Needs the finished joins, since it returns the root of that point's set.
  int32_t border_label(size_t i) {
    const uint32_t c = cell_[i];
    float best = std::numeric_limits<float>::infinity();
    int64_t kept = -1;
    around(c / C_, c % C_, [&](uint32_t j) {
      if (!core_[member_[j]]) return false;
      const float d = dist2(xf_[i], yf_[i], sx_[j], sy_[j]);
      if (d <= eps2f_ && d < best) {
        best = d;
        kept = member_[j];
      }
      return false;
    });
    if (kept < 0) return -1;
    return static_cast<int32_t>(dbscan_find(parent_.data(), static_cast<uint32_t>(kept)));
  }

  size_t n_;
  float eps2f_;
  uint32_t ms_;
  uint64_t C_, R_;
  float minx_, miny_, inv_;
  std::vector<float> xf_, yf_, sx_, sy_;
  std::vector<uint32_t> cell_, counts_, start_, plus_, member_;
  std::vector<int32_t> rep_;
  std::vector<uint8_t> core_;
  std::vector<std::atomic<uint32_t>> parent_;
};

}  // namespace

DbscanResult dbscan_labels_2d(std::span<const double> x, std::span<const double> y, double eps,
                              uint64_t min_samples) {
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return {};
  dbscan_detail::require_point_count(n);
  const float epsf = static_cast<float>(std::isfinite(eps) ? eps : 0.0);
  // Checks the narrowed value as well: an eps of 1e-60 is positive as a double but 0 as a float,
  // and cell sizes are derived from the float.
  bool grid_ok = std::isfinite(eps) && eps > 0.0 && epsf > 0.0f && std::isfinite(epsf);
  float minx = std::numeric_limits<float>::infinity(), maxx = -minx, miny = minx, maxy = -minx;
  for (size_t i = 0; grid_ok && i < n; ++i) {
    const float xv = static_cast<float>(x[i]), yv = static_cast<float>(y[i]);
    if (!std::isfinite(xv) || !std::isfinite(yv)) {
      grid_ok = false;
      break;
    }
    minx = std::min(minx, xv);
    maxx = std::max(maxx, xv);
    miny = std::min(miny, yv);
    maxy = std::max(maxy, yv);
  }
  uint64_t cols = 0, rows = 0;
  float inv = 0.0f;
  if (grid_ok) {
    inv = 1.0f / (epsf * 0.5f);
    const uint64_t cx = sat_u64(std::ceil((maxx - minx) * inv)), cy = sat_u64(std::ceil((maxy - miny) * inv));
    const uint64_t limit = 4 * static_cast<uint64_t>(n);
    // Counted without overflow: each side and their product at most 4n.
    grid_ok = cx < limit && cy < limit;
    if (grid_ok) {
      // The extra column gives the largest coordinate a cell of its own: eps 0.5 makes inv 4, so a
      // range of 3 gives cx 12 and 13 columns, with the maximum in column 12.
      cols = std::max<uint64_t>(cx, 1) + 1;
      rows = std::max<uint64_t>(cy, 1) + 1;
      // Divides instead of multiplying, so the test cannot overflow: 100 points allow 400 cells,
      // and with 13 rows at most 30 columns pass.
      grid_ok = cols <= limit / rows && cols * rows < (uint64_t{1} << 32);
    }
  }
  if (!grid_ok) {
    std::vector<double> flat(2 * n);
    for (size_t i = 0; i < n; ++i) {
      flat[2 * i] = x[i];
      flat[2 * i + 1] = y[i];
    }
    // Passes on the original doubles and eps, not the narrowed floats, interleaved as x, y per
    // point.
    return dbscan_labels_flat(flat, n, 2, eps, min_samples);
  }
  return GridEngine(x, y, n, epsf, static_cast<uint32_t>(min_samples), cols, rows, minx, miny, inv).run();
}

}  // namespace zq::plot
