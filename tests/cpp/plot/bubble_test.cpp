// The NaN cases of the bubble styles, which the Python layer cannot send.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/bubble/frame.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::vector<double> kX{0, 1, 2};
const std::vector<double> kY{0, 1, 2};

// Three points on a diagonal, so a test varies only sizes and style. Sizes pair with points by
// index.
BubbleOptions with(const std::vector<double>& sizes, BubbleVariant v = BubbleVariant::Basic) {
  BubbleOptions o;
  o.x_values = kX;
  o.y_values = kY;
  o.sizes = sizes;
  o.variant = v;
  return o;
}

bool has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

}  // namespace

TEST(BubbleNaN, SizesGoLastAndTakeNoPartInTheRange) {
  const std::vector<double> s{kNaN, 1, 3};
  BubbleOptions o = with(s);
  // By default larger sizes come first. The NaN at index 0 goes last in this order and in the
  // ascending one, so it is not simply treated as the smallest or largest.
  EXPECT_EQ(bubble_extents(o)->order, (std::vector<size_t>{2, 1, 0}));
  o.sort_order = "asc";
  const BubbleExtents e = *bubble_extents(o);
  EXPECT_EQ(e.order, (std::vector<size_t>{1, 2, 0}));
  EXPECT_EQ(e.size_min, 1.0);
  EXPECT_EQ(e.size_max, 3.0);
  const std::string page = dispatch_bubble_style(o);
  // The point is still written, with radius 0, and its data-idx is its input index, not its place
  // in the sorted order.
  EXPECT_TRUE(has(page, "<circle data-idx=\"0\" data-y=\"0.00\" cx=\"112\" cy=\"420\" r=\"0.00\""));
  // A NaN size is drawn in the negative style.
  EXPECT_TRUE(has(dispatch_bubble_style(with(s, BubbleVariant::Negative)),
                  "data-s=\"0.00\" cx=\"104\" cy=\"420\" r=\"0.00\" fill=\"#6366f1\" fill-opacity=\"0.25\""));
}

TEST(BubbleNaN, ColourValueIsBlackAndOutOfTheScale) {
  const std::vector<double> s{1, 2, 3};
  const std::vector<double> c{kNaN, 1, 2};
  BubbleOptions o = with(s, BubbleVariant::Gradient);
  o.color_values = c;
  const std::string page = dispatch_bubble_style(o);
  // The card shows the missing value as 0.00, but the scale labels below must run from 1.00 to
  // 2.00; counting the NaN as 0 would lower the bottom label.
  EXPECT_TRUE(has(page, "<circle data-idx=\"0\" data-y=\"0.00\" data-c=\"0.00\""));
  EXPECT_TRUE(has(page, "fill=\"#000000\" fill-opacity=\"0.7\""));
  EXPECT_TRUE(has(page, ">2.00</text><text x=\"854\" y=\"442\" font-family=\"Arial,sans-serif\" font-size=\"10\" "
                        "fill=\"#8896aa\">1.00</text>"));
}

TEST(BubbleNaN, CoordinatesSitOnTheLeftAndBottomEdges) {
  // Each point lacks one coordinate, so each axis has a single finite value and a range of no
  // width. The missing x goes to the left edge at 56, the missing y to the bottom edge at 448.
  const std::vector<double> x{kNaN, 4}, y{2, kNaN}, s{1, 1};
  BubbleOptions o;
  o.x_values = x;
  o.y_values = y;
  o.sizes = s;
  const std::string page = dispatch_bubble_style(o);
  EXPECT_TRUE(has(page, "<circle data-idx=\"0\" data-y=\"2.00\" cx=\"56\""));
  EXPECT_TRUE(has(page, "cy=\"448\" r=\"4.00\""));
}

TEST(BubbleLimits, ExtremeSizesSaturate) {
  const std::vector<double> s{1, 2, 3};
  BubbleOptions o = with(s, BubbleVariant::Gradient);
  // Layout arithmetic on these limits must not overflow; the test asks only that a page comes
  // back. The height stays at its minimum for the second call as well.
  o.width = std::numeric_limits<int32_t>::min();
  o.height = std::numeric_limits<int32_t>::min();
  EXPECT_FALSE(dispatch_bubble_style(o).empty());
  o.variant = BubbleVariant::Negative;
  o.width = std::numeric_limits<int32_t>::max();
  EXPECT_FALSE(dispatch_bubble_style(o).empty());
}
