// The card values of canvas point pages: each value at the digits its card
// shows, the narrowest form of each axis, and the packed points read back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "html/page_inspection.hpp"
#include "html/script_values.hpp"
#include "plot/default/canvas_values.hpp"

namespace zq::plot::canvas {
namespace {

using Form = AxisCode::Form;
using Kind = CardValue::Kind;

// The flags count as well as the number: 5e-1 marked exact and 5e-1 marked rounded are different
// card values.
bool same(const CardValue& a, const CardValue& b) {
  return a.kind == b.kind && a.negative == b.negative && a.exact == b.exact && a.wide == b.wide &&
         a.mantissa == b.mantissa && a.exponent == b.exponent;
}

// For failure messages only: 0.5 reads as "5e-1 exact". Kind and sign are not shown.
std::string shown(const CardValue& c) {
  return std::to_string(c.mantissa) + "e" + std::to_string(c.exponent) + (c.exact ? " exact" : "") +
         (c.wide ? " wide" : "");
}

std::vector<double> normal_values(size_t n) {
  std::mt19937_64 rng(11);
  std::normal_distribution<double> d(0.0, 3.0);
  std::vector<double> v(n);
  for (double& x : v) x = d(rng);
  return v;
}

// Values of every kind the fast path meets or must hand over.
std::vector<double> awkward_values() {
  std::vector<double> v;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> power(-310.0, 308.0), unit(0.0, 1.0);
  // Signs alternate and the powers reach below the normal range. Near the top the factor of up to
  // 2 can overflow, which adds an infinity.
  for (int i = 0; i < 20000; ++i) v.push_back((i % 2 ? -1 : 1) * std::pow(10.0, power(rng)) * (1 + unit(rng)));
  for (int i = 0; i < 4000; ++i) v.push_back(std::floor(unit(rng) * 1e6));      // whole numbers
  for (int i = 0; i < 4000; ++i) v.push_back(std::round(unit(rng) * 1e6) / 100);  // cents
  for (int k = -320; k <= 308; ++k) {
    const double p = std::pow(10.0, k);
    // At five digits 9.99995 and 1.00005 lie about half a unit from the next digit; the first
    // carries over to the next power of ten when it rounds up. At the largest power 9.99995 * p
    // overflows to infinity.
    for (double q : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY), 9.99995 * p, 1.00005 * p}) v.push_back(q);
  }
  // Ties in binary: the fifth digit's half exactly.
  for (double t : {1.03125, 10.03125, 0.0001220703125, 2.5, 1e5 + 0.5, 123455.0, 1234565.0}) v.push_back(t);
  for (double b : {9007199254740991.0, 9007199254740992.0, 9007199254740994.0, 4503599627370497.5, 1e9 + 0.001})
    v.push_back(b);
  for (double s : {0.0, -0.0, std::numeric_limits<double>::denorm_min(), 4.9e-310, 1.7976931348623157e308,
                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    v.push_back(s);
  return v;
}

TEST(CardValues, FastPathGivesTheExactAnswer) {
  const std::vector<double> values = awkward_values();
  for (int32_t step : {kNoStep, -16, -5, 0, 3, 200}) {
    size_t differ = 0;
    for (double v : values) {
      const CardValue fast = card_value(v, step), exact = card_value_exact(v, step);
      // Every difference is counted, but only the first four are printed, because ++differ runs
      // whenever the values differ.
      if (!same(fast, exact) && ++differ < 5)
        ADD_FAILURE() << v << " at step " << step << ": " << shown(fast) << " against " << shown(exact);
    }
    EXPECT_EQ(differ, 0u) << "step " << step;
  }
  // Reading whole axes (two values at a time where it can) keeps the same
  // card values: the codes from them are the codes of each value alone.
  for (double span : {1e-12, 0.3, 10.0, 1e7, 1e300}) {
    const AxisValues a = read_axis(values, span);
    // The raw form is skipped, as its codes are not decimals to compare.
    if (a.code.form == Form::raw) continue;
    size_t differ = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      const double placed = a.code.value(a.code_at(i));
      // placed must give the same value as decoding the stored code. NaN never equals itself and
      // needs its own test.
      const bool same_place = a.placed(i) == placed || (std::isnan(placed) && std::isnan(a.placed(i)));
      if ((a.code_at(i) != a.code.code(values[i]) || !same_place) && ++differ < 5)
        ADD_FAILURE() << values[i] << " on a span of " << span;
    }
    EXPECT_EQ(differ, 0u) << "span " << span;
  }
  // An odd count leaves one value over when the axis is read in pairs, so the tail is covered too.
  std::vector<double> plain = normal_values(20001);
  const AxisValues a = read_axis(plain, 10.0);
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(a.code_at(i), a.code.code(plain[i])) << plain[i];
}

// The card shows mantissa * 10^exponent: 12346 and -5 stand for 0.12346. The mantissa has no sign;
// the test takes the sign from v.
struct Expected {
  double v;
  int32_t step;
  uint64_t mantissa;
  int32_t exponent;
  bool exact;
};

TEST(CardValues, FiveDigitsOrTheAxisStep) {
  // Trailing zeros are folded away only from exact values: 0.1 + 0.2 keeps 30000 at -5 to show
  // that it was rounded to five digits.
  const Expected cases[] = {
      {0.123456789, kNoStep, 12346, -5, false},
      {-0.123456789, kNoStep, 12346, -5, false},
      {3499.0, kNoStep, 3499, 0, true},               // exact: trailing zeros folded in
      {0.5, kNoStep, 5, -1, true},
      {0.1 + 0.2, kNoStep, 30000, -5, false},          // 0.30000000000000004
      {9.99996, kNoStep, 100000, -4, false},           // rounds up to 10 at the same unit
      {123456.7, kNoStep, 123457, 0, false},          // units at least below a million
      {1234567.8, kNoStep, 12346, 2, false},
      {1.5e-7, kNoStep, 15, -8, true},
      {1e9 + 0.001, step_exponent(0.3), 1000000000001, -3, true},  // the step: 1e-5
      {1e9 + 1e-5 * 7.0 / 3, step_exponent(0.3), 100000000000002, -5, false},
      {7.3142, step_exponent(10), 73142, -4, true},
  };
  for (const Expected& e : cases) {
    const CardValue c = card_value(e.v, e.step);
    EXPECT_EQ(c.kind, Kind::number) << e.v;
    EXPECT_EQ(c.negative, e.v < 0) << e.v;
    EXPECT_EQ(c.mantissa, e.mantissa) << e.v << ": " << shown(c);
    EXPECT_EQ(c.exponent, e.exponent) << e.v << ": " << shown(c);
    EXPECT_EQ(static_cast<bool>(c.exact), e.exact) << e.v;
    EXPECT_FALSE(c.wide) << e.v;
  }
  // Near 2^53 on a narrow axis the 17 digits need more than 2^53 steps.
  EXPECT_TRUE(card_value(9007199254740994.0, step_exponent(10)).wide);
  // 2^53 - 1 still fits, which puts the change to wide just above it.
  EXPECT_FALSE(card_value(9007199254740991.0, step_exponent(10)).wide);
  EXPECT_EQ(card_value(0.0, kNoStep).kind, Kind::zero);
  EXPECT_EQ(card_value(-0.0, kNoStep).kind, Kind::zero);
  EXPECT_EQ(card_value(std::nan(""), kNoStep).kind, Kind::nan);
  EXPECT_EQ(card_value(-INFINITY, kNoStep).kind, Kind::neg_inf);
}

// Each value is computed from its index rather than by repeated addition, so rounding errors do
// not build up along the axis.
std::vector<double> spread(size_t n, double from, double step) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = from + step * static_cast<double>(i);
  return v;
}

