// Bernoulli naive Bayes for on/off features: a value is on when it is
// strictly greater than `binarize` (NaN is off). Fit learns per class the
// smoothed probability that each feature is on.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::naive_bayes {

struct BernoulliNbModel {
  std::vector<std::int32_t> classes;
  std::vector<double> class_log_prior;
  std::vector<double> feature_log_prob;      // class-major ln p
  std::vector<double> feature_log_not_prob;  // class-major ln(1 - p)
  double alpha = 1.0;
  double binarize = 0.0;
  std::size_t n_features = 0;
};

// Refuses (InputError, model unchanged) an empty y and fewer labels than rows.
void fit_bernoulli_nb(BernoulliNbModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels);
// Serial below 512 rows, on the pool from there.
std::vector<std::int32_t> bernoulli_nb_predict(const BernoulliNbModel& model, const linalg::MatrixView& x);
std::vector<std::int32_t> bernoulli_nb_collect_class_predictions(const BernoulliNbModel& model, const linalg::MatrixView& x);
std::vector<double> bernoulli_nb_predict_proba(const BernoulliNbModel& model, const linalg::MatrixView& x);
void bernoulli_nb_joint_log_likelihood(const BernoulliNbModel& model, const double* row, double* scores);

}  // namespace zq::ml::naive_bayes
