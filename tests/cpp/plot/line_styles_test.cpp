// Line-family renderers on inputs the Python builders cannot send (NaN and
// infinities) and the style table.
#include <gtest/gtest.h>

#include "support/regex_matches.hpp"

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "plot/statistical/area/area.hpp"
#include "plot/statistical/line/filled.hpp"
#include "plot/statistical/line/gapped.hpp"
#include "plot/statistical/line/neon.hpp"
#include "plot/statistical/line/sparkline.hpp"
#include "plot/statistical/line/variant.hpp"
#include "plot/statistical/multiline/multiline.hpp"

using namespace zq::plot;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using zq::test::matches;

using Segments = std::vector<std::pair<size_t, size_t>>;

}  // namespace

TEST(LineParseVariant, WholeWordsOnly) {
  const std::vector<std::pair<const char*, uint8_t>> table = {
      {"basic", 0}, {"multi", 1}, {"multiple", 1}, {"hvh", 2}, {"vhv", 2}, {"step", 2}, {"curved", 3},
      {"filled", 4}, {"spark", 5}, {"styled", 6}, {"markers", 7}, {"missing", 8}, {"electric", 9},
      {"", 0}, {"Spline", 0}, {"spline ", 0}, {"neon-ish", 0}};
  for (const auto& [word, style] : table) EXPECT_EQ(line_parse_variant(word), style) << word;
}

TEST(GappedSegments, RunsBreakAtNonFiniteValuesAndJumps) {
  const struct {
    std::vector<double> values;
    double threshold;
    Segments want;
  } cases[] = {
      {{1, 2, kNaN, 4, 5, 6}, kNaN, {{0, 2}, {3, 6}}},
      {{1, kNaN, 3, kInf, 5}, kNaN, {}},             // one-value runs draw nothing
      {{0, 1, 10, 11}, 5, {{0, 2}, {2, 4}}},         // the value after a jump starts the next run
      {{0, 1, 10, 11}, 9, {{0, 4}}},                 // a jump equal to the threshold is bridged
      {{0, 1, 10, 11}, -1, {}},                      // a negative threshold breaks everywhere
      {{kNaN, kNaN}, kNaN, {}},
      {{3, 4}, kInf, {{0, 2}}},                      // an infinite threshold sets no limit
  };
  for (const auto& c : cases) EXPECT_EQ(gapped_segments(c.values, c.threshold), c.want);
}

TEST(GappedRenderer, CirclesOnFinitePointsOnly) {
  const std::vector<std::string> labels = {"a", "b", "c", "d", "e"};
  const std::vector<double> values = {1, kNaN, 3, kNaN, 5};
  LineOptions o;
  o.labels = labels;
  o.values = values;
  o.show_points = true;
  const std::string page = line_render_gapped(o);
  EXPECT_EQ(page.find("<polyline"), std::string::npos);
  EXPECT_EQ(matches(page, "<circle [^>]*cx=\"(\\d+)\""), (std::vector<std::string>{"56", "478", "900"}));
  // All values non-finite: the frame over [0, 1] and no marks.
  const std::vector<double> none = {kNaN, kInf};
  o.values = none;
  const std::string empty_frame = line_render_gapped(o);
  EXPECT_EQ(matches(empty_frame, "class=\"zq-yt\">([^<]*)<").back(), "1.00");
  EXPECT_EQ(empty_frame.find("<circle"), std::string::npos);
}

TEST(NonFiniteValues, WhereEachStyleDrawsThem) {
  const std::vector<std::string> labels = {"a", "b"};
  const std::vector<SeriesRecord> series = {{"s", {kNaN, 2}}};
  // Multi-line: on the bottom of the plot, the range untouched.
  MultilineOptions m;
  m.labels = labels;
  m.series = series;
  EXPECT_EQ(matches(line_render_multiline(m), "points=\"([^\"]*)\""), (std::vector<std::string>{"56,428 940,42"}));
  // Area: on the plot top; its hover circle reads 0.00.
  AreaOptions a;
  a.labels = labels;
  a.series = series;
  const std::string area = area_render(a);
  EXPECT_NE(area.find("d=\"M56,428 L56,42 L940,42 L940,428 Z\""), std::string::npos);
  EXPECT_NE(area.find("data-y=\"0.00\" data-lbl=\"s\" cx=\"56\" cy=\"42\""), std::string::npos);
  // Neon: on the plot top.
  LineOptions o;
  o.labels = labels;
  const std::vector<double> values = {kNaN, 2};
  o.values = values;
  EXPECT_NE(line_render_neon(o).find("points=\"56,42 900,42\""), std::string::npos);
  // Filled with stacking: a NaN adds nothing, so its point stays on the lower edge.
  const std::vector<SeriesRecord> two = {{"p", {1, 1}}, {"q", {kNaN, kInf}}};
  o.series = two;
  o.x_labels = labels;
  o.stack_fill = true;
  const std::string filled = line_render_filled(o);
  EXPECT_EQ(matches(filled, "class=\"zq-yt\">([^<]*)<").back(), "1.00");
  EXPECT_EQ(matches(filled, "points=\"(\\d+,\\d+)"), (std::vector<std::string>{"56,42", "56,42"}));
}

TEST(SparklineRenderer, CardRangeAndHugeGrids) {
  const std::vector<SeriesRecord> cards = {{"", {2, 2, kNaN}}};
  LineOptions o;
  o.series = cards;
  const std::string page = line_render_sparkline(o);
  // Equal values lie on the bottom of the inner box; the NaN on its top; NaN last value "0.00".
  EXPECT_NE(page.find("points=\"20,96 124,96 228,60\""), std::string::npos);
  EXPECT_NE(page.find(">0.00</text>"), std::string::npos);
  o.spark_cols = std::numeric_limits<uint64_t>::max();
  o.spark_cell_w = std::numeric_limits<int32_t>::max();
  EXPECT_NE(line_render_sparkline(o).find("width=\"2147483647\""), std::string::npos);
}
