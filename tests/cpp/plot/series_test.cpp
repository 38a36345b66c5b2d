/*
 * Checks the helpers that turn flat value lists into named series records, reorder the values
 * inside records and write SVG glow filter definitions. Small literal inputs pin the padding, the
 * fallback names and the exact filter markup.
 */
#include "plot/statistical/common/series.hpp"

#include <gtest/gtest.h>

#include "plot/statistical/common/glow_filter.hpp"

using namespace zq::plot;

namespace {
using Names = std::vector<std::string>;
using Values = std::vector<double>;
}  // namespace

TEST(CategoryValueRows, PadsWithZero) {
  const Names names{"a", "b", "c"};
  // The names decide the row count and the width of 2 cuts the values: {1, 2}, {3, 4}, then {5},
  // which is filled up with 0.
  const auto rows = category_value_rows(names, 2, Values{1, 2, 3, 4, 5});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "a");
  EXPECT_EQ(rows[0].values, (Values{1, 2}));
  EXPECT_EQ(rows[1].values, (Values{3, 4}));
  EXPECT_EQ(rows[2].values, (Values{5, 0}));
  // A width of zero still gives the named row, but with no values in it.
  EXPECT_TRUE(category_value_rows(Names{"a"}, 0, Values{1})[0].values.empty());
}

TEST(CollectLabelValueRecords, NamesFromStartThenNumbered) {
  const std::vector<Values> lists{{1}, {2, 3}, {}};
  const auto r = collect_label_value_records(lists, Names{"a"}, 0);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].name, "a");
  EXPECT_EQ(r[1].name, "S2");
  EXPECT_EQ(r[2].name, "S3");
  EXPECT_EQ(r[1].values, (Values{2, 3}));
  // Starting at 2, the first two lists take names[2] and names[3]. The third would need names[4],
  // past the end, so it gets its 1-based number instead: 2 + 2 + 1 = 5.
  const auto shifted = collect_label_value_records(lists, Names{"a", "b", "c", "d"}, 2);
  EXPECT_EQ(shifted[0].name, "c");
  EXPECT_EQ(shifted[1].name, "d");
  EXPECT_EQ(shifted[2].name, "S5");
}

TEST(CollectSeriesLabelsInOrder, PermutesAndPads) {
  const std::vector<SeriesRecord> in{{"x", {10, 20, 30}}, {"y", {1}}};
  // An entry is the source index for its output slot. "y" has only index 0, so just the middle
  // slot finds a value and the others become 0.
  const std::vector<size_t> perm{2, 0, 1};
  const auto out = collect_series_labels_in_order(in, perm);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "x");
  EXPECT_EQ(out[0].values, (Values{30, 10, 20}));
  EXPECT_EQ(out[1].values, (Values{0, 1, 0}));
}

TEST(GlowFilter, WritesDefs) {
  std::string out;
  const GlowFilter f[] = {{"g", "-80%", "-80%", "360%", "360%", "5"},
                          {"d", "-1%", "-2%", "3%", "4%", "2.5", "bk"}};
  svg_write_glow_defs(out, f);
  EXPECT_EQ(out,
            "<defs><filter id=\"g\" x=\"-80%\" y=\"-80%\" width=\"360%\" height=\"360%\"><feGaussianBlur "
            "stdDeviation=\"5\" result=\"b\"/><feMerge><feMergeNode in=\"b\"/><feMergeNode in=\"SourceGraphic\"/>"
            "</feMerge></filter><filter id=\"d\" x=\"-1%\" y=\"-2%\" width=\"3%\" height=\"4%\"><feGaussianBlur "
            "stdDeviation=\"2.5\" result=\"bk\"/><feMerge><feMergeNode in=\"bk\"/><feMergeNode "
            "in=\"SourceGraphic\"/></feMerge></filter></defs>");
}
