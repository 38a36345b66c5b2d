// The radar frame's number and point rules, the NaN cases the Python layer
// cannot send, and the command's fallbacks without a diagnostics scope.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bindings/commands/charts/radar_command.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const std::vector<std::string> kAbc = {"A", "B", "C"};

std::string svg_part(const std::string& page) {
  const size_t a = page.find("<svg");
  return page.substr(a, page.find("</svg>") - a);
}

}  // namespace

TEST(RadarKit, WholeNumberForm) {
  const struct {
    double v;
    const char* want;
  } cases[] = {{2.5, "2"}, {3.5, "4"}, {-0.4, "-0"}, {72, "72"}, {5e9, "5000000000"}, {1e20, "100000000000000000000"},
               {-7.5, "-8"}, {kNaN, "NaN"}, {kInf, "inf"}, {-kInf, "-inf"}};
  for (const auto& c : cases) {
    std::string out;
    push_fixed0(out, c.v);
    EXPECT_EQ(out, c.want) << c.v;
  }
}

TEST(RadarKit, RingValues) {
  const struct {
    double v;
    const char* want;
  } cases[] = {{3, "3"}, {0.6000000000000001, "0.60"}, {5e9, "5000000000"}, {kNaN, "0.00"}, {-2.345, "-2.35"}};
  for (const auto& c : cases) {
    std::string out;
    push_radar_ring_value(out, c.v);
    EXPECT_EQ(out, c.want) << c.v;
  }
}

TEST(RadarKit, RadialGradientElement) {
  std::string out;
  const GradientStop stops[] = {{"0%", 0x6366f1, "0.85"}, {"100%", 0x6366f1, "0.05"}};
  svg_write_radial_gradient(out, "zq-rad-", 12, stops);
  EXPECT_EQ(out,
            "<radialGradient id=\"zq-rad-12\" cx=\"50%\" cy=\"50%\" r=\"50%\"><stop offset=\"0%\" "
            "stop-color=\"#6366f1\" stop-opacity=\"0.85\"/><stop offset=\"100%\" stop-color=\"#6366f1\" "
            "stop-opacity=\"0.05\"/></radialGradient>");
}

TEST(RadarKit, VertexRulesWithNaNAndInfinity) {
  const double a[] = {kNaN, 2, 4, 100};  // the surplus value raises the scale
  const double b[] = {kInf};
  const RadarSeries series[] = {{"", a}, {"", b}};
  RadarOptions o;
  o.axes = kAbc;
  o.series = series;
  RadarGeometry g = radar_standard_layout(o);
  EXPECT_EQ(g.max_value, kInf);  // NaN skipped, infinity kept
  std::vector<RadarPoint> points;
  radar_vertex_points(points, a, g, 0, 3);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].x, g.cx);
  EXPECT_EQ(points[0].y, g.cy);  // NaN at the centre
  radar_vertex_points(points, b, g, 0, 3);
  EXPECT_EQ(points[0].y, g.cy - g.radius);  // inf / inf is NaN: t = 1
  EXPECT_EQ(points[1].x, g.cx);              // missing values at the centre

  const double c[] = {kNaN, 0.5, -1};
  const RadarSeries only[] = {{"", c}};
  o.series = only;
  g = radar_standard_layout(o);
  EXPECT_EQ(g.max_value, 1);
  EXPECT_EQ(radar_reach(0.5, g), g.radius / 2);
}

