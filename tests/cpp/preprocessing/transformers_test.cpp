/*
 * Tests the transformers that change the shape or distribution of columns, the text encoders, and
 * the widening of float buffers to double. Each transformer or encoder keeps its settings and
 * learned tables in a struct: a test sets the options, fits, then transforms, often with input the
 * fit never saw. Expected values are mostly exact and can be traced by hand. Sizes near the 64-bit
 * limit must throw InputError, and two tests check that splitting rows over threads leaves the
 * results unchanged.
 */
#include "bindings/commands/ml/widen_f32.hpp"
#include "ml/preprocessing/encoders.hpp"
#include "ml/preprocessing/kbins_discretizer.hpp"
#include "ml/preprocessing/polynomial_features.hpp"
#include "ml/preprocessing/power_transformer.hpp"
#include "ml/preprocessing/quantile_transformer.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zq::ml::preprocessing {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
using Vec = std::vector<double>;
// The view holds the vector's data pointer, so the vector must stay alive and unresized while the
// view is in use.
MatrixView view(const Vec& v, std::size_t n, std::size_t d) { return {v.data(), n, d}; }

TEST(PolynomialFeatures, TermCountsAndOrder) {
  struct Case {
    std::uint64_t cols, degree;
    bool interaction, bias;
    std::uint64_t terms;
  };
  // With c columns and degree g, the full count with bias is C(c + g, g): 2 and 2 give 6, 2 and 3
  // give 10. With interactions only, products of distinct columns remain: 3 columns at degree 2
  // give 1 + 3 + 3 = 7, or 6 without the bias.
  const Case cases[] = {{2, 2, false, true, 6}, {3, 2, true, true, 7}, {3, 2, true, false, 6},
                        {1, 3, false, false, 3}, {2, 3, true, true, 4}, {0, 3, false, true, 1},
                        {4, 0, false, true, 1}, {4, 0, false, false, 0}, {2, 3, false, true, 10}};
  for (const Case& c : cases) {
    PolynomialFeatures p;
    p.degree = c.degree;
    p.interaction_only = c.interaction;
    p.include_bias = c.bias;
    polynomial_features_fit(p, c.cols);
    EXPECT_EQ(p.n_terms, c.terms) << c.cols << " " << c.degree;
  }
  PolynomialFeatures p;
  p.degree = 3;
  const Vec row{2, 3};
  // 1, a, b, a^2, ab, b^2, a^3, a^2 b, a b^2, b^3
  EXPECT_EQ(polynomial_features_fit_transform(p, view(row, 1, 2)), (Vec{1, 2, 3, 4, 6, 9, 8, 12, 18, 27}));
  PolynomialFeatures q;
  q.degree = 2;
  q.interaction_only = true;
  const Vec abc{2, 3, 5};
  // No column is multiplied by itself, so after the bias and the three inputs come 2 * 3, 2 * 5
  // and 3 * 5.
  EXPECT_EQ(polynomial_features_fit_transform(q, view(abc, 1, 3)), (Vec{1, 2, 3, 5, 6, 10, 15}));
  EXPECT_THROW(polynomial_features_transform(q, view(row, 1, 2)), InputError);  // fitted on three columns
}

TEST(PolynomialFeatures, HugeDegreesAreRefusedBeforeAllocating) {
  for (std::uint64_t cols : {1, 2, 20}) {
    PolynomialFeatures p;
    // For one column the count is degree + 1, which would wrap to 0 in 64 bits and look like a
    // tiny output.
    p.degree = UINT64_MAX;
    EXPECT_THROW(polynomial_features_fit(p, cols), InputError) << cols;
  }
  PolynomialFeatures interaction;
  interaction.degree = UINT64_MAX;
  interaction.interaction_only = true;
  polynomial_features_fit(interaction, 3);  // degrees beyond the width add nothing
  // Three columns have 2^3 = 8 subsets, the empty one being the bias.
  EXPECT_EQ(interaction.n_terms, 8u);
}

TEST(PolynomialFeatures, PooledRowsMatchSerialRows) {
  PolynomialFeatures p;
  Vec x(2000 * 3);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i % 17) * 0.25 - 2.0;
  const Vec pooled = polynomial_features_fit_transform(p, view(x, 2000, 3));
  // A row's terms depend on that row alone, so the first 1000 rows must equal the start of the
  // pooled result.
  const Vec head = polynomial_features_transform(p, view(x, 1000, 3));  // the serial path
  ASSERT_EQ(pooled.size(), 2000u * p.n_terms);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), pooled.begin()));
}

