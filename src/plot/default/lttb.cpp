#include "plot/default/lttb.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <cmath>

namespace zq::charts {

namespace {

// floor(k * every) as an index; k * every never exceeds n here.
inline size_t bucket_edge(size_t k, double every) {
  return static_cast<size_t>(std::floor(static_cast<double>(k) * every));
}

struct Mean {
  double x, y;
};

// A set bit 0 when the double is NaN or an infinity (exponent all ones).
inline uint64_t non_finite_bit(const double* p) {
  uint64_t bits;
  __builtin_memcpy(&bits, p, sizeof bits);
  return ((bits >> 52) & 0x7ff) == 0x7ff;
}

// Mean point of the bucket after bucket b; sets `bad` when some value read is
// not finite. An empty range has the mean point (0, 0).
inline Mean next_bucket_mean(const double* xs, const double* ys, size_t n, size_t step, double every, size_t b,
                             uint64_t& bad) {
  const size_t s = bucket_edge(b + 1, every) + 1;
  size_t e = bucket_edge(b + 2, every) + 1;
  if (e > n) e = n;
  double sum_x = 0.0, sum_y = 0.0;
  for (size_t i = s; i < e; ++i) {
    sum_x += xs[i * step];
    sum_y += ys[i * step];
    bad |= non_finite_bit(xs + i * step) | non_finite_bit(ys + i * step);
  }
  const double div = e > s ? static_cast<double>(e - s) : 1.0;
  return {sum_x / div, sum_y / div};
}

// Mean point of the following bucket of each bucket in [first, last), summed
// on the pool: the buckets are independent and each sum still runs in
// ascending order. Returns whether some value read was not finite.
template <size_t Stride>
bool bucket_means(const double* xs, const double* ys, size_t n, size_t step, double every, size_t first, size_t last,
                  Mean* means) {
  auto one = [&](size_t b) {
    uint64_t bad = 0;
    means[b] = next_bucket_mean(xs, ys, n, step, every, b, bad);
    return bad != 0;
  };
  return tbb::parallel_reduce(
      tbb::blocked_range<size_t>(first, last), false,
      [&](const tbb::blocked_range<size_t>& r, bool bad) {
        for (size_t b = r.begin(); b != r.end(); ++b) bad |= one(b);
        return bad;
      },
      [](bool a, bool b) { return a || b; });
}

// The first index of the largest area in [r, end); `r` when no area beats -1
// (an empty range, or only NaN areas).
template <size_t Stride>
size_t largest_triangle_scalar(const double* xs, const double* ys, size_t step, size_t r, size_t end, double xa,
                               double ya, double dx, double dy) {
  double best = -1.0;
  size_t pick = r;
  for (size_t j = r; j < end; ++j) {
    const double area = std::fabs((ys[j * step] - ya) * dx - (xa - xs[j * step]) * dy) * 0.5;
    if (area > best) {
      best = area;
      pick = j;
    }
  }
  return pick;
}

// The same with four lanes, each keeping its own first maximum; the lowest
// index among the lanes holding the overall maximum is the one the
// left-to-right scan with its strict comparison keeps. AVX2 without FMA, so
// no product is fused and every area rounds exactly as the scalar formula.
template <size_t Stride>
__attribute__((target("avx2"))) size_t largest_triangle_avx2(const double* xs, const double* ys, size_t step,
                                                             size_t r, size_t end, double xa, double ya, double dx,
                                                             double dy) {
  typedef double v4 __attribute__((vector_size(32)));
  typedef long long i4 __attribute__((vector_size(32)));
  const bool interleaved = Stride == 2 && ys == xs + 1;
  size_t j = r;
  double best = -1.0;
  size_t pick = r;
  if (end - r >= 8) {
    const v4 vya = {ya, ya, ya, ya}, vxa = {xa, xa, xa, xa}, vdx = {dx, dx, dx, dx}, vdy = {dy, dy, dy, dy};
    const v4 half = {0.5, 0.5, 0.5, 0.5};
    v4 lane_best = {-1.0, -1.0, -1.0, -1.0};
    i4 lane_idx = {0, 0, 0, 0};
    i4 idx = {static_cast<long long>(j), static_cast<long long>(j + 1), static_cast<long long>(j + 2),
              static_cast<long long>(j + 3)};
    const i4 four = {4, 4, 4, 4};
    for (; j + 4 <= end; j += 4) {
      v4 x, y;
      if (interleaved) {
        // x0 y0 x1 y1 | x2 y2 x3 y3 -> x0 x1 x2 x3 and y0 y1 y2 y3
        v4 p0, p1;
        __builtin_memcpy(&p0, xs + 2 * j, sizeof p0);
        __builtin_memcpy(&p1, xs + 2 * j + 4, sizeof p1);
        x = __builtin_shuffle(p0, p1, i4{0, 2, 4, 6});
        y = __builtin_shuffle(p0, p1, i4{1, 3, 5, 7});
      } else {
        x = v4{xs[j * step], xs[(j + 1) * step], xs[(j + 2) * step], xs[(j + 3) * step]};
        y = v4{ys[j * step], ys[(j + 1) * step], ys[(j + 2) * step], ys[(j + 3) * step]};
      }
      v4 area = (y - vya) * vdx - (vxa - x) * vdy;
      area = (area < 0 ? -area : area) * half;  // |.| keeps NaN a NaN, so it never wins
      const i4 better = area > lane_best;
      lane_best = better ? area : lane_best;
      lane_idx = better ? idx : lane_idx;
      idx += four;
    }
    for (int l = 0; l < 4; ++l) {
      if (lane_best[l] > best || (lane_best[l] == best && best > -1.0 && static_cast<size_t>(lane_idx[l]) < pick)) {
        best = lane_best[l];
        pick = static_cast<size_t>(lane_idx[l]);
      }
    }
  }
  for (; j < end; ++j) {
    const double area = std::fabs((ys[j * step] - ya) * dx - (xa - xs[j * step]) * dy) * 0.5;
    if (area > best) {
      best = area;
      pick = j;
    }
  }
  return pick;
}

// Returns false, with `picks` unspecified, when `check_finite` is set and a
// coordinate is NaN or infinite.
template <size_t Stride>
bool select(const double* xs, const double* ys, size_t n, size_t stride, size_t t, bool check_finite,
            std::vector<size_t>& picks) {
  const size_t step = Stride ? Stride : stride;
  const double every = static_cast<double>(n - 2) / static_cast<double>(t - 2);
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const size_t buckets = t - 2;
  picks.clear();
  picks.reserve(t);
  picks.push_back(0);
  size_t a = 0;
  auto scan_bucket = [&](size_t b, Mean next) {
    const size_t s = bucket_edge(b + 1, every) + 1;
    const size_t r = bucket_edge(b, every) + 1;
    const size_t r_end = s < n ? s : n;
    const double xa = xs[a * step], ya = ys[a * step];
    // area = |(y[j] - y[a]) * (x[a] - avg_x) - (x[a] - x[j]) * (avg_y - y[a])| * 0.5
    const double dx = xa - next.x;
    const double dy = next.y - ya;
    const size_t pick = r_end <= r ? r
                        : avx2 ? largest_triangle_avx2<Stride>(xs, ys, step, r, r_end, xa, ya, dx, dy)
                               : largest_triangle_scalar<Stride>(xs, ys, step, r, r_end, xa, ya, dx, dy);
    picks.push_back(pick);
    a = pick;
  };
  // The averaging ranges cover the points from the end of the first candidate
  // range to (nearly) the end; the points outside them are checked here.
  bool bad = false;
  if (check_finite) {
    const size_t head = std::min(bucket_edge(1, every) + 1, n);
    const size_t tail = std::min(bucket_edge(t - 1, every) + 1, n);
    for (size_t i = 0; i < head; ++i) bad |= non_finite_bit(xs + i * step) | non_finite_bit(ys + i * step);
    for (size_t i = tail; i < n; ++i) bad |= non_finite_bit(xs + i * step) | non_finite_bit(ys + i * step);
  }
  if (n < 200000 || tbb::this_task_arena::max_concurrency() == 1) {
    // One pass: the next bucket's mean reads its points, which the scan of
    // that bucket then finds in the cache.
    uint64_t bad_bits = bad;
    for (size_t b = 0; b < buckets; ++b) {
      const Mean next = next_bucket_mean(xs, ys, n, step, every, b, bad_bits);
      if (check_finite && bad_bits) return false;
      scan_bucket(b, next);
    }
  } else {
    // Pipelined: while this thread scans one block of buckets, the pool sums
    // the next block, whose points then come to the scan from the cache.
    std::vector<Mean> means(buckets);
    const double bucket_bytes = every * 16.0 * static_cast<double>(step);
    const size_t block = std::max<size_t>(1, static_cast<size_t>((1u << 21) / std::max(bucket_bytes, 1.0)));
    bad |= bucket_means<Stride>(xs, ys, n, step, every, 0, std::min(block, buckets), means.data());
    tbb::task_group next;
    for (size_t first = 0; first < buckets; first += block) {
      const size_t last = std::min(first + block, buckets);
      const size_t next_last = std::min(last + block, buckets);
      bool next_bad = false;
      if (last < next_last)
        next.run([&, last, next_last] {
          next_bad = bucket_means<Stride>(xs, ys, n, step, every, last, next_last, means.data());
        });
      if (!(check_finite && bad))
        for (size_t b = first; b < last; ++b) scan_bucket(b, means[b]);
      next.wait();
      bad |= next_bad;
    }
    if (check_finite && bad) return false;
  }
  picks.push_back(n - 1);
  return true;
}

}  // namespace

bool all_finite(const double* values, size_t count) {
  auto chunk = [values](size_t begin, size_t end) {
    uint64_t bad = 0;
    for (size_t i = begin; i < end; ++i) bad |= non_finite_bit(values + i);
    return bad == 0;
  };
  if (count < 400000) return chunk(0, count);
  return tbb::parallel_reduce(
      tbb::blocked_range<size_t>(0, count), true,
      [&](const tbb::blocked_range<size_t>& r, bool ok) { return ok && chunk(r.begin(), r.end()); },
      [](bool a, bool b) { return a && b; });
}

std::vector<size_t> lttb_select(std::span<const double> x, std::span<const double> y, size_t threshold) {
  std::vector<size_t> picks;
  select<1>(x.data(), y.data(), x.size(), 1, threshold, false, picks);
  return picks;
}

std::vector<size_t> lttb_indices(const std::vector<double>& x, const std::vector<double>& y, size_t threshold) {
  const size_t n = std::min(x.size(), y.size());
  if (lttb_keeps_all(n, threshold)) {
    std::vector<size_t> all(n);
    for (size_t i = 0; i < n; ++i) all[i] = i;
    return all;
  }
  std::vector<size_t> picks;
  select<1>(x.data(), y.data(), n, 1, threshold, false, picks);
  return picks;
}

std::vector<size_t> lttb_select_strided(const double* x, const double* y, size_t n, size_t stride, size_t threshold) {
  std::vector<size_t> picks;
  lttb_select_finite(x, y, n, stride, threshold, picks, false);
  return picks;
}

bool lttb_select_finite(const double* x, const double* y, size_t n, size_t stride, size_t threshold,
                        std::vector<size_t>& picks, bool check_finite) {
  if (stride == 1) return select<1>(x, y, n, 1, threshold, check_finite, picks);
  if (stride == 2) return select<2>(x, y, n, 2, threshold, check_finite, picks);
  return select<0>(x, y, n, stride, threshold, check_finite, picks);
}

}  // namespace zq::charts
