// Scatter styles on inputs a Python caller cannot send (NaN values), and the
// dispatcher.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/scatter/variant.hpp"
#include "support/regex_matches.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Returns the first fill inside each point's group, in page order and without the leading #. The
// lazy match is what stops at the first one.
std::vector<std::string> point_fills(const std::string& page) {
  return zq::test::matches(page, R"re(<g data-idx=[^>]*>.*?fill="#([0-9a-f]{6})")re");
}

// Cuts out the first drawing, without its closing tag, so that searches do not hit script or style
// text elsewhere in the page. A page without a drawing makes substr throw.
std::string svg_of(const std::string& page) {
  const size_t a = page.find("<svg"), b = page.find("</svg>");
  return page.substr(a, b - a);
}

ScatterOptions options(const std::vector<double>& x, const std::vector<double>& y, ScatterStyle style) {
  ScatterOptions o;
  o.x = x;
  o.y = y;
  o.style = style;
  return o;
}

}  // namespace

TEST(ScatterStyles, NaNColourValues) {
  // The NaN sits between the two ends of the range, so the end colours show that it did not
  // disturb the bounds.
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 2}, c = {0, kNaN, 10};
  const struct {
    ScatterStyle style;
    std::vector<std::string> want;
  } cases[] = {
      {ScatterStyle::Gradient, {"6366f1", "000000", "f43f5e"}},
      {ScatterStyle::Glow, {"22d3ee", "34d399", "34d399"}},
      {ScatterStyle::Nova, {"ff0080", "ff0080", "ff0080"}},
  };
  for (const auto& k : cases) {
    ScatterOptions o = options(x, y, k.style);
    o.color_values = c;
    EXPECT_EQ(point_fills(scatter_render_variant(o)), k.want) << static_cast<int>(k.style);
  }
  ScatterOptions o = options(x, y, ScatterStyle::Gradient);
  o.color_values = c;
  // The point's data attribute shows 0.00 for a NaN colour value.
  EXPECT_NE(scatter_render_variant(o).find(R"(data-y="1.00" data-c="0.00">)"), std::string::npos);
  // No usable value: the bar shows the untouched bounds.
  const std::vector<double> none = {kNaN, kNaN, kNaN};
  o.color_values = none;
  const std::string page = scatter_render_variant(o);
  EXPECT_EQ(point_fills(page), (std::vector<std::string>{"000000", "000000", "000000"}));
  EXPECT_NE(page.find(R"(fill="#8896aa">-184467440737095516.15</text>)"), std::string::npos);
  EXPECT_NE(page.find(R"(fill="#8896aa">184467440737095516.15</text>)"), std::string::npos);
}

TEST(ScatterStyles, NaNCoordinates) {
  const std::vector<double> x = {0, 5, 10, 3}, y = {0, 5, 10, kNaN};
  // Stellar: a NaN point is as far from the centre as can be.
  const std::string stellar = svg_of(scatter_render_variant(options(x, y, ScatterStyle::Stellar)));
  // The NaN y puts the point on the bottom edge, at 448, and writes it as 0.00.
  EXPECT_NE(stellar.find(R"(data-y="0.00"><circle cx="320" cy="448" r="5.00" fill="#d97706")"), std::string::npos);
  // Regression: the NaN point is drawn on the bottom edge but left out of the fit.
  ScatterOptions o = options(x, y, ScatterStyle::Regression);
  const std::string fit = svg_of(scatter_render_variant(o));
  EXPECT_NE(fit.find("y = 1.000x + 0.000   R\u00b2 = 1.000"), std::string::npos);
  EXPECT_EQ(fit.find("NaN"), std::string::npos);
}

TEST(ScatterStyles, DispatchAndWords) {
  EXPECT_EQ(scatter_parse_variant("categorical"), ScatterStyle::Categorical);
  // Words match by exact case, and unmatched ones give Basic.
  EXPECT_EQ(scatter_parse_variant("Categorical"), ScatterStyle::Basic);
  EXPECT_EQ(scatter_parse_variant("dark"), ScatterStyle::Stellar);
  EXPECT_EQ(scatter_parse_variant("symbol"), ScatterStyle::Basic);
  const std::vector<double> x = {0, 1}, y = {0, 1};
  // One group name for two points: a list shorter than the points is accepted and still brings up
  // the legend.
  const std::vector<std::string> groups = {"a"};
  ScatterOptions o = options(x, y, ScatterStyle::Basic);
  EXPECT_EQ(svg_of(scatter_render_variant(o)).find("data-legend"), std::string::npos);
  o.groups = groups;
  EXPECT_NE(scatter_render_variant(o).find(R"(<g data-legend="1" data-series="0">)"), std::string::npos);
  const std::vector<double> empty;
  // With no x values there are no points, whatever y holds, and the result is an empty string
  // instead of a page.
  EXPECT_EQ(scatter_render_variant(options(empty, y, ScatterStyle::Nova)), "");
}
