/*
 * Tests the column scalers, the row normalizer and the imputer on small matrices whose results can
 * be worked out by hand. A fit or partial fit writes learned statistics into a struct, and the
 * matching transform reads them and returns a new flat vector, so a fit normally comes first; the
 * normalizer learns nothing and works row by row. Matrices are flat vectors in row order, wrapped
 * by view(). Refused input is expected to throw InputError, and one larger input compares pooled
 * with single-threaded results bit by bit.
 */
#include "ml/linalg/random.hpp"
#include "ml/preprocessing/max_abs_scaler.hpp"
#include "ml/preprocessing/min_max_scaler.hpp"
#include "ml/preprocessing/robust_scaler.hpp"
#include "ml/preprocessing/simple_imputer.hpp"
#include "ml/preprocessing/standard_scaler.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace zq::ml::preprocessing {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Passes on the pointer v.data(), so the vector must outlive the view. The caller keeps n * d
// within v.size(); a test may read one buffer under several shapes, such as six values as 2 x 3
// and then as 3 x 2.
MatrixView view(const std::vector<double>& v, std::size_t n, std::size_t d) { return {v.data(), n, d}; }

using Vec = std::vector<double>;

TEST(StandardScaler, WorkedExampleAndFloors) {
  StandardScaler s;
  const Vec x{1, 2, 3, 2};
  // In row order the columns are [1, 3] and [2, 2]. The variance divides by the row count: (1 + 1)
  // / 2 = 1, where dividing by n - 1 would give 2.
  standard_scaler_fit(s, view(x, 2, 2));
  EXPECT_EQ(s.mean, (Vec{2.0, 2.0}));
  EXPECT_EQ(s.scale, (Vec{1.0, 1.0}));  // a column without spread divides by 1
  EXPECT_EQ(s.var, (Vec{1.0, 0.0}));
  EXPECT_EQ(s.n_samples_seen, 2u);
  const Vec t = standard_scaler_transform(s, view(x, 2, 2));
  EXPECT_EQ(t, (Vec{-1, 0, 1, 0}));
  EXPECT_EQ(standard_scaler_inverse_transform(s, view(t, 2, 2)), x);

  StandardScaler empty;
  const Vec none;
  // No rows but three columns: the width is still learned, the mean is NaN as there is nothing to
  // average, and the scale falls back to 1.
  standard_scaler_fit(empty, view(none, 0, 3));
  ASSERT_EQ(empty.mean.size(), 3u);
  EXPECT_TRUE(std::isnan(empty.mean[0]));
  EXPECT_EQ(empty.scale, (Vec{1.0, 1.0, 1.0}));
}

TEST(StandardScaler, PartialFitSequencesMatchFitThenPartialFit) {
  // One scaler starts with a partial fit on an unfitted state, the other with a full fit; both
  // must end in the same place.
  StandardScaler a, b;
  const Vec first{1, 3}, second{5};
  standard_scaler_partial_fit(a, view(first, 2, 1));
  standard_scaler_partial_fit(a, view(second, 1, 1));
  standard_scaler_fit(b, view(first, 2, 1));
  standard_scaler_partial_fit(b, view(second, 1, 1));
  for (const StandardScaler* s : {&a, &b}) {
    EXPECT_EQ(s->mean, Vec{3.0});
    EXPECT_EQ(s->n_samples_seen, 3u);
    // For 1, 3, 5 the squared deviations from 3 are 4, 0 and 4, so the variance is 8 / 3. Squaring
    // the scale undoes a square root, hence the comparison with a small rounding tolerance.
    EXPECT_DOUBLE_EQ(s->scale[0] * s->scale[0], 2.6666666666666665);
  }
  const Vec none;
  // An empty batch of the right width is accepted and adds nothing to the count.
  standard_scaler_partial_fit(a, view(none, 0, 1));
  EXPECT_EQ(a.n_samples_seen, 3u);
  // A batch of another width is refused, naming both counts, and changes nothing.
  const Vec wide{1, 2};
  // The inner catch checks the message and rethrows, so that the outer macro still sees the
  // exception and checks its type.
  EXPECT_THROW(
      {
        try {
          standard_scaler_partial_fit(a, view(wide, 1, 2));
        } catch (const InputError& e) {
          EXPECT_STREQ(e.what(), "X has 2 features, but this model was fitted with 1 features");
          throw;
        }
      },
      InputError);
  EXPECT_EQ(a.n_samples_seen, 3u);
}

