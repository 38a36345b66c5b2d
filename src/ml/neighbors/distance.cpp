/*
 * Computes squared distances from one query to a block of consecutive rows, in a portable form
 * that takes four rows at a time and an AVX2 form that takes eight. Both keep the summation order
 * of squared_distance, which also handles the rows left over from the groups. A group is abandoned
 * early once all its partial sums have reached the caller's bound. The dispatcher tries the wide
 * form first and falls back to the other when that reports it cannot run.
 */
#include "ml/neighbors/distance.hpp"

namespace zq::ml::neighbors {

namespace {

// Features added between two looks at the bound.
constexpr std::size_t kBoundStride = 16;

// Four rows at a time keep independent accumulators in flight.
template <class Kernel>
inline void rows_by_four(const double* q, const double* rows, std::size_t count, std::size_t d, double bound,
                         double* out, Kernel&& four) {
  std::size_t r = 0;
  for (; r + 4 <= count; r += 4) four(q, rows + r * d, d, bound, out + r);
  // Leftover rows get their full distance; the bound is not applied to them.
  for (; r < count; ++r) out[r] = squared_distance(q, rows + r * d, d);
}

// Adds the features from j on one at a time to a sum already reduced from the lanes, as
// squared_distance ends. With d = 10 the lanes cover features 0 to 7 and this adds 8 and 9.
inline double tail(const double* q, const double* row, std::size_t j, std::size_t d, double total) {
  for (; j < d; ++j) {
    const double diff = q[j] - row[j];
    total += diff * diff;
  }
  return total;
}

// A NaN sum compares false, so a group holding one is never cut short.
inline bool all_reach(const double partial[4], double bound) {
  return partial[0] >= bound && partial[1] >= bound && partial[2] >= bound && partial[3] >= bound;
}

void four_two_lane(const double* q, const double* rows, std::size_t d, double bound, double* out) {
  Lane2 a0[4] = {}, a1[4] = {};
  double partial[4];
  std::size_t j = 0;
  for (; j + 4 <= d; j += 4) {
    const Lane2 q0 = load2(q + j), q1 = load2(q + j + 2);
    for (int r = 0; r < 4; ++r) {
      const Lane2 d0 = q0 - load2(rows + r * d + j);
      const Lane2 d1 = q1 - load2(rows + r * d + j + 2);
      a0[r] += d0 * d0;
      a1[r] += d1 * d1;
    }
    // The bound is looked at after 16, 32, ... features, and not when the block just added was the
    // last: with d = 40 after 16 and 32, with d = 16 not at all. One row still below the bound
    // keeps all four going, because a row that may be near needs its full sum.
    if ((j + 4) % kBoundStride == 0 && j + 4 < d) {
      for (int r = 0; r < 4; ++r) {
        const Lane2 s = a0[r] + a1[r];
        partial[r] = s[0] + s[1];
      }
      if (all_reach(partial, bound)) {
        for (int r = 0; r < 4; ++r) out[r] = partial[r];
        return;
      }
    }
  }
  for (int r = 0; r < 4; ++r) {
    const Lane2 s = a0[r] + a1[r];
    out[r] = tail(q, rows + r * d, j, d, s[0] + s[1]);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZQ_WIDE_DISTANCES 1
using Lane4 = double __attribute__((vector_size(32)));

// No FMA: a fused multiply-add would round differently from the two-lane
// form. Eight rows at a time: eight independent accumulator chains.
__attribute__((target("avx2"))) inline Lane4 load4(const double* p) {
  Lane4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// Lanes 0 and 1 play the first two-lane accumulator, lanes 2 and 3 the second. Adding 0 with 2 and
// 1 with 3 before the final sum repeats the two-lane order; adding left to right could round
// differently.
__attribute__((target("avx2"))) inline double lanes_total(Lane4 a) { return (a[0] + a[2]) + (a[1] + a[3]); }

__attribute__((target("avx2"))) void eight_wide(const double* q, const double* rows, std::size_t d, double bound,
                                                double* out) {
  Lane4 a0{}, a1{}, a2{}, a3{}, a4{}, a5{}, a6{}, a7{};
  std::size_t j = 0, stop = d;
  for (; j + 4 <= d; j += 4) {
    const Lane4 qv = load4(q + j);
    const double* r = rows + j;
    const Lane4 t0 = qv - load4(r), t1 = qv - load4(r + d), t2 = qv - load4(r + 2 * d), t3 = qv - load4(r + 3 * d);
    const Lane4 t4 = qv - load4(r + 4 * d), t5 = qv - load4(r + 5 * d), t6 = qv - load4(r + 6 * d),
                t7 = qv - load4(r + 7 * d);
    a0 += t0 * t0, a1 += t1 * t1, a2 += t2 * t2, a3 += t3 * t3;
    a4 += t4 * t4, a5 += t5 * t5, a6 += t6 * t6, a7 += t7 * t7;
    if ((j + 4) % kBoundStride == 0 && j + 4 < d && lanes_total(a0) >= bound && lanes_total(a1) >= bound &&
        lanes_total(a2) >= bound && lanes_total(a3) >= bound && lanes_total(a4) >= bound &&
        lanes_total(a5) >= bound && lanes_total(a6) >= bound && lanes_total(a7) >= bound) {
      // The break skips the loop's own increment, so j is moved past the block just added. With
      // stop equal to j the tails below add nothing, and each row keeps its partial sum.
      j += 4;
      stop = j;  // every row stops here: its partial sum already reaches the bound
      break;
    }
  }
  out[0] = tail(q, rows, j, stop, lanes_total(a0));
  out[1] = tail(q, rows + d, j, stop, lanes_total(a1));
  out[2] = tail(q, rows + 2 * d, j, stop, lanes_total(a2));
  out[3] = tail(q, rows + 3 * d, j, stop, lanes_total(a3));
  out[4] = tail(q, rows + 4 * d, j, stop, lanes_total(a4));
  out[5] = tail(q, rows + 5 * d, j, stop, lanes_total(a5));
  out[6] = tail(q, rows + 6 * d, j, stop, lanes_total(a6));
  out[7] = tail(q, rows + 7 * d, j, stop, lanes_total(a7));
}

// Compiled for AVX2 whatever the rest of the program targets, so it may be called only after
// has_avx2 has said yes.
__attribute__((target("avx2"))) void distances_wide(const double* q, const double* rows, std::size_t count,
                                                    std::size_t d, double bound, double* out) {
  std::size_t r = 0;
  for (; r + 8 <= count; r += 8) eight_wide(q, rows + r * d, d, bound, out + r);
  for (; r < count; ++r) out[r] = squared_distance(q, rows + r * d, d);
}

bool has_avx2() {
  // The processor is asked once, on the first call, and the answer is kept.
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

}  // namespace

void block_distances_two_lane(const double* query, const double* rows, std::size_t count, std::size_t d, double bound,
                              double* out) {
  rows_by_four(query, rows, count, d, bound, out, four_two_lane);
}

// False means that nothing was written to out and the caller must use the two-lane form. Rows at
// or beyond the bound may hold different partial sums in the two forms, since one stops by fours
// and the other by eights.
bool block_distances_wide(const double* query, const double* rows, std::size_t count, std::size_t d, double bound,
                          double* out) {
#ifdef ZQ_WIDE_DISTANCES
  if (has_avx2()) {
    distances_wide(query, rows, count, d, bound, out);
    return true;
  }
#endif
  return false;
}

void block_distances(const double* query, const double* rows, std::size_t count, std::size_t d, double bound,
                     double* out) {
  if (!block_distances_wide(query, rows, count, d, bound, out)) block_distances_two_lane(query, rows, count, d, bound, out);
}

}  // namespace zq::ml::neighbors
