/*
 * Pins the exact text that the chart commands return for JSON text input: point thinning, drift
 * between two samples, page comparison, page facts and picture export. The tables hand each input
 * over unchanged and compare the whole answer, so key order, number formatting and error wording
 * are all part of what is fixed here. Where the full answer is too long or has many digits, the
 * tests check a prefix, a substring or a count instead. The commands do not fail alike: some
 * answer with an error object, others with "{}" or an empty string.
 */
#include "bindings/commands/charts/drift.hpp"
#include "bindings/commands/charts/lttb_command.hpp"
#include "html/page_inspection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace zq::charts;

struct TextCase {
  const char* input;
  const char* answer;
};

// Input may be an object with keys in any order or the positional array [x, y, threshold].
// "reduction" appears only when points were dropped: threshold 10 for two points, or 2 for three,
// returns them all without it. Integers come back as doubles, 1 as 1.0. The missing-field error
// names the column where the input ends, here 17 characters.
TEST(LttbImpl, Answers) {
  const TextCase cases[] = {
      {R"({"x":[],"y":[],"threshold":0})", R"({"ok":true,"x":[],"y":[]})"},
      {R"({"x":[1,2],"y":[3,4],"threshold":10})", R"({"ok":true,"x":[1.0,2.0],"y":[3.0,4.0]})"},
      {R"({"threshold":2,"method":"lttb","x":[1,2,3],"y":[1e16,1.5e-7,-0.5]})",
       R"({"ok":true,"x":[1.0,2.0,3.0],"y":[1e16,1.5e-7,-0.5]})"},
      {R"({"x":[0,1,2,3,4],"y":[0,5,0,9,0],"threshold":4})",
       R"({"ok":true,"reduction":"5->4","x":[0.0,1.0,3.0,4.0],"y":[0.0,5.0,9.0,0.0]})"},
      {R"([[0,1,2,3,4],[0,5,9,0,0],4])",
       R"({"ok":true,"reduction":"5->4","x":[0.0,1.0,2.0,4.0],"y":[0.0,5.0,9.0,0.0]})"},
      {R"({"x":[1,2,3],"y":[1,2,3,4],"threshold":2})", R"({"error":"x and y length mismatch","ok":false})"},
      {R"({"x":[1],"y":[2]})", R"({"error":"invalid JSON: missing field `threshold` at line 1 column 17","ok":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(lttb_impl(c.input), c.answer) << c.input;
}

// Duplicate keys, negative or fractional thresholds, null among the numbers, trailing text, a
// short array, a bare number and empty input must all be refused by the parser, not repaired.
TEST(LttbImpl, RefusalsComeAsInvalidJson) {
  const char* bad[] = {R"({"x":[1],"x":[1],"y":[1],"threshold":3})", R"({"x":[1],"y":[1],"threshold":-1})",
                       R"({"x":[1],"y":[1],"threshold":2.5})",     R"({"x":[1,null],"y":[1,2],"threshold":3})",
                       R"({"x":[1],"y":[1],"threshold":3} x)",      "[[1],[1]]",
                       "42",                                        ""};
  for (const char* input : bad) {
    const std::string answer = lttb_impl(input);
    EXPECT_TRUE(answer.starts_with(R"({"error":"invalid JSON: )")) << input << " -> " << answer;
    EXPECT_TRUE(answer.ends_with(R"(","ok":false})")) << answer;
  }
  // The prefix {"error":"invalid JSON: is 24 characters long, so position 24 means the parser's
  // message follows it directly.
  EXPECT_EQ(lttb_impl(R"({"x":[1],"x":[1],"y":[1],"threshold":3})").find("duplicate field `x`"), 24u);
}

TEST(LttbImpl, ThinnedAnswerHasThresholdPoints) {
  std::string x = "[", y = "[";
  for (int i = 0; i < 5000; ++i) {
    if (i) x += ',', y += ',';
    x += std::to_string(i);
    y += std::to_string((i * 7919) % 101);
  }
  const std::string answer = lttb_impl(R"({"threshold":2000,"x":)" + x + "],\"y\":" + y + "]}");
  EXPECT_TRUE(answer.starts_with(R"({"ok":true,"reduction":"5000->2000","x":[0.0,)")) << answer.substr(0, 80);
  // Two arrays of 2000 numbers hold 1999 commas each, and three more separate the four members ok,
  // reduction, x and y: 4001 in all.
  EXPECT_EQ(std::count(answer.begin(), answer.end(), ','), 2 * 1999 + 3);
}

TEST(DriftImpl, Answers) {
  const TextCase cases[] = {
      {R"({"reference":[1,2,3],"current":[1,2,3]})",
       R"({"drift_detected":false,"ks_statistic":0.0,"n_current":3,"n_reference":3,"ok":true,"p_value":1.0})"},
      {R"({"reference":[5],"current":[5]})",
       R"({"drift_detected":false,"ks_statistic":0.0,"n_current":1,"n_reference":1,"ok":true,"p_value":1.0})"},
      {R"([[1,1,2],[1,1,2]])",
       R"({"drift_detected":false,"ks_statistic":0.0,"n_current":3,"n_reference":3,"ok":true,"p_value":1.0})"},
      {R"({"reference":[],"current":[1]})", R"({"error":"empty array","ok":false})"},
      {R"({"reference":[1],"current":[]})", R"({"error":"empty array","ok":false})"},
      {R"({"current":[1]})", R"({"error":"invalid JSON: missing field `reference` at line 1 column 15","ok":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(drift_impl(c.input), c.answer) << c.input;

  // Samples that do not overlap give the largest statistic, 1.0. With ten values each, p is about
  // 0.0000188, printed without an exponent, and drift is reported.
  const std::string far = drift_impl(R"({"reference":[1,2,3,4,5,6,7,8,9,10],"current":[11,12,13,14,15,16,17,18,19,20]})");
  EXPECT_TRUE(far.starts_with(R"({"drift_detected":true,"ks_statistic":1.0,"n_current":10,"n_reference":10,"ok":true,"p_value":0.0000188)"))
      << far;
  // The statistic is again 1.0, but two values a side leave p near 0.097, so drift is not
  // reported: the decision follows p, not the statistic alone.
  const std::string small = drift_impl(R"({"reference":[0,1],"current":[10,11]})");
  EXPECT_TRUE(small.starts_with(R"({"drift_detected":false,"ks_statistic":1.0,)")) << small;
  EXPECT_NE(small.find(R"("p_value":0.09)"), std::string::npos) << small;
  // The order of values within a sample must not change the answer.
  EXPECT_EQ(drift_impl(R"({"reference":[3,1,2],"current":[9,8,1]})"),
            drift_impl(R"({"reference":[1,2,3],"current":[1,8,9]})"));
  for (const char* bad : {R"({"reference":[1,null],"current":[1]})", R"({"reference":[1],"reference":[1],"current":[1]})"})
    EXPECT_TRUE(drift_impl(bad).starts_with(R"({"error":"invalid JSON: )")) << drift_impl(bad);
}

// Only the svg part of each page is compared, so headings and scripts around it do not count, and
// two pages without one are identical with size 0. In the third case 6 leading characters agree
// and the longer part has 13, giving 6/13 = 0.4615.
TEST(PageCommands, Answers) {
  const TextCase cases[] = {
      {R"({"a":"x","b":"y"})",
       R"({"common_prefix":0,"identical":true,"ok":true,"similarity":1.0,"size_a":0,"size_b":0})"},
      {R"({"a":"<h1>A</h1><svg>1</svg>","b":"<svg>1</svg><script>s</script>"})",
       R"({"common_prefix":12,"identical":true,"ok":true,"similarity":1.0,"size_a":12,"size_b":12})"},
      {R"(["<svg>12</svg>","<svg>1</svg>"])",
       R"({"common_prefix":6,"identical":false,"ok":true,"similarity":0.46153846153846156,"size_a":13,"size_b":12})"},
      {R"({"a":"x"})", R"({"error":"invalid JSON","ok":false})"},
      {"not json", R"({"error":"invalid JSON","ok":false})"},
      {R"({"a":1,"b":"x"})", R"({"error":"invalid JSON","ok":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(chart_diff_impl(c.input), c.answer) << c.input;

  EXPECT_EQ(chart_info_impl(R"({"html":""})"), R"({"circles":0,"has_svg":false,"paths":0,"rects":0,"size":0})");
  // Tags are counted as text over the whole page, so the '<rect' inside the script makes rects 2,
  // and size is the full 51 characters.
  EXPECT_EQ(chart_info_impl(R"({"html":"<svg><rect/><circle/></svg><script>'<rect'</script>"})"),
            R"({"circles":1,"has_svg":true,"paths":0,"rects":2,"size":51})");
  EXPECT_EQ(chart_info_impl("nope"), "{}");
  EXPECT_EQ(chart_info_impl(R"({"html":"a","html":"b"})"), "{}");

  // The picture stands alone: the white a page without a background shows is written into it.
  EXPECT_EQ(export_svg_impl(R"({"html":"<p><svg id=\"a\"></svg></p>"})"),
            R"(<svg id="a"><rect width="100%" height="100%" fill="#ffffff"/></svg>)");
  // No svg, an svg that is never closed, or a missing "html" key each give an empty string, not an
  // error object.
  EXPECT_EQ(export_svg_impl(R"({"html":"<div class=\"c3w\"><canvas></canvas></div>"})"), "");
  EXPECT_EQ(export_svg_impl(R"({"html":"<svg> never closed"})"), "");
  EXPECT_EQ(export_svg_impl(R"({"page":"<svg></svg>"})"), "");
  EXPECT_EQ(export_data_url_impl(R"({"html":"<html><svg></svg></html>"})"),
            "data:image/svg+xml;base64,PHN2Zz48cmVjdCB3aWR0aD0iMTAwJSIgaGVpZ2h0PSIxMDAlIiBmaWxsPSIjZmZmZmZmIi8+PC9zdmc+");
  // On failure the data URL is empty too, not a bare "data:" prefix.
  EXPECT_EQ(export_data_url_impl(R"({"html":"<svg>"})"), "");
  EXPECT_EQ(export_data_url_impl("[]"), "");
}
