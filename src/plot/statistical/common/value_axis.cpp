#include "plot/statistical/common/value_axis.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text/number_text.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"

namespace zq::plot {

namespace {

// The data fill at least this share of a kept axis; below it the picture is
// mostly empty and the tick texts say nothing about the values.
constexpr double kMinFill = 0.05;
// The largest finite double: an infinite end handed over stands there.
constexpr double kLargest = std::numeric_limits<double>::max();
// A general axis steps by at least this many units in the last place of its
// largest end: ticks stay distinct and increasing after rounding, and their
// texts need no more digits than a double holds.
constexpr double kLeastStepUlps = 10.0;
// Below this many units in the last place a step's multiples are rounded
// far enough from their decimals to show: such ticks are placed at their
// own values (fine_axis).
constexpr double kFineStepUlps = 1e4;
// The most decimals a tick text takes (0.001 + k * 1e-18 needs 18).
constexpr int kMostDecimals = 20;
// The suffixed form gives way to grouped plain digits past this many decimals
// (1,000,000,000.25 rather than 1.00000000025B).
constexpr int kMostSuffixDecimals = 3;

// The number a tick text reads as: sign, digits, decimals, then a magnitude
// suffix (k, M, B, T) or an exponent. False for anything else.
bool read_tick_text(std::string_view s, double& v) {
  double scale = 1.0;
  if (!s.empty()) {
    switch (s.back()) {
      case 'k': scale = 1e3; break;
      case 'M': scale = 1e6; break;
      case 'B': scale = 1e9; break;
      case 'T': scale = 1e12; break;
      default: break;
    }
    if (scale != 1.0) s.remove_suffix(1);
  }
  if (s.empty()) return false;
  // The common forms first: [-]digits[.digits], up to 18 digits, the
  // whole part maybe grouped by thousands separators.
  size_t i = s[0] == '-' ? 1 : 0;
  uint64_t digits = 0;
  int count = 0, decimals = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c == ',' && decimals < 0 && count > 0) continue;
    if (c < '0' || c > '9' || ++count > 18) break;
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
    if (decimals >= 0) ++decimals;
  }
  double x = 0;
  if (i == s.size() && count > 0) {
    static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    x = static_cast<double>(digits) / kTens[decimals > 0 ? decimals : 0];
    if (s[0] == '-') x = -x;
  } else {
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, x);
    if (ec != std::errc() || ptr != end || !std::isfinite(x)) return false;
  }
  v = x * scale;
  return true;
}

// A tick text of 1e4 and more with a suffix (or separators) and a short
// mantissa; smaller values read in any form.
bool readable_from_1e4(std::string_view s, double v) {
  if (s.empty()) return false;
  const char last = s.back();
  const bool suffixed = last == 'k' || last == 'M' || last == 'B' || last == 'T';
  if (!suffixed) return std::fabs(v) < 1e4 || s.find(',') != std::string_view::npos;
  const std::string mantissa(s.substr(0, s.size() - 1));
  return std::fabs(std::strtod(mantissa.c_str(), nullptr)) < 1e4;
}

// `grouped`: a form whose suffix would need many decimals for the step
// gives way to grouped plain digits (tick texts; not single values).
ValueAxis::Form general_form(double largest, double step, bool grouped = false) {
  ValueAxis::Form f;
  auto set_suffix = [&](const char* s) { std::snprintf(f.suffix, sizeof f.suffix, "%s", s); };
  if (largest >= 1e4 && largest < 1e15) {
    static constexpr struct {
      double unit;
      const char* suffix;
    } kUnits[] = {{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "k"}};
    for (const auto& u : kUnits)
      if (largest >= u.unit) {
        f.unit = u.unit;
        set_suffix(u.suffix);
        break;
      }
  } else if (largest >= 1e15 || (largest > 0 && largest < 1e-3)) {
    const int e = static_cast<int>(std::floor(std::log10(largest)));
    f.unit = std::pow(10.0, e);
    std::snprintf(f.suffix, sizeof f.suffix, "e%d", e);
  }
  const double rel = step / f.unit;
  f.decimals = rel > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(rel) - 1e-9)), 0, kMostDecimals) : 0;
  const bool large = f.unit > 1.0 && (f.suffix[0] != 'e' || largest < 1e21);
  if (grouped && large && f.decimals > kMostSuffixDecimals) {
    // A narrow range far from zero: its ticks differ only far down the
    // digits, which read best in full, grouped by thousands (up to 1e21,
    // where a double's integers are still written in full).
    const double d = step > 0 ? std::ceil(-std::log10(step) - 1e-9) : 0.0;
    f = {};
    f.grouped = true;
    f.decimals = static_cast<int>(std::clamp(d, 0.0, static_cast<double>(kMostDecimals)));
  }
  return f;
}

