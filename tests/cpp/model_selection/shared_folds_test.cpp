// Folds that share one matrix of test rows: the same rows as copied folds;
// logistic regression's fold scores and coefficients are the ones of the
// class's own fit on the fold's copied rows, at one thread and at eight; the
// linear regressors' statistics, summed by fold blocks, are the copied folds'.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstring>
#include <random>

#include "ml/linear/logistic.hpp"
#include "ml/model_selection/grid_search/candidate_score.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"
#include "ml/model_selection/grid_search/fast_scores.hpp"
#include "ml/model_selection/grid_search/search_runs.hpp"

namespace zq::ml::model_selection {
namespace {

// Runs f under a cap on TBB's threads. The cap belongs to the local object, so it holds for the
// whole call and ends on return. It is an upper limit: 8 permits eight threads but does not force
// them.
template <class F>
auto with_threads(int n, F&& f) {
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, n);
  return f();
}

struct Data {
  std::vector<double> x;
  std::vector<int32_t> labels;
  uint64_t n, d;
};

Data make_data(uint64_t n, int classes) {
  std::mt19937 gen(3);
  std::normal_distribution<double> nd;
  Data s{{}, {}, n, 4};
  for (uint64_t i = 0; i < n; ++i) {
    double z = 0.0;
    for (uint64_t j = 0; j < s.d; ++j) {
      s.x.push_back(nd(gen));
      // The features weigh 1, 1/2, 1/3 and 1/4, so each takes part in the class.
      z += s.x.back() / static_cast<double>(j + 1);
    }
    z += 0.8 * nd(gen);
    // With two classes the sign of z decides between 7 and 3. With three, -0.5 gives 1, 0.1 gives
    // 4, and 0.4 itself already gives 9.
    s.labels.push_back(classes == 2 ? (z > 0 ? 7 : 3) : (z < -0.4 ? 1 : z < 0.4 ? 4 : 9));
  }
  return s;
}

// Copies row by row through row(i), because the two parts need not be adjacent in memory; only the
// values within one row are taken as contiguous.
std::vector<double> rows_of(const linalg::TwoPartRows& r) {
  std::vector<double> out;
  for (size_t i = 0; i < r.n_rows; ++i) out.insert(out.end(), r.row(i), r.row(i) + r.n_cols);
  return out;
}

// A matrix view is one unbroken run of values, so a single range is enough.
std::vector<double> rows_of(const linalg::MatrixView& v) { return {v.values, v.values + v.size()}; }

// Stricter than ==: 0.0 and -0.0 differ here, while NaNs with the same bits match. The test for
// empty keeps a null data pointer away from memcmp.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The class's own fit on a fold's copied rows, with the table's defaults.
linear::LogisticModel class_fit(const CvFold& fold, double C) {
  linear::LogisticModel m;
  m.C = C;
  // The search's fits take this limit from the table's defaults; another number here could stop
  // the two fits at different iterations.
  m.max_iter = 100;
  linear::logistic_fit(m, fold.train_view(), fold.labels_train);
  return m;
}

TEST(SharedFolds, SameRowsAsCopies) {
  // 6003 rows do not divide evenly by 5, so the folds' test parts differ in size and an error in
  // the offsets between them would show.
  const Data s = make_data(6003, 2);
  const auto shared = cv_make_stratified_folds(s.x, s.n, s.d, s.labels, 5, 11, TrainRows::Shared);
  const auto copied = cv_make_stratified_folds(s.x, s.n, s.d, s.labels, 5, 11);
  ASSERT_EQ(shared.size(), copied.size());
  for (size_t f = 0; f < shared.size(); ++f) {
    EXPECT_FALSE(shared[f].train_copied());
    // A shared fold has no single block of training rows to view, so it throws; code that must
    // handle both kinds goes through train_rows.
    EXPECT_THROW(shared[f].train_view(), std::logic_error);
    EXPECT_TRUE(same_bits(rows_of(shared[f].train_rows()), copied[f].x_train)) << f;
    EXPECT_TRUE(same_bits(rows_of(shared[f].test_view()), copied[f].x_test)) << f;
    EXPECT_EQ(shared[f].labels_train, copied[f].labels_train);
    EXPECT_EQ(shared[f].labels_test, copied[f].labels_test);
    // Halving's row-limited copies, across the edge of the first part.
    for (uint64_t r : std::vector<uint64_t>{0, 700, shared[f].shared_head + 5, uint64_t{1} << 40}) {
      const CvFold a = cv_fold_take_rows(shared[f], r), b = cv_fold_take_rows(copied[f], r);
      // A row-limited fold owns its training rows even when it was cut from a shared one.
      EXPECT_TRUE(a.train_copied());
      EXPECT_EQ(a.n_train, b.n_train);
      EXPECT_TRUE(same_bits(a.x_train, b.x_train)) << f << " " << r;
      EXPECT_TRUE(same_bits(a.x_test, b.x_test));
      EXPECT_EQ(a.labels_train, b.labels_train);
    }
  }
}

TEST(SharedFolds, ListsOfAnotherShapeAreCopied) {
  const Data s = make_data(30, 2);
  // Fold 1 trains on fold 0's test rows in reverse: not the other tests in order.
  const std::vector<FoldIndices> idx = {{{10, 11, 12, 13, 14}, {0, 1, 2, 3, 4}}, {{4, 3, 2, 1, 0}, {10, 11, 12, 13, 14}}};
  const auto shared = cv_label_folds_from_indices(s.x, s.n, s.d, s.labels, idx, TrainRows::Shared);
  const auto copied = cv_label_folds_from_indices(s.x, s.n, s.d, s.labels, idx);
  // The choice is made for each fold: fold 0 trains on rows 10 to 14, which are fold 1's tests in
  // order, and can share, while its neighbour gets a copy.
  EXPECT_FALSE(shared[0].train_copied());
  EXPECT_TRUE(shared[1].train_copied());
  for (size_t f = 0; f < 2; ++f) {
    EXPECT_TRUE(same_bits(rows_of(shared[f].train_rows()), copied[f].x_train)) << f;
    EXPECT_TRUE(same_bits(rows_of(shared[f].test_view()), copied[f].x_test)) << f;
  }
  // Thirty rows end at index 29, so a test index of 30 is refused.
  EXPECT_THROW(cv_label_folds_from_indices(s.x, s.n, s.d, s.labels, {{{0}, {30}}}, TrainRows::Shared), InputError);
}

TEST(SharedFolds, ScoresAndCoefficientsOfTheClassFit) {
  for (int classes : {2, 3}) {
    const Data s = make_data(6001, classes);
    const auto shared = cv_make_stratified_folds(s.x, s.n, s.d, s.labels, 5, 4, TrainRows::Shared);
    const auto copied = cv_make_stratified_folds(s.x, s.n, s.d, s.labels, 5, 4);
    const ClassShape& logistic = *find_estimator("LogisticRegression");
    const ParamGrid grid{&logistic, {"C"}, {{0.05, 1.0}}, name_defaults(logistic)};
    const std::vector<FoldStats> stats = search_fast_fold_eval(grid, shared);
    const uint64_t combos[] = {0, 1};
    for (const char* scoring : {"auto", "f1_macro"}) {
      const SearchContext ctx{&grid, scoring};
      const auto one = with_threads(1, [&] { return score_on_folds(combos, shared, stats, ctx); });
      const auto eight = with_threads(8, [&] { return score_on_folds(combos, shared, stats, ctx); });
      // Exact equality, not a tolerance. Floating-point addition is not associative, so the way
      // the work is divided must not depend on the number of threads.
      EXPECT_EQ(one, eight) << scoring;
      const auto from_copies = score_on_folds(combos, copied, stats, ctx);
      EXPECT_EQ(one, from_copies) << scoring;
    }
    for (size_t f = 0; f < shared.size(); ++f)
      for (size_t c = 0; c < 2; ++c) {
        // These repeat the grid's two values of C in order, so c is also the combination index.
        const double C = c == 0 ? 0.05 : 1.0;
        const linear::LogisticModel own = class_fit(copied[f], C);
        const auto pred = linear::logistic_predict_labels(own, copied[f].test_view());
        // The score is a plain accuracy, so refitting on the copied rows and counting the right
        // labels must give the very same number.
        EXPECT_EQ(search_score_generic(logistic, combo_params(grid, c), shared[f], stats[f]),
                  accuracy_of(copied[f].labels_test, pred))
            << classes << " classes, fold " << f;
        linear::LogisticModel m;
        m.C = C;
        m.max_iter = 100;
        // Fits through the overload for rows in two parts, held to one thread, while the reference
        // fit ran without that cap. The results are left in m; the 0 is only there to be returned.
        with_threads(1, [&] {
          linear::logistic_fit(m, shared[f].train_rows(), shared[f].labels_train);
          return 0;
        });
        // Equal iteration counts show that both fits took the same path and did not merely end
        // close together.
        EXPECT_EQ(m.n_iter, own.n_iter);
        EXPECT_TRUE(same_bits(m.coef, own.coef));
        // Single numbers are wrapped in vectors to get the comparison by bits.
        EXPECT_TRUE(same_bits({m.intercept}, {own.intercept}));
        for (size_t k = 0; k < own.class_coefs.size(); ++k) EXPECT_TRUE(same_bits(m.class_coefs[k], own.class_coefs[k]));
        EXPECT_TRUE(same_bits(m.class_intercepts, own.class_intercepts));
      }
  }
}

// Targets from four features and one away from zero, whose spread the
// blocks' squares give only when taken about each block's own mean.
Data make_targets(uint64_t n, std::vector<double>& y) {
  std::mt19937 gen(8);
  std::normal_distribution<double> nd;
  Data s{{}, {}, n, 5};
  for (uint64_t i = 0; i < n; ++i) {
    double t = 1.5;
    for (uint64_t j = 0; j < 4; ++j) {
      s.x.push_back(nd(gen));
      t += s.x.back() * static_cast<double>(j + 1);
    }
    // This feature does not enter the target. Its squares are near 2500 while its variance is
    // about 1, so a spread taken as the difference of two large sums would lose digits.
    s.x.push_back(50.0 + nd(gen));
    // Targets are appended, so the caller must pass an empty vector to keep them in step with the
    // rows.
    y.push_back(t + 0.3 * nd(gen));
  }
  return s;
}

// The tolerance is relative above 1 and absolute below: with tol 1e-9, a value of 200 may be off
// by 2e-7 and a value of 0.01 by 1e-9.
void expect_close(const std::vector<double>& a, const std::vector<double>& b, double tol, const char* what) {
  // A failed assertion leaves only this helper, which keeps the loop from reading past the shorter
  // vector; the calling test goes on.
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol * std::max(1.0, std::fabs(b[i]))) << what << " " << i;
}

