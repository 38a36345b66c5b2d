// The native window's value axis and the 2D geometry on it, headless: the
// range and tick texts, the projected points, the element rectangles and the
// bars the native painter draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/default/native_painters.hpp"
#include "viewer/value_scale.hpp"
#include "viewer/viewer_logic.hpp"

using namespace zq;
using viewer::ValueRange;
using viewer::viewer_value_scale;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::string> texts(const viewer::ViewerScale& s) {
  std::vector<std::string> out;
  for (const auto& t : s.ticks) out.push_back(t.text);
  return out;
}

struct Recorder final : viewer::Painter {
  struct Shape {
    char kind;
    viewer::Point a, b;
    std::string text;
  };
  std::vector<Shape> shapes;
  void circle_filled(viewer::Point c, float, viewer::Rgba) override { shapes.push_back({'c', c, c, {}}); }
  void line(viewer::Point a, viewer::Point b, float, viewer::Rgba) override { shapes.push_back({'l', a, b, {}}); }
  void rect_filled(viewer::Point a, viewer::Point b, viewer::Rgba) override { shapes.push_back({'r', a, b, {}}); }
  void rect_stroke(viewer::Point a, viewer::Point b, float, viewer::Rgba) override { shapes.push_back({'s', a, b, {}}); }
  void text(viewer::Point at, viewer::TextAnchor, std::string_view t, float, viewer::Rgba) override {
    shapes.push_back({'t', at, at, std::string(t)});
  }
  std::vector<Shape> of(char kind) const {
    std::vector<Shape> out;
    for (const auto& s : shapes)
      if (s.kind == kind) out.push_back(s);
    return out;
  }
};

const std::vector<viewer::Rgba> kPalette{{1, 0, 0, 255}};
const plot::PlotRect kPlot{40, 20, 640, 420};  // 600 x 400

Recorder paint(void (*painter)(const plot::ChartPaintInput*), const std::vector<double>& values,
               const viewer::ViewerScale& scale, bool vertical = true) {
  static std::vector<size_t> order;
  static const std::vector<std::string> labels = {"a", "b", "c", "d", "e"};
  order.clear();
  for (size_t i = 0; i < values.size(); ++i) order.push_back(i);
  Recorder r;
  plot::ChartPaintInput in;
  in.painter = &r;
  in.palette = kPalette;
  in.values = values;
  in.visible = order;
  in.labels = labels;
  in.rect = kPlot;
  in.max_value = scale.range.hi;
  in.range = scale.range;
  in.vertical = vertical;
  painter(&in);
  return r;
}

bool inside_plot(viewer::Point p) {
  return p.x >= kPlot.min_x && p.x <= kPlot.max_x && p.y >= kPlot.min_y && p.y <= kPlot.max_y;
}

}  // namespace