// Digits in thousands groups before the point: 1,000,000,000.25.
void push_grouped(std::string& out, double v, int decimals) {
  std::string digits;
  push_fixed_decimals(digits, v, decimals);
  const size_t sign = digits[0] == '-' ? 1 : 0;
  const size_t point = std::min(digits.find('.'), digits.size());
  out.append(digits, 0, sign);
  for (size_t i = sign; i < point; ++i) {
    out.push_back(digits[i]);
    const size_t left = point - i - 1;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  out.append(digits, point, std::string::npos);
}

void measure(ValueAxis& a, double font_size) {
  std::string s;
  a.widest_label = 0.0;
  for (const AxisTick& t : a.ticks) {
    s.clear();
    a.write_label(s, t.value);
    a.widest_label = std::max(a.widest_label, text_width_estimate(s, font_size));
  }
}

// Whether a tick text is easy to read: at most four digits before its point
// or its magnitude suffix, or its digits grouped by thousands separators
// (20000 and 1980000k are not; 20k, 1.98M and 20,000 are).
bool short_mantissa(std::string_view s) {
  size_t digits = 0;
  for (char c : s) {
    if (c == '.') break;
    if (c == ',') return true;
    if (c >= '0' && c <= '9') ++digits;
  }
  return digits <= 4;
}

// Whether one of the proposal's ticks is zero.
bool has_zero_tick(const AxisProposal& p) {
  if (!(p.span > 0.0) || p.count <= 0) return false;
  const double k = -p.min / (p.span / p.count);
  return k > -1e-9 && k < p.count + 1e-9 && std::fabs(k - std::round(k)) <= 1e-9 * std::max(1.0, std::fabs(k));
}

// Whether a family's ticks cover the data, which fill enough of them, and
// the zero line of a baseline axis.
bool proposal_covers(const ValueAxisRequest& q) {
  const AxisProposal& p = q.proposal;
  const double hi = p.min + p.span;
  const double slack = std::fabs(p.span) * 1e-9;
  if (!q.data.empty()) {
    if (q.data.lo < p.min - slack || q.data.hi > hi + slack) return false;
    const double lo = q.baseline ? std::min(q.data.lo, 0.0) : q.data.lo;
    const double top = q.baseline ? std::max(q.data.hi, 0.0) : q.data.hi;
    const bool all_zero = q.data.lo == 0.0 && q.data.hi == 0.0;
    if (!(q.baseline && all_zero) && top - lo < kMinFill * p.span) return false;
    // Data on both sides of zero read from a zero tick.
    if (q.zero_tick && q.data.lo < 0.0 && q.data.hi > 0.0 && !has_zero_tick(p)) return false;
  }
  return !(q.baseline && (0.0 < p.min - slack || 0.0 > hi + slack));
}

// Whether the widest tick text fits the room the layout gives it.
bool texts_fit(const ValueAxisRequest& q, const ValueAxis& a) {
  if (a.widest_label > q.label_room + 1e-9) return false;
  return !(q.extent_px > 0 && a.widest_label > q.extent_px / q.proposal.count - 2);
}

// Proposals whose texts are all two decimals below 1000 at a step of 0.02
// or more: each text then reads back within 0.005 of its value, has at
// most three digits before its point and differs from the next by a
// hundredth at least, so only their widths are left to check.
bool two_decimal_proposal(const ValueAxisRequest& q) {
  const AxisProposal& p = q.proposal;
  const bool two_decimals = p.label == &push_fixed2 || p.label == &push_y_tick_label || p.label == &push_x_tick_label;
  return two_decimals && !q.integers && p.span / p.count >= 0.02 &&
         std::max(std::fabs(p.min), std::fabs(p.min + p.span)) < 999.0;
}

// The width of v's two-decimal text, summed over its characters (digits,
// the point and the sign count alike) as text_width_estimate sums them.
// The sums for each text length, added up one character at a time as the
// estimate adds them (a digit's factor is 0.55).
constexpr auto kFixed2Units = [] {
  std::array<double, 9> u{};
  for (size_t n = 1; n < u.size(); ++n) u[n] = u[n - 1] + 0.55;
  return u;
}();

double fixed2_text_width(double v, double font_size) {
  const double h = std::fabs(v) * 100.0 + 0.5;
  const int length = (v < 0) + 1 + (h >= 1000.0) + (h >= 10000.0) + (h >= 100000.0) + 3;
  return font_size * kFixed2Units[static_cast<size_t>(length)];
}

// proposal_holds for a two-decimal proposal: the texts are not written
// here, and a kept axis writes each anew from its value when drawn.
bool two_decimal_proposal_holds(const ValueAxisRequest& q, ValueAxis& a) {
  if (!proposal_covers(q)) return false;
  a.kept_texts.count = 0;
  a.widest_label = 0.0;
  for (const AxisTick& t : a.ticks) a.widest_label = std::max(a.widest_label, fixed2_text_width(t.value, q.font_size));
  return texts_fit(q, a);
}

// Whether a family's ticks tell the truth about the data (see the header);
// measures their widest text on the way.
bool proposal_holds(const ValueAxisRequest& q, ValueAxis& a) {
  const AxisProposal& p = q.proposal;
  if (!proposal_covers(q)) return false;
  const double half_step = p.span / p.count / 2 * (1 + 1e-9);
  // Each text written once: read back, told apart from the one before,
  // measured and held for drawing (in the little store while it fits).
  std::string s, previous;
  ValueAxis::KeptTexts& kt = a.kept_texts;
  kt.count = 0;
  bool held = true;
  a.widest_label = 0.0;
  for (size_t k = 0; k < a.ticks.size(); ++k) {
    s.clear();
    const double v = a.ticks[k].value;
    p.label(s, v);
    double read = 0;
    if (!read_tick_text(s, read) || std::fabs(read - v) > half_step) return false;
    if (q.suffix_from_1e4 && !readable_from_1e4(s, v)) return false;
    // A whole-number text stands exactly at its value ("2" at 1.8 does not).
    if (q.integers && (std::fabs(v - std::round(v)) > 1e-9 * std::max(1.0, std::fabs(v)) || read != std::round(v)))
      return false;
    if (!short_mantissa(s)) return false;
    const size_t at = kt.count == 0 ? 0 : kt.end[kt.count - 1];
    if (k > 0) {
      const size_t from = kt.count < 2 ? 0 : kt.end[kt.count - 2];
      const std::string_view before = held ? std::string_view(kt.text + from, at - from) : std::string_view(previous);
      if (s == before) return false;
    }
    a.widest_label = std::max(a.widest_label, text_width_estimate(s, q.font_size));
    if (held && k < sizeof kt.end && at + s.size() <= sizeof kt.text) {
      std::memcpy(kt.text + at, s.data(), s.size());
      kt.end[kt.count++] = static_cast<uint8_t>(at + s.size());
    } else {
      held = false;
      previous = s;
    }
  }
  if (a.kept_texts.count != a.ticks.size()) a.kept_texts.count = 0;
  return texts_fit(q, a);
}

}  // namespace

