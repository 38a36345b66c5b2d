// The shortest round-trip digits of the narrow floats NumPy holds (float32
// and float16), in their own precision: a label given as np.float32(0.1)
// reads "0.1", as NumPy prints it, not its double's 0.10000000149011612.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/text/number_text.hpp"

namespace zq::text {

namespace {

ShortestDigits zero_digits(bool negative) {
  ShortestDigits d;
  d.digits[0] = '0';
  d.length = 1;
  d.point_exponent = 1;
  d.negative = negative;
  return d;
}

// A decimal C x 10^k with C > 0, as digits without trailing zeros.
ShortestDigits digits_of(uint64_t c, int k, bool negative) {
  while (c % 10 == 0) {
    c /= 10;
    ++k;
  }
  ShortestDigits d;
  d.negative = negative;
  d.length = static_cast<int>(std::to_chars(d.digits, d.digits + 24, c).ptr - d.digits);
  d.point_exponent = k + d.length;
  return d;
}

// The mantissa digits and exponent of a scientific text "d.ddde-05" (no sign).
void read_scientific(std::string_view s, uint64_t& mantissa, int& exponent, int& digit_count) {
  mantissa = 0;
  digit_count = 0;
  size_t i = 0;
  for (; i < s.size() && s[i] != 'e'; ++i) {
    if (s[i] == '.') continue;
    mantissa = mantissa * 10 + static_cast<uint64_t>(s[i] - '0');
    ++digit_count;
  }
  exponent = 0;
  if (i < s.size()) {
    const char* first = s.data() + i + 1;
    if (*first == '+') ++first;
    std::from_chars(first, s.data() + s.size(), exponent);
  }
}

// The double nearest C x 10^k.
double decimal_value(uint64_t c, int k) {
  char buf[48];
  char* p = std::to_chars(buf, buf + 24, c).ptr;
  *p++ = 'e';
  p = std::to_chars(p, buf + sizeof buf, k).ptr;
  double v = 0.0;
  std::from_chars(buf, p, v);
  return v;
}

}  // namespace

ShortestDigits shortest_digits_f32(float v) {
  if (v == 0.0f) return zero_digits(std::signbit(v));
  // The standard conversion's shortest form is exactly the round trip in
  // the float's own precision.
  char buf[48];
  const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific).ptr;
  uint64_t mantissa = 0;
  int exponent = 0, count = 0;
  read_scientific(std::string_view(buf, static_cast<size_t>(end - buf)), mantissa, exponent, count);
  return digits_of(mantissa, exponent - count + 1, std::signbit(v));
}

ShortestDigits shortest_digits_f16(uint16_t bits) {
  const bool negative = (bits >> 15) != 0;
  const int biased = (bits >> 10) & 0x1F;
  const uint32_t fraction = bits & 0x3FF;
  if (biased == 0 && fraction == 0) return zero_digits(negative);
  // The value and the ends of the interval that rounds to it, all exact in
  // a double; ties go to the even half, so an even one keeps its ends.
  const double ulp = std::ldexp(1.0, (biased == 0 ? 1 : biased) - 25);
  const double v = static_cast<double>(biased == 0 ? fraction : fraction + 1024) * ulp;
  // Below a power of two the halves stand half as far apart.
  const double below = biased > 1 && fraction == 0 ? ulp / 4 : ulp / 2;
  const double lo = v - below, hi = v + ulp / 2;
  const bool ends_in = fraction % 2 == 0;
  auto rounds_back = [&](double c) { return ends_in ? c >= lo && c <= hi : c > lo && c < hi; };
  // A half has 11 significant bits: five digits always tell it apart.
  for (int precision = 1; precision <= 5; ++precision) {
    char buf[48];
    const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1).ptr;
    uint64_t nearest = 0;
    int exponent = 0, count = 0;
    read_scientific(std::string_view(buf, static_cast<size_t>(end - buf)), nearest, exponent, count);
    const int k = exponent - count + 1;
    // The nearest decimal of this length first; where the interval is
    // lopsided (below a power of two) one of its neighbours may fit instead.
    for (const uint64_t c : {nearest, nearest + 1, nearest - 1})
      if (c > 0 && rounds_back(decimal_value(c, k))) return digits_of(c, k, negative);
    if (precision == 5) return digits_of(nearest, k, negative);  // not reached: five digits always fit
  }
  return zero_digits(negative);
}

}  // namespace zq::text
