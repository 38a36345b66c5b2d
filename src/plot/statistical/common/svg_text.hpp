// Number and text writers shared by every SVG renderer. Each number form and
// each escaping rule lives here once; renderers never format on their own.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace zq::plot {

// Pixel offset of a 64-bit float: truncation toward zero, saturating at the
// 32-bit limits, NaN giving 0. Never cast a double that may be NaN directly.
inline int32_t sat_i32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// Appends the decimal digits of an unsigned 64-bit value.
inline void push_u64(std::string& out, uint64_t v) {
  char buf[20];
  char* end = buf + sizeof buf;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  out.append(p, static_cast<size_t>(end - p));
}

// Plain signed decimal; the least 32-bit value is written in full.
inline void push_int(std::string& out, int32_t v) {
  char buf[11];
  char* end = buf + sizeof buf;
  char* p = end;
  uint32_t m = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  do {
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (v < 0) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
}

// Two decimals by the |v|*100+0.5 rule, truncated to u64 with saturation
// (NaN gives 0). A negative value that rounds to zero keeps its sign: "-0.00".
inline void push_fixed2(std::string& out, double v) {
  double h = std::fabs(v) * 100.0 + 0.5;
  uint64_t c;
  if (std::isnan(h)) c = 0;
  else if (h >= 18446744073709551616.0) c = std::numeric_limits<uint64_t>::max();
  else c = static_cast<uint64_t>(h);
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  uint64_t frac = c % 100, whole = c / 100;
  *--p = static_cast<char>('0' + frac % 10);
  *--p = static_cast<char>('0' + frac / 10);
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (v < 0) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
}

// Six lower-case hex digits of the colour's low 24 bits (the caller writes '#').
inline void append_hex6(std::string& out, uint32_t rgb) {
  static constexpr char digits[] = "0123456789abcdef";
  char buf[6];
  for (int i = 5; i >= 0; --i) {
    buf[i] = digits[rgb & 0xF];
    rgb >>= 4;
  }
  out.append(buf, 6);
}

// "#rrggbb".
inline void push_colour(std::string& out, uint32_t rgb) {
  out.push_back('#');
  append_hex6(out, rgb);
}

// The first n bytes of the text (the whole text when shorter). A cut never
// splits a UTF-8 character: it moves back to the start of the character that
// byte n falls in, so a first character longer than n gives the empty text.
inline std::string_view cut_to_bytes(std::string_view text, size_t n) {
  if (text.size() <= n) return text;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

// XML text and attribute values (one rule for both): & < > " ' become
// entities, everything else is copied. The common case is one block copy.
void append_xml_escaped(std::string& out, std::string_view text);

// The escaped text as a new string.
std::string xml_escaped(std::string_view text);

}  // namespace zq::plot