TEST(KBinsDiscretizer, QuantileAndUniformEdges) {
  Vec col(10);
  for (std::size_t i = 0; i < 10; ++i) col[i] = static_cast<double>(i + 1);
  KBinsDiscretizer q;
  kbins_fit(q, view(col, 10, 1));
  // Inner edges are data values at the rounded positions k * 9 / 5: 1.8 goes to index 2 and gives
  // 3, 3.6 to index 4 and gives 5, 5.4 to index 5 and gives 6.
  EXPECT_EQ(q.bin_edges[0], (Vec{1, 3, 5, 6, 8, 10}));
  // A value on an inner edge belongs to the bin above it, so 3 is in bin 1; the top edge 10 stays
  // in the last bin, 4.
  EXPECT_EQ(kbins_transform(q, view(col, 10, 1)), (Vec{0, 0, 1, 1, 2, 3, 3, 4, 4, 4}));
  KBinsDiscretizer u;
  u.strategy = "Quantile";  // any other text is equal width
  kbins_fit(u, view(col, 10, 1));
  // Equal widths of 1.8 put the inner edges at 2.8, 4.6, 6.4 and 8.2, so each bin holds two
  // values.
  EXPECT_EQ(kbins_transform(u, view(col, 10, 1)), (Vec{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
  const Vec odd{kNaN, -1e300, 1e300, 7};
  // NaN goes to bin 0, values beyond the edges go to the first or last bin, and 7 lies between the
  // edges 6 and 8.
  EXPECT_EQ(kbins_transform(q, view(odd, 4, 1)), (Vec{0, 0, 4, 3}));

  KBinsDiscretizer constant;
  constant.strategy = "uniform";
  const Vec sevens(5, 7.0), probe{7.0, 6.9};
  kbins_fit(constant, view(sevens, 5, 1));
  // The column has no spread: its own value lands in the last bin and anything just below it in
  // the first.
  EXPECT_EQ(kbins_transform(constant, view(probe, 2, 1)), (Vec{4, 0}));
  EXPECT_THROW(kbins_transform(constant, view(col, 5, 2)), InputError);
}

TEST(KBinsDiscretizer, HugeBinCountsAreRefused) {
  KBinsDiscretizer k;
  k.n_bins = UINT64_MAX;  // n_bins + 1 would wrap to 0
  const Vec x{1, 2};
  EXPECT_THROW(kbins_fit(k, view(x, 2, 1)), InputError);
  // Adding 1 no longer wraps here, but 2^62 edges of 8 bytes each would still overflow a 64-bit
  // byte count.
  k.n_bins = UINT64_MAX / 4;
  EXPECT_THROW(kbins_fit(k, view(x, 2, 1)), InputError);
  EXPECT_TRUE(k.bin_edges.empty());
}

TEST(PowerTransformer, GridChoices) {
  struct Case {
    const char* method;
    Vec column;
    double lambda;
  };
  // The symmetric column picks 1, where Yeo-Johnson leaves values as they are. The constant column
  // and the one with a single number must give a fixed choice too. Box-Cox picks opposite ends for
  // {0.1, 0.2, 0.3} and {1, 2, 3}, although one is a multiple of the other.
  const Case cases[] = {{"yeo-johnson", {1, 2, 3}, -2.0},     {"yeo-johnson", {-3, -1, 0, 1, 3}, 1.0},
                        {"box-cox", {0.1, 0.2, 0.3}, 2.0},    {"box-cox", {1, 2, 3}, -2.0},
                        {"yeo-johnson", {4, 4, 4}, -2.0},     {"yeo-johnson", {1, kNaN}, 1.0},
                        {"Yeo-Johnson", {1, 2, 3}, -2.0}};
  for (const Case& c : cases) {
    PowerTransformer p;
    p.method = c.method;
    power_transformer_fit(p, view(c.column, c.column.size(), 1));
    EXPECT_EQ(p.lambdas, Vec{c.lambda}) << c.method;
  }
  PowerTransformer p;
  const Vec col{1, 2, 3};
  power_transformer_fit(p, view(col, 3, 1));
  // With lambda -2, the value 1 becomes (2^-2 - 1) / -2 = 0.375.
  EXPECT_DOUBLE_EQ(power_transformer_transform(p, view(col, 1, 1))[0], 0.375);
  EXPECT_EQ(3 * 0.1, 0.30000000000000004);  // the grid is k * 0.1, not k / 10
  // Box-Cox is defined for positive input; a negative value gives 0 here, not NaN.
  EXPECT_EQ(power_transform_value(PowerMethod::BoxCox, -1.0, 0.5), 0.0);
}

TEST(QuantileTransformer, ReferencesAndSteps) {
  QuantileTransformer q;
  q.n_quantiles = 5;
  const Vec col{1, 2, 3, 4, 5};
  quantile_transformer_fit(q, view(col, 5, 1));
  EXPECT_EQ(q.quantiles[0], col);
  const Vec probe{0, 1, 2.5, 3, 5, 6, kNaN};
  // The result is the share of references at or below the value, without interpolation: 2.5 is
  // past two of five and gives 0.4. NaN gives 0.
  EXPECT_EQ(quantile_transformer_transform(q, view(probe, 7, 1)), (Vec{0.0, 0.2, 0.4, 0.6, 1.0, 1.0, 0.0}));

  q.n_quantiles = 1000;
  quantile_transformer_fit(q, view(col, 5, 1));
  // Reference i is taken at the rounded position i * 4 / 999, which stays at index 0 up to i =
  // 124, hence 125 copies of the value 1 and an output of 125 / 1000.
  EXPECT_EQ(std::count(q.quantiles[0].begin(), q.quantiles[0].end(), 1.0), 125);
  EXPECT_EQ(quantile_transformer_transform(q, view(col, 5, 1)), (Vec{0.125, 0.375, 0.625, 0.875, 1.0}));

  q.n_quantiles = 4;
  const Vec odd{5, 1, 3};
  quantile_transformer_fit(q, view(odd, 3, 1));
  // Positions 0, 0.67, 1.33 and 2 in the sorted column 1, 3, 5 round to 0, 1, 1 and 2, so 3
  // appears twice.
  EXPECT_EQ(q.quantiles[0], (Vec{1, 3, 3, 5}));
  // NaN sorts last: the references of a column holding one are ordered.
  const Vec with_nan{kNaN, 2, 1};
  quantile_transformer_fit(q, view(with_nan, 3, 1));
  EXPECT_EQ(q.quantiles[0][0], 1.0);
  EXPECT_TRUE(std::isnan(q.quantiles[0][3]));

  const Vec none;
  EXPECT_THROW(quantile_transformer_fit(q, view(none, 0, 2)), InputError);
  q.n_quantiles = UINT64_MAX;
  EXPECT_THROW(quantile_transformer_fit(q, view(col, 5, 1)), InputError);
}

TEST(QuantileTransformer, NormalOutputBounds) {
  // Both tails are pinned separately because their magnitudes differ from the tenth decimal on.
  EXPECT_EQ(inverse_normal_cdf(1e-7), -5.19933758761444);
  EXPECT_EQ(inverse_normal_cdf(0.9999999), 5.199337587712284);
  EXPECT_EQ(inverse_normal_cdf(0.5), 0.0);
  EXPECT_NEAR(inverse_normal_cdf(0.6), 0.2533471, 1e-7);
  QuantileTransformer q;
  // Without references each value has share 0. The normal output then takes the finite bound for
  // 1e-7 instead of minus infinity.
  q.n_quantiles = 0;
  q.output_distribution = "normal";
  const Vec col{1, 2};
  quantile_transformer_fit(q, view(col, 2, 1));
  EXPECT_EQ(quantile_transformer_transform(q, view(col, 2, 1)), (Vec{-5.19933758761444, -5.19933758761444}));
}

TEST(QuantileTransformer, PooledRowsMatchOneThread) {
  Vec x(250 * 200);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(static_cast<double>(i)) * 10.0;
  QuantileTransformer q;
  q.n_quantiles = 50;
  const Vec pooled = quantile_transformer_fit_transform(q, view(x, 250, 200));
  // Created after the pooled run, since it limits the threads from here to the end of the test.
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  EXPECT_EQ(quantile_transformer_fit_transform(q, view(x, 250, 200)), pooled);
}

TextTable table(std::vector<std::string> values, std::size_t width) {
  TextTable t;
  t.width = width;
  // The row count must be taken before values is moved from, and width 0 must not reach the
  // division.
  t.n_rows = width == 0 ? 0 : values.size() / width;
  t.values = std::move(values);
  return t;
}

TEST(Encoders, OneHotAndOrdinal) {
  const TextTable rows = table({"b", "x", "a", "y", "b", "y"}, 2);
  OneHotEncoder oh;
  onehot_encoder_fit(oh, rows);
  EXPECT_EQ(oh.n_features_out, 4u);
  // The categories are sorted per column: a, b, then x, y. The unknown "c" leaves its group at 0,
  // 0, while the "x" beside it is still encoded.
  EXPECT_EQ(onehot_encoder_transform(oh, table({"b", "y", "c", "x"}, 2)), (Vec{0, 1, 0, 1, 0, 0, 1, 0}));
  EXPECT_THROW(onehot_encoder_transform(oh, table({"a", "b", "c"}, 3)), InputError);

  OrdinalEncoder od;
  ordinal_encoder_fit(od, rows);
  // Unlike one-hot, an ordinal code needs a number for an unknown value, and that is -1.
  EXPECT_EQ(ordinal_encoder_transform(od, table({"b", "z"}, 2)), (Vec{1.0, -1.0}));
}

TEST(Encoders, PartialFitAppendsInFirstAppearanceOrder) {
  OrdinalEncoder od;
  // A full fit would sort to a, b. Appending instead keeps codes already handed out valid when
  // later batches bring new values.
  ordinal_encoder_partial_fit(od, table({"b", "a", "b"}, 1));
  EXPECT_EQ(od.categories[0], (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(ordinal_encoder_transform(od, table({"a"}, 1)), Vec{1.0});

  OneHotEncoder oh;
  onehot_encoder_fit(oh, table({"a", "x"}, 2));
  onehot_encoder_partial_fit(oh, table({"b", "x"}, 2));
  EXPECT_EQ(oh.categories[0], (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(oh.n_features_out, 3u);
  EXPECT_EQ(onehot_encoder_transform(oh, table({"b", "x"}, 2)), (Vec{0, 1, 1}));
  EXPECT_THROW(onehot_encoder_partial_fit(oh, table({"a", "b", "c"}, 3)), InputError);
  // The refused batch must not have added categories or output columns.
  EXPECT_EQ(oh.n_features_out, 3u);
}

TEST(LabelEncoder, BytewiseOrderAndUnknowns) {
  LabelEncoder e;
  label_encoder_fit(e, {"b", "a", "B", "b"});
  // Upper case sorts before lower case, as the byte of "B" is smaller than that of "a"; duplicates
  // are dropped.
  EXPECT_EQ(e.classes, (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(label_encoder_transform(e, {"b", "zz", "a"}), (std::vector<std::int32_t>{2, -1, 1}));
  // Codes outside the three classes give empty text, not an error.
  EXPECT_EQ(label_encoder_inverse_transform(e, {0, 3, -1}), (std::vector<std::string>{"B", "", ""}));
}

TEST(WidenF32, BlocksAndExactValues) {
  // One value more than 8192, so a second block is needed and the last value tests its start.
  std::vector<float> src(8193);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>(i) * 0.5f;
  src[8192] = 0.1f;
  src[3] = std::numeric_limits<float>::quiet_NaN();
  src[4] = -std::numeric_limits<float>::infinity();
  Vec dst(src.size(), 0.0);
  EXPECT_EQ(widen_block_count(src.size()), 2u);
  copy_f32_rows_to_f64(src, widen_block_count(src.size()), dst);
  // Widening keeps the float's exact value, which is not the double nearest to 0.1.
  EXPECT_EQ(dst[8192], static_cast<double>(0.1f));
  EXPECT_NE(dst[8192], 0.1);
  EXPECT_TRUE(std::isnan(dst[3]));
  EXPECT_EQ(dst[4], -std::numeric_limits<double>::infinity());
  EXPECT_EQ(dst[8191], 4095.5);
  Vec empty;
  // An empty source with zero blocks must be accepted without touching the destination.
  copy_f32_rows_to_f64({}, 0, empty);
}

}  // namespace
}  // namespace zq::ml::preprocessing