TEST(SharedFolds, LinearStatisticsFromFoldBlocks) {
  std::vector<double> y;
  const Data s = make_targets(5003, y);
  const ClassShape& ridge = *find_estimator("Ridge");
  // The answer depends on the scoring as well as on the class: the same Ridge shares its rows for
  // "auto" and copies them for a named error score.
  EXPECT_EQ(train_rows_for(ridge, "auto"), TrainRows::Shared);
  EXPECT_EQ(train_rows_for(ridge, "neg_mean_squared_error"), TrainRows::Copied);
  const auto shared = cv_make_kfold_folds(s.x, s.n, s.d, y, 5, 3, TrainRows::Shared);
  const auto copied = cv_make_kfold_folds(s.x, s.n, s.d, y, 5, 3);
  // A grid over each estimator: alpha counts for LinearRegression but sets nothing.
  const auto grid_for = [](std::string_view name) {
    const ClassShape& shape = *find_estimator(name);
    // alpha moves fastest, so combinations 0 and 1 are alpha 0.0 and 2.5 with an intercept, and 2
    // and 3 are the same two without.
    return ParamGrid{&shape, {"alpha", "fit_intercept"}, {{0.0, 2.5}, {true, false}}, name_defaults(shape)};
  };
  const ParamGrid grid = grid_for("Ridge");
  const auto by_blocks = search_fast_fold_eval(grid, shared);
  const auto by_fold = search_fast_fold_eval(grid, copied);
  for (size_t f = 0; f < shared.size(); ++f) {
    // std::get throws if a fold got no linear statistics, so a silent change to another path would
    // fail here.
    const auto& a = std::get<LinearFoldStats>(by_blocks[f]);
    const auto& b = std::get<LinearFoldStats>(by_fold[f]);
    EXPECT_EQ(a.n_train, b.n_train);
    // Block sums and fold sums add the same numbers in another order, so they agree only up to
    // rounding.
    expect_close(a.x_mean, b.x_mean, 1e-13, "x_mean");
    expect_close(a.x_std, b.x_std, 1e-12, "x_std");
    expect_close(a.gram_std, b.gram_std, 1e-9, "gram_std");
    expect_close(a.xty_std, b.xty_std, 1e-9, "xty_std");
    // A shared fold read as its own two parts gives the same statistics.
    expect_close(cv_fold_linear_stats(shared[f]).x_std, a.x_std, 1e-12, "two parts");
  }
  const uint64_t combos[] = {0, 1, 2, 3};
  for (const char* name : {"Ridge", "LinearRegression", "Lasso", "ElasticNet"}) {
    const ParamGrid named = grid_for(name);
    const ClassShape& shape = *named.shape;
    const auto stats = search_fast_fold_eval(named, shared);
    const SearchContext ctx{&named, "auto"};
    const auto one = with_threads(1, [&] { return score_on_folds(combos, shared, stats, ctx); });
    const auto eight = with_threads(8, [&] { return score_on_folds(combos, shared, stats, ctx); });
    EXPECT_EQ(one, eight) << name;
    for (size_t f = 0; f < shared.size(); ++f)
      for (uint64_t c : combos) {
        // The generic fit on shared rows is the fit on the copied rows.
        const Params p = combo_params(named, c);
        // The full fit on copied rows is the reference. The same fit on shared rows must match it
        // exactly, whereas the score from block statistics is compared with the one from fold
        // statistics within 1e-9.
        const double full = search_fit_score(shape, p, copied[f]);
        EXPECT_EQ(search_fit_score(shape, p, shared[f]), full) << name;
        // one is indexed by position in combos, which works with c because the list is 0, 1, 2, 3.
        // by_fold was computed for the Ridge grid and serves all four estimators, since these
        // statistics describe a fold's rows and targets.
        EXPECT_NEAR(one[c][f], search_score_generic(shape, p, copied[f], by_fold[f]), 1e-9) << name;
      }
  }
  // A list where one fold is not the others' tests: every fold on its own.
  const std::vector<FoldIndices> idx = {{{10, 11, 12, 13, 14}, {0, 1, 2, 3, 4}}, {{4, 3, 2, 1, 0}, {10, 11, 12, 13, 14}}};
  // Fold 1's reversed training list rules out adding up blocks, so this covers the path where each
  // fold is summed by itself, whether its rows are shared or copied.
  const auto mixed = cv_folds_from_indices(s.x, s.n, s.d, y, idx, TrainRows::Shared);
  const auto mixed_copied = cv_folds_from_indices(s.x, s.n, s.d, y, idx);
  const auto ms = search_fast_fold_eval(grid, mixed), mc = search_fast_fold_eval(grid, mixed_copied);
  for (size_t f = 0; f < 2; ++f)
    expect_close(std::get<LinearFoldStats>(ms[f]).gram, std::get<LinearFoldStats>(mc[f]).gram, 1e-12, "mixed");
}

}  // namespace
}  // namespace zq::ml::model_selection
