#include <gtest/gtest.h>

#include <cmath>

#include "bindings/c_api/quon.h"
#include "bindings/utils/string_pool.hpp"
#include "plot/controller/controller.hpp"
#include "viewer/entry_parsing.hpp"

using namespace zq::viewer;

namespace {
const double kValues[] = {1, 2, 3, 4, 5};
const char* const kLabels[] = {"a", "b", nullptr, "d", "e"};
}  // namespace

TEST(ViewerEntry, HoverRecordsStopAtMinusOneAndSkipBadEntries) {
  const ChartHoverEntry hover[] = {
      {1, "k", "v1"}, {5, "k", "past the end"}, {-2, "k", "negative"}, {1, "", "empty key"}, {1, "k", ""},
      {1, "k2", "v2"}, {-1, nullptr, nullptr}, {3, "k", "after the end mark"},
  };
  size_t before = zq::string_pool_size();
  ShowRequest r = show_request_from_records(kLabels, kValues, 5, "t", nullptr, hover);
  EXPECT_EQ(r.group, "default");
  EXPECT_EQ(r.element_count, 5u);
  ASSERT_EQ(r.data.labels.size(), 5u);
  EXPECT_EQ(r.data.labels[2], "");  // a NULL label is the empty label
  EXPECT_EQ(r.data.hover[1], (HoverRows{{"k", "v1"}, {"k2", "v2"}}));
  EXPECT_TRUE(r.data.hover[3].empty());
  EXPECT_GE(zq::string_pool_size(), before);
  EXPECT_EQ(zq::string_pool_intern("a").get(), zq::string_pool_intern("a").get());
}

TEST(ViewerEntry, JsonRowsAreSortedByMemberNameAndKeepLabelPositions) {
  ShowRequest r = show_request_from_json_rows(
      kLabels, kValues, 5, "t", "map",
      R"([{"index":1,"b":"x","a":"y","n":3},{"index":1.0,"c":"z"},{"index":-1,"c":"z"},{"index":9,"c":"z"},7])");
  EXPECT_EQ(r.group, "map");
  ASSERT_EQ(r.data.labels.size(), 5u);
  EXPECT_EQ(r.data.labels[2], "");
  EXPECT_EQ(r.data.labels[3], "d");
  EXPECT_EQ(r.data.hover[1], (HoverRows{{"a", "y"}, {"b", "x"}}));
  for (size_t i : {0u, 2u, 3u, 4u}) EXPECT_TRUE(r.data.hover[i].empty());
  for (const char* text : {"{}", "not json", "[[1]]"}) {
    ShowRequest none = show_request_from_json_rows(kLabels, kValues, 5, "t", nullptr, text);
    for (const auto& rows : none.data.hover) EXPECT_TRUE(rows.empty()) << text;
  }
}

TEST(ViewerEntry, ChartJsonKeepsWhatHasTheRightForm) {
  auto r = show_request_from_chart_json(
      R"({"title":5,"labels":["a",7,"b"],"values":[1,"x",-2,0.5],
          "hover":[{"index":1,"fields":[["k","v"],["a","b","c"],["x",1]]},{"index":1.0,"fields":[["n","o"]]}]})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->data.title, "Chart");
  EXPECT_EQ(r->group, "default");
  // Every label and value keeps its slot: a number label is its text, a
  // value that is no number is missing (NaN), so -2 stays with "b".
  EXPECT_EQ(r->data.labels, (std::vector<std::string>{"a", "7", "b"}));
  ASSERT_EQ(r->data.values.size(), 4u);
  EXPECT_EQ(r->data.values[0], 1.0);
  EXPECT_TRUE(std::isnan(r->data.values[1]));
  EXPECT_EQ(r->data.values[2], -2.0);
  EXPECT_EQ(r->data.values[3], 0.5);
  EXPECT_EQ(r->element_count, 3u);
  auto nulls = show_request_from_chart_json(R"({"labels":["a","b","c",null],"values":[1,null,3,2.5]})");
  ASSERT_TRUE(nulls);
  EXPECT_EQ(nulls->data.labels, (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_TRUE(std::isnan(nulls->data.values[1]));
  EXPECT_EQ(nulls->data.values[2], 3.0);
  EXPECT_EQ(r->data.hover[1], (HoverRows{{"k", "v"}}));
  auto empty = show_request_from_chart_json("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->data.title, "Chart");
  EXPECT_EQ(empty->element_count, 0u);
  EXPECT_FALSE(show_request_from_chart_json("[]"));
  EXPECT_FALSE(show_request_from_chart_json("not json"));
}

TEST(ViewerEntry, ShowWithoutAWindowChangesTheGroupAndAnswersFalse) {
  // The test binary links no window layer.
  quon_set_current_chart_kind(7);
  EXPECT_FALSE(quon_show_chart_value("[1]"));
  EXPECT_EQ(zq::plot::controller_current_kind(), 7);  // refused before any change
  EXPECT_FALSE(quon_show_chart_value(nullptr));
  EXPECT_FALSE(quon_show_chart_data(nullptr, kValues, 1, "t", nullptr, nullptr));
  EXPECT_EQ(zq::plot::controller_current_kind(), 7);
  EXPECT_FALSE(quon_show_chart_value(R"({"group":"seaborn"})"));
  EXPECT_EQ(zq::plot::controller_current_kind(), 40);
  EXPECT_FALSE(quon_show_chart_data_json(kLabels, kValues, 5, "t", nullptr, nullptr));
  EXPECT_EQ(zq::plot::controller_current_kind(), 0);
}
