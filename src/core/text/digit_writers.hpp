// The raw number writers behind every page: the i32 pixel offset, plain
// unsigned and signed decimals, the two-decimal form and six hex digits of a
// colour, written straight into a caller's buffer (or appended to a string).
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace zq::text {

// Pixel offset of a 64-bit float: truncation toward zero, saturating at the
// 32-bit limits, NaN giving 0. Never cast a double that may be NaN directly.
inline int32_t sat_i32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// A layout sum formed in 64 bits and clamped to the 32-bit range, so extreme
// sizes saturate instead of overflowing.
inline int32_t sat_sum(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

namespace detail {
inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline int digit_count(uint64_t v) {
  int n = 1;
  while (v >= 10000) {
    v /= 10000;
    n += 4;
  }
  return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// Four ASCII digits of v < 10000, leading zeros included, first digit in the
// lowest byte.
inline uint32_t four_digits(uint32_t v) {
  uint16_t hi, lo;
  std::memcpy(&hi, kDigitPairs + 2 * (v / 100), 2);
  std::memcpy(&lo, kDigitPairs + 2 * (v % 100), 2);
  return static_cast<uint32_t>(hi) | static_cast<uint32_t>(lo) << 16;
}

// Every v < 10000 written out: its digits without leading zeros from the
// lowest byte on, zero bytes after them, and the digit count in the top byte.
// One load gives both the bytes and the length, so the hot writers spend no
// arithmetic on counting digits (the marks path is bound by ALU work).
struct Digits4Table {
  uint64_t e[10000];
};
extern const Digits4Table kDigits4;

// v < 10000 without leading zeros. Stores 8 bytes whatever the length (the
// callers leave room), with no branch on the digit count.
inline char* put_upto4(char* p, uint32_t v) {
  uint64_t e = kDigits4.e[v];
  std::memcpy(p, &e, 8);
  return p + (e >> 56);
}
}  // namespace detail

// Raw writers into a caller's buffer with room for 24 bytes (they may store a
// few bytes past what they write); each returns the end of what it wrote.
// The push_* forms append the same bytes to a string.

inline char* put_u64(char* p, uint64_t v) {
  static_assert(std::endian::native == std::endian::little, "digit packing assumes little-endian");
  if (v < 10000) return detail::put_upto4(p, static_cast<uint32_t>(v));
  if (v < 100000000) {  // both halves in one 8-byte store
    uint32_t hi = static_cast<uint32_t>(v) / 10000;
    uint64_t e = detail::kDigits4.e[hi];
    uint64_t n = e >> 56;
    uint64_t lo = detail::four_digits(static_cast<uint32_t>(v) - hi * 10000);
    uint64_t w = (e & 0xFFFFFFFFu) | lo << (8 * n);
    std::memcpy(p, &w, 8);
    return p + n + 4;
  }
  int n = detail::digit_count(v);
  char* end = p + n;
  char* q = end;
  while (v >= 100) {
    unsigned r = static_cast<unsigned>(v % 100);
    v /= 100;
    q -= 2;
    std::memcpy(q, detail::kDigitPairs + 2 * r, 2);
  }
  if (v >= 10) {
    q -= 2;
    std::memcpy(q, detail::kDigitPairs + 2 * v, 2);
  } else {
    *--q = static_cast<char>('0' + v);
  }
  return end;
}

// Plain signed decimal; the least 32-bit value is written in full.
inline char* put_int(char* p, int32_t v) {
  uint32_t m = static_cast<uint32_t>(v);
  uint32_t neg = v < 0;
  uint32_t a = neg ? 0u - m : m;
  if (a < 10000) {  // sign and digits in one 8-byte store
    uint64_t e = detail::kDigits4.e[a];
    uint64_t w = e << (8 * neg) | (uint64_t{'-'} & (0 - uint64_t{neg}));
    std::memcpy(p, &w, 8);
    return p + (e >> 56) + neg;
  }
  *p = '-';
  p += neg;
  return put_u64(p, a);
}

// Past the two-decimal form's exact range (a hundredths count of 2^53 and
// more): the shortest round-trip text of a finite value (1e18), never a
// saturated count; NaN as "0.00", infinities as the largest count. Out of
// line, in number_text.
char* put_fixed2_past_exact(char* p, double v);

// Two decimals by the |v|*100+0.5 rule while the hundredths count is exact
// (|v| below about 9e13); beyond, the shortest round-trip text. A negative
// value that rounds to zero keeps its sign: "-0.00".
inline char* put_fixed2(char* p, double v) {
  double h = std::fabs(v) * 100.0 + 0.5;
  if (h < 1000000.0) {  // below 10000.00: 32-bit arithmetic, no loop
    uint32_t c32 = static_cast<uint32_t>(h);
    // The digit count read off h itself (h >= 1000 exactly when the whole
    // part has two digits, and so on) keeps the cursor clear of the
    // conversion and division latency.
    size_t n = 1 + (h >= 1000.0) + (h >= 10000.0) + (h >= 100000.0);
    *p = '-';
    p += v < 0;
    uint32_t whole = c32 / 100;
    uint64_t e = detail::kDigits4.e[whole];
    std::memcpy(p, &e, 8);
    p += n;
    uint16_t frac;
    std::memcpy(&frac, detail::kDigitPairs + 2 * (c32 - whole * 100), 2);
    uint32_t tail = uint32_t{'.'} | uint32_t{frac} << 8;  // ".dd" in one store
    std::memcpy(p, &tail, 4);
    return p + 3;
  }
  if (!(h < 9007199254740992.0)) return put_fixed2_past_exact(p, v);  // NaN too
  const uint64_t c = static_cast<uint64_t>(static_cast<int64_t>(h));
  *p = '-';
  p += v < 0;
  p = put_u64(p, c / 100);
  unsigned f = static_cast<unsigned>(c % 100);
  p[0] = '.';
  std::memcpy(p + 1, detail::kDigitPairs + 2 * f, 2);
  return p + 3;
}

// Six lower-case hex digits of the colour's low 24 bits (the caller writes '#').
namespace detail {
struct HexPairs {
  char c[512];
  constexpr HexPairs() : c() {
    constexpr char digits[] = "0123456789abcdef";
    for (int i = 0; i < 256; ++i) {
      c[2 * i] = digits[i >> 4];
      c[2 * i + 1] = digits[i & 15];
    }
  }
};
inline constexpr HexPairs kHexPairs{};
}  // namespace detail

// Stores 8 bytes (one store instead of three).
inline char* put_hex6(char* p, uint32_t rgb) {
  uint16_t r, g, b;
  std::memcpy(&r, detail::kHexPairs.c + 2 * ((rgb >> 16) & 0xFF), 2);
  std::memcpy(&g, detail::kHexPairs.c + 2 * ((rgb >> 8) & 0xFF), 2);
  std::memcpy(&b, detail::kHexPairs.c + 2 * (rgb & 0xFF), 2);
  uint64_t w = uint64_t{r} | uint64_t{g} << 16 | uint64_t{b} << 32;
  std::memcpy(p, &w, 8);
  return p + 6;
}

inline void push_u64(std::string& out, uint64_t v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(put_u64(buf, v) - buf));
}
inline void push_int(std::string& out, int32_t v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(put_int(buf, v) - buf));
}
inline void push_fixed2(std::string& out, double v) {
  char buf[24];
  out.append(buf, static_cast<size_t>(put_fixed2(buf, v) - buf));
}
inline void append_hex6(std::string& out, uint32_t rgb) {
  char buf[8];
  out.append(buf, static_cast<size_t>(put_hex6(buf, rgb) - buf));
}

// "#rrggbb".
inline void push_colour(std::string& out, uint32_t rgb) {
  out.push_back('#');
  append_hex6(out, rgb);
}

}  // namespace zq::text
