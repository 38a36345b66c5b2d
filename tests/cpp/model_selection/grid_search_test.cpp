// Grids, aggregation, chunking, halving and the fast fold paths against full fits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "ml/linalg/matrix.hpp"
#include "ml/model_selection/grid_search/candidate_score.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"
#include "ml/model_selection/grid_search/fast_scores.hpp"
#include "ml/model_selection/grid_search/fold_stats.hpp"
#include "ml/model_selection/grid_search/search_runs.hpp"

namespace zq::ml::model_selection {
namespace {

using V = std::vector<uint64_t>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Values = std::vector<std::vector<ParamValue>>;

// A grid over the named estimator, starting from the defaults its name gives.
ParamGrid grid_for(std::string_view name, std::vector<std::string> names = {}, Values values = {}) {
  // An unknown name gives a null pointer, which is dereferenced on the next line, so callers must
  // name a class the table has.
  const ClassShape* shape = find_estimator(name);
  return {shape, std::move(names), std::move(values), name_defaults(*shape)};
}

TEST(ParamGrid, MixedRadixFirstParameterFastest) {
  const ParamGrid g = grid_for("Ridge", {"alpha", "fit_intercept"}, {{0.1, 1.0, 10.0}, {true, false}});
  const V counts = grid_value_counts(g);
  EXPECT_EQ(grid_combination_count(counts), 6u);
  // The index is the alpha position plus 3 times the fit_intercept position: 4 = 1 + 3 * 1 gives
  // (1, 1), and 5 = 2 + 3 * 1 gives the third alpha, 10.0, with the second flag, false.
  EXPECT_EQ(grid_decode_combo(4, counts), (V{1, 1}));
  EXPECT_EQ(grid_decode_combo(5, counts), (V{2, 1}));
  // The product over no parameters is 1, the single run on the base values, while one parameter
  // without values makes it 0.
  EXPECT_EQ(grid_combination_count({}), 1u);
  EXPECT_EQ(grid_combination_count(V{2, 0}), 0u);
  // The product would be 2^80, which wraps to 0 in 64 bits and would pass for an empty grid, so
  // overflow has to throw.
  EXPECT_THROW(grid_combination_count(V{1ULL << 40, 1ULL << 40}), InputError);
  const Params p = combo_params(g, 5);
  EXPECT_EQ(p.real("alpha"), 10.0);
  EXPECT_FALSE(p.flag("fit_intercept"));
}

TEST(ParamGrid, BaseValuesUnderTheGrid) {
  // The base fills what the grid leaves out; the grid's own keys win, and a
  // key the table lacks counts but sets nothing.
  ParamGrid g = grid_for("KNeighborsRegressor", {"n_neighbors", "leaf_size"}, {{uint64_t{3}, uint64_t{12}}, {std::string("30")}});
  g.base.value("weights") = std::string("distance");
  const Params p = combo_params(g, 1);
  EXPECT_EQ(p.count("n_neighbors"), 12u);
  EXPECT_EQ(p.text("weights"), "distance");
  EXPECT_EQ(grid_k_max(g), 12u);
  // Names and values are parallel lists and must be cleared together.
  g.names.clear();
  g.values.clear();
  g.base.value("n_neighbors") = uint64_t{25};
  EXPECT_EQ(grid_k_max(g), 25u);  // neighbour lists long enough for the base's k
  g.base.value("n_neighbors") = uint64_t{3};
  // A base of 3 gives 10, not 3: small values are lifted to a floor.
  EXPECT_EQ(grid_k_max(g), 10u);
}

TEST(ParamGrid, DefaultsOfANamedEstimator) {
  // A search that names a class starts from its table's defaults, with the
  // few the table sets for searches by name.
  EXPECT_EQ(name_defaults(*find_estimator("LogisticRegression")).count("max_iter"), 100u);
  EXPECT_EQ(name_defaults(*find_estimator("AdaBoostRegressor")).count("max_depth"), 1u);
  EXPECT_EQ(name_defaults(*find_estimator("SGDClassifier")).real("eta0"), 0.01);
  EXPECT_EQ(name_defaults(*find_estimator("Ridge")).real("alpha"), 1.0);
  // Names are matched by case, so "ridge" is unknown although "Ridge" is found.
  for (const char* unknown : {"MultinomialNB", "BernoulliNB", "NearestCentroid", "ridge"})
    EXPECT_EQ(find_estimator(unknown), nullptr) << unknown;
  // A leading plus is accepted. A point is refused even for a whole value, and 2^64 is refused
  // instead of wrapping to 0.
  EXPECT_EQ(parse_unsigned_decimal("+7"), 7u);
  EXPECT_FALSE(parse_unsigned_decimal("7.0"));
  EXPECT_FALSE(parse_unsigned_decimal("18446744073709551616"));
}

TEST(Sampling, DistinctSeededIndices) {
  // Asking for more than there are gives every index once, in order.
  EXPECT_EQ(search_sample_combos(5, 10, 3), (V{0, 1, 2, 3, 4}));
  const V a = search_sample_combos(100, 10, 42);
  EXPECT_EQ(a, search_sample_combos(100, 10, 42));
  // The set drops repeats, so a size of 10 shows that the ten draws are distinct.
  EXPECT_EQ(std::set<uint64_t>(a.begin(), a.end()).size(), 10u);
  for (uint64_t i : a) EXPECT_LT(i, 100u);
  EXPECT_TRUE(search_sample_combos(100, 0, 1).empty());
}

TEST(Aggregate, TiesNaNAndPopulationDeviation) {
  // The outer list runs over candidates, the inner one over a candidate's fold scores.
  SearchResult r = search_aggregate_scores({{0.8}, {0.9}, {0.9}});
  EXPECT_EQ(r.best_position, 2u);  // the later tie
  EXPECT_EQ(r.best_score, 0.9);
  r = search_aggregate_scores({{1.0, 3.0}});
  EXPECT_EQ(r.means[0], 2.0);
  // Both deviations from the mean 2 are 1, and dividing by the count of 2 gives 1; dividing by n -
  // 1 would give the square root of 2.
  EXPECT_EQ(r.stds[0], 1.0);
  // One NaN fold never wins while a candidate has a number, before or after it.
  EXPECT_EQ(search_aggregate_scores({{0.5}, {kNaN}}).best_position, 0u);
  // Comparisons with NaN are false, so a plain search for the maximum that began at the first
  // candidate would stay there.
  EXPECT_EQ(search_aggregate_scores({{kNaN}, {0.1}, {kNaN}}).best_position, 1u);
  EXPECT_EQ(search_aggregate_scores({}).best_score, -kInf);
  EXPECT_EQ(search_chunk_size(100), 13u);
  EXPECT_EQ(search_chunk_size(1000), 50u);
  // A small search still gets a chunk of one; a size of zero would leave its loop without
  // progress.
  EXPECT_EQ(search_chunk_size(3), 1u);
}

// y = 2 x0 - x1 + 0.5 x2 + 3 (+ a little noise); labels by the sign of x0 + x1.
struct Data {
  std::vector<double> x, y;
  std::vector<int32_t> labels;
  uint64_t n = 0, d = 3;
};

// The seed is fixed and each row draws five normals in the same order, so equal n gives equal data
// and a smaller n gives the first rows of a larger set.
Data make_data(uint64_t n) {
  Data s;
  s.n = n;
  std::mt19937_64 gen(7);
  std::normal_distribution<double> nd;
  for (uint64_t i = 0; i < n; ++i) {
    const double a = nd(gen), b = nd(gen), c = nd(gen);
    s.x.insert(s.x.end(), {a, b, c});
    s.y.push_back(2 * a - b + 0.5 * c + 3 + 0.1 * nd(gen));
    // The classes are 5 and 2, so code that took label values for the indices 0 and 1 would be
    // found out.
    s.labels.push_back(a + b + 0.3 * nd(gen) > 0 ? 5 : 2);
  }
  return s;
}

TEST(FastPaths, EqualFullFits) {
  const Data s = make_data(120);
  const auto tfolds = cv_make_kfold_folds(s.x, s.n, s.d, s.y, 3, 1);
  const auto lfolds = cv_make_stratified_folds(s.x, s.n, s.d, s.labels, 3, 1);
  // tol bounds the gap between shortcut and full fit, and at_least keeps the two from agreeing on
  // a useless score. Lasso and ElasticNet stop at a tolerance, set here to 1e-10, and are allowed
  // a wider gap than the direct solves.
  struct Case {
    const char* name;
    ParamGrid grid;
    double tol;
    double at_least;
  } cases[] = {
      {"Ridge", grid_for("Ridge", {"alpha", "fit_intercept"}, {{0.5}, {true}}), 1e-9, 0.9},
      // No intercept for targets around 3: poor, but the same score both ways.
      {"Ridge", grid_for("Ridge", {"alpha", "fit_intercept"}, {{3.0}, {false}}), 1e-9, -10},
      {"LinearRegression", grid_for("LinearRegression"), 1e-9, 0.9},
      {"Lasso", grid_for("Lasso", {"alpha", "tol"}, {{0.05}, {1e-10}}), 1e-6, 0.9},
      {"ElasticNet", grid_for("ElasticNet", {"alpha", "l1_ratio", "tol"}, {{0.05}, {0.3}, {1e-10}}), 1e-6, 0.9},
      {"KNeighborsRegressor",
       grid_for("KNeighborsRegressor", {"n_neighbors", "weights"}, {{uint64_t{4}}, {std::string("distance")}}), 1e-12,
       0.5},
      {"KNeighborsClassifier", grid_for("KNeighborsClassifier", {"n_neighbors"}, {{uint64_t{5}}}), 1e-12, 0.7},
  };
  for (const Case& c : cases) {
    const ClassShape& shape = *c.grid.shape;
    // The stratified folds carry labels and the plain ones targets, so the estimator's kind picks
    // the set.
    const auto& folds = shape.kind == ShapeKind::Classifier ? lfolds : tfolds;
    const auto stats = search_fast_fold_eval(c.grid, folds);
    for (size_t f = 0; f < folds.size(); ++f) {
      // monostate means nothing was precomputed. Without this check such a fold could be scored by
      // the full fit, and the comparison would prove nothing.
      ASSERT_FALSE(std::holds_alternative<std::monostate>(stats[f])) << c.name;
      // Each case has exactly one combination, index 0; for LinearRegression, with no grid, that
      // is the base itself.
      const Params p = combo_params(c.grid, 0);
      const double fast = search_score_generic(shape, p, folds[f], stats[f]);
      const double full = search_fit_score(shape, p, folds[f]);
      EXPECT_NEAR(fast, full, c.tol) << c.name << " fold " << f;
      EXPECT_GT(fast, c.at_least) << c.name;
    }
  }
}

TEST(FastPaths, StatsDetails) {
  const Data s = make_data(40);
  auto folds = cv_make_stratified_folds(s.x, s.n, s.d, s.labels, 2, 0);
  // Logistic regression is scored by its own solver: nothing to precompute.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(search_fast_fold_eval(grid_for("LogisticRegression"), folds)[0]));
  // The largest value counts, wherever it stands in the list: 15 here, not the last value 2.
  EXPECT_EQ(grid_k_max(grid_for("KNeighborsClassifier", {"n_neighbors"}, {{uint64_t{3}, uint64_t{15}, uint64_t{2}}})), 15u);
  EXPECT_EQ(grid_k_max(grid_for("KNeighborsClassifier")), 10u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(search_fast_fold_eval(grid_for("RidgeClassifier"), folds)[0]));
  // A constant training column takes no part, in the shortcut as in the
  // fit: the other columns still score, not the training mean alone.
  Data c = make_data(30);
  for (uint64_t i = 0; i < c.n; ++i) c.x[i * 3 + 1] = 4.0;
  const auto cf = cv_make_kfold_folds(c.x, c.n, c.d, c.y, 3, 0);
  const LinearFoldStats ls = cv_fold_linear_stats(cf[0]);
  // The column's real spread is 0; storing 1.0 keeps a division by it from producing NaN.
  EXPECT_EQ(ls.x_std[1], 1.0);
  // There is no penalty here, so counting the constant column would make the system singular: once
  // centred, its row and column in the gram matrix are zero.
  EXPECT_TRUE(linear_stats_ridge_score(cf[0], ls, 0.0, true).has_value());
  const ParamGrid ols = grid_for("LinearRegression");
  const double fast = search_score_generic(*ols.shape, ols.base, cf[0], ls);
  EXPECT_NEAR(fast, search_fit_score(*ols.shape, ols.base, cf[0]), 1e-12);
  EXPECT_GT(fast, 0.8);  // the training mean alone scores about 0
  // Two equal columns: the shortcut's test refuses, and the fit on the rows
  // (its SVD path) scores.
  Data twice = make_data(30);
  // Column 1 now repeats column 0, so without a penalty the coefficients are not unique.
  for (uint64_t i = 0; i < twice.n; ++i) twice.x[i * 3 + 1] = twice.x[i * 3];
  const auto tf = cv_make_kfold_folds(twice.x, twice.n, twice.d, twice.y, 3, 0);
  const LinearFoldStats ts = cv_fold_linear_stats(tf[0]);
  EXPECT_FALSE(linear_stats_ridge_score(tf[0], ts, 0.0, true).has_value());
  // Exact equality holds because both sides end in the same fit on the rows.
  EXPECT_EQ(search_score_generic(*ols.shape, ols.base, tf[0], ts), search_fit_score(*ols.shape, ols.base, tf[0]));
}

TEST(Scoring, Names) {
  const Data s = make_data(60);
  const auto lf = cv_make_stratified_folds(s.x, s.n, s.d, s.labels, 3, 0);
  const auto tf = cv_make_kfold_folds(s.x, s.n, s.d, s.y, 3, 0);
  const FoldStats none;
  const ParamGrid nb = grid_for("GaussianNB"), ridge = grid_for("Ridge");
  const double acc = search_score_candidate(nb, 0, lf[0], none, "accuracy");
  // A score name that does not serve a classifier falls back to accuracy instead of failing. Case
  // matters: "F1" falls back, while "f1_macro" below is a score of its own.
  EXPECT_EQ(search_score_candidate(nb, 0, lf[0], none, "F1"), acc);
  EXPECT_EQ(search_score_candidate(nb, 0, lf[0], none, "neg_mean_squared_error"), acc);
  EXPECT_GT(search_score_candidate(nb, 0, lf[0], none, "f1_macro"), 0.5);
  const double r2 = search_score_candidate(ridge, 0, tf[0], none, "r2");
  // The regressor has the same fallback, to r2.
  EXPECT_EQ(search_score_candidate(ridge, 0, tf[0], none, "root_mean_squared_error"), r2);
  // The error is negated so that larger is better for every score; with noisy targets it stays
  // strictly below zero.
  EXPECT_LT(search_score_candidate(ridge, 0, tf[0], none, "neg_mean_squared_error"), 0.0);
}

TEST(Halving, TenCandidatesFactorThree) {
  EXPECT_EQ(halving_planned_iterations(10, 3), 3u);
  EXPECT_EQ(halving_first_resource(100, 3, 3), 3u);
  EXPECT_EQ(halving_planned_iterations(1, 3), 0u);
  const Data s = make_data(100);
  const auto folds = cv_make_kfold_folds(s.x, s.n, s.d, s.y, 5, 0);
  const ParamGrid grid = grid_for("Ridge", {"alpha"}, {{0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}});
  const SearchContext ctx{&grid, "auto"};
  // Sampling ten of ten brings in every candidate. The state starts with three rows at iteration
  // 0, and the run updates it in place.
  HalvingState h{search_sample_combos(10, 10, 0), 3, 0};
  halving_search_run(h, 3, 3, 100, folds, ctx, 0);
  EXPECT_EQ(h.iteration, 2u);
  EXPECT_EQ(h.candidates.size(), 1u);
  // The rows grow by the factor each round, 3, 9, 27, which ends at iteration 2 and stays below
  // the limit of 100.
  EXPECT_EQ(h.resource, 27u);
  // Only the training part is cut: 3 rows of 3 features leave 9 values, while the test rows stay
  // whole, so scores from different rounds are measured on the same rows.
  CvFold cut = cv_fold_take_rows(folds[0], 3);
  EXPECT_EQ(cut.n_train, 3u);
  EXPECT_EQ(cut.x_train.size(), 9u);
  EXPECT_EQ(cut.n_test, folds[0].n_test);
}

}  // namespace
}  // namespace zq::ml::model_selection
