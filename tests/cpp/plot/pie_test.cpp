/*
 * Checks the pie styles by rendering small value lists into SVG text and comparing fragments of
 * it. The body tests share one helper that renders with a fixed frame, then pull out percentages,
 * label texts or path numbers by regular expression, in slice order. The remaining tests call the
 * style parser, the total formatter and the default-name function directly, without rendering.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plot/statistical/pie/core.hpp"
#include "plot/statistical/pie/renderers.hpp"

#include "plot/page_matches.hpp"

using namespace zq::plot;

namespace {

std::string body(const std::vector<double>& values, const PieOptions& o = {}, std::vector<double> pulls = {}) {
  std::vector<std::string> labels;
  for (size_t i = 0; i < values.size(); ++i) labels.push_back(std::string(1, static_cast<char>('a' + i)));
  PieLayout layout;
  // The centre coordinates expected in the pull test hold for this frame size, so changing it
  // means changing them too.
  layout.frame_width = 720;
  layout.frame_height = 440;
  std::string out;
  pie_write_body(out, o, labels, values, pulls, layout);
  return out;
}

}  // namespace

// Matching is exact: a capital letter, a leading space or an empty word falls back to Basic.
TEST(PieStyles, Words) {
  const struct {
    const char* word;
    PieStyle want;
  } cases[] = {{"exploded", PieStyle::Exploded}, {"Exploded", PieStyle::Basic}, {"hole", PieStyle::Donut},
               {"facet", PieStyle::Subplots},    {"area_proportional", PieStyle::Proportional},
               {"semicircle", PieStyle::Half},   {"donut_kpi", PieStyle::Kpi},   {"double_ring", PieStyle::Nested},
               {"textured", PieStyle::Pattern},  {"", PieStyle::Basic},          {" pie", PieStyle::Basic}};
  for (const auto& c : cases) EXPECT_EQ(pie_parse_variant(c.word), c.want) << c.word;
}

TEST(PieBody, NothingToDraw) {
  EXPECT_EQ(body({}), "");
  EXPECT_EQ(body({0, 0}), "");
  // A negative value no longer cancels the rest: 3 fills the pie.
  EXPECT_NE(body({3, -5}).find("data-kv-Part=\"100.00%\""), std::string::npos);
  EXPECT_EQ(body({-3, -5}), "");
}

TEST(PieBody, SharesLabelsAndPulls) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN or infinite value counts 0: the others keep their shares.
  EXPECT_EQ(matches(body({1, nan, 1, std::numeric_limits<double>::infinity()}), R"re(data-kv-Part="([^"]*)")re"),
            (std::vector<std::string>{"50.00%", "0.00%", "50.00%", "0.00%"}));
  // Labels from exactly min_label_frac up; a zero slice gets none unless the floor is 0.
  EXPECT_EQ(matches(body({4, 96}), R"re(pointer-events="none">(\d+)%)re"), (std::vector<std::string>{"4", "96"}));
  // 3.99 would print as 4, so its absence shows that the floor is compared with the unrounded
  // share.
  EXPECT_EQ(matches(body({3.99, 96.01}), R"re(pointer-events="none">(\d+)%)re"), std::vector<std::string>{"96"});
  PieOptions floor0;
  floor0.min_label_frac = 0;
  EXPECT_EQ(matches(body({1, 0, 1}, floor0), R"re(pointer-events="none">(\d+)%)re"),
            (std::vector<std::string>{"50", "0", "50"}));
  PieOptions off;
  off.show_pct = false;
  EXPECT_EQ(body({1, 1}, off).find("pointer-events"), std::string::npos);
  // Pulls: 0.8 moves by 0.6 R, a negative or NaN pull not at all.
  const auto centres = [](const std::string& s) { return matches(s, R"re(d="M([\d.,-]+) L)re"); };
  // Both renders use equal values, so slice 0 points the same way and equal centres mean equal
  // distances. The second pull list is shorter than the values.
  EXPECT_EQ(centres(body({1, 1, 1}, {}, {0.8, -0.2, nan})),
            (std::vector<std::string>{centres(body({1, 1, 1}, {}, {0.6}))[0], "223.20,228.80", "223.20,228.80"}));
}

TEST(PieBody, LargeArcFlag) {
  // Exactly half a turn keeps the flag 0; more than half sets it.
  EXPECT_EQ(matches(body({1, 1}), R"re( 0 ([01]),1 )re"), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(matches(body({1, 1.0001}), R"re( 0 ([01]),1 )re"), (std::vector<std::string>{"0", "1"}));
}

// The form is picked before rounding: 99.95 is below 100, keeps one decimal and gives 100.0, while
// 100.5 prints whole. Exact ties go to the even digit, so 1250 gives 1.2K and 100.5 gives 100;
// 1.05 is stored slightly high, so 1050 gives 1.1K.
TEST(PieKpi, TotalTexts) {
  const struct {
    double total;
    const char* want;
  } cases[] = {{4000, "4.0K"}, {150, "150"}, {42, "42.0"}, {2.5e6, "2.5M"}, {3e9, "3.0B"}, {0, "0.0"},
               {1050, "1.1K"}, {1250, "1.2K"}, {99.95, "100.0"}, {100.5, "100"}, {101.5, "102"}};
  for (const auto& c : cases) EXPECT_EQ(pie_kpi_total_text(c.total), c.want) << c.total;
}

TEST(PieSubplots, DefaultNames) {
  EXPECT_EQ(pie_subplot_default_labels(0, 3), (std::vector<std::string>{"S1", "S2", "S3"}));
  EXPECT_TRUE(pie_subplot_default_labels(2, 2).empty());
}
