#include "html/svg_path_data.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zq::html {

namespace {

constexpr int kMostDecimals = 3;

struct Number {
  int64_t digits = 0;  // the value times 10^decimals
  int decimals = 0;
};

bool is_space(char c) { return c == ' ' || c == ',' || c == '\n' || c == '\t' || c == '\r'; }

// A plain decimal ("-12.50") at `at`; none for exponents or more decimals
// than the picture keeps exactly.
std::optional<Number> read_number(std::string_view d, size_t& at) {
  size_t i = at;
  bool negative = false;
  if (i < d.size() && (d[i] == '-' || d[i] == '+')) negative = d[i++] == '-';
  Number n;
  bool any = false, point = false;
  for (; i < d.size(); ++i) {
    const char c = d[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (point && ++n.decimals > kMostDecimals) return std::nullopt;
    if (n.digits > (INT64_MAX - 9) / 10) return std::nullopt;
    n.digits = n.digits * 10 + (c - '0');
    any = true;
  }
  if (!any || (i < d.size() && (d[i] == 'e' || d[i] == 'E'))) return std::nullopt;
  if (negative) n.digits = -n.digits;
  at = i;
  return n;
}

int64_t scaled(const Number& n, int decimals) {
  int64_t v = n.digits;
  for (int k = n.decimals; k < decimals; ++k) v *= 10;
  return v;
}

// `v` / 10^decimals in its shortest text: no trailing zeros, no leading
// zero before the point ("-.5").
std::string number_text(int64_t v, int decimals) {
  std::string out;
  if (v < 0) out += '-';
  uint64_t u = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
  uint64_t unit = 1;
  for (int k = 0; k < decimals; ++k) unit *= 10;
  const uint64_t whole = u / unit;
  uint64_t part = u % unit;
  int kept = decimals;
  while (kept > 0 && part % 10 == 0) {
    part /= 10;
    --kept;
  }
  if (whole != 0 || kept == 0) out += std::to_string(whole);
  if (kept > 0) {
    std::string frac = std::to_string(part);
    out += '.';
    out.append(static_cast<size_t>(kept) - frac.size(), '0');
    out += frac;
  }
  return out;
}

// Appends `text` after what is written, with a separator only where the two
// would otherwise read as one number (a minus sign starts a number itself).
void append_joined(std::string& out, const std::string& text) {
  if (!out.empty() && text[0] != '-') {
    const char last = out.back();
    if ((last >= '0' && last <= '9') || last == '.') out += ' ';
  }
  out += text;
}

}  // namespace

std::optional<std::string> relative_path_data(std::string_view d) {
  struct Step {
    char command;  // 'M', 'L' or 'Z'
    Number x, y;
  };
  std::vector<Step> steps;
  int decimals = 0;
  size_t at = 0;
  char command = 0;
  while (true) {
    while (at < d.size() && is_space(d[at])) ++at;
    if (at >= d.size()) break;
    const char c = d[at];
    if (c == 'M' || c == 'L' || c == 'Z') {
      command = c;
      ++at;
      if (c == 'Z') {
        steps.push_back({'Z', {}, {}});
        command = 0;
      }
      continue;
    }
    if (command != 'M' && command != 'L') return std::nullopt;
    std::optional<Number> x = read_number(d, at);
    if (!x) return std::nullopt;
    while (at < d.size() && is_space(d[at])) ++at;
    std::optional<Number> y = read_number(d, at);
    if (!y) return std::nullopt;
    steps.push_back({command, *x, *y});
    decimals = std::max({decimals, x->decimals, y->decimals});
    command = command == 'M' ? 'L' : command;  // pairs after a move are lines
  }
  if (steps.empty() || steps.front().command != 'M') return std::nullopt;

  std::string out;
  int64_t px = 0, py = 0;  // the current point, scaled
  int64_t sx = 0, sy = 0;  // where the current outline started
  char last = 0;
  for (const Step& s : steps) {
    if (s.command == 'Z') {
      out += 'Z';
      px = sx;
      py = sy;
      last = 'Z';
      continue;
    }
    const int64_t x = scaled(s.x, decimals), y = scaled(s.y, decimals);
    if (s.command == 'M') {
      // Every outline starts at its absolute point, as the page draws it.
      out += 'M';
      out += number_text(x, decimals);
      append_joined(out, number_text(y, decimals));
      sx = x;
      sy = y;
      last = 'M';
    } else {
      if (last != 'l') out += 'l';
      append_joined(out, number_text(x - px, decimals));
      append_joined(out, number_text(y - py, decimals));
      last = 'l';
    }
    px = x;
    py = y;
  }
  return out;
}

}  // namespace zq::html