bool narrow_far_from_zero(DataRange d) {
  if (d.empty() || (d.lo <= 0.0 && d.hi >= 0.0) || !(d.hi > d.lo)) return false;
  const double spread = d.hi * 0.5 - d.lo * 0.5;
  const double magnitude = std::max(std::fabs(d.lo), std::fabs(d.hi));
  return spread < magnitude * 0.0005;
}

DataRange with_air(DataRange d, double share) {
  if (d.empty()) return d;
  double pad = (d.hi - d.lo) * share;
  if (!std::isfinite(pad)) pad = (d.hi * 0.5 - d.lo * 0.5) * (2.0 * share);
  DataRange out;
  out.lo = d.lo >= 0.0 ? std::max(d.lo - pad, 0.0) : std::max(d.lo - pad, -kLargest);
  out.hi = d.hi <= 0.0 ? std::min(d.hi + pad, 0.0) : std::min(d.hi + pad, kLargest);
  return out;
}

double nice_step(double raw) {
  if (!(raw > 0) || !std::isfinite(raw)) return 1.0;
  const double e = std::floor(std::log10(raw));
  const double base = std::pow(10.0, e);
  const double f = raw / base;
  const double m = f <= 1.0 + 1e-12 ? 1.0 : f <= 2.0 + 1e-12 ? 2.0 : f <= 5.0 + 1e-12 ? 5.0 : 10.0;
  return m * base;
}

