/*
 * Follows the ridgeline chart from raw values to drawn axes. Small hand-made inputs go through
 * ridgeline_group_densities, and its result carries the labels, groups, sampled curves and layout
 * numbers that the checks then read. The curve-height and axis tests fill in that result by hand
 * instead, so that the expected numbers can be worked out on paper. The result is optional: input
 * with no usable value gives an empty one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/statistical/common/density_kit.hpp"
#include "plot/statistical/ridgeline/common.hpp"
#include "plot/statistical/ridgeline/densities.hpp"
#include "plot/statistical/ridgeline/renderers.hpp"

using namespace zq::plot;

namespace {

struct Input {
  std::vector<double> values;
  std::vector<std::string> labels;
  RidgelineOptions options() const {
    RidgelineOptions o;
    o.values = values;
    o.labels = labels;
    return o;
  }
};

// The values climb slowly in cycles of nine, so a strided sample differs from the full data and a
// density taken over the wrong set would show.
Input one_category(size_t n) {
  Input in;
  for (size_t i = 0; i < n; ++i) {
    in.values.push_back(static_cast<double>(i % 9) * 0.7 + 0.01 * static_cast<double>(i));
    in.labels.push_back("a");
  }
  return in;
}

TEST(RidgelineDensities, PairsAndOrder) {
  Input in{{5, 1, 7}, {"a", "b"}};
  auto d = ridgeline_group_densities(in.options());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->labels, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d->groups[0], std::vector<double>{5});  // the third value has no label

  // Group a holds 5 and 7 and group b holds 1, so ascending order puts b first. The values must
  // move with their labels, which is why groups[1] is now that of a.
  Input asc{{5, 1, 7}, {"a", "b", "a"}};
  auto o = asc.options();
  o.sort_order = "asc";
  d = ridgeline_group_densities(o);
  EXPECT_EQ(d->labels, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(d->groups[1], (std::vector<double>{5, 7}));

  Input alpha{{1, 2, 3}, {"b", "a", "c"}};
  o = alpha.options();
  o.sort_order = "alpha_desc";
  EXPECT_EQ(ridgeline_group_densities(o)->labels, (std::vector<std::string>{"c", "b", "a"}));

  // NaN and infinity are both dropped, which leaves nothing to draw, just as a label without a
  // value does.
  Input none{{std::nan(""), INFINITY}, {"a", "b"}};
  EXPECT_FALSE(ridgeline_group_densities(none.options()));
  EXPECT_FALSE(ridgeline_group_densities(Input{{}, {"a"}}.options()));
}

TEST(RidgelineDensities, StridedSampleIsAPlainMean) {
  EXPECT_EQ(collect_strided_samples(std::vector<double>{0, 1, 2, 3, 4}, 2), (std::vector<double>{0, 2, 4}));
  EXPECT_TRUE(collect_strided_samples(std::vector<double>{}, 3).empty());
  for (size_t n : {40u, 41u, 4000u}) {
    const Input in = one_category(n);
    const auto d = ridgeline_group_densities(in.options());
    ASSERT_TRUE(d);
    // The stride rounds up so that at most 40 values remain. For 41 values it is 80 / 40 = 2 and
    // keeps 21; for 4000 it is 4039 / 40 = 100 and keeps 40.
    const size_t stride = n <= 40 ? 1 : (n + 39) / 40;
    const auto sample = collect_strided_samples(in.values, stride);
    EXPECT_EQ(sample.size(), n == 41 ? 21u : (n == 40 ? 40u : 40u));
    // The bandwidth comes from the sample, not from all the values; the density must use the same
    // one to match.
    const double h = auto_bandwidth(sample);
    ASSERT_EQ(d->grid.size(), 60u);
    for (size_t k = 0; k < d->grid.size(); k += 7)  // no factor of the stride
      EXPECT_DOUBLE_EQ(d->densities[0][k], kernel_mean(sample, 1, d->grid[k], h)) << n;
  }
}

TEST(RidgelineDensities, OneValueBump) {
  Input in{{3.0}, {"a"}};
  auto o = in.options();
  o.grid_points = 41;  // the middle grid point falls on the value
  const auto d = ridgeline_group_densities(o);
  ASSERT_TRUE(d);
  // The expected height is 1 / sqrt(2 pi), the peak of a normal kernel of width 1 over a single
  // value.
  EXPECT_NEAR(d->densities[0][20], 0.3989422804014327, 1e-9);  // h = 1
  // Equal values have no spread, so a bandwidth taken from the spread alone would be zero.
  Input equal{{2.0, 2.0, 2.0}, {"a", "a", "a"}};
  const auto e = ridgeline_group_densities(equal.options());
  EXPECT_GT(e->max_density, 0.3);  // a bump, not a flat ridge
}

// The expected sizes agree with a step of 476 / (categories + overlap) and a ridge of step x (1 +
// overlap), both cut to whole pixels: two categories at 0.5 give 476 / 2.5 = 190 and 190 x 1.5 =
// 285. An overlap of 5 gives the sizes of 2, and -1 those of 0. The step and the ridge stay at 1
// or more even with a thousand rows.
struct LayoutCase {
  size_t categories;
  double overlap;
  int32_t row_step;
  int32_t ridge_height;
  int32_t first_baseline;
};

class RidgelineLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RidgelineLayout, TopRidgeStaysInside) {
  const LayoutCase c = GetParam();
  Input in;
  for (size_t i = 0; i < c.categories; ++i) {
    in.values.push_back(static_cast<double>(i));
    // A label of its own for every value makes the number of groups equal the number of
    // categories.
    in.labels.push_back("c" + std::to_string(i));
  }
  auto o = in.options();
  o.overlap = c.overlap;
  const auto d = ridgeline_group_densities(o);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->row_step, c.row_step);
  EXPECT_EQ(d->ridge_height, c.ridge_height);
  EXPECT_EQ(ridgeline_baseline(*d, 0), c.first_baseline);
  EXPECT_GE(ridgeline_baseline(*d, 0) - d->ridge_height, d->top);
  if (c.row_step > 1) EXPECT_LE(ridgeline_baseline(*d, c.categories - 1), d->plot_bottom);  // else rows run out
  EXPECT_EQ(d->plot_width, c.categories < 2 ? 750 : 640);
}

INSTANTIATE_TEST_SUITE_P(Cases, RidgelineLayout,
                         ::testing::Values(LayoutCase{1, 0.5, 317, 475, 475}, LayoutCase{2, 0.5, 190, 285, 285},
                                           LayoutCase{5, 0.5, 86, 129, 129}, LayoutCase{1, 5.0, 158, 474, 474},
                                           LayoutCase{1, -1.0, 476, 476, 476}, LayoutCase{2, 0.0, 238, 238, 238},
                                           LayoutCase{1000, 0.5, 1, 1, 1}));

TEST(RidgelineShared, CurveHeightAtAValue) {
  // Four curve points over 0 to 3 put one on each whole x. At 1.5 the density is halfway between 1
  // and 2, so the height is 1.5 / 2 x 100 = 75. An x outside the range takes the nearest end of
  // the curve, and NaN stays on the baseline.
  RidgelineDensities d;
  d.x_min = 0;
  d.x_max = 3;
  d.x_span = 3;
  d.max_density = 2;
  d.ridge_height = 100;
  const std::vector<double> curve{0, 1, 2, 1};
  EXPECT_DOUBLE_EQ(ridgeline_curve_y_at(d, curve, 1.5, 200).height, 75.0);
  EXPECT_DOUBLE_EQ(ridgeline_curve_y_at(d, curve, 2.0, 200).y, 100.0);
  EXPECT_DOUBLE_EQ(ridgeline_curve_y_at(d, curve, -5.0, 200).height, 0.0);
  EXPECT_DOUBLE_EQ(ridgeline_curve_y_at(d, curve, 9.0, 200).height, 50.0);
  EXPECT_DOUBLE_EQ(ridgeline_curve_y_at(d, curve, std::nan(""), 200).y, 200.0);
}

TEST(RidgelineStyles, WordsAndPairs) {
  EXPECT_EQ(parse_ridgeline_variant("q"), RidgelineStyle::Quartiles);
  EXPECT_EQ(parse_ridgeline_variant("no_overlap"), RidgelineStyle::Spaced);
  EXPECT_EQ(parse_ridgeline_variant("neon"), RidgelineStyle::Deluxe);
  EXPECT_EQ(parse_ridgeline_variant("premium"), RidgelineStyle::Deluxe);
  EXPECT_EQ(parse_ridgeline_variant("Basic"), RidgelineStyle::Basic);
  EXPECT_EQ(parse_ridgeline_variant(" rug"), RidgelineStyle::Basic);
  // The first two ridges share pair 0 and ridge i after them takes pair i - 1, so seven ridges use
  // six pairs.
  std::vector<size_t> pairs;
  for (size_t i = 0; i < 7; ++i) pairs.push_back(deluxe_ridge_pair(i, 7));
  EXPECT_EQ(pairs, (std::vector<size_t>{0, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(deluxe_ridge_pair(0, 1), 0u);
}

}  // namespace

namespace {

TEST(RidgelineShared, AxesTicksAndGridlines) {
  RidgelineDensities d;
  d.plot_width = 600;
  d.plot_bottom = 476;
  RidgelineOptions o;
  std::string out;
  // The three numbers are start, span and end: -1.2 + 2.4 = 1.2. Six steps of 0.4 cover them,
  // hence the seven ticks.
  d.x_axis = ridgeline_x_axis(d, {-1.2, 2.4, 1.2}, 900);
  ridgeline_draw_axes(out, o, d);
  auto ticks = [&out] {
    std::vector<std::string> texts;
    for (size_t at = out.find("class=\"zq-xt\">"); at != std::string::npos;
         at = out.find("class=\"zq-xt\">", at + 1)) {
      // The marker searched for is 14 characters long, so this is where the tick's text starts.
      const size_t from = at + 14;
      texts.push_back(out.substr(from, out.find('<', from) - from));
    }
    return texts;
  };
  EXPECT_EQ(ticks(), (std::vector<std::string>{"-1.20", "-0.80", "-0.40", "0.00", "0.40", "0.80", "1.20"}));
  EXPECT_EQ(out.find("zq-gl"), std::string::npos);
  // Billions take the general axis: whole steps with a suffix.
  out.clear();
  // The range ends at 1.11e10; the ticks go outward to whole steps of 5B, from -5B to 15B.
  d.x_axis = ridgeline_x_axis(d, {-1.9e9, 1.3e10, -1.9e9 + 1.3e10}, 900);
  ridgeline_draw_axes(out, o, d);
  EXPECT_EQ(ticks(), (std::vector<std::string>{"-5B", "0", "5B", "10B", "15B"}));
  d.x_axis = ridgeline_x_axis(d, {-1.2, 2.4, 1.2}, 900);
  o.gridlines = true;
  out.clear();
  ridgeline_draw_axes(out, o, d);
  // A gridline comes right before the text of its tick, at the same x, and runs from 0 down to
  // plot_bottom.
  EXPECT_NE(out.find("<line x1=\"130\" y1=\"0\" x2=\"130\" y2=\"476\" stroke=\"#e2e8f0\" stroke-width=\"0.5\" "
                     "class=\"zq-gl\"/><text x=\"130\""),
            std::string::npos);
}

}  // namespace
