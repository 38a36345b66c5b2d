/*
 * Turns doubles and integers into text appended to the caller's string. Both double writers deal
 * with non-finite values first, then take sign, digits and decimal exponent from shortest_digits
 * and place the point by comparing that exponent with the digit count. They differ in range: the
 * JSON form switches to an exponent for very large or small values, the plain form pads with zeros
 * instead.
 */
#include "bindings/utils/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zq::text {

ShortestDigits shortest_digits(double v) {
  ShortestDigits d;
  d.negative = std::signbit(v);
  char buf[40];
  // Shortest scientific form: "d.ddde+XX" / "de-XXX".
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  while (p < end && *p != 'e') {
    // No terminator is written after the digits, so readers must go by length.
    if (*p != '.') d.digits[d.length++] = *p;
    ++p;
  }
  int exp10 = 0;
  if (p < end) {
    ++p;  // 'e'
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
    while (p < end) exp10 = exp10 * 10 + (*p++ - '0');
    if (neg) exp10 = -exp10;
  }
  // Scientific form has one digit before the point, but point_exponent counts from 0.d1d2, hence
  // the 1: 250 is "2.5e+02", giving "25" and 3.
  d.point_exponent = exp10 + 1;
  return d;
}

static void append_zeros(std::string& out, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), '0');
}

void append_json_number(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  ShortestDigits d = shortest_digits(v);
  if (d.negative) out += '-';
  const int len = d.length;
  const int kk = d.point_exponent;  // 10^(kk-1) <= |v| < 10^kk
  const std::string_view digits(d.digits, static_cast<size_t>(len));
  // 1200 has digits "12" and kk 4, so two zeros follow: "1200.0". Zero is "0" with kk 1 and gives
  // "0.0", or "-0.0" when the sign bit is set.
  if (kk >= len && kk <= 16) {
    // Whole value below 1e16: digits, zeros, ".0".
    out += digits;
    append_zeros(out, kk - len);
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out += digits.substr(0, static_cast<size_t>(kk));
    out += '.';
    out += digits.substr(static_cast<size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    // 0.00012 has digits "12" and kk -3, so three zeros precede them.
    out += "0.";
    append_zeros(out, -kk);
    out += digits;
  } else {
    out += digits[0];
    if (len > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    append_int(out, kk - 1);
  }
}

std::string json_number(double v) {
  std::string s;
  append_json_number(s, v);
  return s;
}

void append_plain_decimal(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-inf" : "inf";
    return;
  }
  ShortestDigits d = shortest_digits(v);
  if (d.negative) out += '-';
  const int len = d.length;
  const int kk = d.point_exponent;
  const std::string_view digits(d.digits, static_cast<size_t>(len));
  if (kk >= len) {
    out += digits;
    append_zeros(out, kk - len);
  } else if (kk > 0) {
    out += digits.substr(0, static_cast<size_t>(kk));
    out += '.';
    out += digits.substr(static_cast<size_t>(kk));
  } else {
    out += "0.";
    append_zeros(out, -kk);
    out += digits;
  }
}

std::string plain_decimal(double v) {
  std::string s;
  append_plain_decimal(s, v);
  return s;
}

void append_int(std::string& out, int64_t v) {
  // The longest 64-bit result takes 20 characters, sign included, so the conversion cannot run out
  // of room.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void append_uint(std::string& out, uint64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

}  // namespace zq::text