DataRange finite_range(std::span<const double> values, double& largest) {
  // Plain comparisons first (NaN takes part in none), kept in registers;
  // the values are read again, finite ones only, when an infinity came in.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (double v : values) {
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  largest = hi;
  if (std::isfinite(lo) && std::isfinite(hi)) return {lo, hi};
  DataRange r;
  for (double v : values) r.include(v);
  return r;
}

DataRange finite_range(std::span<const double> values) {
  double largest;
  return finite_range(values, largest);
}

void ValueAxis::write_label(std::string& out, double value) const {
  if (kept) {
    for (size_t k = 0; k < kept_texts.count; ++k)
      if (ticks[k].value == value) {
        const size_t from = k == 0 ? 0 : kept_texts.end[k - 1];
        out.append(kept_texts.text + from, kept_texts.end[k] - from);
        return;
      }
    kept_label(out, value);
    return;
  }
  if (value == 0.0) {
    out.push_back('0');
    return;
  }
  if (form.suffix[0] == 'e') {
    write_exponent_label(out, value);
    return;
  }
  if (form.grouped) {
    push_grouped(out, value, form.decimals);
    return;
  }
  push_fixed_decimals(out, value / form.unit, form.decimals);
  out.append(form.suffix);
}

// An exponent text with one digit before the point, whatever the axis'
// largest tick: 2.1e-6 where that is 1e-5 (not 0.21e-5), with the decimals
// that keep the axis' step (a decimal fewer for each power of ten below it).
void ValueAxis::write_exponent_label(std::string& out, double value) const {
  const double m = std::fabs(value);
  int e = static_cast<int>(std::floor(std::log10(m) + 1e-9));
  const int axis_e = static_cast<int>(std::lround(std::log10(form.unit)));
  int decimals = std::max(form.decimals - (axis_e - e), 0);
  // 9.96e-7 in one decimal reads 1.0e-6, not 10.0e-7.
  if (std::round(m / std::pow(10.0, e) * std::pow(10.0, decimals)) >= 10.0 * std::pow(10.0, decimals)) {
    ++e;
    decimals = std::max(decimals - 1, 0);
  }
  const size_t from = out.size();
  push_fixed_decimals(out, value / std::pow(10.0, e), decimals);
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, "e%d", e);
  out.append(suffix);
  if (e == 308 && !std::isfinite(std::strtod(out.c_str() + from, nullptr))) {
    // An end at the largest double (1.797...e308) reads 1.8e308, past it:
    // its digits cut toward zero instead, with two more of them.
    out.resize(from);
    const double scale = std::pow(10.0, decimals + 2);
    push_fixed_decimals(out, std::trunc(value / 1e308 * scale) / scale, decimals + 2);
    out.append(suffix);
  }
}

std::string ValueAxis::label(double value) const {
  std::string s;
  write_label(s, value);
  return s;
}

