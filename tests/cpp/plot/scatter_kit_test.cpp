// The scatter family's shared pieces: the marker writer, the three-decimal
// form, the colour ramps and the scaled least-squares fits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/common/colour_ramp.hpp"
#include "plot/statistical/common/least_squares.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/scatter/common.hpp"

using namespace zq::plot;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The default stroke and opacity are the ones spelled out in kPaint; change them together.
std::string marker(std::string_view shape, int32_t cx, int32_t cy, double size, double stroke = 1.5,
                   double opacity = 0.75) {
  std::string out;
  {
    // The writer's scope closes before the string is returned, so whatever it does up to its
    // destruction is part of the result.
    MarkWriter w(out);
    scatter_write_marker(w, shape, cx, cy, size, {0x6366f1, 0xf43f5e, stroke, opacity});
  }
  return out;
}

// The end of every filled shape drawn with the default paint. It shows that the first colour fills
// and the second one strokes.
const std::string kPaint = R"( fill="#6366f1" fill-opacity="0.75" stroke="#f43f5e" stroke-width="1.50"/>)";

}  // namespace

TEST(ScatterMarker, ShapeTable) {
  // All shapes are centred on (100, 200) at size 5, but reach differently far: the square 4 pixels
  // each way, the diamond 6.
  const struct {
    std::string_view name, want;
  } cases[] = {
      {"circle", R"(<circle cx="100" cy="200" r="5.00")"},
      {"square", R"(<rect x="96" y="196" width="8" height="8")"},
      {"diamond", R"(<polygon points="100,194 106,200 100,206 94,200")"},
      {"triangle", R"(<polygon points="100,194 106,206 94,206")"},
      {"triangle-up", R"(<polygon points="100,194 106,206 94,206")"},
      {"triangle-down", R"(<polygon points="94,194 106,194 100,206")"},
      {"star", R"(<polygon points="100,194 101,198 106,198 102,200 103,205 100,202 97,205 98,200 94,198 99,198")"},
  };
  for (const auto& c : cases) EXPECT_EQ(marker(c.name, 100, 200, 5), std::string(c.want) + kPaint) << c.name;
  // Plus and cross are made of lines, so they carry the stroke on a group and have no fill. The
  // arms of the plus reach 6 pixels, those of the cross 5 along each axis.
  EXPECT_EQ(marker("plus", 100, 200, 5),
            R"(<g stroke="#f43f5e" stroke-width="1.50" stroke-linecap="round"><line x1="94" y1="200" x2="106" y2="200"/><line x1="100" y1="194" x2="100" y2="206"/></g>)");
  const std::string cross =
      R"(<g stroke="#f43f5e" stroke-width="1.50" stroke-linecap="round"><line x1="95" y1="195" x2="105" y2="205"/><line x1="95" y1="205" x2="105" y2="195"/></g>)";
  EXPECT_EQ(marker("cross", 100, 200, 5), cross);
  EXPECT_EQ(marker("x", 100, 200, 5), cross);
  // Names are exact: everything else is a circle.
  for (std::string_view name : {"Circle", "X", "STAR", "Square", "star ", "triangle_up", "triangle-left", "dot", ""})
    EXPECT_EQ(marker(name, 100, 200, 5), marker("circle", 100, 200, 5)) << name;
  EXPECT_EQ(marker("circle", 1, 2, 5) + marker("square", 1, 2, 5),
            marker("circle", 1, 2, 5).append(marker("square", 1, 2, 5)));
}

TEST(ScatterMarker, SizeFloorAndExtremes) {
  // Sizes below 1, negative ones and NaN are all drawn as size 1. At that size whole-pixel
  // rounding makes several corners of the star coincide.
  for (double size : {0.0, 0.5, -3.0, kNaN}) {
    EXPECT_EQ(marker("circle", 0, 0, size), R"(<circle cx="0" cy="0" r="1.00")" + kPaint);
    EXPECT_EQ(marker("square", 0, 0, size), R"(<rect x="0" y="0" width="1" height="1")" + kPaint);
    EXPECT_EQ(marker("diamond", 0, 0, size), R"(<polygon points="0,-1 1,0 0,1 -1,0")" + kPaint);
    EXPECT_EQ(marker("triangle", 0, 0, size), R"(<polygon points="0,-1 1,1 -1,1")" + kPaint);
    EXPECT_EQ(marker("star", 0, 0, size),
              R"(<polygon points="0,-1 0,0 1,0 0,0 0,1 0,0 0,1 0,0 -1,0 0,0")" + kPaint);
    EXPECT_NE(marker("plus", 0, 0, size).find(R"(<line x1="-1" y1="0" x2="1" y2="0"/><line x1="0" y1="-1" x2="0" y2="1"/>)"),
              std::string::npos);
  }
  // The side is cut to a whole number and the square starts half a side, cut again, before the
  // centre: side 17 starts at -8, not -8.5.
  EXPECT_EQ(marker("square", 0, 0, 10), R"(<rect x="-8" y="-8" width="17" height="17")" + kPaint);
  EXPECT_EQ(marker("square", 0, 0, 1.2), R"(<rect x="-1" y="-1" width="2" height="2")" + kPaint);
  // The radius is capped at the largest unsigned 64-bit count of hundredths, 18446744073709551615.
  EXPECT_EQ(marker("circle", 0, 0, kInf), R"(<circle cx="0" cy="0" r="184467440737095516.15")" + kPaint);
  // The side stops at the largest int32, and half of it, cut down, is 1073741823.
  EXPECT_EQ(marker("square", 0, 0, kInf),
            R"(<rect x="-1073741823" y="-1073741823" width="2147483647" height="2147483647")" + kPaint);
  // Offsets saturate rather than wrap.
  EXPECT_EQ(marker("diamond", 100, 0, kInf),
            R"(<polygon points="100,-2147483647 2147483647,0 100,2147483647 -2147483547,0")" + kPaint);
  // The smallest int32 is written as a difference because 2147483648 does not fit an int. Its sign
  // and all its digits must survive.
  EXPECT_EQ(marker("circle", -2147483647 - 1, 0, 5).substr(0, 24), R"(<circle cx="-2147483648")");
}

TEST(ScatterMarker, NumberForms) {
  // Opacity is not clamped to 0..1, and NaN is written as zero. The tie 0.125 rounds away from
  // zero.
  const struct {
    double opacity;
    std::string_view text;
  } opacities[] = {{2, "2.00"}, {-0.3, "-0.30"}, {kNaN, "0.00"}, {0.125, "0.13"}};
  for (const auto& c : opacities)
    EXPECT_NE(marker("circle", 0, 0, 5, 1.5, c.opacity).find("fill-opacity=\"" + std::string(c.text) + "\""),
              std::string::npos);
  // Filled shapes write the stroke width as given, while line shapes fall back to 1.50 when it is
  // zero, negative or NaN, since without a stroke nothing of them would be visible.
  const struct {
    double width;
    std::string_view filled, lines;
  } widths[] = {{-0.004, "-0.00", "1.50"}, {kNaN, "0.00", "1.50"}, {0, "0.00", "1.50"}, {2.345, "2.35", "2.35"}};
  for (const auto& c : widths) {
    EXPECT_NE(marker("square", 0, 0, 5, c.width).find("stroke-width=\"" + std::string(c.filled) + "\"/>"),
              std::string::npos);
    for (std::string_view shape : {"plus", "cross", "x"})
      EXPECT_NE(marker(shape, 0, 0, 5, c.width).find("stroke-width=\"" + std::string(c.lines) + "\""),
                std::string::npos);
  }
}

TEST(ScatterKit, ThreeDecimalForm) {
  // Exact ties go to the even digit here, unlike in the two-decimal form: 1.0625 gives 1.062 and
  // 1.1875 gives 1.188. A negative value that rounds to zero keeps its sign.
  const struct {
    double v;
    std::string_view want;
  } cases[] = {
      {2.0, "2.000"},       {-1.0, "-1.000"},      {0.0, "0.000"},     {-0.0, "-0.000"},
      {-0.0001, "-0.000"},  {1.0625, "1.062"},     {1.1875, "1.188"},  {0.0005, "0.001"},  // 0.0005 lies above
      {1e20, "100000000000000000000.000"}, {kNaN, "NaN"}, {kInf, "inf"}, {-kInf, "-inf"},
  };
  for (const auto& c : cases) {
    std::string out;
    push_fixed3(out, c.v);
    EXPECT_EQ(out, c.want) << c.v;
  }
}

TEST(ScatterKit, ColourRamp) {
  const RampStop two[] = {{0.0, 0x000000}, {1.0, 0xff0080}};
  // Channels are mixed one by one: red is 255 / 2 = 127.5, so 128 or 0x80, and blue is 128 / 2 =
  // 64 or 0x40.
  EXPECT_EQ(ramp_colour(two, 0.5, 0x123456), 0x800040u);  // 127.5 rounds away from zero
  EXPECT_EQ(ramp_colour(two, kNaN, 0x123456), 0x123456u);
  EXPECT_EQ(ramp_colour(two, 0.0, 0), 0x000000u);
  EXPECT_EQ(ramp_colour(two, 1.0, 0), 0xff0080u);
  // Two stops at one position leave a gap of zero width; the first one wins there.
  const RampStop coincident[] = {{0.0, 0x111111}, {0.0, 0x222222}, {1.0, 0x333333}};
  EXPECT_EQ(ramp_colour(coincident, 0.0, 0), 0x111111u);
  EXPECT_EQ(clamp_unit(-2), 0.0);
  EXPECT_EQ(clamp_unit(3), 1.0);
  // NaN passes through the clamp, so a ramp lookup after it can still choose its fallback colour.
  EXPECT_TRUE(std::isnan(clamp_unit(kNaN)));
}

TEST(ScatterKit, ScaledFitsInDataUnits) {
  // A parabola over epoch seconds: unscaled normal equations lose it.
  std::vector<double> xs, ys;
  for (int k = 0; k < 5; ++k) {
    xs.push_back(1.7e9 + 60.0 * k);
    ys.push_back(3.0 * k * k - 2.0 * k + 7.0);
  }
  const UnitScale s = unit_scale_of(xs);
  std::vector<double> ts;
  for (double x : xs) ts.push_back(s(x));
  const auto q = least_squares_quadratic(ts, ys);
  ASSERT_TRUE(q);
  // The fit was made over scaled x, so it has to be evaluated at s(x), not at x itself.
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(q->at(s(xs[i])), ys[i], 1e-6);
  // Back in data units: k = (x - 1.7e9) / 60.
  const QuadraticFit d = in_data_units(*q, s);
  // With k = (x - 1.7e9) / 60 the term 3 k^2 becomes 3 / 3600 per squared second.
  EXPECT_NEAR(d.c2, 3.0 / 3600.0, 1e-12);

  const std::vector<double> lx = {0, 1, 2}, ly = {1, 3, 5};
  const UnitScale ls = unit_scale_of(lx);
  std::vector<double> lt;
  for (double x : lx) lt.push_back(ls(x));
  const LineFit l = in_data_units(*least_squares_line(lt, ly), ls);
  // The points lie on y = 2x + 1, and converting back from scaled x must return these numbers
  // exactly.
  EXPECT_EQ(l.slope, 2.0);
  EXPECT_EQ(l.intercept, 1.0);

  // x equal up to rounding: no fit.
  const std::vector<double> same = {123.456, 123.456, 123.456}, vs = {1, 2, 3};
  const UnitScale ss = unit_scale_of(same);
  std::vector<double> st;
  for (double x : same) st.push_back(ss(x));
  // Without a spread in x no slope is determined, so both fits return an empty result rather than
  // divide by almost nothing.
  EXPECT_FALSE(least_squares_line(st, vs));
  EXPECT_FALSE(least_squares_quadratic(st, vs));
}

TEST(ScatterKit, FitsKeepASmallSpreadOnALargeOffset) {
  // Measurements near 1e9 that rise by 1e-3 per step (and bend by 1e-4):
  // the fits take v about a value of its own, so the offset cancels.
  std::vector<double> ts, line, bend;
  for (int k = 0; k <= 20; ++k) {
    // t already runs from 0 to 1, so this test needs no scaling of x.
    const double t = k / 20.0;
    ts.push_back(t);
    line.push_back(1e9 + 0.02 * t);
    bend.push_back(1e9 + 0.002 * t * t - 0.01 * t);
  }
  const auto l = least_squares_line(ts, line);
  ASSERT_TRUE(l);
  // Doubles near 1e9 lie about 1.2e-7 apart, so the data themselves are rounded by up to half of
  // that. The tolerances, 2e-7 here and 2e-6 for c2, leave room for it.
  EXPECT_NEAR(l->slope, 0.02, 0.02 * 1e-5);
  const auto q = least_squares_quadratic(ts, bend);
  ASSERT_TRUE(q);
  EXPECT_NEAR(q->c2, 0.002, 0.002 * 1e-3);
  EXPECT_NEAR(q->c1, -0.01, 0.01 * 1e-3);
  EXPECT_NEAR(q->c0, 1e9, 1e-6);
}
