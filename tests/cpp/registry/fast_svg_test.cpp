#include "plot/default/fast_svg.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zq::plot;

namespace {
const std::vector<std::string> kPalette = {"#111", "#222"};

std::string run(ChartSvgFn fn, std::vector<double> values, bool vertical = true, int32_t w = 1000, int32_t h = 500) {
  std::string out;
  fn(out, values, kPalette, 10, w, h, 10, vertical);
  return out;
}
}  // namespace

TEST(FastSvg, LineAndScatterPoints) {
  EXPECT_EQ(run(line_render_svg_fast, {5}), "");
  EXPECT_EQ(run(scatter_render_svg_fast, {}), "");
  EXPECT_EQ(run(line_render_svg_fast, {0, 10}),
            "<circle cx=\"10\" cy=\"510\" r=\"3\" fill=\"#111\" stroke=\"white\" stroke-width=\"1\" "
            "class=\"interactive-point\" data-idx=\"0\"/>"
            "<line x1=\"10\" y1=\"510\" x2=\"1010\" y2=\"10\" stroke=\"#222\" stroke-width=\"2\" "
            "class=\"interactive-line\"/>"
            "<circle cx=\"1010\" cy=\"10\" r=\"3\" fill=\"#222\" stroke=\"white\" stroke-width=\"1\" "
            "class=\"interactive-point\" data-idx=\"1\"/>");
  // Horizontal: values along x from the left edge, points down y.
  EXPECT_NE(run(line_render_svg_fast, {5, 0}, false).find("<line x1=\"510\" y1=\"10\" x2=\"10\" y2=\"510\""),
            std::string::npos);
  // A value that is not finite keeps its slot and gets no mark: the line
  // breaks there and goes on from the next point.
  for (double missing : {NAN, INFINITY, -INFINITY}) {
    const std::string gap = run(line_render_svg_fast, {5, missing, 5, 5});
    EXPECT_EQ(count_of(gap, "<circle"), 3u) << missing;
    EXPECT_EQ(count_of(gap, "<line"), 1u) << missing;
    EXPECT_EQ(gap.find("data-idx=\"1\""), std::string::npos) << missing;
    EXPECT_EQ(count_of(run(scatter_render_svg_fast, {5, missing}), "<circle"), 1u) << missing;
  }
  EXPECT_EQ(run(scatter_render_svg_fast, {5}),
            "<circle cx=\"10\" cy=\"260\" r=\"4\" fill=\"#111\" stroke=\"white\" stroke-width=\"1\" "
            "class=\"interactive-point\" data-idx=\"0\"/>");
  // 2000 points in 900 pixels: every second one.
  const std::string many = run(scatter_render_svg_fast, std::vector<double>(2000, 1), true, 900);
  EXPECT_EQ(count_of(many, "<circle"), 1000u);
  EXPECT_NE(many.find("data-idx=\"1998\""), std::string::npos);
  EXPECT_EQ(many.find("data-idx=\"1\""), std::string::npos);
  EXPECT_EQ(count_of(run(scatter_render_svg_fast, {1, 2, 3}, true, 0), "<circle"), 1u);
}

TEST(FastSvg, Bars) {
  EXPECT_EQ(run(bar_render_svg_fast, {}), "");
  EXPECT_EQ(run(bar_render_svg_fast, {10}),
            "<rect x=\"210\" y=\"10\" width=\"600\" height=\"500\" fill=\"#111\" stroke=\"#ccc\" "
            "stroke-width=\"0.5\" class=\"interactive-bar\" data-idx=\"0\"/>");
  // A negative bar hangs from the base line (y 510); NaN gets no bar.
  const std::string odd = run(bar_render_svg_fast, {-5, NAN, 5, 0});
  EXPECT_NE(odd.find("x=\"60\" y=\"510\" width=\"150\" height=\"250\" fill=\"#111\""), std::string::npos);
  EXPECT_EQ(odd.find("data-idx=\"1\""), std::string::npos);
  EXPECT_EQ(count_of(odd, "<rect"), 3u);
  EXPECT_NE(odd.find("x=\"560\" y=\"260\" width=\"150\" height=\"250\" fill=\"#111\""), std::string::npos);
  const std::string side = run(bar_render_svg_fast, {-5, 5}, false);
  EXPECT_NE(side.find("<rect x=\"-490\" y=\"60\" width=\"500\" height=\"150\""), std::string::npos);
  EXPECT_NE(side.find("<rect x=\"10\" y=\"310\" width=\"500\" height=\"150\""), std::string::npos);
  // Each bar stands centred in its slot, the outer ones inside the plot.
  EXPECT_NE(run(bar_render_svg_fast, {1, 1}, true, 1000).find("<rect x=\"110\" y=\"460\" width=\"300\""),
            std::string::npos);
  // Colours cycle through the palette by element index.
  std::vector<double> twelve(12, 1);
  std::vector<std::string> ten;
  for (int i = 0; i < 10; ++i) ten.push_back("#c" + std::to_string(i));
  std::string out;
  bar_render_svg_fast(out, twelve, ten, 0, 1200, 100, 1, true);
  EXPECT_NE(out.find("fill=\"#c0\" stroke=\"#ccc\" stroke-width=\"0.5\" class=\"interactive-bar\" data-idx=\"10\""),
            std::string::npos);
  EXPECT_NE(out.find("fill=\"#c1\" stroke=\"#ccc\" stroke-width=\"0.5\" class=\"interactive-bar\" data-idx=\"11\""),
            std::string::npos);
}

// On an axis from -5 to 10 over 300 px the zero line stands 100 px above the
// plot's bottom (y 310): bars rise or hang from it, a tiny value is a pixel
// tall, and the line's points sit at the axis' fractions.
TEST(FastSvg, MarksOnAnAxisWithZeroInside) {
  const FastAxis axis{-5.0, 15.0};
  const std::vector<double> values = {10, -5, 1e-9, 0};
  std::string bars;
  bar_render_svg_on(bars, values, kPalette, 10, 400, 300, axis, true);
  EXPECT_NE(bars.find("y=\"10\" width=\"60\" height=\"200\""), std::string::npos) << bars;
  EXPECT_NE(bars.find("y=\"210\" width=\"60\" height=\"100\""), std::string::npos) << bars;
  EXPECT_NE(bars.find("y=\"209\" width=\"60\" height=\"1\""), std::string::npos) << bars;
  EXPECT_NE(bars.find("y=\"210\" width=\"60\" height=\"0\""), std::string::npos) << bars;
  std::string side;
  bar_render_svg_on(side, values, kPalette, 10, 300, 400, axis, false);
  EXPECT_NE(side.find("<rect x=\"110\" y=\"30\" width=\"200\""), std::string::npos) << side;
  EXPECT_NE(side.find("<rect x=\"10\" y=\"130\" width=\"100\""), std::string::npos) << side;
  std::string line;
  line_render_svg_on(line, values, kPalette, 10, 300, 300, axis, true);
  EXPECT_NE(line.find("<line x1=\"10\" y1=\"10\" x2=\"110\" y2=\"310\""), std::string::npos) << line;
  // The same axis from 0 gives the bytes of the entries without one.
  std::string plain, from_zero;
  const std::vector<double> two = {3, 7};
  bar_render_svg_fast(plain, two, kPalette, 10, 400, 300, 7, true);
  bar_render_svg_on(from_zero, two, kPalette, 10, 400, 300, FastAxis{0.0, 7.0}, true);
  EXPECT_EQ(plain, from_zero);
}