std::vector<double> normal(size_t n, double scale, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> d(0.0, scale);
  std::vector<double> v(n);
  for (double& x : v) x = d(rng);
  return v;
}

// Infinities and NaN are passed over. The floor of 1e-12 serves an axis with one distinct value,
// whose span would be 0, and one with nothing finite, where hi - lo is minus infinity.
double span_of(const std::vector<double>& v) {
  double lo = INFINITY, hi = -INFINITY;
  for (double x : v)
    if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
  return std::max(hi - lo, 1e-12);
}

// widest is an upper bound on the bits per value, not the exact width, so a tighter code still
// passes.
struct FormCase {
  const char* name;
  std::vector<double> values;
  Form form;
  uint32_t widest;
};

std::vector<FormCase> form_cases() {
  std::vector<double> mixed = normal(500, 3.0, 1);
  mixed[7] = 1e-300;
  mixed[8] = -2.5e-300;
  mixed[9] = 1e9 + 0.25;
  std::vector<double> specials = spread(100, 1.0, 1.0);
  specials[3] = 0.0;
  specials[4] = std::nan("");
  specials[5] = INFINITY;
  std::vector<double> cents;  // each the double nearest its decimal
  // Dividing by 100 rounds once and gives the double nearest the decimal; multiplying by 0.01
  // could miss it.
  for (int i = 0; i < 2000; ++i) cents.push_back((1000 + i) / 100.0);
  std::vector<double> near_top;
  for (int i = 0; i < 100; ++i) near_top.push_back(9007199254740991.0 - 2.0 * i);
  // On a grid the width follows from the number of steps: 3501 whole numbers fit in 12 bits, 2000
  // cents in 11, and steps of 2 below 2^53 cover 198 units in 8. One repeated value needs no bits
  // at all, and raw keeps the full 64 of a double.
  return {
      {"whole numbers", spread(3501, 0.0, 1.0), Form::grid, 12},
      {"cents", cents, Form::grid, 11},
      {"normal", normal(10000, 1.0, 2), Form::decimal, 21},
      {"1e9 and small fractions", spread(300, 1e9, 0.001), Form::grid, 15},
      {"near 2^53, whole", near_top, Form::grid, 8},
      {"past 2^53 on a narrow axis", spread(100, 9007199254740994.0, 2.0), Form::raw, 64},
      {"1e-300 beside ones and 1e9", mixed, Form::decimal, 30},
      {"one value", std::vector<double>(50, 2.5), Form::grid, 0},
      {"zeros only", std::vector<double>(50, 0.0), Form::grid, 2},
      {"specials", specials, Form::grid, 7},
  };
}

