#include "ml/linalg/order_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zq::ml::linalg {

namespace {

// A stable sort keeps -0.0 and +0.0 in input order, selection does not: the
// zero at sorted position `rank` is the (rank - negatives)-th zero of the input.
double stable_zero_at(std::span<const double> values, std::size_t rank) {
  std::size_t negatives = 0;
  for (double x : values) negatives += x < 0.0;
  std::size_t want = rank - negatives;
  for (double x : values) {
    if (x == 0.0 && want-- == 0) return x;
  }
  return 0.0;
}

// The two middle values (the same one twice for an odd count), selected in
// place; NaN for a middle position that holds NaN. Returns false when empty.
struct Middle {
  double lo, hi;
};

Middle select_middle(std::vector<double>& v) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const std::size_t n = v.size();
  const auto numbers_end = std::partition(v.begin(), v.end(), [](double x) { return !std::isnan(x); });
  const std::size_t numbers = static_cast<std::size_t>(numbers_end - v.begin());
  const std::size_t upper = n / 2;
  if (upper >= numbers) return {nan, nan};
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(upper);
  std::nth_element(v.begin(), at, numbers_end);
  const double hi = *at;
  return {n % 2 == 1 ? hi : *std::max_element(v.begin(), at), hi};
}

}  // namespace

double median_nan_last(std::span<const double> values, std::vector<double>& scratch) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  scratch.assign(values.begin(), values.end());
  const std::size_t upper = values.size() / 2;
  Middle m = select_middle(scratch);
  if (m.hi == 0.0) m.hi = stable_zero_at(values, upper);
  if (values.size() % 2 == 1) return m.hi;
  if (m.lo == 0.0) m.lo = stable_zero_at(values, upper - 1);
  return (m.lo + m.hi) * 0.5;
}

double median_nan_last_in_place(std::vector<double>& values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  const Middle m = select_middle(values);
  return values.size() % 2 == 1 ? m.hi : (m.lo + m.hi) * 0.5;
}

namespace {

// The median of n magnitudes value(i) (>= 0, NaN aside) in two passes:
// their bit patterns order as they do, so a count of the leading 16 bits
// after the sign (the exponent and 5 bits of mantissa: buckets of 1/32 of an
// octave) finds the few buckets the middle values lie in, and only those
// values are selected. A NaN or an infinity is noted in `finite`.
template <class Value>
MagnitudeMedian median_by_leading_bits(std::size_t n, Value value) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (n == 0) return {nan, true};
  constexpr int kShift = 47;
  constexpr std::size_t kBuckets = std::size_t{1} << 16;
  constexpr std::size_t kInfinite = 0x7FF0000000000000ULL >> kShift;  // the bucket of +inf; NaN lie above
  auto bucket = [](double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<std::size_t>(bits >> kShift);
  };
  // Two tables, for the even and the odd values: neighbours that fall in
  // the same bucket (most do) then do not wait for each other's count. 32
  // bits hold every count up to 2^32 values.
  std::vector<std::size_t> counts(kBuckets, 0);
  if (n <= UINT32_MAX) {
    std::vector<std::uint32_t> even(kBuckets, 0), odd(kBuckets, 0);
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
      ++even[bucket(value(i))];
      ++odd[bucket(value(i + 1))];
    }
    if (i < n) ++even[bucket(value(i))];
    for (std::size_t b = 0; b < kBuckets; ++b) counts[b] = std::size_t{even[b]} + odd[b];
  } else {
    for (std::size_t i = 0; i < n; ++i) ++counts[bucket(value(i))];
  }
  bool finite = true, has_nan = false;
  for (std::size_t b = kInfinite; b < kBuckets; ++b) finite &= counts[b] == 0;
  for (std::size_t b = kInfinite + 1; b < kBuckets; ++b) has_nan |= counts[b] != 0;
  const std::size_t hi_rank = n / 2, lo_rank = n % 2 == 1 ? hi_rank : hi_rank - 1;
  std::size_t seen = 0, first = kBuckets, last = 0, before = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    if (first == kBuckets && seen + counts[b] > lo_rank) {
      first = b;
      before = seen;
    }
    if (seen + counts[b] > hi_rank) {
      last = b;
      break;
    }
    seen += counts[b];
  }
  // NaN sort last: a middle value in their buckets is NaN.
  if (has_nan && last > kInfinite) return {nan, false};
  std::size_t held = 0;
  for (std::size_t b = first; b <= last; ++b) held += counts[b];
  std::vector<double> middle(held);
  std::size_t at_middle = 0;
  const std::size_t span = last - first;
  for (std::size_t i = 0; i < n && at_middle < held; ++i) {
    const double x = value(i);
    if (bucket(x) - first <= span) middle[at_middle++] = x;  // wraps below `first`
  }
  const auto at = middle.begin() + static_cast<std::ptrdiff_t>(hi_rank - before);
  std::nth_element(middle.begin(), at, middle.end());
  const double hi = *at;
  return {n % 2 == 1 ? hi : (*std::max_element(middle.begin(), at) + hi) * 0.5, finite};
}

}  // namespace

double median_of_magnitudes(std::span<const double> values) {
  return median_by_leading_bits(values.size(), [v = values.data()](std::size_t i) { return v[i]; }).median;
}

MagnitudeMedian median_abs_difference(std::span<const double> a, std::span<const double> b) {
  return median_by_leading_bits(std::min(a.size(), b.size()),
                                [pa = a.data(), pb = b.data()](std::size_t i) { return std::fabs(pa[i] - pb[i]); });
}

}  // namespace zq::ml::linalg
