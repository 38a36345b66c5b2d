/*
 * Checks the layer between an estimator's parameter table and its callers. A table of ParamRow
 * entries goes into a ClassShape, Params takes its starting values from that shape's signature
 * text, and the repr, doc and refusal functions then read the same table together with the current
 * values. The later tests cover what a search needs: row ranges, texts turned into typed
 * candidates, index combinations, ranks and estimators found by name. Each test builds its own
 * data, but tests that write through Params::value check again afterwards, so the order of
 * statements within them matters.
 */
#include "ml/params/class_shape.hpp"
#include "bindings/commands/ml/ml_rows.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"
#include "ml/model_selection/grid_search/param_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zq::ml;
using namespace zq::ml::model_selection;

TEST(PlainShortest, Forms) {
  // Each pair is a value and its exact text. No exponent is written at either end of the scale, so
  // 1e21 comes out in full and 1.5e-7 as 0.00000015. Negative zero keeps its sign.
  const std::pair<double, const char*> cases[] = {
      {1.0, "1"},      {0.1, "0.1"},         {1e-4, "0.0001"},       {-2.5, "-2.5"},   {123456789.0, "123456789"},
      {1e21, "1000000000000000000000"},    {0.3, "0.3"},           {-0.0, "-0"},     {1.5e-7, "0.00000015"},
      {std::nan(""), "NaN"},               {INFINITY, "inf"},       {-INFINITY, "-inf"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(plain_shortest(v), text);
}

TEST(ClassShape, DefaultsReprAndDoc) {
  static constexpr ParamRow params[] = {{"alpha", ParamKind::Float, true, true, "alpha_"},
                                 {"loss", ParamKind::Text, true, false, "loss_"},
                                 {"max_features", ParamKind::OptInt, false, false, nullptr},
                                 {"weights", ParamKind::Text, true, true, nullptr},
                                 {"quantile_range", ParamKind::FloatPair, false, false, nullptr}};
  static constexpr ClassShape shape{"Probe",
                             "(alpha=1e-4, loss=\"a, b\", max_features=None, weights=\"x\", quantile_range=...)",
                             params,
                             "Probe(alpha={alpha}, loss='{loss}', mf={max_features}, q={quantile_range})",
                             ShapeKind::Classifier,
                             "A probe.",
                             {}};
  // The starting values are parsed from the signature: the comma inside the quoted "a, b" must not
  // end the argument, and the literal ... of quantile_range still gives the pair (25, 75).
  Params p(shape);
  EXPECT_EQ(p.real("alpha"), 1e-4);
  EXPECT_EQ(p.text("loss"), "a, b");
  EXPECT_FALSE(p.opt_count("max_features").has_value());
  EXPECT_EQ(p.text("weights"), "x");  // words are kept as given, for fit to check
  EXPECT_EQ(p.pair("quantile_range"), (std::pair<double, double>{25.0, 75.0}));
  // Only the fields named in braces are printed, so weights is in the table but not here. Numbers
  // lose the signature's spelling: 1e-4 becomes 0.0001 and 25.0 becomes 25.
  EXPECT_EQ(shape_repr(shape, p), "Probe(alpha=0.0001, loss='a, b', mf=None, q=(25, 75))");
  // An OptInt row holds an optional, so the new value is wrapped in one; a filled optional prints
  // as the bare number where an empty one printed None.
  p.value("max_features") = std::optional<uint64_t>{7};
  EXPECT_EQ(shape_repr(shape, p), "Probe(alpha=0.0001, loss='a, b', mf=7, q=(25, 75))");
  EXPECT_THROW(p.index("nope"), std::out_of_range);

  const std::string doc = shape_doc(shape);
  // The first line writes the signature as Python does, texts in single quotes.
  EXPECT_EQ(doc.rfind("Probe(alpha=1e-4, loss='a, b', max_features=None, weights='x', quantile_range=...)\n\nA probe.\n\n"
                      "Parameters\n----------\n",
                      0),
            0u);
  EXPECT_NE(doc.find("max_features : int or None, optional\n"), std::string::npos);
  EXPECT_NE(doc.find("score(X, y) -> float\n    Mean accuracy"), std::string::npos);
  // Some rows carry names such as alpha_, yet this shape's doc gets no such heading.
  EXPECT_EQ(doc.find("Attributes"), std::string::npos);
}

TEST(ParamRules, RefusalsNameTheParameterTheValueAndTheRange) {
  static constexpr std::string_view words[] = {"hinge", "log_loss"};
  // above(0) leaves its bound out, while between(0, 1) and at_least(1) include theirs: C refuses
  // 0, l1_ratio takes both 0 and 1, and n_estimators takes 1. The last row has no rule, and even
  // NaN passes it.
  const ParamRow c{"C", ParamKind::Float, true, true, nullptr, above(0)};
  const ParamRow ratio{"l1_ratio", ParamKind::Float, true, true, nullptr, between(0, 1)};
  const ParamRow binarize{"binarize", ParamKind::Float, true, true, nullptr, finite_number()};
  const ParamRow count{"n_estimators", ParamKind::Int, true, true, nullptr, at_least(1)};
  const ParamRow depth{"max_depth", ParamKind::OptInt, true, true, nullptr, at_least(1)};
  const ParamRow loss{"loss", ParamKind::Text, true, true, nullptr, one_of(words)};
  const ParamRow free{"fill_value", ParamKind::Float, true, true, nullptr};
  const double nan = std::nan("");
  // An empty text means accepted; otherwise the whole message must match. Infinity satisfies "> 0"
  // but is refused with a wording of its own, None passes at_least(1) on an OptInt row where 0
  // does not, and words are matched by case.
  const std::tuple<const ParamRow*, ParamValue, const char*> cases[] = {
      {&c, 1.0, ""},
      {&c, 1e300, ""},
      {&c, 0.0, "C must be a number > 0; got 0"},
      {&c, -1.0, "C must be a number > 0; got -1"},
      {&c, nan, "C must be a number > 0; got nan"},
      {&c, INFINITY, "C must be finite (a number > 0); got inf"},
      {&ratio, 0.0, ""},
      {&ratio, 1.0, ""},
      {&ratio, 1.5, "l1_ratio must be a number in [0, 1]; got 1.5"},
      {&ratio, -0.25, "l1_ratio must be a number in [0, 1]; got -0.25"},
      {&binarize, -3.5, ""},
      {&binarize, -INFINITY, "binarize must be finite; got -inf"},
      {&count, uint64_t{1}, ""},
      {&count, uint64_t{0}, "n_estimators must be an integer >= 1; got 0"},
      {&depth, std::optional<uint64_t>{}, ""},
      {&depth, std::optional<uint64_t>{0}, "max_depth must be an integer >= 1 or None; got 0"},
      {&loss, std::string("log_loss"), ""},
      {&loss, std::string("bogus"), "loss must be one of 'hinge', 'log_loss'; got 'bogus'"},
      {&loss, std::string("Hinge"), "loss must be one of 'hinge', 'log_loss'; got 'Hinge'"},
      {&free, nan, ""},
  };
  for (const auto& [row, value, refusal] : cases) EXPECT_EQ(param_refusal(*row, value), refusal) << row->name;
}

TEST(ParamRules, ARelationIsCheckedAfterTheRows) {
  static constexpr ParamRow params[] = {{"low", ParamKind::Float, true, true, nullptr, finite_number()},
                                        {"high", ParamKind::Float, true, true, nullptr, finite_number()}};
  static constexpr ClassShape shape{"Range", "(low=0.0, high=1.0)", params, "Range()", ShapeKind::Transformer, "", {},
                                    [](const Params& p) -> std::string {
                                      // The comparison is strict, so equal bounds are refused too.
                                      // An empty text stands for acceptance, as it does for single
                                      // rows.
                                      return p.real("low") < p.real("high") ? "" : "low must be below high";
                                    }};
  Params p(shape);
  EXPECT_EQ(params_refusal(shape, p), "");
  p.value("low") = 2.0;
  EXPECT_EQ(params_refusal(shape, p), "low must be below high");
  // The relation would fail here as well, since 2.0 < NaN is false; the expected text shows that
  // the row's own rule answers first.
  p.value("high") = nan("");
  EXPECT_EQ(params_refusal(shape, p), "high must be a finite number; got nan");
  // Only row 0 is checked on its own, so the NaN in high is not reported by its rule. The relation
  // still reads both values and refuses.
  const size_t only_low[] = {0};
  EXPECT_EQ(params_refusal(shape, p, only_low), "low must be below high");
}

TEST(MlRows, RowsAndCombos) {
  const std::vector<double> m{1, 2, 3, 4, 5, 6};
  // With two columns, 1 and 3 bound a half-open range of rows: rows 1 and 2 hold 3, 4 and 5, 6.
  // Equal bounds give no rows.
  EXPECT_EQ(copy_matrix_rows_into_vecs(m, 2, 1, 3), (std::vector<std::vector<double>>{{3, 4}, {5, 6}}));
  EXPECT_TRUE(copy_matrix_rows_into_vecs(m, 2, 2, 2).empty());
  // The last list has one value index per name, so 1 picks the second alpha text and 0 the first
  // fit_intercept text.
  auto combo = combo_params_map({"alpha", "fit_intercept"}, {{"0.1", "1"}, {"true", "false"}}, {1, 0});
  EXPECT_EQ(combo.at("alpha"), "1");
  EXPECT_EQ(combo.at("fit_intercept"), "true");
}

TEST(SearchTexts, CandidateValues) {
  // std::get throws when the variant holds another type, so these lines check the type chosen as
  // well as the value.
  EXPECT_EQ(std::get<int64_t>(candidate_from_text("1")), 1);
  EXPECT_EQ(std::get<double>(candidate_from_text("0.5")), 0.5);
  EXPECT_EQ(std::get<double>(candidate_from_text("0.0001")), 1e-4);
  EXPECT_EQ(std::get<int64_t>(candidate_from_text("1e3")), 1000);
  EXPECT_EQ(std::get<double>(candidate_from_text("-2.5e0")), -2.5);
  // Without '.', an int only for a whole value in the signed 64-bit range; a float otherwise.
  EXPECT_EQ(std::get<double>(candidate_from_text("-25e-1")), -2.5);
  EXPECT_EQ(std::get<double>(candidate_from_text("1e-3")), 0.001);
  EXPECT_TRUE(std::isnan(std::get<double>(candidate_from_text("nan"))));
  EXPECT_EQ(std::get<double>(candidate_from_text("inf")), std::numeric_limits<double>::infinity());
  EXPECT_EQ(std::get<double>(candidate_from_text("-1e300")), -1e300);
  // This is 2^63, one past the largest int64_t, so it becomes a double; the negative of it is
  // still the smallest int64_t and stays an integer.
  EXPECT_EQ(std::get<double>(candidate_from_text("9223372036854775808")), 9223372036854775808.0);
  EXPECT_EQ(std::get<int64_t>(candidate_from_text("-9223372036854775808")), std::numeric_limits<int64_t>::min());
  EXPECT_TRUE(std::get<bool>(candidate_from_text("true")));
  EXPECT_FALSE(std::get<bool>(candidate_from_text("False")));
  // A text that does not parse as a whole comes back unchanged: the space in " 1" is not trimmed
  // and 0x10 is not read as hexadecimal.
  for (const char* text : {"TRUE", "auto", "", " 1", "0x10", "1.0.0"})
    EXPECT_EQ(std::get<std::string>(candidate_from_text(text)), text);
}

TEST(SearchTexts, CombinationsAndRanks) {
  const size_t two_by_two[] = {2, 2}, one_and_none[] = {1, 0};
  const auto combos = grid_combinations(two_by_two);
  // The first index moves fastest. A dimension without values leaves no combination at all.
  EXPECT_EQ(combos, (std::vector<std::vector<size_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(grid_combinations({}), (std::vector<std::vector<size_t>>{{}}));  // an empty grid: one combination
  EXPECT_TRUE(grid_combinations(one_and_none).empty());
  // Rank 1 is the highest mean. Equal means take successive ranks by position, so the two 0.8 get
  // 2 and 3; NaN ranks behind a number.
  EXPECT_EQ(ranks_by_mean({0.8, 0.9, 0.8}), (std::vector<uint64_t>{2, 1, 3}));
  EXPECT_EQ(ranks_by_mean({std::nan(""), 0.1}), (std::vector<uint64_t>{2, 1}));
}

TEST(SearchTexts, LabelsOrTargets) {
  EXPECT_EQ(find_estimator("LogisticRegression")->kind, ShapeKind::Classifier);
  EXPECT_EQ(find_estimator("GradientBoostingClassifier")->kind, ShapeKind::Classifier);
  EXPECT_EQ(find_estimator("Ridge")->kind, ShapeKind::Regressor);
}