TEST(StandardScaler, TransformWidthMustMatchTheFit) {
  StandardScaler s;
  const Vec x{1, 2, 3, 4, 5, 6};
  standard_scaler_fit(s, view(x, 2, 3));
  EXPECT_THROW(standard_scaler_transform(s, view(x, 3, 2)), InputError);  // narrower
  const Vec wide{1, 2, 3, 4};
  EXPECT_THROW(standard_scaler_transform(s, view(wide, 1, 4)), InputError);  // wider
  // With no rows the result is empty even though width 2 differs from the fitted 3.
  EXPECT_TRUE(standard_scaler_transform(s, view(x, 0, 2)).empty());          // nothing to read
  StandardScaler unfitted;
  EXPECT_THROW(standard_scaler_transform(unfitted, view(x, 2, 3)), InputError);
  // With centering and scaling both off, the unfitted scaler hands the input back instead of
  // throwing as it did above.
  unfitted.with_mean = unfitted.with_std = false;
  EXPECT_EQ(standard_scaler_transform(unfitted, view(x, 2, 3)), x);  // nothing learned is read
}

// Large inputs take the pooled paths; their results must not depend on the
// number of threads.
TEST(Scalers, PooledPathsGiveTheSameBitsOnOneThread) {
  const std::size_t n = 60000, d = 3;
  Vec x(n * d);
  std::uint64_t g = 7;
  // The shift keeps 53 bits, as many as a double holds exactly; times 2^-53 they fall in [0, 1),
  // and then in [-50, 50). The fixed seed keeps the data the same between runs.
  for (double& v : x) v = static_cast<double>(linalg::splitmix_step(g) >> 11) * 0x1p-53 * 100.0 - 50.0;
  // Fits fresh scalers on each call and joins outputs and statistics into one vector, so a single
  // loop can compare two runs.
  auto run = [&] {
    StandardScaler s;
    standard_scaler_fit(s, view(x, n, d));
    MinMaxScaler m;
    min_max_scaler_fit(m, view(x, n, d));
    RobustScaler r;
    robust_scaler_fit(r, view(x, n, d));
    Vec out = standard_scaler_transform(s, view(x, n, d));
    const Vec mm = min_max_scaler_transform(m, view(x, n, d));
    out.insert(out.end(), mm.begin(), mm.end());
    out.insert(out.end(), s.mean.begin(), s.mean.end());
    out.insert(out.end(), s.scale.begin(), s.scale.end());
    out.insert(out.end(), r.center.begin(), r.center.end());
    return out;
  };
  const Vec pooled = run();
  // The limit lasts as long as this object lives, so it must be created after the pooled run and
  // before the serial one.
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  const Vec serial = run();
  ASSERT_EQ(pooled.size(), serial.size());
  // Comparing bit patterns also tells 0.0 from -0.0, which == would treat as equal.
  for (std::size_t i = 0; i < pooled.size(); ++i) ASSERT_EQ(std::bit_cast<std::uint64_t>(pooled[i]), std::bit_cast<std::uint64_t>(serial[i])) << i;
}

TEST(MinMaxScaler, FitPartialFitAndNaN) {
  MinMaxScaler s;
  const Vec x{1, 5, 3, 5};
  // The columns are [1, 3] and [5, 5]. The first has range 2 and scale 1 / 2; the second has range
  // 0, which is kept as 0 but read as scale 1, so its values map to 0.
  min_max_scaler_fit(s, view(x, 2, 2));
  EXPECT_EQ(s.data_min, (Vec{1.0, 5.0}));
  EXPECT_EQ(s.data_range, (Vec{2.0, 0.0}));
  EXPECT_EQ(min_max_scaler_scale(s), (Vec{0.5, 1.0}));
  EXPECT_EQ(min_max_scaler_transform(s, view(x, 2, 2)), (Vec{0, 0, 1, 0}));

  MinMaxScaler n;
  const Vec with_nan{1, kNaN, 3};
  // The fit skips NaN and learns from 1 and 3, while the transform leaves the NaN in its place.
  min_max_scaler_fit(n, view(with_nan, 3, 1));
  EXPECT_EQ(n.data_min, Vec{1.0});
  EXPECT_EQ(n.data_range, Vec{2.0});
  EXPECT_TRUE(std::isnan(min_max_scaler_transform(n, view(with_nan, 3, 1))[1]));

  MinMaxScaler a, b;
  const Vec first{1, 3}, second{-2};
  min_max_scaler_partial_fit(a, view(first, 2, 1));
  // The batch -2 lowers the minimum from 1 to -2 while the maximum stays 3, so the range grows
  // from 2 to 5.
  min_max_scaler_partial_fit(a, view(second, 1, 1));
  min_max_scaler_fit(b, view(first, 2, 1));
  min_max_scaler_partial_fit(b, view(second, 1, 1));
  EXPECT_EQ(a.data_min, Vec{-2.0});
  EXPECT_EQ(a.data_range, Vec{5.0});
  EXPECT_EQ(b.data_min, a.data_min);
  EXPECT_EQ(b.data_range, a.data_range);

  MinMaxScaler all_nan;
  const Vec nan1{kNaN};
  // With no number seen, the minimum is still positive infinity and the range is reported as 0,
  // not as a difference of infinities.
  min_max_scaler_partial_fit(all_nan, view(nan1, 1, 1));
  EXPECT_EQ(all_nan.data_min, Vec{kInf});
  EXPECT_EQ(all_nan.data_range, Vec{0.0});
}