TEST(RadarKit, FilledOrderPutsNaNTotalsLast) {
  const double a[] = {kNaN, 1, 2};
  const double b[] = {1, 1, 1};
  const double c[] = {5, 5, 10};
  const RadarSeries series[] = {{"a", a}, {"b", b}, {"c", c}};
  RadarOptions o;
  o.axes = kAbc;
  o.series = series;
  const std::string svg = svg_part(render_radar_filled(o));
  const size_t g0 = svg.find("<g data-series=\"0\">");
  const size_t g1 = svg.find("<g data-series=\"1\">");
  const size_t g2 = svg.find("<g data-series=\"2\">");
  EXPECT_LT(g2, g1);
  EXPECT_LT(g1, g0);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(RadarKit, StackedScaleSkipsNaNAndTakesNegativesAway) {
  const double a[] = {kNaN, 0, 2};
  const double b[] = {1, 1, 1};
  const RadarSeries series[] = {{"", a}, {"", b}};
  RadarOptions o;
  o.axes = kAbc;
  o.series = series;
  o.variant = RadarVariant::Stacked;
  // Totals 1, 1, 3: the rings read 0.60 .. 3.
  std::string svg = svg_part(dispatch_radar_style(o));
  EXPECT_NE(svg.find(">0.60</text>"), std::string::npos);
  EXPECT_NE(svg.find(">3</text>"), std::string::npos);
  // A negative value pulls its running sum inward: sums -3 and -2 on axis
  // 1, so the centre reads -4 and the zero ring is marked.
  const double c[] = {kNaN, -3, 2};
  const RadarSeries signed_series[] = {{"", c}, {"", b}};
  o.series = signed_series;
  svg = svg_part(dispatch_radar_style(o));
  EXPECT_NE(svg.find(">-4</text>"), std::string::npos);
  EXPECT_NE(svg.find(">4</text>"), std::string::npos);
  EXPECT_NE(svg.find("class=\"zq-zl\""), std::string::npos);
}

TEST(RadarKit, ExtremeCanvasSizesSaturate) {
  const double a[] = {1, 2, 3};
  const RadarSeries series[] = {{"x", a}, {"y", a}};
  RadarOptions o;
  o.axes = kAbc;
  o.series = series;
  o.width = std::numeric_limits<int32_t>::min();
  o.height = std::numeric_limits<int32_t>::max();
  for (RadarVariant v : {RadarVariant::Basic, RadarVariant::PolarBar, RadarVariant::Deluxe}) {
    o.variant = v;
    EXPECT_NE(dispatch_radar_style(o).find("</svg>"), std::string::npos);
  }
}

TEST(RadarCommand, FallbacksWithoutAScope) {
  // Unreadable text: every option absent, so nothing to draw.
  EXPECT_EQ(zq::charts::build_radar_chart_impl("{\"axes\": [\"a\", \"b\", \"c\"], \"fill_opacity\": 0.5}"), "");
  std::string json = "{\"axes\": [";
  for (int i = 0; i < 5000; ++i) json += i ? ",\"a\"" : "\"a\"";
  json += "], \"series\": [";
  for (int i = 0; i < 2001; ++i) json += i ? ",[]" : "[]";
  json += "]}";
  EXPECT_EQ(zq::charts::build_radar_chart_impl(json), "");
  EXPECT_NE(zq::charts::build_radar_chart_impl("{\"labels\": [\"a\", \"b\", \"c\"], \"values\": [1, 2, 3]}")
                .find("<g data-series=\"0\">"),
            std::string::npos);
}

// The cheap bound on the design's rings may only say "kept" where the full
// check keeps them.
TEST(RadarKit, DesignRingsBoundAgreesWithTheFullCheck) {
  const double cases[][3] = {{0, 1, 1},        {0, 0.1, 1},      {0, 0.09, 1},     {0, 99.75, 99.75},
                             {0, 9998.9, 9998.9}, {0, 5, 40},    {0, 3.99, 40},    {0, 1234.5678, 1234.5678},
                             {0, 7.77, 7.77},  {0, 1.000001, 1.000001}, {0, 4999.995, 4999.995}, {0, 0.5, 2.5}};
  int held = 0;
  for (const auto& c : cases) {
    const DataRange data{c[0], c[1]};
    if (!radar_design_rings_hold(data, c[2])) continue;
    ++held;
    ValueAxisRequest q;
    q.data = data;
    q.baseline = true;
    q.proposal = {0.0, c[2], 5, push_radar_ring_value};
    q.target_count = 5;
    EXPECT_TRUE(value_axis_checked_in_full(q).kept) << c[1] << " of " << c[2];
  }
  EXPECT_GE(held, 8);
  EXPECT_FALSE(radar_design_rings_hold({-1, 5}, 5));
  EXPECT_FALSE(radar_design_rings_hold({0, 9999}, 9999));
  EXPECT_FALSE(radar_design_rings_hold({0, 6}, 5));
  EXPECT_FALSE(radar_design_rings_hold({0, kInf}, kInf));
}

// The sector a point falls in, by its angle, and whether the outline through
// two reaches holds it: the first sector's shortcut agrees with the angle.
TEST(RadarKit, SectorsOfPoints) {
  for (const size_t n : {3u, 5u, 8u, 40u}) {
    RadarGeometry g;
    g.cx = 100;
    g.cy = 100;
    g.axis_count = n;
    for (size_t k = 0; k < n; ++k) {
      g.cos_a.push_back(std::cos(radar_axis_angle(k, n)));
      g.sin_a.push_back(std::sin(radar_axis_angle(k, n)));
    }
    for (int i = 0; i < 720; ++i) {
      const double a = i * 3.14159265358979 / 360 + 1e-3, r = 10 + i % 7;
      const RadarPoint q{g.cx + r * std::cos(a), g.cy - r * std::sin(a)};
      // Clockwise turns from the top, in sectors.
      const double turned = std::fmod(1.5707963267948966 - a + 4 * 3.14159265358979, 2 * 3.14159265358979);
      const size_t want = static_cast<size_t>(std::floor(turned / (2 * 3.14159265358979) * n)) % n;
      EXPECT_EQ(radar_sector_of(g, q), want) << n << " " << a;
    }
  }
  RadarGeometry g;
  g.axis_count = 4;  // axes up, right, down, left
  g.cos_a = {0, 1, 0, -1};
  g.sin_a = {1, 0, -1, 0};
  // The first sector's triangle from (0, 10) up to (10, 0) right.
  EXPECT_TRUE(radar_sector_holds(g, 0, 10, 10, {2, -2}));
  EXPECT_FALSE(radar_sector_holds(g, 0, 10, 10, {6, -6}));
  EXPECT_FALSE(radar_sector_holds(g, 0, 0, 10, {1, -1}));  // no triangle
}
