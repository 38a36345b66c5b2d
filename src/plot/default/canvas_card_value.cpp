/*
 * Turns a double into a sign, a whole mantissa and a power of ten. card_value_exact sorts out
 * zero, NaN and the infinities, finds the leading exponent, rounds the digits to the unit that
 * unit_exponent picks, and lets settled choose between the shortened and the rounded form. The
 * power tables are filled during static initialisation, so another file's static initialiser may
 * find them still empty.
 */
#include "plot/default/canvas_card_value.hpp"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace zq::plot::canvas {

namespace card_detail {

namespace {

// 10^-308 .. 10^308 as the nearest doubles, read as the page script reads
// them ("1e<k>", a correctly rounded conversion).
const std::array<double, 2 * kLargestPower + 1> kPowers = [] {
  std::array<double, 2 * kLargestPower + 1> t{};
  for (int k = -kLargestPower; k <= kLargestPower; ++k) {
    char text[8] = "1e";
    const char* end = std::to_chars(text + 2, text + sizeof text, k).ptr;
    std::from_chars(text, end, t[static_cast<size_t>(k + kLargestPower)]);
  }
  return t;
}();

}  // namespace

// Points at 10^0 in the middle of kPowers, so negative subscripts are valid: kTens[-2] is 1e-2.
const double* const kTens = kPowers.data() + kLargestPower;

const std::array<BinaryScale, 2048> kBinaryScales = [] {
  std::array<BinaryScale, 2048> t{};
  // b is a double's biased exponent field; 0 (zero and subnormals) and 2047 (infinities and NaN)
  // get no scale.
  for (int32_t b = 1; b < 2047; ++b) {
    // The right shift rounds down for negative products too: b = 1033 gives 789130 >> 18 = 3, and
    // b = 1022 gives -78913 >> 18 = -1.
    const int32_t below = ((b - 1023) * 78913) >> 18;  // floor((b - 1023)·log10 2)
    t[static_cast<size_t>(b)] = {times_ten_to(1.0, kCardDigits - 1 - below), below};
  }
  return t;
}();

// Takes two candidates for a: mn with trailing zeros stripped, and m rounded to the unit. The
// first wins only if it converts back to exactly a; otherwise wide marks an m too large for a
// double to hold every whole number of its size.
CardValue settled(bool negative, double a, uint64_t mn, int32_t en, bool mn_fits, uint64_t m, int32_t e, bool m_fits) {
  CardValue c;
  c.kind = CardValue::Kind::number;
  c.negative = negative;
  c.exact = mn_fits && mn < kTwo53 && decimal_value(static_cast<double>(mn), en) == a;
  if (c.exact) {
    c.mantissa = mn;
    c.exponent = en;
  } else {
    c.mantissa = m;
    c.exponent = e;
    c.wide = !m_fits || m >= kTwo53;
  }
  return c;
}

}  // namespace card_detail

using namespace card_detail;

namespace {

// `a` in scientific form with `precision` digits after the first, rounded
// from its exact binary value (ties to even): the digits and the exponent.
int32_t scientific_digits(double a, int precision, std::string& digits) {
  std::vector<char> text(static_cast<size_t>(precision) + 40);
  const auto r = std::to_chars(text.data(), text.data() + text.size(), a, std::chars_format::scientific, precision);
  const char* at = std::find(text.data(), r.ptr, 'e');
  int32_t exponent = 0;
  // from_chars rejects a leading plus sign, so it is stepped over; a minus is kept.
  std::from_chars(at + (at[1] == '+' ? 2 : 1), r.ptr, exponent);
  digits.clear();
  for (const char* p = text.data(); p != at; ++p)
    if (*p != '.') digits.push_back(*p);
  return exponent;
}

// floor(log10(a)), exactly: 17 digits tell it unless they round up to a
// power of ten, which 40 digits settle.
int32_t leading_exponent(double a) {
  std::string digits;
  const int32_t x = scientific_digits(a, 16, digits);
  if (digits.find_first_not_of('0', 1) != std::string::npos || digits[0] != '1') return x;
  return scientific_digits(a, 40, digits);
}

CardValue classify(double v) {
  CardValue c;
  if (v == 0.0) c.kind = CardValue::Kind::zero;
  else if (std::isnan(v)) c.kind = CardValue::Kind::nan;
  else if (std::isinf(v)) c.kind = v > 0 ? CardValue::Kind::pos_inf : CardValue::Kind::neg_inf;
  else c.kind = CardValue::Kind::number;
  // Negative zero and NaN both compare false here, so neither is marked negative.
  c.negative = v < 0;
  return c;
}

}  // namespace

double decimal_value(double whole, int32_t exponent) {
  if (exponent >= 0)
    return exponent <= kLargestPower ? whole * kTens[exponent] : whole * std::numeric_limits<double>::infinity();
  // Dividing by a positive power is more accurate than multiplying by an inexact negative one: 3 /
  // 10 gives 0.3, while 3 * 0.1 gives 0.30000000000000004. Below 10^-308 the division is split in
  // two, as 10^320 would overflow.
  if (-exponent <= kLargestPower) return whole / kTens[-exponent];
  return whole / kTens[kLargestPower] / kTens[std::min(-exponent - kLargestPower, kLargestPower)];
}

int32_t step_exponent(double span) {
  // The negated comparison also catches NaN. A span of 250 has log10 of about 2.4, so the result
  // is 2 - 4 = -2.
  if (!(span > 0.0) || !std::isfinite(span)) return kNoStep;
  return static_cast<int32_t>(std::floor(std::log10(span))) - 4;
}

CardValue card_value_exact(double v, int32_t step_exp) {
  CardValue c = classify(v);
  if (c.kind != CardValue::Kind::number) return c;
  const double a = std::fabs(v);
  const int32_t leading = leading_exponent(a);
  const int32_t e = unit_exponent(leading, step_exp);
  // leading - e digits after the first put the last digit at 10^e. With e = -3, 9.99996 comes back
  // as 1000 with exponent 1, and the added zero makes it 10000, or 10.000.
  std::string digits;
  // A carry into the next power (9.99996 to 10.000) keeps the unit.
  if (scientific_digits(a, leading - e, digits) > leading) digits.push_back('0');
  // Digits 2500 with e = -3 keep 2, so mn is 25 and its exponent -3 + 2 = -1: 2.5 either way.
  size_t keep = digits.size();
  while (keep > 1 && digits[keep - 1] == '0') --keep;
  uint64_t m = 0, mn = 0;
  const bool m_fits = std::from_chars(digits.data(), digits.data() + digits.size(), m).ec == std::errc();
  const bool mn_fits = std::from_chars(digits.data(), digits.data() + keep, mn).ec == std::errc();
  return settled(c.negative, a, mn, e + static_cast<int32_t>(digits.size() - keep), mn_fits, m, e, m_fits);
}

}  // namespace zq::plot::canvas