TEST(MaxAbsScaler, RunningMaximaStayRawUntilRead) {
  MaxAbsScaler s;
  const Vec zeros{0, 0}, half{0.5};
  // A maximum of 0 reads as scale 1. Had that 1 been stored, the later 0.5 could not have replaced
  // it, and the next read would be wrong.
  max_abs_scaler_partial_fit(s, view(zeros, 2, 1));
  EXPECT_EQ(max_abs_scaler_scales(s), Vec{1.0});
  max_abs_scaler_partial_fit(s, view(half, 1, 1));
  EXPECT_EQ(max_abs_scaler_scales(s), Vec{0.5});
  EXPECT_EQ(max_abs_scaler_transform(s, view(half, 1, 1)), Vec{1.0});

  MaxAbsScaler t;
  const Vec a{3, 1}, b{-5, 0.5}, wide{1, 2, 3};
  max_abs_scaler_partial_fit(t, view(a, 1, 2));
  // Magnitudes are compared per column: max(3, 5) = 5 and max(1, 0.5) = 1.
  max_abs_scaler_partial_fit(t, view(b, 1, 2));
  EXPECT_EQ(max_abs_scaler_scales(t), (Vec{5.0, 1.0}));
  EXPECT_THROW(max_abs_scaler_partial_fit(t, view(wide, 1, 3)), InputError);

  MaxAbsScaler f;
  const Vec cols{-4, 1e-16, 2, 0};  // columns [-4, 2] and [1e-16, 0]: a small magnitude is still one
  max_abs_scaler_fit(f, view(cols, 2, 2));
  EXPECT_EQ(max_abs_scaler_scales(f), (Vec{4.0, 1e-16}));
  EXPECT_EQ(max_abs_scaler_transform(f, view(cols, 2, 2)), (Vec{-1, 1, 0.5, 0}));
}

TEST(Normalizer, NormsAndFloors) {
  struct Case {
    const char* norm;
    Vec row, want;
  };
  // The rows divide by 3 + 1 = 4, by sqrt(9 + 16) = 5 and by the largest magnitude 4. Names are
  // matched by case, so "L1" is not l1 and gives the l2 result.
  const Case cases[] = {{"l1", {3, -1}, {0.75, -0.25}},
                        {"l2", {3, 4}, {0.6, 0.8}},
                        {"max", {3, -4}, {0.75, -1.0}},
                        {"L1", {3, 4}, {0.6, 0.8}},
                        {"", {0, 0}, {0, 0}},
                        {"max", {1, kNaN}, {1.0, kNaN}}};
  for (const Case& c : cases) {
    const Vec got = normalizer_transform(norm_kind(c.norm), view(c.row, 1, 2));
    for (std::size_t j = 0; j < 2; ++j) {
      // NaN never compares equal, not even to itself, so it needs its own check.
      if (std::isnan(c.want[j])) EXPECT_TRUE(std::isnan(got[j])) << c.norm;
      else EXPECT_DOUBLE_EQ(got[j], c.want[j]) << c.norm;
    }
  }
  const Vec row{1, kNaN};  // a NaN norm divides by 1, as a zero one does
  EXPECT_EQ(normalizer_transform(NormKind::L2, view(row, 1, 2))[0], 1.0);
  // The norm 7e-200 is tiny but not zero, so it is still divided by and gives 3/7 and 4/7.
  const Vec tiny{3e-200, 4e-200};
  const Vec unit = normalizer_transform(NormKind::L1, view(tiny, 1, 2));
  EXPECT_DOUBLE_EQ(unit[0], 3.0 / 7.0);
  EXPECT_DOUBLE_EQ(unit[1], 4.0 / 7.0);
}

