// Gaussian naive Bayes: per class the mean and variance of every feature
// and the class's share of the rows; a row is scored per class by the log
// prior plus one Gaussian log density per feature.
#pragma once
#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::naive_bayes {

inline constexpr std::size_t kGaussianSerialRows = 128;

struct GaussianNbModel {
  std::vector<std::int32_t> classes;
  std::vector<double> theta;             // class-major means
  std::vector<double> var;               // variances plus var_smoothing x the largest feature variance
  std::vector<double> class_prior;
  std::vector<double> class_log_prior;
  std::vector<double> log_norm;          // -0.5 ln(2 pi var)
  std::vector<double> neg_half_inv_var;  // -0.5 / var
  double var_smoothing = 1e-9;
  std::size_t n_features = 0;
};

// Refuses (InputError, model unchanged) an empty y and fewer labels than
// rows. Variances take two passes (means, then centred squares), so large
// offsets do not swamp them.
void fit_gaussian_nb(GaussianNbModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels);
// Serial below 128 rows, on the pool from there. Every class score of a row
// adds up all its values: a watch noting them stands in for a scan of X.
std::vector<std::int32_t> gaussian_nb_predict(const GaussianNbModel& model, const linalg::MatrixView& x,
                                              linalg::ScoreWatch* watch = nullptr);
// The same labels, always on the calling thread.
std::vector<std::int32_t> gaussian_nb_collect_class_predictions(const GaussianNbModel& model, const linalg::MatrixView& x);
std::vector<double> gaussian_nb_predict_proba(const GaussianNbModel& model, const linalg::MatrixView& x);
// Score of every class for one row of the fitted width.
void gaussian_nb_joint_log_likelihood(const GaussianNbModel& model, const double* row, double* scores);
// theta cut into one list per class.
std::vector<std::vector<double>> gaussian_nb_collect_theta(const GaussianNbModel& model);

}  // namespace zq::ml::naive_bayes
