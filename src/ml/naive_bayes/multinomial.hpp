// Multinomial naive Bayes for count-like features: fit adds up each class's
// feature values into smoothed log probabilities; a row scores the sum of
// its values weighted by them. Values are taken as they are (no sign check).
#pragma once
#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::naive_bayes {

struct MultinomialNbModel {
  std::vector<std::int32_t> classes;
  std::vector<double> class_log_prior;
  std::vector<double> feature_log_prob;  // class-major
  double alpha = 1.0;
  std::size_t n_features = 0;
};

// Refuses (InputError, model unchanged) fewer labels than rows; an empty y
// with no rows fits an empty model.
void multinomial_nb_fit(MultinomialNbModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels);
// Serial below 512 rows, on the pool from there (both). Every class score of
// a row adds up all its values: a watch noting them stands in for a scan.
std::vector<std::int32_t> multinomial_nb_predict(const MultinomialNbModel& model, const linalg::MatrixView& x,
                                                 linalg::ScoreWatch* watch = nullptr);
std::vector<std::int32_t> multinomial_nb_collect_class_predictions(const MultinomialNbModel& model,
                                                                   const linalg::MatrixView& x);
std::vector<double> multinomial_nb_predict_proba(const MultinomialNbModel& model, const linalg::MatrixView& x);
void multinomial_nb_joint_log_likelihood(const MultinomialNbModel& model, const double* row, double* scores);

}  // namespace zq::ml::naive_bayes
