// The NaN cases of the lollipop styles, which the Python layer cannot send.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/lollipop/common.hpp"

using namespace zq::plot;

namespace {

// NaN can reach the renderers only from C++, so these cases feed it in directly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::vector<std::string> kAb = {"a", "b"};

// The labels come from the namespace-level kAb and the tests pass named vectors, so both outlive
// the returned options even if its fields only refer to them.
LollipopOptions with(const std::vector<double>& values, LollipopVariant v) {
  LollipopOptions o;
  o.labels = kAb;
  o.values = values;
  o.variant = v;
  return o;
}

bool has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

}  // namespace

TEST(LollipopNaN, ValuesStayOutOfTheScale) {
  const std::vector<double> v{kNaN, 2};
  const auto items = lollipop_apply_sort(with(v, LollipopVariant::Basic));
  // This must be an ASSERT, because the next lines dereference the result.
  ASSERT_TRUE(items);
  // The NaN takes no part in the range, so the one finite value, 2, is both its ends.
  EXPECT_EQ(items->min, 2.0);
  EXPECT_EQ(items->max, 2.0);
  // The NaN stem ends on the x axis and reads 0.00.
  const std::string basic = lollipop_render_basic(with(v, LollipopVariant::Basic));
  EXPECT_TRUE(has(basic, "data-y=\"0.00\" data-lbl=\"a\" x1=\"262\" y1=\"428\" x2=\"262\" y2=\"428\""));
}

TEST(LollipopNaN, DivergingMeanAndHighlight) {
  const std::vector<double> v{kNaN, 2};
  LollipopOptions o = with(v, LollipopVariant::Diverging);
  o.show_values = true;
  const std::string div = lollipop_render_diverging(o);
  // Unlike the scale, the mean does take in the NaN: 2 alone would read 2.00, while a NaN mean is
  // written as 0.00.
  EXPECT_TRUE(has(div, ">mean 0.00</text>"));
  EXPECT_FALSE(has(div, "#10b981"));  // every deviation NaN: red, zero length
  EXPECT_TRUE(has(div, "y1=\"235\" x2=\"268\" y2=\"235\""));
  // All NaN: the first item is highlighted; the scale is 0 to 1 everywhere.
  const std::vector<double> all{kNaN, kNaN};
  const std::string hl = lollipop_render_highlight(with(all, LollipopVariant::Highlight));
  // y 428 is the bottom of the plot, where the NaN stem above ends as well.
  EXPECT_TRUE(has(hl, "data-lbl=\"a\" cx=\"262\" cy=\"428\" r=\"7\""));
  EXPECT_FALSE(lollipop_render_circular(with(all, LollipopVariant::Circular)).empty());
  EXPECT_FALSE(lollipop_render_office(with(all, LollipopVariant::Office)).empty());
  EXPECT_FALSE(lollipop_render_cleveland(with(all, LollipopVariant::Cleveland)).empty());
}

TEST(LollipopNaN, OfficePanelMeanOnTheBottomEdge) {
  const std::vector<double> v{kNaN, 2};
  // Both items share one group, so the NaN reaches the mean of that panel.
  const std::vector<std::string> groups{"g", "g"};
  LollipopOptions o = with(v, LollipopVariant::Office);
  o.color_groups = groups;
  const std::string page = lollipop_render_office(o);
  EXPECT_TRUE(has(page, "y1=\"428\" x2=\"870.00\" y2=\"428\""));
}