ExactSpan ValueAxis::exact_span(double from, double to, double extent, double min_length) const {
  auto at = [&](double v) {
    const double x = fraction(v) * extent;
    return extent >= 0 ? std::clamp(x, 0.0, extent) : x;
  };
  if (std::isnan(from)) from = 0.0;
  if (std::isnan(to)) return {at(from), 0.0};
  double a = at(from), b = at(to);
  const bool up = to > from;
  if (to != from && std::isfinite(to - from) && std::fabs(b - a) < min_length) {
    b = up ? a + min_length : a - min_length;
  }
  return a <= b ? ExactSpan{a, b - a} : ExactSpan{b, a - b};
}

int32_t ValueAxis::zero_offset(double extent) const { return place(0.0, extent); }

namespace {

// i * step as the double nearest the decimal it stands for (step is 1, 2
// or 5 times a power of ten): 1.000000000000005, not 1 + 4.9e-15 off by a
// unit in the last place, so that a tick stands where its text reads.
double decimal_multiple(double i, double step) {
  const int e = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  const auto m = static_cast<int64_t>(std::llround(step / std::pow(10.0, e)));
  char text[48];
  char* end = std::to_chars(text, text + 24, static_cast<int64_t>(i) * m).ptr;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, e).ptr;
  double v = 0.0;
  std::from_chars(text, end, v);
  return v;
}

// The general axis of data that differ only in their last digits (a step
// of less than kFineStepUlps units in the last place): each tick is the
// double nearest its decimal and stands at its own value, so that its text
// (which then needs all the step's decimals and no more) reads where it
// stands and every point stands at its own value too.
ValueAxis fine_axis(double lo, double hi, double step, double first, double last, double font_size) {
  while (decimal_multiple(first, step) > lo) first -= 1;
  while (decimal_multiple(last, step) < hi) last += 1;
  ValueAxis a;
  a.min = decimal_multiple(first, step);
  a.max = decimal_multiple(last, step);
  a.span = a.max - a.min;
  const auto n = static_cast<int64_t>(last - first);
  a.ticks.reserve(static_cast<size_t>(n + 1));
  for (int64_t k = 0; k <= n; ++k) {
    const double i = first + static_cast<double>(k);
    const double v = i == 0 ? 0.0 : decimal_multiple(i, step);
    a.ticks.push_back({v, k == n ? 1.0 : a.fraction(v)});
  }
  a.form = general_form(std::max(std::fabs(a.min), std::fabs(a.max)), step, true);
  measure(a, font_size);
  return a;
}

