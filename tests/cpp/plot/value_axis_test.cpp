#include "plot/statistical/common/value_axis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "plot/statistical/common/svg_writers.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::string> labels_of(const ValueAxis& a) {
  std::vector<std::string> out;
  for (const AxisTick& t : a.ticks) out.push_back(a.label(t.value));
  return out;
}

// The number a general tick text stands for: mantissa times its suffix.
double read_back(const std::string& s) {
  char* end = nullptr;
  const double m = std::strtod(s.c_str(), &end);
  const std::string suffix(end);
  if (suffix.empty()) return m;
  if (suffix == "k") return m * 1e3;
  if (suffix == "M") return m * 1e6;
  if (suffix == "B") return m * 1e9;
  if (suffix == "T") return m * 1e12;
  ADD_FAILURE() << "unexpected suffix in " << s;
  return kNaN;
}

ValueAxis bar_axis(std::vector<double> values, double room = 48) {
  double S = 1.0;
  for (double v : values)
    if (v > S) S = v;
  ValueAxisRequest q;
  q.data = finite_range(values);
  q.baseline = true;
  q.proposal = {0.0, S, 5, push_y_tick_label};
  q.label_room = room;
  return value_axis(q);
}

}  // namespace

// Whatever the data, the general axis covers it with distinct, increasing,
// readable ticks in one form, 0 among them on a baseline axis.
TEST(ValueAxis, GeneralAxisOverATableOfRanges) {
  const struct {
    const char* name;
    std::vector<double> data;
    bool baseline;
  } cases[] = {
      {"all negative", {-3, -8, -1, -5}, true},
      {"mixed", {120, -45, 80, -130, 20}, true},
      {"all equal", {5, 5, 5}, false},
      {"all equal baseline", {5, 5, 5}, true},
      {"single", {7}, false},
      {"single negative", {-0.25}, false},
      {"nano", {1e-9, 3e-9, 2e-9}, false},
      {"micro baseline", {1e-6, 2.5e-6, 4e-7}, true},
      {"billions", {1.2e9, 5e9, 9.9e9}, true},
      {"tera", {1e12, 5e12}, true},
      {"1e-9 to 1e12", {1e-9, 1e12}, false},
      {"non-finite mixed in", {kNaN, 1, kInf, -kInf, 3}, false},
      {"none finite", {kNaN, kInf}, false},
      {"empty", {}, true},
      {"zeros", {0, 0}, true},
      {"narrow band", {1000.0001, 1000.0003}, false},
      {"near the limits", {-1e308, 1e308}, false},
      {"at the limits", {-1.7976931348623157e308, 1.7976931348623157e308}, false},
      {"at the limits, one sign", {1e308, 1.7e308}, false},
      {"narrow far from zero", {1e9 + 0.25, 1e9 + 1}, false},
      {"narrow near the limits", {1e300, 1e300 * (1 + 1e-11)}, false},
      {"tiniest", {1e-300, 4e-300}, false},
      {"huge magnitude flat", {1e300, 1e300}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataRange r = finite_range(c.data);
    const ValueAxis a = nice_value_axis(r, c.baseline, 5, 9);
    EXPECT_FALSE(a.kept);
    ASSERT_GE(a.ticks.size(), 2u);
    EXPECT_LE(a.ticks.size(), 12u);
    // The ends are finite; their difference may overflow only near +-1.8e308.
    EXPECT_TRUE(std::isfinite(a.min) && std::isfinite(a.max) && a.min < a.max);
    EXPECT_TRUE(std::isfinite(a.span) || (std::fabs(a.min) > 1e307 && std::fabs(a.max) > 1e307));
    EXPECT_DOUBLE_EQ(a.ticks.front().fraction, 0.0);
    EXPECT_DOUBLE_EQ(a.ticks.back().fraction, 1.0);
    if (!r.empty()) {
      EXPECT_LE(a.min, r.lo + std::fabs(r.lo) * 1e-12);
      EXPECT_GE(a.max, r.hi - std::fabs(r.hi) * 1e-12);
    }
    const std::vector<std::string> texts = labels_of(a);
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
    bool zero = false;
    std::string suffix;
    for (size_t k = 0; k < texts.size(); ++k) {
      EXPECT_EQ(texts[k].find("2147483647"), std::string::npos);
      EXPECT_NE(texts[k], "-0");
      if (k) EXPECT_LT(a.ticks[k - 1].value, a.ticks[k].value);
      if (a.ticks[k].value == 0.0) {
        zero = true;
        EXPECT_EQ(texts[k], "0");
        continue;
      }
      // One form per axis: every non-zero text ends in the same suffix, or
      // in an exponent of its own after one digit before the point (digits
      // grouped by thousands read as plain ones).
      std::string text = texts[k];
      std::erase(text, ',');
      const size_t cut = text.find_first_not_of("-0123456789.");
      const std::string s = cut == std::string::npos ? "" : text.substr(cut);
      const bool exponent = !s.empty() && s[0] == 'e';
      const std::string form = s.empty() ? "-" : exponent ? "e" : s;
      if (suffix.empty()) suffix = form;
      EXPECT_EQ(form, suffix) << texts[k];
      // The least gap between ticks (an end cut at the data's end near
      // +-1.8e308 stands closer than a whole step to the tick before it).
      double step = std::numeric_limits<double>::infinity();
      for (size_t j = 1; j < a.ticks.size(); ++j) step = std::min(step, a.ticks[j].value - a.ticks[j - 1].value);
      if (exponent) {
        const std::string mantissa = text.substr(text[0] == '-', text.find_first_of(".e") - (text[0] == '-'));
        EXPECT_TRUE(mantissa.size() == 1 && mantissa != "0") << texts[k];
        EXPECT_NEAR(std::strtod(text.c_str(), nullptr), a.ticks[k].value, step / 2) << texts[k];
      } else if (s.size() <= 1) {
        EXPECT_NEAR(read_back(text), a.ticks[k].value, step / 2) << texts[k];
      }
    }
    if (c.baseline) EXPECT_TRUE(zero);
    EXPECT_GT(a.widest_label, 0.0);
  }
}

TEST(ValueAxis, TextsOfTheGeneralForm) {
  auto texts = [](std::vector<double> v, bool baseline) {
    return labels_of(nice_value_axis(finite_range(v), baseline, 5, 9));
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(texts({-3, -8, -1, -5}, true), (V{"-8", "-6", "-4", "-2", "0"}));
  EXPECT_EQ(texts({1.2e9, 5e9, 9.9e9}, true), (V{"0", "2B", "4B", "6B", "8B", "10B"}));
  // One digit before the point in every exponent text, the step kept.
  EXPECT_EQ(texts({1e-6, 2.5e-6}, true), (V{"0", "5e-7", "1.0e-6", "1.5e-6", "2.0e-6", "2.5e-6"}));
  EXPECT_EQ(texts({1e-6, 2.1e-5}, true), (V{"0", "5e-6", "1.0e-5", "1.5e-5", "2.0e-5", "2.5e-5"}));
  EXPECT_EQ(texts({2e14, 2.4e15}, true), (V{"0", "5e14", "1.0e15", "1.5e15", "2.0e15", "2.5e15"}));
  EXPECT_EQ(texts({12000, 47000}, true), (V{"0", "10k", "20k", "30k", "40k", "50k"}));
  EXPECT_EQ(texts({0.2, 0.9}, false), (V{"0.2", "0.4", "0.6", "0.8", "1.0"}));
  // One value: a band around it, the value in the middle.
  const ValueAxis flat = nice_value_axis(finite_range(std::vector<double>{5, 5}), false, 5, 9);
  EXPECT_EQ(labels_of(flat), (V{"4.4", "4.6", "4.8", "5.0", "5.2", "5.4", "5.6"}));
  EXPECT_NEAR(flat.fraction(5), 0.5, 1e-12);
  EXPECT_EQ(texts({}, false), (V{"0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
}

// A family's ticks stay (with their own texts) while they tell the truth.
TEST(ValueAxis, ProposalKeptOnlyWhileTruthful) {
  const ValueAxis a = bar_axis({12, 19, 5000});
  EXPECT_TRUE(a.kept);
  EXPECT_EQ(labels_of(a), (std::vector<std::string>{"0.00", "1000", "2000", "3000", "4000", "5000"}));
  for (size_t k = 0; k < a.ticks.size(); ++k) EXPECT_EQ(a.ticks[k].fraction, k / 5.0);
  EXPECT_TRUE(bar_axis({0.5, 0.2}).kept);     // half the 0-1 axis: fills it enough
  EXPECT_TRUE(bar_axis({0, 0, 0}).kept);      // nothing to misread
  EXPECT_TRUE(bar_axis({1234.5, 3}).kept);    // 1234 reads as 1234.5 within half a step
  EXPECT_FALSE(bar_axis({-3, -8}).kept);      // not covered
  EXPECT_FALSE(bar_axis({3, -1}).kept);
  EXPECT_FALSE(bar_axis({1e-6, 2e-6}).kept);  // a sliver of the 0-1 axis
  EXPECT_FALSE(bar_axis({0.01, 0.03}).kept);
  EXPECT_FALSE(bar_axis({2.5e9}).kept);       // 2147483647 reads wrong
  EXPECT_FALSE(bar_axis({1.2e9, 9.9e9}).kept);
  EXPECT_FALSE(bar_axis({5000}, 15).kept);    // "5000" is wider than 15 px
  EXPECT_TRUE(bar_axis({5000}, 48).kept);
  EXPECT_FALSE(bar_axis({5e7}, 48).kept);     // "50000000": too many digits to read
  EXPECT_FALSE(bar_axis({12000}, 48).kept);   // "12000": 10000 and more take k, M, B

  // One value on a span axis (a scatter's single point) is not a range.
  ValueAxisRequest q;
  q.data = finite_range(std::vector<double>{5, 5});
  q.proposal = {5.0, 1.0, 5, push_fixed2};
  EXPECT_FALSE(value_axis(q).kept);
  q.data = finite_range(std::vector<double>{5, 5.5});
  EXPECT_TRUE(value_axis(q).kept);

  // Texts side by side must not touch: 748 px hold five slots for "1234k", 120 px do not.
  ValueAxisRequest x;
  x.data = finite_range(std::vector<double>{1e5, 1234567});
  x.baseline = true;
  x.proposal = {0.0, 1234567, 5, push_x_tick_label};  // 0.00, 246k, ..., 1234k
  x.extent_px = 748;
  EXPECT_TRUE(value_axis(x).kept);
  x.extent_px = 120;
  EXPECT_FALSE(value_axis(x).kept);
  x.data = finite_range(std::vector<double>{1e5, 123456789});
  x.proposal = {0.0, 123456789, 5, push_x_tick_label};  // 123456k: a long mantissa
  x.extent_px = 748;
  EXPECT_FALSE(value_axis(x).kept);
  // Data on both sides of zero read from a zero tick: sixths of -3 .. 3
  // hold one, sixths of -4 .. 3 and fifths of -3 .. 3 do not; an ends-only
  // scale asks for none.
  struct ZeroCase {
    double lo, hi;
    int32_t count;
    bool zero_tick, kept;
  };
  for (const ZeroCase& c : {ZeroCase{-3, 3, 6, true, true}, ZeroCase{-4, 3, 6, true, false},
                            ZeroCase{-3, 3, 5, true, false}, ZeroCase{-3, 3, 5, false, true},
                            ZeroCase{0.5, 3, 5, true, true}}) {
    ValueAxisRequest z;
    z.data = finite_range(std::vector<double>{c.lo, c.hi});
    z.proposal = {c.lo, c.hi - c.lo, c.count, push_fixed2};
    z.zero_tick = c.zero_tick;
    EXPECT_EQ(value_axis(z).kept, c.kept) << c.lo << " .. " << c.hi << " in " << c.count;
    EXPECT_EQ(value_axis_checked_in_full(z).kept, c.kept) << c.lo << " .. " << c.hi << " in " << c.count;
  }
  // No proposal at all: the general axis.
  ValueAxisRequest none;
  none.data = finite_range(std::vector<double>{1, 2});
  none.proposal.label = nullptr;
  EXPECT_FALSE(value_axis(none).kept);
}

// A two-decimal proposal is checked on its texts' widths alone: the axis,
// its widest text and every tick text are those of the whole check.
TEST(ValueAxis, TwoDecimalShortCutAgreesWithTheWholeCheck) {
  const struct {
    double lo, hi, min, span;
    int32_t count;
    TickLabelWriter label;
    bool baseline;
    double room, extent;
  } cases[] = {
      {3, 98, 0, 98, 5, push_y_tick_label, true, 48, 0},     {3, 98, 0, 98, 5, push_y_tick_label, true, 20, 0},
      {0.2, 0.9, 0, 1, 5, push_fixed2, true, 40, 0},         {0.001, 0.004, 0, 1, 5, push_fixed2, true, 40, 0},
      {-5, 95, -5, 100, 5, push_fixed2, false, 40, 0},       {0, 0.09, 0, 0.1, 5, push_fixed2, true, 40, 0},
      {12, 998, 0, 998.5, 5, push_x_tick_label, true, 1e9, 700}, {12, 998, 0, 998.5, 5, push_x_tick_label, true, 1e9, 90},
      {-998, -12, -998.5, 998.5, 6, push_y_tick_label, false, 60, 0}, {10, 20, 0, 998.9, 5, push_fixed2, true, 60, 0},
      {0, 0, 0, 1, 5, push_fixed2, true, 40, 0},             {1, 2, 0, 2, 100, push_fixed2, true, 40, 0},
      {5, 5.5, 5, 1, 5, push_fixed2, false, 40, 0},          {50, 60, 0, 60, 3, push_fixed2, true, 23.7, 0},
  };
  for (const auto& c : cases) {
    ValueAxisRequest q;
    q.data.include(c.lo);
    q.data.include(c.hi);
    q.baseline = c.baseline;
    q.proposal = {c.min, c.span, c.count, c.label};
    q.label_room = c.room;
    q.extent_px = c.extent;
    const ValueAxis fast = value_axis(q), full = value_axis_checked_in_full(q);
    EXPECT_EQ(fast.kept, full.kept) << c.lo << " " << c.hi << " " << c.room;
    EXPECT_EQ(fast.widest_label, full.widest_label) << c.lo << " " << c.hi;
    EXPECT_EQ(labels_of(fast), labels_of(full)) << c.lo << " " << c.hi;
  }
}

// Bars placed from a zero end computed once read as pixel_span reads them.
TEST(ValueAxis, SpanFromZeroAgreesWithPixelSpan) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const ValueAxis axes[] = {nice_value_axis(finite_range(std::vector<double>{-50, 150}), true, 4, 9),
                            nice_value_axis(finite_range(std::vector<double>{3, 98}), true, 5, 9),
                            nice_value_axis(finite_range(std::vector<double>{-9e9, -1}), true, 5, 9),
                            nice_value_axis(finite_range(std::vector<double>{1e-9, 4e-9}), true, 5, 9)};
  const double values[] = {0, 1e-12, -1e-12, 0.5, -25, 100, 150, 400, -400, 1e300, -1e300, nan, inf, -inf, 3e-9};
  for (const ValueAxis& a : axes)
    for (double extent : {400.0, 0.0, 1.0, -30.0, 3e9})
      for (int32_t least : {0, 1, 3}) {
        const SpanFromZero span_of(a, extent, least);
        for (double v : values) {
          const PixelSpan s = a.pixel_span(0.0, v, extent, least), f = span_of(v);
          EXPECT_EQ(s.start, f.start) << a.min << " " << extent << " " << v;
          EXPECT_EQ(s.length, f.length) << a.min << " " << extent << " " << v;
        }
      }
}

TEST(ValueAxis, BarsFromTheZeroLine) {
  const ValueAxis a = nice_value_axis(finite_range(std::vector<double>{-50, 150}), true, 4, 9);  // -50..150
  ASSERT_DOUBLE_EQ(a.min, -50);
  ASSERT_DOUBLE_EQ(a.span, 200);
  EXPECT_EQ(a.zero_offset(400), 100);
  auto span = [&](double from, double to, int32_t least = 0) {
    const PixelSpan s = a.pixel_span(from, to, 400, least);
    return std::pair<int32_t, int32_t>{s.start, s.length};
  };
  EXPECT_EQ(span(0, 100), (std::pair<int32_t, int32_t>{100, 200}));   // up from zero
  EXPECT_EQ(span(0, -25), (std::pair<int32_t, int32_t>{50, 50}));     // the other way
  EXPECT_EQ(span(0, 1e-9, 1), (std::pair<int32_t, int32_t>{100, 1}));  // a tiny value still shows
  EXPECT_EQ(span(0, -1e-9, 1), (std::pair<int32_t, int32_t>{99, 1}));
  EXPECT_EQ(span(0, 0, 1), (std::pair<int32_t, int32_t>{100, 0}));     // zero is no bar
  EXPECT_EQ(span(0, kNaN, 1), (std::pair<int32_t, int32_t>{100, 0}));  // on the zero line
  EXPECT_EQ(span(0, kInf), (std::pair<int32_t, int32_t>{100, 300}));   // held inside the axis
  EXPECT_EQ(span(0, -1e300), (std::pair<int32_t, int32_t>{0, 100}));
  EXPECT_EQ(span(40, 100), (std::pair<int32_t, int32_t>{180, 120}));   // a stacked piece
  const ExactSpan e = a.exact_span(0, -25, 400);
  EXPECT_DOUBLE_EQ(e.start, 50);
  EXPECT_DOUBLE_EQ(e.length, 50);
  EXPECT_DOUBLE_EQ(a.exact_span(0, 0.001, 400, 1).length, 1);
  // A kept axis maps exactly as v / S * extent did.
  const ValueAxis k = bar_axis({3, 7.3});
  for (double v : {0.1, 3.3, 7.3}) EXPECT_EQ(k.pixel_span(0, v, 396).length, sat_i32(v / 7.3 * 396));
}

TEST(ValueAxis, NumberTexts) {
  auto num = [](double v) {
    std::string s;
    push_axis_number(s, v);
    return s;
  };
  EXPECT_EQ(num(1.23e9), "1.23B");
  EXPECT_EQ(num(-12500), "-12.5k");
  EXPECT_EQ(num(5e9), "5B");
  EXPECT_EQ(num(0.05), "0.05");
  EXPECT_EQ(num(2.5e-7), "2.5e-7");
  EXPECT_EQ(num(-3), "-3");
  EXPECT_EQ(num(0), "0");
  EXPECT_EQ(num(123.456), "123");
  EXPECT_EQ(num(7e18), "7e18");
  auto data = [](double v) {
    std::string s;
    push_data_value(s, v);
    return s;
  };
  EXPECT_EQ(data(-2.5), "-2.50");
  EXPECT_EQ(data(1e-6), "1e-6");
  EXPECT_EQ(data(0), "0.00");
  EXPECT_EQ(data(kNaN), "0.00");
  // The buffer form writes the same bytes.
  for (double v : {-2.5, 1e-6, -1.2345678901234567e-300, 0.0, kNaN, 3e15, 1234.5}) {
    char buf[kDataValueRoom];
    EXPECT_EQ(std::string(buf, put_data_value(buf, v)), data(v)) << v;
  }
}

// The tick loops over an axis write the count loops' bytes for a kept axis.
TEST(ValueAxis, TickLoopsKeepTheirBytes) {
  ChartCanvas a, b;
  for (ChartCanvas* c : {&a, &b}) {
    c->width = 900;
    c->height = 480;
    c->plot_left = 56;
    c->plot_top = 42;
    c->plot_width = 684;
    c->plot_height = 386;
  }
  ValueAxisRequest q;
  q.data = finite_range(std::vector<double>{1, 4.5});
  q.baseline = true;
  q.proposal = {0.0, 4.5, 6, push_y_tick_label};
  svg_write_y_ticks(a, value_axis(q), true);
  svg_write_y_ticks(b, 6, 0.0, 4.5, true);
  EXPECT_EQ(a.out, b.out);
  q.proposal.label = push_x_tick_label;
  a.out.clear();
  b.out.clear();
  svg_write_x_ticks(a, value_axis(q), true);
  svg_write_x_ticks(b, 6, 0.0, 4.5, true);
  EXPECT_EQ(a.out, b.out);
  // A general axis anchors its edge texts inside the picture and draws its zero line.
  ChartCanvas g = a;
  g.out.clear();
  g.plot_left = 0;
  const ValueAxis mixed = nice_value_axis(finite_range(std::vector<double>{-2e9, 3e9}), true, 5, 9);
  svg_write_x_ticks(g, mixed, false);
  EXPECT_NE(g.out.find("text-anchor=\"start\""), std::string::npos);
  svg_write_zero_line(g, mixed, true);
  EXPECT_NE(g.out.find("class=\"zq-zl\""), std::string::npos);
}

// A count proposal with a tick off the whole numbers gives way before its
// texts are written: the axis is the one the whole check gives.
TEST(ValueAxis, CountShortCutAgreesWithTheWholeCheck) {
  for (double top : {0.0, 1.0, 3.0, 9.0, 10.0, 23.0, 25.0, 250.0, 1e4, 12345.0, 1e9 + 5, 2.5}) {
    ValueAxisRequest q;
    q.data = finite_range(std::vector<double>{0, top});
    q.baseline = true;
    q.integers = true;
    q.suffix_from_1e4 = true;
    q.proposal = {0.0, std::max(top, 1.0), 5, push_count_tick_label};
    q.label_room = 40;
    const ValueAxis fast = value_axis(q), full = value_axis_checked_in_full(q);
    EXPECT_EQ(fast.kept, full.kept) << top;
    EXPECT_EQ(fast.widest_label, full.widest_label) << top;
    EXPECT_EQ(labels_of(fast), labels_of(full)) << top;
  }
}

// Counts: a tick text stands exactly at its value, and the general axis
// steps by whole numbers.
TEST(ValueAxis, CountAxesStepByWholeNumbers) {
  auto count_axis = [](double top) {
    ValueAxisRequest q;
    q.data = finite_range(std::vector<double>{0, top});
    q.baseline = true;
    q.integers = true;
    q.proposal = {0.0, std::max(top, 1.0), 5, push_count_tick_label};
    return value_axis(q);
  };
  using V = std::vector<std::string>;
  EXPECT_TRUE(count_axis(10).kept);
  EXPECT_EQ(labels_of(count_axis(10)), (V{"0", "2", "4", "6", "8", "10"}));
  EXPECT_TRUE(count_axis(250).kept);
  EXPECT_FALSE(count_axis(9).kept);  // "2" would stand at 1.8
  EXPECT_EQ(labels_of(count_axis(9)), (V{"0", "2", "4", "6", "8", "10"}));
  EXPECT_EQ(labels_of(count_axis(3)), (V{"0", "1", "2", "3"}));
  EXPECT_EQ(labels_of(count_axis(1)), (V{"0", "1"}));
  EXPECT_EQ(labels_of(count_axis(0)), (V{"0", "1"}));
  EXPECT_EQ(labels_of(count_axis(23)), (V{"0", "5", "10", "15", "20", "25"}));
  // Without the rule the rounded texts pass as readings within half a step.
  ValueAxisRequest q;
  q.data = finite_range(std::vector<double>{0, 9});
  q.baseline = true;
  q.proposal = {0.0, 9, 5, push_count_tick_label};
  EXPECT_TRUE(value_axis(q).kept);

  ChartCanvas a, b;
  for (ChartCanvas* c : {&a, &b}) {
    c->width = 860;
    c->height = 380;
    c->plot_left = 52;
    c->plot_top = 36;
    c->plot_width = 788;
    c->plot_height = 298;
  }
  svg_write_y_count_ticks(a, count_axis(10), true);
  svg_write_y_count_ticks(b, 5, 10, true);
  EXPECT_EQ(a.out, b.out);
  EXPECT_DOUBLE_EQ(nice_step(0.143), 0.2);
  EXPECT_DOUBLE_EQ(nice_step(3), 5);
  EXPECT_DOUBLE_EQ(nice_step(1e9), 1e9);
  EXPECT_DOUBLE_EQ(nice_step(-1), 1);
  // Plain digits from 1e4 up give way on every axis (the flag asks the same).
  ValueAxisRequest big;
  big.data = finite_range(std::vector<double>{12000, 47000});
  big.proposal = {12000, 35000, 5, push_fixed2};
  EXPECT_FALSE(value_axis(big).kept);
  big.suffix_from_1e4 = true;
  EXPECT_FALSE(value_axis(big).kept);
  big.proposal.label = [](std::string& out, double v) {  // "12,000" ... "47,000"
    const std::string d = std::to_string(static_cast<int64_t>(v));
    for (size_t i = 0; i < d.size(); ++i) {
      if (i > 0 && (d.size() - i) % 3 == 0) out.push_back(',');
      out.push_back(d[i]);
    }
  };
  EXPECT_TRUE(value_axis(big).kept);
  big.proposal.label = push_x_tick_label;  // "12k" ... "47k"
  EXPECT_TRUE(value_axis(big).kept);
  big.data = finite_range(std::vector<double>{1e6, 1.2e7});
  big.proposal = {1e6, 1.1e7, 5, push_x_tick_label};  // "1000k" ... "12000k"
  EXPECT_FALSE(value_axis(big).kept);
}

// Air around the data that never crosses zero.
TEST(ValueAxis, AirAroundTheData) {
  auto air = [](double lo, double hi) {
    DataRange d;
    d.include(lo);
    d.include(hi);
    const DataRange r = with_air(d, 0.1);
    return std::pair<double, double>{r.lo, r.hi};
  };
  EXPECT_EQ(air(10, 20), (std::pair<double, double>{9, 21}));
  EXPECT_EQ(air(0.5, 20), (std::pair<double, double>{0, 21.95}));
  EXPECT_EQ(air(-20, -10), (std::pair<double, double>{-21, -9}));
  EXPECT_EQ(air(-10, 10), (std::pair<double, double>{-12, 12}));
  EXPECT_EQ(air(5, 5), (std::pair<double, double>{5, 5}));
  EXPECT_TRUE(with_air(DataRange{}, 0.1).empty());
}
