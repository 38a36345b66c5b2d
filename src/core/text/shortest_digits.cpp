// The shortest round-trip digits of a double, by one 128-bit product per
// bound: the value and both ends of its rounding interval are scaled by a
// power of ten to about 17 digits (rounded to odd, so that comparisons stay
// exact), and the digits are the shortest decimal inside the interval,
// the closest to the value when several are, the even one on a tie. The
// same digits as std::to_chars' shortest form, at a fraction of its cost.
#include "core/text/number_text.hpp"

#include "core/text/digit_writers.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zq::text {

namespace {

struct Pow10 {
  uint64_t hi, lo;  // hi * 2^63 + lo
};

constexpr int kKMin = -324;
constexpr Pow10 kPow10[] = {
#include "core/text/pow10_table.inc"
};
static_assert(std::size(kPow10) == 292 - kKMin + 1);

// floor(q log10 2), floor(log10(3/4 2^q)), floor(e log2 10) over the ranges used.
constexpr int floor_log10_pow2(int q) { return static_cast<int>((int64_t{q} * 661971961083) >> 41); }
constexpr int floor_log10_three_quarters_pow2(int q) {
  return static_cast<int>((int64_t{q} * 661971961083 - 274743187321) >> 41);
}
constexpr int floor_log2_pow10(int e) { return static_cast<int>((int64_t{e} * 913124641741) >> 38); }

inline uint64_t mul_high(uint64_t a, uint64_t b) {
  return static_cast<uint64_t>((static_cast<unsigned __int128>(a) * b) >> 64);
}

// g * cp / 2^127 rounded to odd (its last bit set when anything was cut).
inline uint64_t round_to_odd(const Pow10& g, uint64_t cp) {
  const uint64_t x1 = mul_high(g.lo, cp);
  const uint64_t y0 = g.hi * cp;
  const uint64_t y1 = mul_high(g.hi, cp);
  const uint64_t z = (y0 >> 1) + x1;
  const uint64_t vbp = y1 + (z >> 63);
  constexpr uint64_t kMask63 = (uint64_t{1} << 63) - 1;
  return vbp | (((z & kMask63) + kMask63) >> 63);
}

struct Decimal {
  uint64_t f;
  int e;  // the value is f * 10^e
};

// c * 2^q (c > 0) as f * 10^e.
Decimal to_decimal(int q, uint64_t c) {
  constexpr uint64_t kCMin = uint64_t{1} << 52;
  constexpr int kQMin = -1074;
  const uint64_t out = c & 1;  // an even c keeps the ends of its interval
  const uint64_t cb = c << 2;
  const uint64_t cbr = cb + 2;
  uint64_t cbl;
  int k;
  if (c != kCMin || q == kQMin) {
    cbl = cb - 2;
    k = floor_log10_pow2(q);
  } else {  // a power of two: the interval below is half as wide
    cbl = cb - 1;
    k = floor_log10_three_quarters_pow2(q);
  }
  const int h = q + floor_log2_pow10(-k) + 2;
  const Pow10& g = kPow10[k - kKMin];
  const uint64_t vb = round_to_odd(g, cb << h);
  const uint64_t vbl = round_to_odd(g, cbl << h);
  const uint64_t vbr = round_to_odd(g, cbr << h);
  const uint64_t s = vb >> 2;
  if (s >= 10) {  // one digit fewer, when only one of its neighbours fits
    const uint64_t sp10 = s / 10 * 10;
    const uint64_t tp10 = sp10 + 10;
    const bool upin = vbl + out <= sp10 << 2;
    const bool wpin = (tp10 << 2) + out <= vbr;
    if (upin != wpin) return {upin ? sp10 : tp10, k};
  }
  const uint64_t t = s + 1;
  const bool uin = vbl + out <= s << 2;
  const bool win = (t << 2) + out <= vbr;
  if (uin != win) return {uin ? s : t, k};
  const int64_t cmp = static_cast<int64_t>(vb - ((s + t) << 1));
  return {cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t, k};
}

// Eight digits of v < 10^8, leading zeros included, in one 8-byte store.
inline char* put_eight(char* p, uint32_t v) {
  const uint64_t eight = detail::four_digits(v / 10000) | uint64_t{detail::four_digits(v % 10000)} << 32;
  std::memcpy(p, &eight, 8);
  return p + 8;
}

// The digits of f < 10^17 without leading zeros, in groups of eight that
// do not wait on one another (no long chain of divisions). The 16 and 17
// digits of most values go through the small pairs table alone: the large
// one of put_u64 would miss the cache at each value.
inline char* put_digits(char* p, uint64_t f) {
  if (f < 100000000) return put_u64(p, f);
  const uint64_t hi = f / 100000000;
  const auto lo = static_cast<uint32_t>(f - hi * 100000000);
  if (hi >= 100000000) {
    *p++ = static_cast<char>('0' + hi / 100000000);
    p = put_eight(p, static_cast<uint32_t>(hi % 100000000));
  } else if (hi >= 10000000) {
    p = put_eight(p, static_cast<uint32_t>(hi));
  } else {
    p = put_u64(p, hi);
  }
  return put_eight(p, lo);
}

}  // namespace

ShortestDigits shortest_digits(double v) {
  ShortestDigits d;
  d.negative = std::signbit(v);
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0 && fraction == 0) {  // zero: "0" before the point
    d.digits[0] = '0';
    d.length = 1;
    d.point_exponent = 1;
    return d;
  }
  Decimal dec;
  if (biased != 0) {
    dec = to_decimal(biased - 1075, fraction | uint64_t{1} << 52);
  } else {
    dec = to_decimal(-1074, fraction);
  }
  while (dec.f % 10 == 0) {
    dec.f /= 10;
    ++dec.e;
  }
  const int len = static_cast<int>(put_digits(d.digits, dec.f) - d.digits);  // 17 at most, 8 bytes of room past
  d.length = len;
  d.point_exponent = dec.e + len;
  return d;
}

}  // namespace zq::text