TEST(RobustScaler, OrderStatisticsAndRanges) {
  RobustScaler s;
  const Vec five{1, 2, 3, 4, 100};
  // The median is 3 and the quartiles are 2 and 4, so the outlier 100 does not widen the scale; it
  // maps to (100 - 3) / 2 = 48.5.
  robust_scaler_fit(s, view(five, 5, 1));
  EXPECT_EQ(s.center, Vec{3.0});
  EXPECT_EQ(s.scale, Vec{2.0});
  const Vec hundred{100};
  EXPECT_EQ(robust_scaler_transform(s, view(hundred, 1, 1)), Vec{48.5});

  const Vec four{1, 2, 3, 4};
  // Quantiles between two values are interpolated: positions 0.75 and 2.25 give 1.75 and 3.25, a
  // spread of 1.5. The refit replaces what the first fit learned.
  robust_scaler_fit(s, view(four, 4, 1));
  EXPECT_EQ(s.center, Vec{2.5});
  EXPECT_EQ(s.scale, Vec{1.5});

  RobustScaler wide;
  // Percentages outside 0 to 100 act as the ends, so the spread is 100 - 1 = 99.
  wide.quantile_low = -10;
  wide.quantile_high = 150;
  robust_scaler_fit(wide, view(five, 5, 1));
  EXPECT_EQ(wide.scale, Vec{99.0});
  RobustScaler reversed;
  reversed.quantile_low = 75;
  reversed.quantile_high = 25;
  robust_scaler_fit(reversed, view(five, 5, 1));
  EXPECT_EQ(reversed.scale, Vec{1.0});  // a negative spread is none
}

TEST(RobustScaler, NaNIsRefusedBeforeSortingFromTwoRows) {
  RobustScaler s;
  const Vec one{kNaN};
  // A single row needs no sorting, so its NaN is accepted and becomes the center.
  robust_scaler_fit(s, view(one, 1, 1));
  EXPECT_TRUE(std::isnan(s.center[0]));
  EXPECT_EQ(s.scale, Vec{1.0});
  const Vec two{kNaN, 1};
  EXPECT_THROW(robust_scaler_fit(s, view(two, 2, 1)), InputError);
  EXPECT_EQ(s.scale, Vec{1.0});  // unchanged by the failed fit
  // The pooled column path refuses the same way.
  Vec big(4 * 1000, 1.0);
  // Row 2, column 3 of a matrix four columns wide: one NaN among 4000 values is enough.
  big[2 * 4 + 3] = kNaN;
  EXPECT_THROW(robust_scaler_fit(s, view(big, 1000, 4)), InputError);
}

TEST(SimpleImputer, Strategies) {
  struct Case {
    const char* strategy;
    Vec column;
    double want;
  };
  // The mean leaves out infinities as well as NaN, so {1, inf, 5} gives 3, and a column with
  // nothing finite gives 0. An even count takes the middle of 2 and 3. "Mean" is no known strategy
  // and gives the fill value, as "constant" does.
  const Case cases[] = {{"mean", {1, kNaN, 3}, 2.0},       {"mean", {1, kInf, 5}, 3.0},
                        {"median", {4, 1, 3, 2}, 2.5},     {"median", {5, 1, 3}, 3.0},
                        {"most_frequent", {2, 2, 1}, 2.0}, {"mean", {kNaN, -kInf}, 0.0},
                        {"constant", {kNaN, 1}, -1.0},     {"Mean", {1, 2}, -1.0}};
  for (const Case& c : cases) {
    SimpleImputer s;
    s.strategy = c.strategy;
    s.fill_value = -1;
    simple_imputer_fit(s, view(c.column, c.column.size(), 1));
    EXPECT_EQ(s.statistics, Vec{c.want}) << c.strategy;
  }
  SimpleImputer z;
  z.strategy = "most_frequent";
  const Vec zeros{0.0, -0.0, -0.0};
  simple_imputer_fit(z, view(zeros, 3, 1));
  // -0.0 occurs twice and 0.0 once, so the result must carry the minus sign; == could not show
  // that.
  EXPECT_TRUE(std::signbit(z.statistics[0]));

  SimpleImputer m;
  m.fill_value = 9;
  const Vec two{1, 2, 3, 4};
  simple_imputer_fit(m, view(two, 2, 2));
  // The fit saw two columns with averages 2 and 3. The third column has no statistic and takes the
  // fill value 9.
  const Vec three{kNaN, kNaN, kNaN};
  EXPECT_EQ(simple_imputer_transform(m, view(three, 1, 3)), (Vec{2, 3, 9}));
}

}  // namespace
}  // namespace zq::ml::preprocessing
