/*
 * Turns values into page text and reads numbers back: it escapes text for a single-quoted script
 * literal, prints a double with four decimals and parses a decimal. The three public functions are
 * independent and share no state. Escaping runs through append_escaped, which appends to the
 * caller's string and hands control characters to append_u_escape; the reader checks the grammar
 * itself before it lets from_chars convert.
 */
#include "lib/script_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zq::lib {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned code) {
  out += "\\u";
  out += kHex[(code >> 12) & 0xF];
  out += kHex[(code >> 8) & 0xF];
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

void append_escaped(std::string& out, std::string_view text, char quote) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '<': out += "\\u003c"; continue;
      default: break;
    }
    if (c == static_cast<unsigned char>(quote)) {
      out += '\\';
      out += quote;
    } else if (c < 0x20) {
      append_u_escape(out, c);
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      append_u_escape(out, static_cast<unsigned char>(text[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
      // The UTF-8 form is three bytes; the loop's own ++i passes one of them and this passes the
      // other two.
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

void append_js_single_quoted_body(std::string& out, std::string_view text) { append_escaped(out, text, '\''); }

std::string fixed4_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // The largest double has 309 digits before the point, so sign, point, four decimals and
  // terminator bring the need to 316 bytes.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

bool read_decimal(std::string_view text, double& out) {
  if (text.empty()) return false;
  std::string_view body = text;
  bool negative = false;
  // from_chars accepts no leading plus, so the sign comes off here and is applied at the end; a
  // second sign, as in "+-1", then fails the digit test.
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  auto lower_equals = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if ((a[i] | 0x20) != b[i]) return false;
    return true;
  };
  if (lower_equals(body, "inf") || lower_equals(body, "infinity")) {
    out = negative ? -INFINITY : INFINITY;
    return true;
  }
  if (lower_equals(body, "nan")) {
    out = negative ? -NAN : NAN;
    return true;
  }
  // digits, optional fraction, optional exponent; at least one digit overall.
  size_t i = 0, n = body.size();
  size_t int_digits = 0, frac_digits = 0;
  while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++int_digits;
  if (i < n && body[i] == '.') {
    ++i;
    while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < n && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < n && (body[i] == '+' || body[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < n && body[i] >= '0' && body[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != n) return false;
  double v = 0;
  auto res = std::from_chars(body.data(), body.data() + n, v);
  // from_chars leaves v unchanged when the result is out of range; strtod supplies the limit
  // instead, so 1e999 becomes infinity and still counts as read.
  if (res.ec == std::errc::result_out_of_range) {
    v = std::strtod(std::string(body).c_str(), nullptr);
  } else if (res.ec != std::errc() || res.ptr != body.data() + n) {
    return false;
  }
  out = negative ? -v : v;
  return true;
}

}  // namespace zq::lib