// Data the window's own ticks read truly keep them, texts and all.
TEST(ViewerScale, OwnTicksKeptWhereTheyReadTheData) {
  struct Case {
    std::vector<double> values;
    double top;
    std::vector<std::string> ticks;
  } cases[] = {
      {{1, 2, 3}, 3, {"0.0", "0.6", "1.2", "1.8", "2.4", "3.0"}},
      {{0.5, 0.2}, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {{kNaN, kInf, -kInf}, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // no finite value
      {{10, kInf, 40}, 40, {"0.0", "8.0", "16.0", "24.0", "32.0", "40.0"}},   // from the finite values
  };
  for (const Case& c : cases) {
    const auto s = viewer_value_scale(c.values);
    EXPECT_TRUE(s.kept) << c.top;
    EXPECT_EQ(s.range.lo, 0.0);
    EXPECT_EQ(s.range.hi, c.top);
    EXPECT_EQ(texts(s), c.ticks);
  }
}

// Negative, tiny and huge values get the general axis over the finite
// values: zero on it, the data inside, distinct texts that are numbers.
TEST(ViewerScale, GeneralAxisCoversEveryFiniteValue) {
  const std::vector<std::vector<double>> cases = {
      {-5, -10}, {-500, 20, 1000}, {0.001, 0.002, 0.004}, {1e-9, 3e-9}, {2e12, 5e12}, {1e308, -1e308}, {kNaN, -3, kInf}};
  for (const auto& values : cases) {
    const auto s = viewer_value_scale(values);
    EXPECT_FALSE(s.kept) << values[0];
    EXPECT_LE(s.range.lo, 0.0);
    EXPECT_GE(s.range.hi, 0.0);
    ASSERT_GE(s.ticks.size(), 3u);
    for (size_t k = 0; k < s.ticks.size(); ++k) {
      const std::string& t = s.ticks[k].text;
      EXPECT_EQ(t.find("inf"), std::string::npos) << t;
      EXPECT_EQ(t.find("nan"), std::string::npos) << t;
      EXPECT_LE(t.size(), 9u) << t;  // fits a margin
      if (k > 0) {
        EXPECT_GT(s.ticks[k].fraction, s.ticks[k - 1].fraction);
        EXPECT_NE(t, s.ticks[k - 1].text);
      }
    }
    // Tiny values fill the plot rather than a sliver of it.
    double top = 0;
    for (double v : values)
      if (std::isfinite(v)) top = std::max(top, std::fabs(v));
    if (top < 1) EXPECT_LT(s.range.hi - s.range.lo, 20 * top);
  }
}

// Points sit at their slots and inside the plot; a missing value keeps its
// slot with a NaN point, so the next value stays at its own label.
TEST(ViewerScale, ProjectionKeepsSlotsAndThePlot) {
  const std::vector<double> values = {1, kNaN, 3};
  const std::vector<size_t> order = {0, 1, 2};
  const auto s = viewer_value_scale(values);
  const auto pts = viewer::project_chart_values(values, order, s.range, kPlot, true);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(std::isnan(pts[1].x) && std::isnan(pts[1].y));
  EXPECT_FLOAT_EQ(pts[2].x, 640);  // the 3 at the third label, not the second
  EXPECT_FLOAT_EQ(pts[2].y, 20);
  // On the window's own range the points are the ones it always drew.
  const auto old = viewer::project_chart_values(values, order, 3.0, kPlot, true);
  EXPECT_EQ(pts[0].x, old[0].x);
  EXPECT_EQ(pts[0].y, old[0].y);
  for (const auto& values2 : {std::vector<double>{1e308, -1e308}, std::vector<double>{-5, 7, 100}}) {
    const auto s2 = viewer_value_scale(values2);
    for (bool vertical : {true, false})
      for (const auto& p : viewer::project_chart_values(values2, std::vector<size_t>{0, 1}, s2.range, kPlot, vertical))
        EXPECT_TRUE(inside_plot(p)) << p.x << "," << p.y;
  }
}

// Bars rise from or hang below the zero line inside the plot, a tiny value is
// a pixel at least, a missing value has no bar but keeps its label; hover
// and box selection answer with the same rectangles.
TEST(ViewerScale, BarsStandOnTheZeroLine) {
  const std::vector<double> values = {-10, 5, 1e-9, kNaN, 0};
  const auto s = viewer_value_scale(values);
  const float zero = 420 - static_cast<float>(s.range.fraction(0.0)) * 400;
  const Recorder r = paint(plot::bar_paint_native, values, s);
  const auto bars = r.of('r');
  ASSERT_EQ(bars.size(), 4u);  // no bar for the NaN
  for (const auto& b : bars) {  // each in its band, the outer ones too
    EXPECT_GE(std::min(b.a.x, b.b.x), 40);
    EXPECT_LE(std::max(b.a.x, b.b.x), 640);
  }
  EXPECT_EQ(r.of('t').size(), 5u);  // every label kept
  EXPECT_FLOAT_EQ(bars[0].b.y, zero);  // hangs from the zero line ...
  EXPECT_GT(bars[0].a.y, zero);       // ... downwards
  EXPECT_LE(bars[0].a.y, 420);
  EXPECT_FLOAT_EQ(bars[1].b.y, zero);
  EXPECT_LT(bars[1].a.y, zero);
  EXPECT_GE(bars[1].a.y, 20);
  EXPECT_NEAR(std::fabs(bars[2].a.y - bars[2].b.y), 1.0f, 1e-3);  // 1e-9: a pixel
  EXPECT_FLOAT_EQ(bars[3].a.y, bars[3].b.y);                      // 0: no height
  const plot::PlotRect hang = viewer::element_rect(0, -10, values.size(), s.range, kPlot, true);
  EXPECT_LT(hang.min_y, zero + 1);
  EXPECT_GT(hang.max_y, bars[0].a.y - 1);

  const Recorder side = paint(plot::bar_paint_native, values, s, false);
  const float zero_x = 40 + static_cast<float>(s.range.fraction(0.0)) * 600;
  const auto left = side.of('r')[0];
  EXPECT_FLOAT_EQ(std::max(left.a.x, left.b.x), zero_x);  // from the zero line leftwards
  EXPECT_LT(std::min(left.a.x, left.b.x), zero_x);
  EXPECT_GE(std::min(left.a.x, left.b.x), 40);
}

// Positive data that fits draws exactly what the window drew before.
TEST(ViewerScale, PositiveDataKeepsItsShapes) {
  const std::vector<double> values = {1, 2, 4};
  const auto s = viewer_value_scale(values);
  ASSERT_TRUE(s.kept);
  for (auto painter : {plot::bar_paint_native, plot::line_paint_native, plot::scatter_paint_native}) {
    Recorder with_range = paint(painter, values, s);
    Recorder without;
    std::vector<size_t> order = {0, 1, 2};
    plot::ChartPaintInput in;
    in.painter = &without;
    in.palette = kPalette;
    in.values = values;
    in.visible = order;
    static const std::vector<std::string> labels = {"a", "b", "c", "d", "e"};
    in.labels = labels;
    in.rect = kPlot;
    in.max_value = 4;
    painter(&in);
    ASSERT_EQ(with_range.shapes.size(), without.shapes.size());
    for (size_t i = 0; i < without.shapes.size(); ++i) {
      EXPECT_EQ(with_range.shapes[i].a.x, without.shapes[i].a.x);
      EXPECT_EQ(with_range.shapes[i].a.y, without.shapes[i].a.y);
      EXPECT_EQ(with_range.shapes[i].b.y, without.shapes[i].b.y);
    }
  }
}

// The line breaks at a missing value; its neighbours keep their markers.
TEST(ViewerScale, LineBreaksAtAMissingValue) {
  const std::vector<double> values = {1, kNaN, 3, 2};
  const Recorder r = paint(plot::line_paint_native, values, viewer_value_scale(values));
  EXPECT_EQ(r.of('c').size(), 3u);
  EXPECT_EQ(r.of('l').size(), 1u);  // only 3 to 2
  for (const auto& shape : r.shapes) EXPECT_TRUE(std::isfinite(shape.a.x) && std::isfinite(shape.a.y));
}
