/*
 * Checks the box plot code from numbers to markup: statistics of a sample, SVG written from given
 * statistics, style words and render plans, grouping and value ranges, and whole rendered pages.
 * The shape tests share one hand-set box on one canvas, so their expected pixels can be worked out
 * on paper. The page tests go through boxplot_render_variant and search the returned string for
 * fragments, so they depend on the spelling and order of attributes. The sort is tested apart from
 * the statistics, down to the sign of zeros and the place of NaN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/boxplot/stats.hpp"
#include "plot/statistical/boxplot/variant.hpp"
#include "plot/statistical/common/sort_order.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Rows of the table test fill this by position, so the field order is part of every row. lo and hi
// are the whisker ends, not the smallest and largest values of the sample.
struct Expected {
  double q1, median, q3, lo, hi, mean;
  size_t count;
  std::vector<double> outliers;
};

// The doubles may differ by a few units in the last place, but the outliers are compared as
// vectors, so their values and their order must match exactly.
void expect_stats(const BoxStats& s, const Expected& e) {
  EXPECT_DOUBLE_EQ(s.q1, e.q1);
  EXPECT_DOUBLE_EQ(s.median, e.median);
  EXPECT_DOUBLE_EQ(s.q3, e.q3);
  EXPECT_DOUBLE_EQ(s.whisker_low, e.lo);
  EXPECT_DOUBLE_EQ(s.whisker_high, e.hi);
  EXPECT_DOUBLE_EQ(s.mean, e.mean);
  EXPECT_EQ(s.count, e.count);
  EXPECT_EQ(s.outliers, e.outliers);
}

// The worked box: plot 50..430, axis 0..10, centre 200, half width 30.
ChartCanvas worked_canvas() {
  // One axis unit is 380 / 10 = 38 pixels and y grows downwards, so a value v lands at 430 - 38 *
  // v: the median 5 is at 240.
  ChartCanvas c;
  c.plot_top = 50;
  c.plot_height = 380;
  return c;
}

// Set by hand rather than computed, so a change in the quantile rule cannot move the shape tests.
// On the worked canvas q1 is at y 354, q3 at 164 and the whiskers end at 392 and 88. The outliers
// stay empty.
BoxStats worked_stats() {
  BoxStats s;
  s.q1 = 2;
  s.median = 5;
  s.q3 = 7;
  s.whisker_low = 1;
  s.whisker_high = 9;
  s.count = 20;
  s.mean = 4.5;
  return s;
}

// Fixes the centre, opacity, stroke width, index and axis, so a test varies only what it is about.
// The index 3 and the label come back as data-idx and data-lbl.
std::string shapes(const BoxStats& s, bool notch, int32_t hw = 30, uint32_t colour = 0x3b82f6,
                   std::string_view label = "a") {
  ChartCanvas c = worked_canvas();
  boxplot_write_shapes(c, 200, hw, s, colour, 0.28, 1.6, notch, label, 3, 0, 10, true);
  return c.out;
}

}  // namespace

// Quartiles interpolate between neighbours: for 2 and 4, q1 lies a quarter of the way up, at 2.5.
// Fences stand 1.5 box heights from the box. For 1, 2, 3, 4, 100 the box is 2 to 4 and the upper
// fence 7, so 100 is an outlier and the whisker stops at 4, yet mean 22 and count 5 still include
// it.
TEST(BoxStatsTest, Table) {
  const struct {
    std::vector<double> sample;
    Expected e;
  } cases[] = {
      {{}, {0, 0, 0, 0, 0, 0, 0, {}}},
      {{kNaN, kInf, -kInf}, {0, 0, 0, 0, 0, 0, 0, {}}},
      {{7}, {7, 7, 7, 7, 7, 7, 1, {}}},
      {{4, 2}, {2.5, 3, 3.5, 2, 4, 3, 2, {}}},
      {{100, 3, 1, 4, 2}, {2, 3, 4, 1, 4, 22, 5, {100}}},
      // The whisker never enters the box: nothing lies between the fence 3.75 and q1.
      {{0, 10, 10, 10}, {7.5, 10, 10, 7.5, 10, 7.5, 4, {0}}},
      // Fences -1 and 7: a value on the fence ends the whisker, NaN is ignored.
      {{1, 2, 3, 4, 7, kNaN}, {2, 3, 4, 1, 7, 3.4, 5, {}}},
      // Outliers ascending whatever the input order.
      {{50, 1, 2, 3, 4, -40, 5, 6, 7, 8, 9}, {2.5, 5, 7.5, 1, 9, 5, 11, {-40, 50}}},
  };
  for (const auto& c : cases) {
    // All rows fail on the same lines of expect_stats, so the trace prints the sample to tell them
    // apart.
    SCOPED_TRACE(testing::PrintToString(c.sample));
    expect_stats(boxplot_stats(c.sample), c.e);
  }
}

TEST(BoxStatsTest, QuantileAndNegativeZeroOrder) {
  const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The position is q * (n - 1): 0.0625 * 8 = 0.5 lies halfway between 1 and 2, and 0.9375 * 8 =
  // 7.5 halfway between 8 and 9.
  EXPECT_DOUBLE_EQ(sorted_quantile(v, 0.0625), 1.5);
  EXPECT_DOUBLE_EQ(sorted_quantile(v, 0.9375), 8.5);
  // An empty sample has no position to read and gives 0.
  EXPECT_EQ(sorted_quantile({}, 0.5), 0.0);
  // The stable total-order sort keeps -0.0 before 0.0 as given.
  std::vector<double> z = {0.0, kNaN, -0.0, -1.0};
  sort_values_nan_last(z);
  EXPECT_EQ(z[0], -1.0);
  // The two zeros compare equal, so a stable sort leaves them in input order, 0.0 first. Only
  // signbit can show this, since == holds for both.
  EXPECT_FALSE(std::signbit(z[1]));
  EXPECT_TRUE(std::signbit(z[2]));
  EXPECT_TRUE(std::isnan(z[3]));
}

TEST(BoxShapes, WorkedPlainBox) {
  // The whole string is compared, so the order of elements counts too. The median line comes last
  // because SVG paints later elements on top, and the box would otherwise cover it. Caps reach
  // half the half width, 15 each side, and the box height is 354 - 164 = 190.
  EXPECT_EQ(shapes(worked_stats(), false),
            "<line x1=\"200\" y1=\"88\" x2=\"200\" y2=\"164\" stroke=\"#6b7280\" stroke-width=\"1.4\"/>"
            "<line x1=\"200\" y1=\"354\" x2=\"200\" y2=\"392\" stroke=\"#6b7280\" stroke-width=\"1.4\"/>"
            "<line x1=\"185\" y1=\"88\" x2=\"215\" y2=\"88\" stroke=\"#6b7280\" stroke-width=\"1.4\"/>"
            "<line x1=\"185\" y1=\"392\" x2=\"215\" y2=\"392\" stroke=\"#6b7280\" stroke-width=\"1.4\"/>"
            "<rect data-idx=\"3\" data-lbl=\"a\" data-kv-Median=\"5.00\" data-kv-Q1=\"2.00\" data-kv-Q3=\"7.00\" "
            "data-kv-Min=\"1.00\" data-kv-Max=\"9.00\" data-kv-Mean=\"4.50\" data-kv-N=\"20\" data-kv-Outliers=\"0\" "
            "x=\"170\" y=\"164\" width=\"60\" height=\"190\" fill=\"#3b82f6\" fill-opacity=\"0.28\" rx=\"3\" "
            "stroke=\"#3b82f6\" stroke-width=\"1.60\"/>"
            "<line x1=\"170\" y1=\"240\" x2=\"230\" y2=\"240\" stroke=\"#3b82f6\" stroke-width=\"2.4\"/>");
}

TEST(BoxShapes, WorkedNotchedBox) {
  // The notch spans 1.57 * 5 / sqrt(20) = 1.755 either side of the median. Its upper end 6.755 is
  // 256.7 pixels up, cut to 256, which gives y 174; the lower end 3.245 is 123.3 up, cut to 123,
  // which gives 307. The waist at the median is 16 from the centre instead of 30.
  const std::string notched = shapes(worked_stats(), true);
  EXPECT_NE(notched.find("<polygon data-idx=\"3\" data-lbl=\"a\" data-kv-Median=\"5.00\" data-kv-Q1=\"2.00\" "
                         "data-kv-Q3=\"7.00\" data-kv-N=\"20\" points=\"170,164 230,164 230,174 216,240 230,307 "
                         "230,354 170,354 170,307 184,240 170,174\" fill=\"#3b82f6\" fill-opacity=\"0.28\" "
                         "stroke=\"#3b82f6\" stroke-width=\"1.60\"/>"),
            std::string::npos)
      << notched;
  // With two values the notch grows to 1.57 * 5 / sqrt(2) = 5.55 each side. It passes the box and
  // the plot edges, to y 30 and 450, and is not clamped to either.
  BoxStats two = worked_stats();
  two.count = 2;
  EXPECT_NE(shapes(two, true).find("230,30 216,240 230,450"), std::string::npos);
  // Below two values a notch is not drawn and the plain box takes its place. The Outliers
  // attribute tells the two apart, as the polygon expected above has none.
  for (size_t count : {size_t{0}, size_t{1}}) {
    BoxStats s = worked_stats();
    s.count = count;
    const std::string out = shapes(s, true);
    EXPECT_EQ(out.find("<polygon"), std::string::npos);
    EXPECT_NE(out.find("data-kv-Outliers=\"0\""), std::string::npos);
  }
  // half width 1: zero-length caps and an inset of 2 outside the box edges.
  const std::string thin = shapes(worked_stats(), true, 1);
  EXPECT_NE(thin.find("x1=\"200\" y1=\"88\" x2=\"200\" y2=\"88\""), std::string::npos);
  EXPECT_NE(thin.find("202,240"), std::string::npos);
  EXPECT_NE(thin.find("198,240"), std::string::npos);
}

TEST(BoxShapes, FlatBoxColourLabelAndOutliers) {
  BoxStats flat = worked_stats();
  // Both quartiles fall on y 430 - 4 * 38 = 278, where the box would have no height; it is drawn 2
  // high so that it stays visible. The colour keeps its low 24 bits, so the leading ff is dropped,
  // and the label is escaped for use in an attribute.
  flat.q1 = flat.q3 = 4;
  const std::string out = shapes(flat, false, 31, 0xff123456, "<a&b>");
  EXPECT_NE(out.find("y2=\"278\""), std::string::npos);
  EXPECT_NE(out.find("y=\"278\" width=\"62\" height=\"2\" fill=\"#123456\""), std::string::npos);
  EXPECT_NE(out.find("data-lbl=\"&lt;a&amp;b&gt;\""), std::string::npos);
  // The odd half width 31 is halved as an integer, so the caps reach 15 each side, as they do for
  // 30.
  EXPECT_NE(out.find("x1=\"185\" y1=\"88\" x2=\"215\""), std::string::npos);

  BoxStats s = worked_stats();
  // Outliers off the axis are drawn where they fall, without clamping: -3 is 114 below the
  // baseline, at 544. 12.25 is 465.5 pixels up, cut to 465, which gives -35.
  s.outliers = {-3, 12.25, 15.5};
  ChartCanvas c = worked_canvas();
  boxplot_write_outliers(c, 200, s, 0x3b82f6, 3.5, 0, 10);
  EXPECT_EQ(c.out,
            "<circle cx=\"200\" cy=\"544\" r=\"3.50\" fill=\"#3b82f6\" fill-opacity=\"0.75\" stroke=\"#fff\" "
            "stroke-width=\"0.8\"/><circle cx=\"200\" cy=\"-35\" r=\"3.50\" fill=\"#3b82f6\" fill-opacity=\"0.75\" "
            "stroke=\"#fff\" stroke-width=\"0.8\"/><circle cx=\"200\" cy=\"-159\" r=\"3.50\" fill=\"#3b82f6\" "
            "fill-opacity=\"0.75\" stroke=\"#fff\" stroke-width=\"0.8\"/>");
  BoxStats empty;
  ChartCanvas e = worked_canvas();
  boxplot_write_outliers(e, 200, empty, 0, 3, 0, 10);
  EXPECT_TRUE(e.out.empty());
}

TEST(BoxVariant, StyleWords) {
  // The Basic words pass even if the parser does not know them, since unknown words also give
  // Basic; the other rows do prove that a word is recognised.
  const std::vector<std::pair<BoxStyle, std::vector<const char*>>> table = {
      {BoxStyle::Basic, {"basic", "simple", "vertical"}},
      {BoxStyle::Horizontal, {"h", "hbox", "horiz", "horizontal"}},
      {BoxStyle::Notched, {"ci", "notch", "notched", "confidence"}},
      {BoxStyle::Grouped, {"group", "multi", "grouped", "side_by_side"}},
      {BoxStyle::Points, {"raw", "points", "scatter", "all_points"}},
      {BoxStyle::Outliers, {"fliers", "outlier", "outliers", "anomalies"}},
      {BoxStyle::Strip, {"strip", "swarm", "jitter", "stripplot"}},
      {BoxStyle::Violin, {"violin", "density", "kde_overlay"}},
      {BoxStyle::LetterValue, {"lv", "boxen", "tukey", "letter_value"}},
      {BoxStyle::Rainbow, {"rainbow", "gradient", "spectrum", "colorful"}},
  };
  // The total guards the table itself: a word lost from a row would otherwise go unnoticed.
  size_t words = 0;
  for (const auto& [style, list] : table)
    for (const char* w : list) {
      EXPECT_EQ(box_parse_variant(w), style) << w;
      ++words;
    }
  EXPECT_EQ(words, 38u);
  // Words must match exactly. Capitals, spaces at either end, hyphens for underscores and near
  // misses all fall back to Basic instead of failing.
  for (const char* w : {"", "side_by_sides", "Basic", "HBOX", " notch", "notch ", "side-by-side", "letter-value",
                        "box", "violins"})
    EXPECT_EQ(box_parse_variant(w), BoxStyle::Basic) << w;
}

TEST(BoxVariant, RendererAndFlagsPerStyle) {
  // notch and points are what the caller asks for, the want fields what the plan must hold. A
  // style can switch its own flag on, as Notched and Points do. Outliers drops a request for all
  // points, and Horizontal drops both requests.
  const struct {
    BoxStyle style;
    bool notch, points;
    BoxRenderer renderer;
    bool want_notch, want_points, want_outliers_only;
  } cases[] = {
      {BoxStyle::Basic, false, false, BoxRenderer::Box, false, false, false},
      {BoxStyle::Basic, true, true, BoxRenderer::Box, true, true, false},
      {BoxStyle::Notched, false, false, BoxRenderer::Box, true, false, false},
      {BoxStyle::Notched, false, true, BoxRenderer::Box, true, true, false},
      {BoxStyle::Points, false, false, BoxRenderer::Box, false, true, false},
      {BoxStyle::Points, true, false, BoxRenderer::Box, true, true, false},
      {BoxStyle::Outliers, false, true, BoxRenderer::Box, false, false, true},
      {BoxStyle::Outliers, true, false, BoxRenderer::Box, true, false, true},
      {BoxStyle::Horizontal, true, true, BoxRenderer::Horizontal, false, false, false},
      {BoxStyle::Grouped, false, false, BoxRenderer::Grouped, false, false, false},
      {BoxStyle::Strip, false, false, BoxRenderer::Strip, false, false, false},
      {BoxStyle::Violin, false, false, BoxRenderer::Violin, false, false, false},
      {BoxStyle::LetterValue, false, false, BoxRenderer::LetterValue, false, false, false},
      {BoxStyle::Rainbow, false, false, BoxRenderer::Rainbow, false, false, false},
  };
  for (const auto& c : cases) {
    // Fresh options for each row keep one row's flags out of the next.
    BoxplotOptions o;
    o.style = c.style;
    o.notch = c.notch;
    o.show_points = c.points;
    const BoxRenderPlan plan = box_render_plan(o);
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_EQ(plan.renderer, c.renderer);
    EXPECT_EQ(plan.notch, c.want_notch);
    EXPECT_EQ(plan.all_points, c.want_points);
    EXPECT_EQ(plan.outliers_only, c.want_outliers_only);
  }
}

TEST(BoxCommon, GroupingOrderAndChunks) {
  // Labels group in the order they first appear, and case matters, so "A" is not "a". The fifth
  // label has no value to go with it and makes no group.
  const std::vector<std::string> labels = {"a", "b", "a", "A", "x"};
  const std::vector<double> values = {1, 2, 3, 4};
  const LabelGroups g = boxplot_group_by_label(labels, values);
  EXPECT_EQ(g.labels, (std::vector<std::string>{"a", "b", "A"}));
  EXPECT_EQ(g.groups, (std::vector<std::vector<double>>{{1, 3}, {2}, {4}}));

  const std::vector<std::string> three = {"p", "q", "r"};
  // The fourth value has no label and is left out. Sorted downwards, 9, 5, 1 give q, p, r, and
  // source holds the place each category had before sorting: 1, 0, 2.
  const std::vector<double> vals = {5, 9, 1, 5};
  BoxplotOptions o;
  o.labels = three;
  o.values = vals;
  o.sort_order = "desc";
  EXPECT_EQ(boxplot_categories_of(o).labels, (std::vector<std::string>{"q", "p", "r"}));
  EXPECT_EQ(boxplot_categories_of(o).source, (std::vector<size_t>{1, 0, 2}));
  // The sort word is matched exactly, so a capital or a trailing space keeps the given order.
  for (const char* keep : {"none", "", "Desc", "descending "}) {
    o.sort_order = keep;
    EXPECT_EQ(boxplot_categories_of(o).labels, three) << keep;
  }

  const std::vector<double> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  auto sizes = [](const std::vector<std::span<const double>>& chunks) {
    std::vector<size_t> out;
    for (auto c : chunks) out.push_back(c.size());
    return out;
  };
  // Chunks are filled from the front and the last one takes what remains, so ten values by fours
  // give 4, 4, 2. When the values run out, empty chunks still fill the requested number, so a
  // chunk's position can serve as its category.
  EXPECT_EQ(sizes(boxplot_series_chunks(ten, 4, 0, 3)), (std::vector<size_t>{4, 4, 2}));
  EXPECT_EQ(sizes(boxplot_series_chunks(std::span(ten).first(2), 1, 0, 3)), (std::vector<size_t>{1, 1, 0}));
  EXPECT_EQ(sizes(boxplot_series_chunks({}, 1, 0, 2)), (std::vector<size_t>{0, 0}));
  EXPECT_EQ(default_group_names(0, 3), (std::vector<std::string>{"G1", "G2", "G3"}));
}

TEST(BoxCommon, ValueRangeSkipsEmptyCategories) {
  // Both entries are empty at first, so the range falls back to 0 to 1. Once the second is filled,
  // the zeros of the first must not pull the minimum down to 0.
  std::vector<BoxStats> stats(2);
  EXPECT_EQ(boxplot_value_range(stats), (std::pair<double, double>{0.0, 1.0}));
  // The quartiles are 5.75 and 12.75, so the upper fence is 23.25 and 30 is an outlier. The range
  // must still reach it, not stop at the whisker.
  stats[1] = boxplot_stats(std::vector<double>{5, 6, 7, 30});
  EXPECT_EQ(boxplot_value_range(stats), (std::pair<double, double>{5.0, 30.0}));
}

TEST(BoxCommon, KdeGridPointsAreOnePassEach) {
  const std::vector<double> sample = {0.0, 1.0};
  // Grid point k lies at -1 + 0.5 * k, so pts[2] is at 0. There the two samples add exp(0) and
  // exp(-0.5), divided by the count 2 times the square root of two pi.
  const auto pts = boxplot_kde_grid(-1.0, 0.5, sample, 1.0, 2.0, 0, 5);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_DOUBLE_EQ(pts[2].first, 0.0);
  EXPECT_NEAR(pts[2].second, (1 + std::exp(-0.5)) / (2 * 2.5066282746310002), 1e-15);
  // Large samples go to the pool; each point sums in sample order all the same.
  std::vector<double> big(70000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = std::sin(static_cast<double>(i));
  const auto par = boxplot_kde_grid(-1, 0.03, big, 0.2, 70000, 0, 64);
  // Each point is computed again on its own and must match to the bit. Floating addition depends
  // on order, so splitting one point's sum between threads could change the last digits.
  for (size_t k = 0; k < 64; k += 9) {
    const auto one = boxplot_kde_grid(-1, 0.03, std::span(big), 0.2, 70000, k, k + 1);
    EXPECT_EQ(par[k].second, one[0].second);
  }
}

namespace {

// The body of <g data-series="{i}"> (the category group, not a legend entry).
std::string group_body(const std::string& page, int i) {
  // The series attribute must follow "<g " directly, which leaves out legend entries, as they put
  // data-legend first. The body ends at the first closing tag, so a nested group would cut it
  // short.
  const std::string open = "<g data-series=\"" + std::to_string(i) + "\">";
  const size_t at = page.find(open);
  if (at == std::string::npos) return "<missing>";
  const size_t from = at + open.size();
  return page.substr(from, page.find("</g>", from) - from);
}

// Returns the text of the first y tick in page order, or an empty string if there is none. The
// mark holds no "<", so searching from its start finds the tag that closes the text.
std::string first_tick(const std::string& page) {
  const std::string mark = "class=\"zq-yt\">";
  const size_t at = page.find(mark);
  if (at == std::string::npos) return "";
  return page.substr(at + mark.size(), page.find('<', at) - at - mark.size());
}

}  // namespace

TEST(BoxRenderers, CategoryWithoutFiniteValuesDrawsOnlyItsLabel) {
  const std::vector<std::string> labels = {"a", "b", "c"};
  const std::vector<double> values = {10, kNaN, 12};
  for (BoxStyle style : {BoxStyle::Basic, BoxStyle::Notched, BoxStyle::Points, BoxStyle::Outliers, BoxStyle::Strip,
                         BoxStyle::Violin, BoxStyle::LetterValue, BoxStyle::Rainbow}) {
    SCOPED_TRACE(static_cast<int>(style));
    BoxplotOptions o;
    o.labels = labels;
    o.values = values;
    o.style = style;
    const std::string page = boxplot_render_variant(o);
    // rfind at position 0 is a starts-with test: the body must open with the label, and the next
    // line allows no second text.
    EXPECT_EQ(group_body(page, 1).rfind("<text", 0), 0u) << group_body(page, 1);
    EXPECT_EQ(group_body(page, 1).find("<text", 1), std::string::npos);
    EXPECT_NE(group_body(page, 0).find("data-idx"), std::string::npos);
    EXPECT_EQ(first_tick(page), "9.88");  // 10 to 12 extended by 0.06 each way: 0 takes no part
  }
  BoxplotOptions h;
  h.labels = labels;
  h.values = values;
  h.style = BoxStyle::Horizontal;
  const std::string page = boxplot_render_variant(h);
  // The horizontal style is tested apart from the loop, and its tick is found by text alone rather
  // than through first_tick.
  EXPECT_EQ(group_body(page, 1).rfind("<text", 0), 0u);
  EXPECT_NE(page.find(">9.88<"), std::string::npos);

  const std::vector<double> none = {kNaN, kInf, -kInf};
  BoxplotOptions all_bad;
  all_bad.labels = labels;
  all_bad.values = none;
  const std::string flat = boxplot_render_variant(all_bad);
  EXPECT_EQ(first_tick(flat), "-0.06");  // the axis stays [0, 1]
  // Only the drawing is searched, so text elsewhere in the page cannot affect the result.
  const std::string svg = flat.substr(flat.find("<svg"), flat.find("</svg>") - flat.find("<svg"));
  EXPECT_EQ(svg.find("data-idx"), std::string::npos);
}

TEST(BoxRenderers, NonFiniteValuesLeaveTheJitterAlone) {
  const std::vector<std::string> labels = {"a", "a", "a", "a"};
  // Dropping the NaN and the infinity leaves 1 and 2, so both inputs must give the same circles.
  // If the jitter followed input positions, the 2 would be the third value here and the second
  // there, and its circle would move.
  const std::vector<double> with = {1, kNaN, 2, kInf};
  const std::vector<std::string> short_labels = {"a", "a"};
  const std::vector<double> without = {1, 2};
  auto circles = [](const std::string& page) {
    std::string out;
    for (size_t at = page.find("<circle"); at != std::string::npos; at = page.find("<circle", at + 1))
      out += page.substr(at, page.find("/>", at) - at);
    return out;
  };
  for (BoxStyle style : {BoxStyle::Strip, BoxStyle::Points}) {
    BoxplotOptions a, b;
    a.style = b.style = style;
    a.labels = labels;
    a.values = with;
    b.labels = short_labels;
    b.values = without;
    EXPECT_EQ(circles(boxplot_render_variant(a)), circles(boxplot_render_variant(b)));
    // Two pages without circles would also compare equal, so this makes sure there was something
    // to compare.
    EXPECT_FALSE(circles(boxplot_render_variant(a)).empty());
  }
}

TEST(BoxRenderers, GroupedKeepsOnlyChunksWithValues) {
  const std::vector<std::string> labels = {"x", "y"};
  // Four values over two categories make chunks of two. The first chunk of s is all NaN and gives
  // no box, and t has no values at all, so three of the six pairs remain.
  const std::vector<std::vector<double>> series = {{kNaN, kNaN, 5, 6}, {}, {1, 2, 3, 4}};
  const std::vector<std::string> names = {"s", "t", "u"};
  BoxplotOptions o;
  o.style = BoxStyle::Grouped;
  o.group_labels = labels;
  o.series = series;
  o.series_names = names;
  const std::string page = boxplot_render_variant(o);
  // Boxes: (x, u) = 0 * 3 + 2, (y, s) = 1 * 3 + 0, (y, u) = 1 * 3 + 2.
  std::vector<std::string> idx;
  for (size_t at = page.find("<rect data-idx=\""); at != std::string::npos; at = page.find("<rect data-idx=\"", at + 1))
    idx.push_back(page.substr(at + 16, page.find('"', at + 16) - at - 16));
  EXPECT_EQ(idx, (std::vector<std::string>{"2", "3", "5"}));
  EXPECT_NE(page.find("<g data-legend=\"1\" data-series=\"1\">"), std::string::npos);  // the empty series' entry
  // Many categories and many one-value series: one box per value, not per pair.
  const std::vector<std::string> many(5000, "c");
  // There are 25 million pairs but only 5000 hold a value, so a renderer that visits every pair
  // would be far too slow here.
  const std::vector<std::vector<double>> singles(5000, std::vector<double>{1.0});
  BoxplotOptions wide;
  wide.style = BoxStyle::Grouped;
  wide.group_labels = many;
  wide.series = singles;
  const std::string wide_page = boxplot_render_variant(wide);
  size_t bodies = 0;
  for (size_t at = wide_page.find("<rect data-idx"); at != std::string::npos; at = wide_page.find("<rect data-idx", at + 1))
    ++bodies;
  EXPECT_EQ(bodies, 5000u);
  // Without series the grouped style is the box style of the flat samples.
  BoxplotOptions flat;
  const std::vector<std::string> l = {"a"};
  const std::vector<double> v = {1};
  flat.labels = l;
  flat.values = v;
  flat.style = BoxStyle::Grouped;
  EXPECT_NE(boxplot_render_variant(flat).find("data-kv-Outliers"), std::string::npos);
}

TEST(BoxStatsTest, LargeSortsMatchTheStableComparisonSort) {
  std::vector<double> v;
  // A fixed generator gives the same values on every run and platform. The top four bits choose
  // the kind: 0 to 3 give both zeros, NaN and denormals, a sixteenth each, and the rest are scaled
  // by powers of ten from -4 to 7.
  uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int pick = static_cast<int>(state >> 60);
    if (pick == 0) v.push_back(0.0);
    else if (pick == 1) v.push_back(-0.0);
    else if (pick == 2) v.push_back(kNaN);
    else if (pick == 3) v.push_back(std::ldexp(static_cast<double>(state >> 40), -1070));  // denormals
    else v.push_back((static_cast<double>(state >> 11) * 0x1p-53 - 0.5) * std::pow(10.0, pick - 8));
  }
  std::vector<double> expected = v;
  std::stable_sort(expected.begin(), expected.end(), less_nan_last);
  sort_values_nan_last(v);
  ASSERT_EQ(v.size(), expected.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(v[i])) << i;
      continue;
    }
    // Bits are compared because == cannot see two signed zeros swapped, which would mean the sort
    // is not stable. NaNs are checked above only for being NaN.
    EXPECT_EQ(std::bit_cast<uint64_t>(v[i]), std::bit_cast<uint64_t>(expected[i])) << i;
  }
}