TEST(CardValues, EachAxisTakesItsNarrowestForm) {
  for (const FormCase& c : form_cases()) {
    const AxisValues a = read_axis(c.values, span_of(c.values));
    EXPECT_EQ(a.code.form, c.form) << c.name;
    EXPECT_LE(a.code.width, c.widest) << c.name;
    // What the page reads is what was written.
    std::string text;
    write_axis_code(text, a.code);
    // The code is wrapped as a script variable and read back by name, as from a page. The check
    // below stops the test if either step fails, since back would hold nothing to compare.
    const std::optional<std::vector<double>> numbers = html::ScriptValues("var A=" + text + ";").numbers("A");
    AxisCode back;
    ASSERT_TRUE(numbers && read_axis_code(*numbers, back)) << c.name << ": " << text;
    EXPECT_EQ(back.form, a.code.form);
    EXPECT_EQ(back.width, a.code.width);
    EXPECT_EQ(back.specials, a.code.specials);
    EXPECT_EQ(back.first, a.code.first);
    EXPECT_EQ(back.exponent, a.code.exponent);
  }
}

// The value a card shows, as a double: its decimal or the special itself.
double card_double(double v, int32_t step) {
  const CardValue c = card_value(v, step);
  // Infinities and NaN stand for themselves, while -0.0 becomes 0.0, as both zeros share one kind.
  if (c.kind != Kind::number) return v == 0 ? 0.0 : v;
  const double whole = static_cast<double>(c.mantissa);
  return decimal_value(c.negative ? -whole : whole, c.exponent);
}

TEST(CardValues, PackedPointsReadBackAsTheirCardValues) {
  const std::vector<FormCase> cases = form_cases();
  for (const FormCase& cx : cases) {
    // Each case on x meets the one three places further on y, wrapping at the end, so different
    // forms and widths share one packed point. Both are cut to the shorter length.
    const FormCase& cy = cases[(&cx - cases.data() + 3) % cases.size()];
    const size_t n = std::min(cx.values.size(), cy.values.size());
    const std::vector<double> xv(cx.values.begin(), cx.values.begin() + n), yv(cy.values.begin(), cy.values.begin() + n);
    const AxisValues x = read_axis(xv, span_of(xv)), y = read_axis(yv, span_of(yv));
    // Every point, then every third point backwards (a group's order).
    std::vector<uint32_t> order;
    // The test comes before the decrement, so the unsigned index reaches 0 and stops without
    // wrapping.
    for (size_t i = n; i-- > 0;)
      if (i % 3 == 0) order.push_back(static_cast<uint32_t>(i));
    // An empty group stands for all points in their own order.
    for (const std::vector<uint32_t>& group : {std::vector<uint32_t>{}, order}) {
      std::string text;
      append_points_base64(text, x, y, group, n);
      EXPECT_LE(text.size(), points_base64_size(x, y, group.empty() ? n : group.size()));
      const std::optional<std::string> bytes = charts::base64_decode(text);
      ASSERT_TRUE(bytes) << cx.name;
      const size_t count = group.empty() ? n : group.size();
      const std::vector<double> back = unpack_points(x.code, y.code, *bytes, count);
      ASSERT_EQ(back.size(), 2 * count);
      for (size_t j = 0; j < count; ++j) {
        const size_t i = group.empty() ? j : group[j];
        for (int axis = 0; axis < 2; ++axis) {
          const double v = axis ? yv[i] : xv[i];
          // A raw axis gives the value back unrounded; the other forms give what the card shows at
          // the step of their own axis.
          const double expect = x.code.form == Form::raw && !axis   ? v
                                : y.code.form == Form::raw && axis ? v
                                                                   : card_double(v, (axis ? y : x).code.step_exp);
          const double got = back[2 * j + axis];
          EXPECT_TRUE(got == expect || (std::isnan(got) && std::isnan(expect)))
              << cx.name << " / " << cy.name << " point " << i << " axis " << axis << ": " << got << " for " << v;
        }
      }
    }
  }
}

TEST(CardValues, PlacementIsThePagesPixel) {
  // x starts at -1 and spans 4 over 800 columns, so 1 is at 2 / 4 * 800 = 400. The far edge would
  // be column 800 and is held to 799. y runs from 10 to 15 upwards, so its smallest value is held
  // to row 399.
  const Placement at(-1.0, 4.0, 10.0, 5.0, 800, 400);
  EXPECT_EQ(at.px(-1.0), 0);
  EXPECT_EQ(at.px(3.0), 799);  // the last column, never the width
  EXPECT_EQ(at.px(1.0), 400);
  EXPECT_EQ(at.py(15.0), 0);   // the largest value on the top row
  EXPECT_EQ(at.py(10.0), 399);
  EXPECT_EQ(at.px(std::nan("")), 0);
}

}  // namespace
}  // namespace zq::plot::canvas