// The general axis of value_axis and nice_value_axis (see the header).
// Every difference of two ends is taken in halves where it would overflow,
// so that data anywhere in +-1.8e308 get a finite axis: where the nice tick
// beyond an end would not be finite, the axis ends at the data's end, with
// a tick of its own there (the regular tick within half a step of it gives way).
ValueAxis general_axis(DataRange data, bool baseline, int32_t target, double font_size, bool integers) {
  if (target < 1) target = 5;
  // An infinite end handed over stands at the largest finite value.
  double lo = data.empty() ? 0.0 : std::clamp(data.lo, -kLargest, kLargest);
  double hi = data.empty() ? 0.0 : std::clamp(data.hi, -kLargest, kLargest);
  if (baseline || data.empty()) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
  if (!(hi > lo)) {
    // One value (or none): a band around it, or 0 to 1 around zero. Values
    // that differ at all, however little, get an axis that tells them apart.
    if (magnitude == 0.0) {
      lo = 0.0;
      hi = 1.0;
    } else {
      const double mid = lo * 0.5 + hi * 0.5;
      const double d = std::fabs(mid) * 0.1;
      lo = std::max(mid - d, -kLargest);
      hi = std::min(mid + d, kLargest);
    }
  }
  const double last_place = std::nextafter(magnitude, kLargest) - magnitude;
  const double ulp_step = last_place > 0.0 && std::isfinite(last_place) ? nice_step(kLeastStepUlps * last_place) : 0.0;
  const double least_step = std::max(integers ? 1.0 : 0.0, ulp_step);
  double step = nice_step(hi / target - lo / target);
  if (!std::isfinite(step * target)) step = nice_step(hi / (2 * target) - lo / (2 * target));
  step = std::max(step, least_step);
  // An end that is a multiple of the step up to rounding (0.6 / 0.2 is
  // 2.9999999999999996) stays on that tick.
  double first = std::floor(lo / step + 1e-9);
  double last = std::ceil(hi / step - 1e-9);
  if (last - first < 1) last = first + 1;
  if (step < kFineStepUlps * last_place && std::isfinite(first * step) && std::isfinite(last * step))
    return fine_axis(lo, hi, step, first, last, font_size);
  const bool cut_lo = !std::isfinite(first * step), cut_hi = !std::isfinite(last * step);
  ValueAxis a;
  a.min = cut_lo ? lo : first * step;
  if (cut_lo || cut_hi) {
    a.max = cut_hi ? hi : last * step;
    a.span = a.max - a.min;
  } else {
    a.span = (last - first) * step;
    a.max = std::isfinite(a.span) ? a.min + a.span : last * step;
  }
  // The regular ticks strictly inside a cut end keep half a step from it.
  const double i_from = cut_lo ? std::max(first + 1, std::ceil(lo / step + 0.5)) : first;
  const double i_to = cut_hi ? std::min(last - 1, std::floor(hi / step - 0.5)) : last;
  const int64_t n = static_cast<int64_t>(std::max(i_to - i_from, -1.0));
  a.ticks.reserve(static_cast<size_t>(n + 3));
  if (cut_lo) a.ticks.push_back({a.min, 0.0});
  const bool plain = !cut_lo && !cut_hi;
  for (int64_t k = 0; k <= n; ++k) {
    const double i = i_from + static_cast<double>(k);
    const double v = i == 0 ? 0.0 : i * step;
    a.ticks.push_back({v, plain ? static_cast<double>(k) / static_cast<double>(n) : a.fraction(v)});
  }
  if (cut_hi) a.ticks.push_back({a.max, 1.0});
  const double largest = std::max(std::fabs(a.min), std::fabs(a.max));
  a.form = general_form(largest, step, true);
  measure(a, font_size);
  return a;
}

}  // namespace

ValueAxis nice_value_axis(DataRange data, bool baseline, int32_t target, double font_size) {
  return general_axis(data, baseline, target, font_size, false);
}

namespace {

// Whole-number ticks, as proposal_holds asks of an integer axis: where
// one is not, the proposal gives way before any text is written.
bool ticks_whole(const ValueAxis& a) {
  for (const AxisTick& t : a.ticks)
    if (std::fabs(t.value - std::round(t.value)) > 1e-9 * std::max(1.0, std::fabs(t.value))) return false;
  return true;
}

ValueAxis checked_value_axis(const ValueAxisRequest& q, bool fast) {
  const AxisProposal& p = q.proposal;
  if (p.label && p.count >= 1 && std::isfinite(p.min) && std::isfinite(p.span) && p.span > 0) {
    ValueAxis a;
    a.kept = true;
    a.kept_label = p.label;
    a.min = p.min;
    a.span = p.span;
    a.max = p.min + p.span;
    a.ticks.reserve(static_cast<size_t>(p.count) + 1);
    for (int32_t k = 0; k <= p.count; ++k) {
      const double t = static_cast<double>(k) / p.count;
      a.ticks.push_back({t * p.span + p.min, t});
    }
    if (fast && two_decimal_proposal(q) ? two_decimal_proposal_holds(q, a)
                                        : !(fast && q.integers && !ticks_whole(a)) && proposal_holds(q, a))
      return a;
  }
  int32_t target = q.target_count > 0 ? q.target_count : p.count > 0 ? p.count : 5;
  ValueAxis a = general_axis(q.data, q.baseline, target, q.font_size, q.integers);
  // Texts side by side that would touch (the long ones of a narrow range
  // far from zero) take fewer, wider steps.
  while (q.extent_px > 0 && target > 1 && a.ticks.size() > 1 &&
         a.widest_label > q.extent_px / static_cast<double>(a.ticks.size() - 1) - 2) {
    target = std::max(1, target / 2);
    a = general_axis(q.data, q.baseline, target, q.font_size, q.integers);
  }
  return a;
}

}  // namespace

