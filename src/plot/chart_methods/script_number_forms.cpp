#include "plot/chart_methods/script_number_forms.hpp"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zq::plot {

namespace {

// The pieces joined.
std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view p : pieces) out.append(p);
  return out;
}

std::string zeros(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), '0'); }


// The shortest round-trip digits of a finite v > 0 and the power n with
// v = 0.d1d2... x 10^n.
struct Shortest {
  std::string digits;
  int n = 0;
};

Shortest shortest_digits(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = s.find('e');
  Shortest out;
  for (char c : s.substr(0, e))
    if (c >= '0' && c <= '9') out.digits += c;
  out.n = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
  return out;
}

std::string exponent_text(int e) { return cat({e < 0 ? "e-" : "e+", std::to_string(std::abs(e))}); }

// The exact decimal digits of a finite v >= 0 (no point) and the place of
// the point: v = 0.d1d2... x 10^point. Every double has a finite expansion.
struct Exact {
  std::string digits;
  int point = 0;
};

Exact exact_digits(double v) {
  std::vector<char> buf(1200);
  const int len = std::snprintf(buf.data(), buf.size(), "%.1100e", v);
  std::string_view s(buf.data(), static_cast<size_t>(len));
  const size_t e = s.find('e');
  Exact out;
  for (char c : s.substr(0, e))
    if (c >= '0' && c <= '9') out.digits += c;
  out.point = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
  // Trailing zeros carry nothing.
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

// The first `count` digits of `exact` rounded half up on the exact value (a
// tie takes the larger, as the script does): `count` digits, or one more
// ("100") with `point` one higher when the carry adds a digit.
std::string rounded_digits(const Exact& exact, int count, int& point) {
  point = exact.point;
  if (count <= 0) {
    // Only the carry can remain: a 1 at the place just above.
    const bool up = count == 0 && !exact.digits.empty() && exact.digits[0] >= '5';
    if (up) {
      point += 1;
      return "1";
    }
    return "";
  }
  std::string d = exact.digits.substr(0, static_cast<size_t>(count));
  d.resize(static_cast<size_t>(count), '0');
  const bool up = static_cast<size_t>(count) < exact.digits.size() && exact.digits[static_cast<size_t>(count)] >= '5';
  if (up) {
    int k = count - 1;
    while (k >= 0 && d[static_cast<size_t>(k)] == '9') d[static_cast<size_t>(k--)] = '0';
    if (k < 0) {
      d.insert(d.begin(), '1');
      point += 1;
    } else {
      ++d[static_cast<size_t>(k)];
    }
  }
  return d;
}

}  // namespace

std::string script_number_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (v == 0) return "0";
  if (v < 0) return cat({"-", script_number_text(-v)});
  if (std::isinf(v)) return "Infinity";
  const Shortest s = shortest_digits(v);
  const int k = static_cast<int>(s.digits.size()), n = s.n;
  const std::string_view d = s.digits;
  if (k <= n && n <= 21) return cat({d, zeros(n - k)});
  if (0 < n && n <= 21) return cat({d.substr(0, static_cast<size_t>(n)), ".", d.substr(static_cast<size_t>(n))});
  if (-6 < n && n <= 0) return cat({"0.", zeros(-n), d});
  return cat({d.substr(0, 1), k > 1 ? "." : "", d.substr(1), exponent_text(n - 1)});
}

std::optional<std::string> script_to_fixed(double v, int d) {
  if (d < 0 || d > 100) return std::nullopt;
  if (std::isnan(v)) return "NaN";
  if (std::fabs(v) >= 1e21 || std::isinf(v)) return script_number_text(v);
  const bool negative = v < 0;
  const double a = std::fabs(v);
  std::string body;
  if (a == 0) {
    body = d > 0 ? cat({"0.", zeros(d)}) : std::string(1, '0');
  } else {
    const Exact exact = exact_digits(a);
    int point = 0;
    // Digits through the d-th after the point.
    const std::string digits = rounded_digits(exact, exact.point + d, point);
    // v = 0.digits x 10^point, point + d digits in all (a zero when the
    // value rounds to zero; fewer digits than d: zeros after the point).
    const std::string all = digits.empty() ? std::string(1, '0') : digits;
    const int int_digits = static_cast<int>(all.size()) - d;
    if (int_digits <= 0) {
      body = d > 0 ? cat({"0.", zeros(-int_digits), all}) : std::string(1, '0');
    } else {
      const std::string_view whole = all;
      body = cat({whole.substr(0, static_cast<size_t>(int_digits)), d > 0 ? "." : "",
                  whole.substr(static_cast<size_t>(int_digits))});
    }
  }
  return cat({negative ? "-" : "", body});
}

std::optional<std::string> script_to_exponential(double v, int d) {
  if (d < 0 || d > 100) return std::nullopt;
  if (!std::isfinite(v)) return script_number_text(v);
  const bool negative = v < 0;
  const double a = std::fabs(v);
  std::string digits;
  int e = 0;
  if (a == 0) {
    digits = std::string(static_cast<size_t>(d) + 1, '0');
  } else {
    const Exact exact = exact_digits(a);
    int point = 0;
    digits = rounded_digits(exact, d + 1, point).substr(0, static_cast<size_t>(d) + 1);
    e = point - 1;
  }
  const std::string_view ds = digits;
  return cat({negative ? "-" : "", ds.substr(0, 1), d > 0 ? "." : "", ds.substr(1), exponent_text(e)});
}

std::optional<std::string> script_to_precision(double v, int p) {
  if (!std::isfinite(v)) return script_number_text(v);
  if (p < 1 || p > 100) return std::nullopt;
  const bool negative = v < 0;
  const double a = std::fabs(v);
  std::string digits;
  int e = 0;
  if (a == 0) {
    digits = std::string(static_cast<size_t>(p), '0');
  } else {
    const Exact exact = exact_digits(a);
    int point = 0;
    digits = rounded_digits(exact, p, point).substr(0, static_cast<size_t>(p));
    e = point - 1;
  }
  const std::string_view sign = negative ? "-" : "", ds = digits;
  if (a != 0 && (e < -6 || e >= p)) return cat({sign, ds.substr(0, 1), p > 1 ? "." : "", ds.substr(1), exponent_text(e)});
  if (e == p - 1) return cat({sign, ds});
  if (e >= 0)
    return cat({sign, ds.substr(0, static_cast<size_t>(e + 1)), ".", ds.substr(static_cast<size_t>(e + 1))});
  return cat({sign, "0.", zeros(-(e + 1)), ds});
}

}  // namespace zq::plot
