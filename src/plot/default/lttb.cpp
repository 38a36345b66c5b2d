#include "plot/default/lttb.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>

#include "core/sys/pool_threads.hpp"

#include <algorithm>
#include <cmath>

namespace zq::charts {

namespace {

// floor(k * every) as an index; k * every never exceeds n here.
inline size_t bucket_edge(size_t k, double every) {
  return static_cast<size_t>(std::floor(static_cast<double>(k) * every));
}

// The points of bucket k, [floor(k * every) + 1, floor((k + 1) * every) + 1)
// cut at n; empty when begin >= end. Bucket b's candidates are bucket b, and
// its mean point is that of bucket b + 1.
struct Range {
  size_t begin, end;
};

inline Range bucket_range(size_t k, double every, size_t n) {
  const size_t e = bucket_edge(k + 1, every) + 1;
  return {bucket_edge(k, every) + 1, e < n ? e : n};
}

struct Mean {
  double x, y;
};

// The sums divided by the number of points; an empty range has the mean
// point (0, 0), as its sums are 0.
inline Mean mean_of(double sum_x, double sum_y, Range r) {
  const double div = r.end > r.begin ? static_cast<double>(r.end - r.begin) : 1.0;
  return {sum_x / div, sum_y / div};
}

// What a bucket's scan needs of the point kept last and the next mean point:
// area = |(y[j] - ya) * dx - (xa - x[j]) * dy| * 0.5.
struct Anchor {
  double xa, ya, dx, dy;
};

inline Anchor anchor_of(double xa, double ya, Mean next) { return {xa, ya, xa - next.x, next.y - ya}; }

// A set bit 0 when the double is NaN or an infinity (exponent all ones).
inline uint64_t non_finite_bit(const double* p) {
  uint64_t bits;
  __builtin_memcpy(&bits, p, sizeof bits);
  return ((bits >> 52) & 0x7ff) == 0x7ff;
}

inline bool range_finite(const double* xs, const double* ys, size_t step, size_t begin, size_t end) {
  uint64_t bad = 0;
  for (size_t i = begin; i < end; ++i) bad |= non_finite_bit(xs + i * step) | non_finite_bit(ys + i * step);
  return bad == 0;
}

// A sum over finite values that comes out finite proves nothing was NaN or
// infinite (either would stay in the sum); only a sum that overflowed, or
// one that met such a value, needs the points looked at.
inline bool sums_prove_finite(const double* xs, const double* ys, size_t step, Range r, double sum_x, double sum_y) {
  return (std::isfinite(sum_x) && std::isfinite(sum_y)) || range_finite(xs, ys, step, r.begin, r.end);
}

// Adds the points of `r` to the sums in ascending order.
inline void add_range(const double* xs, const double* ys, size_t step, Range r, double& sum_x, double& sum_y) {
  for (size_t i = r.begin; i < r.end; ++i) {
    sum_x += xs[i * step];
    sum_y += ys[i * step];
  }
}

// The first index of the largest area among the candidates; their first
// index when no area beats -1 (an empty range, or only NaN areas).
inline size_t largest_triangle_scalar(const double* xs, const double* ys, size_t step, Range cand, Anchor an) {
  double best = -1.0;
  size_t pick = cand.begin;
  for (size_t j = cand.begin; j < cand.end; ++j) {
    const double area = std::fabs((ys[j * step] - an.ya) * an.dx - (an.xa - xs[j * step]) * an.dy) * 0.5;
    if (area > best) {
      best = area;
      pick = j;
    }
  }
  return pick;
}

// One bucket's scan with the sums of a later bucket: the portable form.
inline size_t scan_and_sum_scalar(const double* xs, const double* ys, size_t step, Range cand, Anchor an, Range ahead,
                                  double& sum_x, double& sum_y) {
  add_range(xs, ys, step, ahead, sum_x, sum_y);
  return largest_triangle_scalar(xs, ys, step, cand, an);
}

typedef double v4 __attribute__((vector_size(32)));
typedef long long i4 __attribute__((vector_size(32)));

// Four lanes of the scan, each keeping its own first maximum and its index.
struct Lanes {
  v4 xa, ya, dx, dy;
  v4 best;
  i4 best_idx, idx;
};

// Areas of candidates j .. j + 3, rounded exactly as the scalar formula (no
// fused products: the function is built for AVX2 without FMA).
template <size_t Stride>
__attribute__((target("avx2"), always_inline)) inline void lanes_step(const double* xs, const double* ys, size_t step,
                                                                      size_t j, Lanes& l) {
  v4 x, y;
  if (Stride == 2 && ys == xs + 1) {
    // x0 y0 x1 y1 | x2 y2 x3 y3 -> x0 x1 x2 x3 and y0 y1 y2 y3
    v4 p0, p1;
    __builtin_memcpy(&p0, xs + 2 * j, sizeof p0);
    __builtin_memcpy(&p1, xs + 2 * j + 4, sizeof p1);
    x = __builtin_shuffle(p0, p1, i4{0, 2, 4, 6});
    y = __builtin_shuffle(p0, p1, i4{1, 3, 5, 7});
  } else if (Stride == 1) {
    __builtin_memcpy(&x, xs + j, sizeof x);
    __builtin_memcpy(&y, ys + j, sizeof y);
  } else {
    x = v4{xs[j * step], xs[(j + 1) * step], xs[(j + 2) * step], xs[(j + 3) * step]};
    y = v4{ys[j * step], ys[(j + 1) * step], ys[(j + 2) * step], ys[(j + 3) * step]};
  }
  const v4 half = {0.5, 0.5, 0.5, 0.5};
  v4 area = (y - l.ya) * l.dx - (l.xa - x) * l.dy;
  area = (area < 0 ? -area : area) * half;  // |.| keeps NaN a NaN, so it never wins
  const i4 better = area > l.best;
  l.best = better ? area : l.best;
  l.best_idx = better ? l.idx : l.best_idx;
  l.idx += i4{4, 4, 4, 4};
}

// The scan of `cand` in four lanes while the sums of `ahead` run alongside:
// the sums are one dependent chain of additions per coordinate, which the
// independent area computations fill the waiting time of. The lowest index
// among the lanes holding the overall maximum is the one the left-to-right
// scan with its strict comparison keeps.
template <size_t Stride>
__attribute__((target("avx2"))) size_t scan_and_sum_avx2(const double* xs, const double* ys, size_t step,
                                                         Range cand, Anchor an, Range ahead, double& sum_x,
                                                         double& sum_y) {
  size_t j = cand.begin, k = ahead.begin;
  const size_t j_end = cand.end, k_end = ahead.end;
  Lanes l;
  l.xa = v4{an.xa, an.xa, an.xa, an.xa};
  l.ya = v4{an.ya, an.ya, an.ya, an.ya};
  l.dx = v4{an.dx, an.dx, an.dx, an.dx};
  l.dy = v4{an.dy, an.dy, an.dy, an.dy};
  l.best = v4{-1.0, -1.0, -1.0, -1.0};
  l.best_idx = i4{0, 0, 0, 0};
  l.idx = i4{static_cast<long long>(j), static_cast<long long>(j + 1), static_cast<long long>(j + 2),
             static_cast<long long>(j + 3)};
  double sx = sum_x, sy = sum_y;
  for (; j + 4 <= j_end && k + 4 <= k_end; j += 4, k += 4) {
    lanes_step<Stride>(xs, ys, step, j, l);
    sx += xs[k * step];
    sy += ys[k * step];
    sx += xs[(k + 1) * step];
    sy += ys[(k + 1) * step];
    sx += xs[(k + 2) * step];
    sy += ys[(k + 2) * step];
    sx += xs[(k + 3) * step];
    sy += ys[(k + 3) * step];
  }
  for (; j + 4 <= j_end; j += 4) lanes_step<Stride>(xs, ys, step, j, l);
  for (; k < k_end; ++k) {
    sx += xs[k * step];
    sy += ys[k * step];
  }
  sum_x = sx;
  sum_y = sy;
  double best = -1.0;
  size_t pick = cand.begin;
  for (int i = 0; i < 4; ++i) {
    if (l.best[i] > best || (l.best[i] == best && best > -1.0 && static_cast<size_t>(l.best_idx[i]) < pick)) {
      best = l.best[i];
      pick = static_cast<size_t>(l.best_idx[i]);
    }
  }
  for (; j < j_end; ++j) {
    const double area = std::fabs((ys[j * step] - an.ya) * an.dx - (an.xa - xs[j * step]) * an.dy) * 0.5;
    if (area > best) {
      best = area;
      pick = j;
    }
  }
  return pick;
}

template <size_t Stride>
size_t scan_and_sum(bool avx2, const double* xs, const double* ys, size_t step, Range cand, Anchor an, Range ahead,
                    double& sum_x, double& sum_y) {
  return avx2 ? scan_and_sum_avx2<Stride>(xs, ys, step, cand, an, ahead, sum_x, sum_y)
              : scan_and_sum_scalar(xs, ys, step, cand, an, ahead, sum_x, sum_y);
}

// The points and the bucket layout of one thinning.
struct Series {
  const double* xs;
  const double* ys;
  size_t n, step, buckets;
  double every;
  bool avx2;
};

// Runs the scans of buckets [first, last) from the kept point `a`, writing
// each bucket b's pick to picks[b + 1] and its coordinates to kept[2b + 2]
// and kept[2b + 3]. The scan of bucket b runs with the sums of bucket b + 2,
// which give the mean point of the next scan and leave its points in the
// cache. With `settle`, it stops at the first pick equal to the one already
// written: from the same kept point on, the rest is the same. Returns false
// when `check_finite` is set and some point averaged is NaN or infinite.
template <size_t Stride>
bool run_buckets(const Series& p, size_t first, size_t last, size_t a, size_t* picks, double* kept, bool check_finite,
                 bool settle) {
  const double *xs = p.xs, *ys = p.ys;
  const size_t step = Stride ? Stride : p.step;
  Range avg = bucket_range(first + 1, p.every, p.n);
  double sx = 0.0, sy = 0.0;
  add_range(xs, ys, step, avg, sx, sy);
  if (check_finite && !sums_prove_finite(xs, ys, step, avg, sx, sy)) return false;
  Mean next = mean_of(sx, sy, avg);
  for (size_t b = first; b < last; ++b) {
    const Range ahead = b + 1 < last ? bucket_range(b + 2, p.every, p.n) : Range{0, 0};
    const double xa = xs[a * step], ya = ys[a * step];
    sx = sy = 0.0;
    a = scan_and_sum<Stride>(p.avx2, xs, ys, step, bucket_range(b, p.every, p.n), anchor_of(xa, ya, next), ahead, sx,
                             sy);
    if (settle && picks[b + 1] == a) return true;
    picks[b + 1] = a;
    kept[2 * b + 2] = xs[a * step];
    kept[2 * b + 3] = ys[a * step];
    if (check_finite && !sums_prove_finite(xs, ys, step, ahead, sx, sy)) return false;
    next = mean_of(sx, sy, ahead);
  }
  return true;
}

// The picks with the kept points' coordinates (x, y interleaved). Returns
// false, with the outputs unspecified, when `check_finite` is set and a
// coordinate is NaN or infinite.
template <size_t Stride>
bool select(const double* xs, const double* ys, size_t n, size_t stride, size_t t, bool check_finite,
            std::vector<size_t>& picks, std::vector<double>& kept) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const Series p{xs, ys, n, Stride ? Stride : stride, t - 2,
                 static_cast<double>(n - 2) / static_cast<double>(t - 2), avx2};
  const size_t step = p.step;
  picks.assign(t, 0);
  kept.assign(2 * t, 0.0);
  kept[0] = xs[0];
  kept[1] = ys[0];
  picks[t - 1] = n - 1;
  kept[2 * t - 2] = xs[(n - 1) * step];
  kept[2 * t - 1] = ys[(n - 1) * step];
  // The averaging ranges cover the points from the end of the first candidate
  // range to (nearly) the end; the points outside them are checked here.
  if (check_finite) {
    const size_t head = std::min(bucket_edge(1, p.every) + 1, n);
    const size_t tail = std::min(bucket_edge(t - 1, p.every) + 1, n);
    if (!range_finite(xs, ys, step, 0, head) || !range_finite(xs, ys, step, tail, n)) return false;
  }
  // Long series are cut into segments of buckets scanned at the same time,
  // each from a guessed kept point (the first candidate of the bucket before
  // it). Going through the segments in order, a guess that differs from the
  // true last pick is mended by scanning again from the true one until a pick
  // meets the guessed run, which is then the same to the end of the segment.
  const size_t threads = static_cast<size_t>(tbb::this_task_arena::max_concurrency());
  const size_t segments = std::min({threads, n / 100000, p.buckets / 16});
  if (segments <= 1) return run_buckets<Stride>(p, 0, p.buckets, 0, picks.data(), kept.data(), check_finite, false);
  auto segment_first = [&](size_t k) { return p.buckets * k / segments; };
  std::vector<size_t> guess(segments, 0);
  const bool ok = run_pooled([&] { return tbb::parallel_reduce(
      tbb::blocked_range<size_t>(0, segments, 1), true,
      [&](const tbb::blocked_range<size_t>& r, bool ok) {
        for (size_t k = r.begin(); k != r.end(); ++k) {
          const size_t first = segment_first(k);
          guess[k] = k ? bucket_range(first - 1, p.every, n).begin : 0;
          ok = run_buckets<Stride>(p, first, segment_first(k + 1), guess[k], picks.data(), kept.data(), check_finite,
                                   false) &&
               ok;
        }
        return ok;
      },
      [](bool a, bool b) { return a && b; }); });
  if (!ok) return false;
  for (size_t k = 1; k < segments; ++k) {
    const size_t first = segment_first(k);
    if (picks[first] != guess[k])
      run_buckets<Stride>(p, first, segment_first(k + 1), picks[first], picks.data(), kept.data(), false, true);
  }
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
  return run_pooled([&] {
    return tbb::parallel_reduce(
        tbb::blocked_range<size_t>(0, count), true,
        [&](const tbb::blocked_range<size_t>& r, bool ok) { return ok && chunk(r.begin(), r.end()); },
        [](bool a, bool b) { return a && b; });
  });
}

std::vector<size_t> lttb_select(std::span<const double> x, std::span<const double> y, size_t threshold) {
  std::vector<size_t> picks;
  std::vector<double> kept;
  select<1>(x.data(), y.data(), x.size(), 1, threshold, false, picks, kept);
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
  std::vector<double> kept;
  select<1>(x.data(), y.data(), n, 1, threshold, false, picks, kept);
  return picks;
}

std::vector<size_t> lttb_select_strided(const double* x, const double* y, size_t n, size_t stride, size_t threshold) {
  std::vector<size_t> picks;
  lttb_select_finite(x, y, n, stride, threshold, picks, false);
  return picks;
}

bool lttb_select_finite(const double* x, const double* y, size_t n, size_t stride, size_t threshold,
                        std::vector<size_t>& picks, bool check_finite, std::vector<double>* kept) {
  std::vector<double> own;
  std::vector<double>& out = kept ? *kept : own;
  if (stride == 1) return select<1>(x, y, n, 1, threshold, check_finite, picks, out);
  if (stride == 2) return select<2>(x, y, n, 2, threshold, check_finite, picks, out);
  return select<0>(x, y, n, stride, threshold, check_finite, picks, out);
}

}  // namespace zq::charts
