/*
 * Checks the bar chart variants, from the word that selects a style to the finished page. The
 * counting and summing helpers are tested directly on half, negative, non-finite and very large
 * numbers. The renderers are tested through their text, with a regular expression picking out
 * attributes, and an empty string means that nothing was drawn. One test covers the scopes that
 * collect a command's error message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "plot/statistical/bar/marimekko.hpp"
#include "plot/statistical/bar/multicategory.hpp"
#include "plot/statistical/bar/series.hpp"
#include "plot/statistical/bar/pictogram.hpp"
#include "plot/statistical/bar/variant.hpp"

using namespace zq::plot;

// A word must match as a whole and in lower case. Anything else falls back to Basic without an
// error, including the near misses "Grouped", "rela" and " grouped" with its leading space.
TEST(BarVariant, StyleWords) {
  const struct {
    const char* word;
    BarStyle style;
  } cases[] = {
      {"basic", BarStyle::Basic},           {"", BarStyle::Basic},
      {"Grouped", BarStyle::Basic},         {" grouped", BarStyle::Basic},
      {"grouped stacked", BarStyle::Basic}, {"rela", BarStyle::Basic},
      {"pictograms", BarStyle::Basic},      {"grouped_stacked_x", BarStyle::Basic},
      {"h", BarStyle::Horizontal},          {"hbar", BarStyle::Horizontal},
      {"horizontal", BarStyle::Horizontal}, {"group", BarStyle::Grouped},
      {"grouped", BarStyle::Grouped},       {"stack", BarStyle::Stacked},
      {"stacked", BarStyle::Stacked},       {"rel", BarStyle::Relative},
      {"relative", BarStyle::Relative},     {"groupstack", BarStyle::GroupedStacked},
      {"grouped_stacked", BarStyle::GroupedStacked}, {"grouped-stacked", BarStyle::GroupedStacked},
      {"mekko", BarStyle::Marimekko},       {"mosaic", BarStyle::Marimekko},
      {"marimekko", BarStyle::Marimekko},   {"icon", BarStyle::Pictogram},
      {"pictogram", BarStyle::Pictogram},   {"multi", BarStyle::Multicategory},
      {"hierarchical", BarStyle::Multicategory}, {"multicategory", BarStyle::Multicategory},
      {"neon", BarStyle::Deluxe},           {"dark", BarStyle::Deluxe},
      {"deluxe", BarStyle::Deluxe},         {"premium", BarStyle::Deluxe},
      {"prism", BarStyle::Prism},           {"glass", BarStyle::Prism},
      {"crystal", BarStyle::Prism},         {"rainbow", BarStyle::Prism},
  };
  // The quotes in the message make the empty word and the leading space visible.
  for (const auto& c : cases) EXPECT_EQ(bar_parse_variant(c.word), c.style) << '"' << c.word << '"';
}

// A count is the value divided by the units per icon, with halves rounded away from zero: 25 / 10
// gives 3 and 24.9 / 10 gives 2. NaN gives 0 and 1e12 stops at the largest int32. The last
// argument limits how many values are read, so the first call ignores 25 and 24.9.
TEST(BarVariant, PictogramCounts) {
  const double nan = std::nan("");
  const std::vector<double> v = {2.5, -2.5, 0.49, nan, 1e12, 25, 24.9};
  EXPECT_EQ(pictogram_icon_counts(v, 1.0, 5), (std::vector<int32_t>{3, -3, 0, 0, 2147483647}));
  EXPECT_EQ(pictogram_icon_counts(std::vector<double>{25, 24.9}, 10.0, 2), (std::vector<int32_t>{3, 2}));
  const std::vector<double> icons = {7, 6, 1, 0, -4, 2147483647.0};
  // With three icons to a column the division rounds up, so 7 icons need 3 columns and 6 need 2.
  // Zero and negative counts still take one column. The largest int32 gives 715827883, so rounding
  // up must not overflow on the way.
  EXPECT_EQ(pictogram_column_counts(icons, 1.0, 3, icons.size()),
            (std::vector<int32_t>{3, 2, 1, 1, 1, 715827883}));
  EXPECT_EQ(pictogram_column_counts(std::vector<double>{2147483647.0}, 1.0, 1, 1), (std::vector<int32_t>{2147483647}));
}

TEST(BarVariant, PictogramIconTotalIsSummedIn64Bits) {
  const std::vector<std::string> labels = {"a", "b", "c"};
  const std::vector<double> values = {2147483647.0, 2147483647.0, -5};
  BarOptions o;
  o.labels = labels;
  o.values = values;
  // The two large counts add up to 4294967294, which a signed 32-bit sum could not hold. The
  // negative value adds no icons.
  EXPECT_EQ(pictogram_icon_total(o), 2u * 2147483647u);
  EXPECT_EQ(bar_render_pictogram(o), "");  // far above the icon limit: nothing is drawn
  const std::vector<double> fits = {1000000, 0, 0};
  o.values = fits;
  // One icon per unit puts this total exactly on the limit.
  EXPECT_EQ(pictogram_icon_total(o), kPictogramMaxIcons);
  o.units_per_icon = 1000;  // 1000 icons
  EXPECT_NE(bar_render_pictogram(o).find("<svg"), std::string::npos);
}

// Negative and non-finite values add nothing, and a series that is too short counts as 0. The
// first column is 1 + 3, the second only the 4, and the third has nothing to add.
TEST(BarVariant, MarimekkoColumnTotals) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<SeriesRecord> series = {{"a", {1, -2, nan}}, {"b", {3, 4}}, {"c", {inf, 0, 0}}};
  EXPECT_EQ(marimekko_column_totals(series, 3), (std::vector<double>{4, 4, 0}));
  EXPECT_TRUE(marimekko_column_totals(series, 0).empty());
}

TEST(CommandDiagnostics, CommandErrorReachesTheInnermostScope) {
  zq::charts::report_command_error("nobody listens");  // no scope: dropped
  zq::charts::OptionsDiagnostics outer, inner;
  {
    // Opening a scope makes its record the receiver until the scope ends, so the order of a and b
    // decides which one is innermost.
    zq::charts::CommandDiagnosticsScope a(outer);
    {
      zq::charts::CommandDiagnosticsScope b(inner);
      zq::charts::report_command_error("first");
      zq::charts::report_command_error("second");  // the first message stays
    }
  }
  // Read after both scopes have closed: the inner message was not handed on to the outer record.
  EXPECT_FALSE(outer.error);
  EXPECT_EQ(inner.error, "first");
}

namespace {

// Returns the first capture group of each match in text order, so the pattern needs a group in
// parentheses. The iterator refers to both the text and re, which is why re is a named local that
// outlives the loop.
std::vector<std::string> all_matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

}  // namespace

// Infinity, NaN and minus infinity must each be drawn as 0.00 in all four combinations of stacking
// and orientation, without disturbing the finite 2 beside them.
TEST(BarSeries, NonFiniteValuesLieFlat) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::string> labels = {"a", "b", "c", "d"};
  const std::vector<SeriesRecord> series = {{"s", {inf, std::nan(""), -inf, 2}}};
  for (bool stacked : {false, true}) {
    for (char orientation : {'v', 'h'}) {
      SeriesBarOptions o;
      o.labels = labels;
      o.series = series;
      o.stacked = stacked;
      o.orientation = orientation;
      o.show_values = true;
      const std::string page = bar_render_series(o);
      EXPECT_EQ(all_matches(page, "data-v=\"([^\"]*)\""),
                (std::vector<std::string>{"0.00", "0.00", "0.00", "2.00"}));
      // The axis ends at the one finite value; no length is infinite.
      const size_t svg = page.find("<svg");
      // The search is cut to the svg element, so the letters "inf" elsewhere in the page cannot
      // fail the test.
      EXPECT_EQ(page.substr(svg, page.find("</svg>") - svg).find("inf"), std::string::npos);
      // The class differs between the x and y axis, and the pattern takes either because the value
      // axis changes with the orientation. A single 2.00 is expected as an axis label.
      EXPECT_EQ(all_matches(page, "class=\"zq-[xy]t\">(2\\.00)<").size(), 1u);
    }
  }
}

// Labels without a series are not enough to draw, so the result is empty and not a page with a
// bare chart.
TEST(BarSeries, EmptyInputTakesNoPage) {
  const std::vector<std::string> labels = {"a"};
  SeriesBarOptions o;
  o.labels = labels;
  EXPECT_EQ(bar_render_series(o), "");
}

// The NaN in series x draws no rectangle, and y must still carry series number 1 and the second
// colour. Dropping x before numbering would give y the number 0 and fail the match.
TEST(BarMulticategory, NonFiniteSeriesValueLeavesItsPlaceEmpty) {
  const std::vector<std::string> labels = {"a"};
  const std::vector<SeriesRecord> series = {{"x", {std::nan("")}}, {"y", {2}}};
  BarOptions o;
  o.category_labels = labels;
  o.series = series;
  const std::string page = bar_render_multicategory(o);
  // Only series y draws, in its own colour and place.
  EXPECT_EQ(all_matches(page, "<rect data-idx=\"\\d+\" data-series=\"(\\d+)\"[^>]* x=\"\\d+\" y=\"\\d+\" width=\"\\d+\" "
                              "height=\"\\d+\" fill=\"#f43f5e\"/>"),
            (std::vector<std::string>{"1"}));
}
