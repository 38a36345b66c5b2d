#include "core/text/number_text.hpp"

#include "core/text/digit_writers.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zq::text {

namespace {

// Copies the n (at most 17) bytes at `s` by one fixed-size copy: both sides
// have room for 17 bytes more than they hold.
inline char* put(char* p, const char* s, int n) {
  std::memcpy(p, s, 17);
  return p + n;
}

// n (at most 16) zeros.
inline char* put_zeros(char* p, int n) {
  if (n <= 0) return p;
  std::memset(p, '0', 16);
  return p + n;
}

// The JSON form of a finite value's digits into `p` (room for 48 bytes);
// the end. With `signed_exponent` a positive exponent carries its "+"
// (1e+16); with `whole_point` a whole value below 1e16 ends in ".0".
char* put_json_digits(char* p, const ShortestDigits& d, bool signed_exponent = false, bool whole_point = true) {
  if (d.negative) *p++ = '-';
  const int len = d.length;
  const int kk = d.point_exponent;  // 10^(kk-1) <= |v| < 10^kk
  if (kk >= len && kk <= 16) {
    // Whole value below 1e16: digits, zeros, ".0".
    p = put(p, d.digits, len);
    p = put_zeros(p, kk - len);
    if (whole_point) {
      *p++ = '.';
      *p++ = '0';
    }
  } else if (kk > 0 && kk <= 16) {
    p = put(p, d.digits, kk);
    *p++ = '.';
    p = put(p, d.digits + kk, len - kk);
  } else if (kk > -5 && kk <= 0) {
    *p++ = '0';
    *p++ = '.';
    p = put_zeros(p, -kk);
    p = put(p, d.digits, len);
  } else {
    *p++ = d.digits[0];
    if (len > 1) {
      *p++ = '.';
      p = put(p, d.digits + 1, len - 1);
    }
    *p++ = 'e';
    if (signed_exponent && kk - 1 >= 0) *p++ = '+';
    p = std::to_chars(p, p + 8, kk - 1).ptr;
  }
  return p;
}

char* put_json_number(char* p, double v, bool signed_exponent = false, bool whole_point = true) {
  return put_json_digits(p, shortest_digits(v), signed_exponent, whole_point);
}

}  // namespace

char* write_json_number(char* p, double v) {
  if (!std::isfinite(v)) {
    std::memcpy(p, "null", 4);
    return p + 4;
  }
  return put_json_number(p, v);
}

void append_json_number(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[kJsonNumberRoom];
  out.append(buf, put_json_number(buf, v));
}

char* write_json_number_signed_exponent(char* p, double v) {
  if (!std::isfinite(v)) {
    std::memcpy(p, "null", 4);
    return p + 4;
  }
  return put_json_number(p, v, true);
}

void append_json_number_signed_exponent(std::string& out, double v) {
  char buf[kJsonNumberRoom];
  out.append(buf, write_json_number_signed_exponent(buf, v));
}

// The bytes of `s` at `p`; their end.
static char* put_word(char* p, std::string_view s) {
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

char* write_shortest_number(char* p, double v) {
  if (std::isnan(v)) return put_word(p, "NaN");
  if (std::isinf(v)) return put_word(p, v < 0 ? "-inf" : "inf");
  return put_json_number(p, v, false, false);
}

void append_shortest_number(std::string& out, double v) {
  char buf[kJsonNumberRoom];
  out.append(buf, write_shortest_number(buf, v));
}

void append_shortest_number(std::string& out, const ShortestDigits& d) {
  char buf[kJsonNumberRoom];
  out.append(buf, put_json_digits(buf, d, false, false));
}

char* put_fixed2_past_exact(char* p, double v) {
  // NaN and the infinities as the form always wrote them ("0.00" and the
  // largest count): they stand in geometry attributes, which need a number;
  // the families refuse or flatten them before any text is written.
  if (std::isnan(v)) return put_word(p, "0.00");
  if (std::isinf(v)) return put_word(p, v < 0 ? "-184467440737095516.15" : "184467440737095516.15");
  // The digits' writer copies in fixed-size blocks: through a buffer of its
  // room, then the at most 24 bytes written.
  char buf[kJsonNumberRoom];
  const char* end = write_shortest_number(buf, v);
  const size_t n = static_cast<size_t>(end - buf);  // at most 24 bytes
  std::memcpy(p, buf, n);
  return p + n;
}

std::string json_number(double v) {
  std::string s;
  append_json_number(s, v);
  return s;
}

void append_fixed_decimals(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[400];  // the largest double has 309 integral digits
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr);
}

static void append_zeros(std::string& out, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), '0');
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
