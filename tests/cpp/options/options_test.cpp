/*
 * Checks how JSON text becomes chart options and the input records of the plot, live, metric,
 * fit-transform and permutation commands. Tables pair a text with the exact error expected, and
 * separate tests look at the values a good text yields. Chart options are read in two ways: one
 * returns the options with an error, the other returns options directly and reports through a
 * diagnostics record. That record also carries a setting into the read, so it must be filled in
 * before the call.
 */
#include "bindings/commands/charts/options/options.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "bindings/commands/charts/options/command_inputs.hpp"

namespace {

using zq::charts::All;
using zq::charts::read_chart_options;

// Gives n opening brackets followed by n closing ones, so 2 yields [[]]. The tables use it to
// stand just below and just above the nesting limit.
std::string nested_arrays(int n) { return std::string(n, '[') + std::string(n, ']'); }

// One table of whole-text reads: "" = accepted, otherwise the message.
struct ReadCase {
  std::string text;
  // Compared as a whole, so the wording, the quoting and the column number are all part of what
  // callers can rely on.
  std::string error;
};

// Columns count from 1: in {"a":1,} the closing brace is the eighth character. The enclosing
// object counts towards the depth, so 126 arrays inside it pass and 127 fail, at column 11 + 127 =
// 138. An alias is reported under its main key, which is why x_values together with x is a
// duplicate of `x`. A fraction in an integer field is a wrong type, while a whole number out of
// range is a wrong value. A bad title is reported before a bad values list, even when it stands
// later in the text.
const ReadCase kReadCases[] = {
    {"{}", ""},
    {" \n{ \t}\r\n ", ""},
    {R"({"width":800})", ""},
    {R"({"width":800.0})", ""},  // integral numbers are read for integer fields
    {R"({"width":8e2})", ""},
    {R"({"width":800.5})", "invalid type: floating point `800.5`, expected i32 in option `width`"},
    {R"({"width":2147483648})", "invalid value: integer `2147483648`, expected i32 in option `width`"},
    {R"({"width":"800"})", "invalid type: string \"800\", expected i32 in option `width`"},
    {R"({"color_hex":-1})", "invalid value: integer `-1`, expected u32 in option `color_hex`"},
    {R"({"color_hex":4294967296})", "invalid value: integer `4294967296`, expected u32 in option `color_hex`"},
    {R"({"color_hex":4294967295})", ""},
    {R"({"orientation_option":255})", ""},
    {R"({"orientation_option":256})", "invalid value: integer `256`, expected u8 in option `orientation_option`"},
    {R"({"cols":0})", ""},
    {R"({"cols":-2})", "invalid value: integer `-2`, expected u64 in option `cols`"},
    {R"({"cols":18446744073709551615})", ""},
    {R"({"values":[1,null]})", "invalid type: null, expected f64 in option `values`"},
    {R"({"values":5})", "invalid type: integer `5`, expected a sequence in option `values`"},
    {R"({"value":"3"})", "invalid type: string \"3\", expected f64 in option `value`"},
    {R"({"value":[3]})", "invalid type: sequence, expected f64 in option `value`"},
    {R"({"labels":["a",null]})", "invalid type: null, expected a string in option `labels`"},
    {R"({"labels":["a",1]})", "invalid type: integer `1`, expected a string in option `labels`"},
    {R"({"series":[1,2]})", "invalid type: integer `1`, expected a sequence in option `series`"},
    {R"({"gridlines":1})", "invalid type: integer `1`, expected a boolean in option `gridlines`"},
    {R"({"gridlines":"yes"})", "invalid type: string \"yes\", expected a boolean in option `gridlines`"},
    {R"({"palette":[1,"a"]})", "invalid type: string \"a\", expected u32 in option `palette`"},
    {R"({"title":null})", "invalid type: null, expected a string in option `title`"},
    {R"({"title":5})", "invalid type: integer `5`, expected a string in option `title`"},
    {R"({"title":"a","title":"b"})", "duplicate field `title`"},
    {R"({"labels":["a"],"labels":["b"]})", "duplicate field `labels`"},
    {R"({"x":[1],"x_values":[2]})", "duplicate field `x`"},
    {R"({"x_values":[1],"x":[2]})", "duplicate field `x`"},
    {R"({"z_values":null,"z":[2]})", "duplicate field `z`"},
    {R"({"gridlines":null,"gridlines":true})", "duplicate field `gridlines`"},
    {R"({"unknown":1,"unknown":2,"Width":"x"})", ""},
    {R"({"a":1,})", "trailing comma at line 1 column 8"},
    {R"({"width":1}x)", "trailing characters at line 1 column 12"},
    {R"({"width":1} )", ""},
    {R"([])", "invalid type: sequence, expected struct All"},
    {R"(5)", "invalid type: integer `5`, expected struct All"},
    {"", "EOF while parsing a value at line 1 column 0"},
    {R"({"values":[1,2)", "EOF while parsing a list at line 1 column 14"},
    {"{\"ignored\":" + nested_arrays(126) + "}", ""},
    {"{\"ignored\":" + nested_arrays(127) + "}", "recursion limit exceeded at line 1 column 138"},
    {R"({"annotations":[{"kind":"hline"}]})", ""},
    {R"({"annotations":[{"x":1}]})", "missing field `kind` in option `annotations`"},
    {R"({"annotations":[{"kind":null}]})", "invalid type: null, expected a string in option `annotations`"},
    {R"({"annotations":[{"kind":"t","kind":"u"}]})", "duplicate field `kind`"},
    {R"({"annotations":[{"kind":"t","x":null,"x":3}]})", "duplicate field `x`"},
    {R"({"annotations":[{"kind":"t","frac":0}]})", "invalid type: integer `0`, expected a boolean in option `annotations`"},
    {R"({"annotations":[["t",null,null,null,null,null,null,null,null,null,null,null,null]]})", ""},
    {R"({"annotations":[["t",null,null,null,null,null,null,null,null,null,null,null]]})",
     "invalid length 12, expected struct Annotation with 13 elements in option `annotations`"},
    {R"({"annotations":[["t",null,null,null,null,null,null,null,null,null,null,null,null,null]]})",
     "invalid length 14, expected 13 elements in sequence in option `annotations`"},
    {R"({"annotations":["hline"]})", "invalid type: string \"hline\", expected struct Annotation in option `annotations`"},
    // Syntax errors win over conversion errors, wherever they stand; the
    // data group's first failure wins over the style group's.
    {R"({"values":[null],"junk":[1,}})", "expected value at line 1 column 28"},
    {R"({"width":1.5,"values":"x"})", "invalid type: string \"x\", expected a sequence in option `values`"},
    {R"({"values":"x","title":7})", "invalid type: integer `7`, expected a string in option `title`"},
    {R"({"width":1.5,"labels":[1,}]})", "expected value at line 1 column 26"},
    {"{\"big\":1e999}", "number out of range at line 1 column 8"},
};

TEST(ChartOptions, ReadTable) {
  for (const auto& c : kReadCases) {
    const auto read = read_chart_options(c.text);
    // All rows share this assertion, so the text is printed to tell which row failed.
    EXPECT_EQ(read.error, c.error) << "text: " << c.text;
  }
}

// One text covers the ways a field can be given: an alias, a null, an empty list, a whole number
// written as 900.0, and annotations both as an object and as an array. "Width" with a capital is a
// different key and must not replace the 900 read for width.
TEST(ChartOptions, ValuesAndAbsence) {
  const auto read = read_chart_options(
      R"({"title":"Sales","values":[1,2.5,-3],"x_values":[1,2],"labels":null,"value":7,"images":["a",null],)"
      R"("series":[[1,2],[3]],"gridlines":false,"width":900.0,"x_labels":[],"Width":5,"hover_data":{"a":[1]},)"
      R"("annotations":[{"kind":"hline","x":0.5,"y":1,"label":"ignored"},["band",1,2,3,4,"t","c",1.5,"4 2",true,12,"f",0.5]],)"
      R"("descriptions":[[["a"],[]]],"seed":1})");
  // The fatal form stops the test here when the read fails, so the message is shown instead of a
  // run of mismatched fields.
  ASSERT_TRUE(read.ok()) << read.error;
  const All& a = read.options;
  EXPECT_EQ(a.title, "Sales");
  EXPECT_EQ(a.data.values, (std::vector<double>{1.0, 2.5, -3.0}));
  EXPECT_EQ(a.data.x_values, (std::vector<double>{1.0, 2.0}));
  EXPECT_FALSE(a.data.labels.has_value());
  EXPECT_EQ(a.data.value, 7.0);
  // An empty optional must not be dereferenced, so presence is a fatal check before the elements
  // are read.
  ASSERT_TRUE(a.style.images.has_value());
  EXPECT_EQ(a.style.images->size(), 2u);
  EXPECT_EQ((*a.style.images)[0], "a");
  // A null inside images keeps its place as an empty entry, so later entries do not move up. In
  // labels the same null is an error.
  EXPECT_FALSE((*a.style.images)[1].has_value());
  ASSERT_TRUE(a.data.series.has_value());
  EXPECT_EQ(a.data.series->at(0).size(), 2u);
  EXPECT_EQ(a.data.series->at(1).size(), 1u);
  EXPECT_EQ(a.style.gridlines, false);
  // width is an optional, so this comparison fails for a missing value as well as for a wrong one.
  EXPECT_EQ(a.style.width, 900);
  ASSERT_TRUE(a.data.x_labels.has_value());
  // An empty list counts as given, unlike the null for labels above, which leaves the field
  // without a value.
  EXPECT_TRUE(a.data.x_labels->empty());
  EXPECT_FALSE(a.style.height.has_value());
  ASSERT_TRUE(a.style.annotations.has_value());
  ASSERT_EQ(a.style.annotations->size(), 2u);
  const auto& h = (*a.style.annotations)[0];
  EXPECT_EQ(h.kind, "hline");
  EXPECT_EQ(h.x, 0.5);
  EXPECT_EQ(h.y, 1.0);
  // The object form gave "label", which is not read as text, so text stays absent without an
  // error.
  EXPECT_FALSE(h.text.has_value());
  EXPECT_FALSE(h.frac.has_value());
  // The array form is read by position: the fifth element is y2, the ninth dash, the tenth frac
  // and the thirteenth opacity. Moving a member of the record would change what existing arrays
  // mean.
  const auto& b = (*a.style.annotations)[1];
  EXPECT_EQ(b.kind, "band");
  EXPECT_EQ(b.y2, 4.0);
  EXPECT_EQ(b.dash, "4 2");
  EXPECT_EQ(b.frac, true);
  EXPECT_EQ(b.opacity, 0.5);
  ASSERT_TRUE(a.style.descriptions.has_value());
  EXPECT_EQ(a.style.descriptions->at(0).at(0).at(0), "a");
}

// The title and width are valid and stand before the bad value, yet neither is kept. A failed read
// gives the defaults as a whole, never a half-filled record.
TEST(ChartOptions, FailureGivesDefaultsAndTheMessage) {
  zq::charts::OptionsDiagnostics diag;
  const All a = zq::charts::chart_options_from_json(R"({"title":"T","width":800,"values":[1,null]})", &diag);
  EXPECT_EQ(a.title, "");
  EXPECT_FALSE(a.style.width.has_value());
  ASSERT_TRUE(diag.error.has_value());
  EXPECT_EQ(*diag.error, "invalid type: null, expected f64 in option `values`");
  // Without a place for the message the defaults are used silently.
  EXPECT_EQ(zq::charts::chart_options_from_json("not json").title, "");
  zq::charts::OptionsDiagnostics ok;
  EXPECT_EQ(zq::charts::chart_options_from_json(R"({"title":"T"})", &ok).title, "T");
  EXPECT_FALSE(ok.error.has_value());
}

// The Python builders' reading: a null in a number list is a missing number
// (NaN) whose first place is kept; the strict reading above stays for C hosts.
TEST(ChartOptions, NullsAsMissingNumbers) {
  zq::charts::OptionsDiagnostics diag;
  // Must be set before the call, because the same record takes the setting in and brings the error
  // and the missing place out.
  diag.nulls_as_missing = true;
  const All a = zq::charts::chart_options_from_json(
      R"({"series":[[1],[2,null]],"values":[1,2,null,4,null],"x":[null]})", &diag);
  EXPECT_FALSE(diag.error.has_value());
  ASSERT_EQ(a.data.values->size(), 5u);
  // NaN is unequal to itself, so these places need isnan and not a comparison of the whole vector.
  EXPECT_TRUE(std::isnan((*a.data.values)[2]) && std::isnan((*a.data.values)[4]));
  EXPECT_EQ((*a.data.values)[3], 4.0);
  EXPECT_TRUE(std::isnan((*a.data.series)[1][1]));
  ASSERT_TRUE(diag.missing.has_value());
  EXPECT_EQ(diag.missing->key, "series");  // the first one in the text
  // Index and column count from 0: in [[1],[2,null]] the null is in row 1, column 1. The later
  // nulls in values and x are read as NaN too but do not replace this place.
  EXPECT_EQ(diag.missing->index, 1u);
  EXPECT_EQ(diag.missing->column, 1u);
  // Other kinds stay strict, and a failed read keeps no place.
  zq::charts::OptionsDiagnostics texts;
  texts.nulls_as_missing = true;
  // The null in values would be accepted by itself. The one in labels makes the whole read fail,
  // and the place found in values must not be reported.
  zq::charts::chart_options_from_json(R"({"values":[null],"labels":["a",null]})", &texts);
  EXPECT_EQ(*texts.error, "invalid type: null, expected a string in option `labels`");
  EXPECT_FALSE(texts.missing.has_value());
}

// The returned numbers are positions in the key tables, so inserting or moving a key changes them.
// A key outside the group gives the number after its last key: 29 for data, where "data" is 28,
// and 130 for style, where "theme" is 129. An alias shares the position of its main key, and
// matching respects case.
TEST(ChartOptions, KeyMatchers) {
  using namespace zq::charts;
  EXPECT_EQ(chart_data_field_index("labels"), 0u);
  EXPECT_EQ(chart_data_field_index("x_values"), 2u);
  EXPECT_EQ(chart_data_field_index("x"), 2u);
  EXPECT_EQ(chart_data_field_index("data"), 28u);
  EXPECT_EQ(chart_data_field_index("title"), 29u);
  EXPECT_EQ(chart_data_field_index("width"), 29u);
  EXPECT_EQ(chart_style_field_index("width"), 0u);
  EXPECT_EQ(chart_style_field_index("annotations"), 118u);
  EXPECT_EQ(chart_style_field_index("theme"), 129u);
  EXPECT_EQ(chart_style_field_index("Width"), 130u);
  EXPECT_EQ(chart_style_field_name(64), "images");
  EXPECT_EQ(chart_data_field_name(4), "z");
}

TEST(CommandInputs, ReadTable) {
  using namespace zq::charts;
  struct Case {
    // A plain function pointer is enough because the lambdas below capture nothing. They reduce
    // five different result types to the error text, so one table serves all the readers.
    std::string (*read)(const std::string&);
    std::string text;
    std::string error;
  };
  auto plot = [](const std::string& t) { return read_plot_input(t).error; };
  auto live = [](const std::string& t) { return read_live_input(t).error; };
  auto metric = [](const std::string& t) { return read_metric_input(t).error; };
  auto fit = [](const std::string& t) { return read_fit_transform_input(t).error; };
  auto perm = [](const std::string& t) { return read_permutation_input(t).error; };
  // Thirteen nulls fill the plot record by position and are accepted, since it has no required
  // field. One null fewer or one more is refused by length.
  std::string nulls13 = "[null,null,null,null,null,null,null,null,null,null,null,null,null]";
  std::string nulls12 = "[null,null,null,null,null,null,null,null,null,null,null,null]";
  // An empty object is refused only by live, which needs a kind. The plot and live readers use the
  // wording of the chart options without naming the option, while the metric, fit and permutation
  // readers name the key or the path, such as data[1][0]. The prefix {"zz": has six characters, so
  // the nesting error comes at column 6 + 127 = 133.
  const Case cases[] = {
      {plot, "{}", ""},
      {metric, "{}", ""},
      {fit, "{}", ""},
      {perm, "{}", ""},
      {live, "{}", "missing field `kind`"},
      {live, R"({"kind":null})", "invalid type: null, expected a string"},
      {live, R"({"kind":"line","max_points":5})", ""},
      {plot, R"({"width":900})", ""},
      {plot, R"({"width":900.0})", ""},
      {plot, R"({"width":900.5})", "invalid type: floating point `900.5`, expected i32"},
      {plot, nulls13, ""},
      {plot, nulls12, "invalid length 12, expected struct I with 13 elements"},
      {plot, "[null,null,null,null,null,null,null,null,null,null,null,null,null,null]",
       "invalid length 14, expected 13 elements in sequence"},
      {live, "[\"k\"]", "invalid length 1, expected struct In with 10 elements"},
      {fit, "[]",
       "the input is an array of 0 values; give a JSON object with the keys name, data, strategy, fill_value, "
       "degree, interaction_only, include_bias, n_bins, method, n_quantiles, output_distribution (or an array of "
       "exactly 11 values in that order)"},
      {perm, R"([1,null,null,null,null,null,null])", "data must be an array of rows of numbers, not 1"},
      // the settings are kept as written: the table of the transformer or the importance judges them
      {perm, R"({"seed":-1})", ""},
      {perm, R"({"seed":18446744073709551615})", ""},
      {perm, R"({"perm_preds":[[[1,2],[3]],[[]]]})", ""},
      {metric, R"({"labels":[0,1,1]})", ""},
      {metric, R"({"labels":[0.5,1.0]})", "labels[0] must be an integer from -2147483648 to 2147483647, not 0.5"},
      {metric, R"({"threshold":{"any":[1,2]}})", ""},
      // the metric record reads integral numbers as class labels
      {metric, R"({"labels":[0,1.0]})", ""},
      {metric, R"({"pos_label":1e0})", ""},
      {fit, R"({"degree":2.0})", ""},
      {fit, R"({"n_bins":5})", ""},
      {perm, R"({"n_repeats":5.0})", ""},
      {fit, R"({"data":[[1],[true]]})", "data[1][0] must be a number, not true"},
      {metric, "{\"zz\":" + nested_arrays(126) + "}", ""},
      {fit, "{\"zz\":" + nested_arrays(127) + "}", "the text is not valid JSON: recursion limit exceeded at line 1 column 133"},
      {metric, R"({"name":null,"name":"f1"})", "the key \"name\" is given twice"},
      {plot, "\"text\"", "invalid type: string \"text\", expected struct I"},
      {live, "7", "invalid type: integer `7`, expected struct In"},
      {plot, "{} x", "trailing characters at line 1 column 4"},
      {plot, "{\"zz\":" + nested_arrays(127) + "}", "recursion limit exceeded at line 1 column 133"},
      {plot, "{\"zz\":" + nested_arrays(126) + "}", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(c.text), c.error) << "text: " << c.text;

  // A field that cannot be used is told apart from a text that is no record
  // at all, which goes first.
  EXPECT_FALSE(read_fit_transform_input(R"({"name":3})").whole);
  // The name is wrong here too, but the text after the record decides, so the failure counts for
  // the whole text. A repeated key does the same on the next line.
  EXPECT_TRUE(read_fit_transform_input(R"({"name":3} x)").whole);
  EXPECT_TRUE(read_permutation_input(R"({"task":1,"task":2})").whole);
  const auto kept = read_fit_transform_input(R"({"degree":2.0,"name":"x","strategy":"mean"})");
  ASSERT_TRUE(kept.ok());
  // The name is held apart from the settings, so three keys leave two params, in the order of the
  // text.
  ASSERT_EQ(kept.value.params.size(), 2u);
  EXPECT_EQ(kept.value.params[0].first, "degree");
  // The number keeps its written form, 2.0 and not 2, so whoever judges the setting later sees
  // what was given.
  EXPECT_EQ(zq::json::to_text(kept.value.params[0].second), "2.0");

  // The rows of x have different lengths, and reading accepts that.
  const auto m = read_metric_input(R"({"labels":[0,1,1],"x":[[1,2],[3]],"beta":2})");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.value.labels, (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(m.value.beta, 2.0);
  EXPECT_FALSE(m.value.name.has_value());
  // The ten values are taken by position, with max_points fifth. The nulls at the end leave their
  // fields without a value, as a missing key would.
  const auto l = read_live_input(R"(["scatter",[1],[2],"t",10,255,640,480,null,null])");
  ASSERT_TRUE(l.ok()) << l.error;
  EXPECT_EQ(l.value.kind, "scatter");
  EXPECT_EQ(l.value.max_points, 10u);
  EXPECT_FALSE(l.value.prev_x.has_value());
}

}  // namespace
