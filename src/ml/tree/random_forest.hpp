// Random forests: n_estimators trees, each grown on its own bootstrap sample
// of the rows (a xorshift generator seeded from the tree's index) with a
// per-node draw of candidate features, trained one task per tree on the pool
// and gathered in index order. The regressor averages its trees; the
// classifier takes a majority vote (ties to the smaller label) and averages
// the leaf class distributions for probabilities.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/tree/decision_tree.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zq::ml::tree {

enum class MaxFeaturesRule : std::uint8_t { Sqrt = 0, Log2 = 1, Fixed = 2, All = 3 };

struct MaxFeaturesChoice {
  MaxFeaturesRule rule = MaxFeaturesRule::Sqrt;
  std::size_t count = 0;  // the Fixed rule's count
};

// The forests' words: "log2", "all" and "none" (all), anything else sqrt.
MaxFeaturesChoice max_features_from_word(std::string_view word);
const char* max_features_word(MaxFeaturesChoice choice);  // "sqrt", "log2", "all" (or "fixed")
std::size_t max_features_count(MaxFeaturesChoice choice, std::size_t n_features);

struct RandomForestRegressorModel {
  MaxFeaturesChoice max_features;
  std::vector<RegressionTree> trees;
  std::vector<double> feature_importances;
  std::size_t n_estimators = 100;
  std::size_t max_depth = 10;
  std::size_t min_samples_split = 2;
  std::size_t min_samples_leaf = 1;
};

struct RandomForestClassifierModel {
  MaxFeaturesChoice max_features;
  std::vector<std::int32_t> classes;
  std::vector<ClassificationTree> trees;
  std::vector<double> feature_importances;
  std::size_t n_estimators = 100;
  std::size_t max_depth = 10;
  std::size_t min_samples_split = 2;
  std::size_t min_samples_leaf = 1;
  std::size_t n_classes = 0;
  // Per member, the forest column of each of the member's classes.
  std::vector<std::vector<std::uint32_t>> member_columns;
};

// The bootstrap rows of member t for n rows. The member's generator goes on
// to draw its candidate features: `state_after`, when given, receives its
// state after the last row, the seed of the member's tree. (Restarting every
// member from one fixed seed would hand the same candidates to the same node
// positions of every tree, so the trees would differ only by their rows.)
std::vector<std::uint32_t> forest_bootstrap_rows(std::size_t tree_index, std::size_t n_rows,
                                                 std::uint64_t* state_after = nullptr);

void fit_forest_regressor(RandomForestRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y);
std::vector<double> predict_forest_regressor(const RandomForestRegressorModel& model, const linalg::MatrixView& x);
void fit_forest_classifier(RandomForestClassifierModel& model, const linalg::MatrixView& x,
                           std::span<const std::int32_t> labels);
std::vector<std::int32_t> predict_forest(const RandomForestClassifierModel& model, const linalg::MatrixView& x);
std::vector<std::vector<double>> random_forest_predict_proba(const RandomForestClassifierModel& model,
                                                             const linalg::MatrixView& x);

void random_forest_regressor_fit_shim(RandomForestRegressorModel& model, const linalg::MatrixView& x,
                                      std::span<const double> y);
std::vector<double> random_forest_regressor_predict_shim(const RandomForestRegressorModel& model,
                                                         const linalg::MatrixView& x);
void random_forest_classifier_fit_shim(RandomForestClassifierModel& model, const linalg::MatrixView& x,
                                       std::span<const std::int32_t> labels);
std::vector<std::int32_t> random_forest_classifier_predict_shim(const RandomForestClassifierModel& model,
                                                                const linalg::MatrixView& x);

}  // namespace zq::ml::tree