ValueAxis value_axis(const ValueAxisRequest& q) { return checked_value_axis(q, true); }
ValueAxis value_axis_checked_in_full(const ValueAxisRequest& q) { return checked_value_axis(q, false); }

int32_t axis_margin_for(const ValueAxis& axis, int32_t gap) {
  return sat_i32(std::ceil(axis.widest_label)) + gap + 2;
}

namespace {

// The decimal exponent of the leading digit of a plain decimal text
// ("0.0123" -2, "-120.5" 2), or `none` for a text of zeros.
int lead_exponent(std::string_view digits, int none) {
  const size_t point = std::min(digits.find('.'), digits.size());
  for (size_t i = 0; i < digits.size(); ++i)
    if (digits[i] >= '1' && digits[i] <= '9')
      return i < point ? static_cast<int>(point - i) - 1 : -static_cast<int>(i - point);
  return none;
}

}  // namespace

void push_axis_number(std::string& out, double v) {
  if (!std::isfinite(v)) {
    push_fixed2(out, v);
    return;
  }
  if (v == 0.0) {
    out.push_back('0');
    return;
  }
  // The form is that of the magnitude the text shows: a value that rounds
  // up to the next power of ten (9.996e-4, 999999999.9) is written in that
  // one's form (0.001, 1B), never with a mantissa of 10 or 1000.
  double m = std::fabs(v);
  // The power of ten of the form's unit for a magnitude; below 1e-300,
  // where 10^e is subnormal or 0, the magnitude's own.
  auto unit_exp_of = [](double magnitude) {
    return magnitude < 1e-300 ? static_cast<int>(std::floor(std::log10(magnitude)))
                              : static_cast<int>(std::lround(std::log10(general_form(magnitude, 1.0).unit)));
  };
  constexpr int kUnknown = std::numeric_limits<int>::min();
  int exponent = kUnknown;  // of the leading digit shown, once known
  for (;;) {
    const ValueAxis::Form f = general_form(m, 1.0);
    const int unit_exp = unit_exp_of(m);
    // Below 1e-300 both sides are scaled by 1e300 (5e-324 reads 4.94e-324, not inf).
    const bool tiny = m < 1e-300;
    const double unit = tiny ? std::pow(10.0, unit_exp + 300) : f.unit;
    const double x = tiny ? v * 1e300 : v;
    // Three significant digits, trailing zeros dropped: 1.23B, 12.3k, 0.05, 2.5e-7.
    const int lead = exponent != kUnknown ? exponent - unit_exp
                                          : static_cast<int>(std::floor(std::log10(std::fabs(x) / unit)));
    std::string digits;
    push_fixed_decimals(digits, x / unit, std::clamp(2 - lead, 0, 6));
    const int shown = lead_exponent(digits, lead) + unit_exp;
    if (exponent == kUnknown && shown > -324 && shown < 309 && unit_exp_of(std::pow(10.0, shown)) != unit_exp) {
      exponent = shown;
      m = std::pow(10.0, shown);
      continue;
    }
    if (digits.find('.') != std::string::npos) {
      while (digits.back() == '0') digits.pop_back();
      if (digits.back() == '.') digits.pop_back();
    }
    if (digits == "-0") digits = "0";
    out.append(digits);
    out.append(f.suffix);
    return;
  }
}

void push_data_value_other(std::string& out, double v) {
  if (fixed2_round_trips(v) || !std::isfinite(v)) push_fixed2(out, v);
  else text::append_shortest_number(out, v);
}

char* put_data_value_other(char* p, double v) {
  if (fixed2_round_trips(v) || !std::isfinite(v)) return put_fixed2(p, v);
  return text::write_shortest_number(p, v);  // at most 24 bytes
}

}  // namespace zq::plot
