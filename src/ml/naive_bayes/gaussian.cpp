#include "ml/naive_bayes/gaussian.hpp"

#include "ml/linalg/class_table.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/naive_bayes/nb_common.hpp"

#include <cmath>

namespace zq::ml::naive_bayes {

void fit_gaussian_nb(GaussianNbModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  std::vector<std::int32_t> classes = linalg::unique_sorted_labels(labels);
  const std::size_t k = classes.size(), w = x.n_cols, n = x.n_rows;
  linalg::require_class_table(k, w);
  const std::vector<std::uint32_t> pos = label_positions(classes, labels, n);

  std::vector<double> theta(k * w, 0.0), count(k, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    count[pos[i]] += 1.0;
    const double* row = x.row(i);
    double* sum = theta.data() + pos[i] * w;
    for (std::size_t j = 0; j < w; ++j) sum[j] += row[j];
  }
  std::vector<double> inv(k), prior(k), log_prior(k);
  for (std::size_t c = 0; c < k; ++c) {
    inv[c] = 1.0 / std::max(count[c], 1.0);
    for (std::size_t j = 0; j < w; ++j) theta[c * w + j] *= inv[c];
    prior[c] = count[c] / static_cast<double>(n);
    log_prior[c] = std::log(prior[c]);
  }
  // Second pass: squares of the differences from the class means.
  std::vector<double> var(k * w, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double* row = x.row(i);
    const double* mean = theta.data() + pos[i] * w;
    double* sq = var.data() + pos[i] * w;
    for (std::size_t j = 0; j < w; ++j) {
      const double diff = row[j] - mean[j];
      sq[j] += diff * diff;
    }
  }
  std::vector<double> log_norm(k * w), neg_half_inv_var(k * w);
  for (std::size_t c = 0; c < k; ++c)
    for (std::size_t j = 0; j < w; ++j) {
      double v = var[c * w + j] * inv[c];
      if (!(v > 0.0)) v = 0.0;  // NaN too
      v += model.var_smoothing;
      var[c * w + j] = v;
      log_norm[c * w + j] = -0.5 * std::log(v * 6.283185307179586);
      neg_half_inv_var[c * w + j] = -0.5 / v;
    }
  model.n_features = w;
  model.classes = std::move(classes);
  model.theta = std::move(theta);
  model.var = std::move(var);
  model.class_prior = std::move(prior);
  model.class_log_prior = std::move(log_prior);
  model.log_norm = std::move(log_norm);
  model.neg_half_inv_var = std::move(neg_half_inv_var);
}

void gaussian_nb_joint_log_likelihood(const GaussianNbModel& model, const double* row, double* scores) {
  const std::size_t w = model.n_features;
  for (std::size_t c = 0; c < model.classes.size(); ++c) {
    const double* theta = model.theta.data() + c * w;
    const double* nhiv = model.neg_half_inv_var.data() + c * w;
    const double* norm = model.log_norm.data() + c * w;
    double s = model.class_log_prior[c];
    for (std::size_t j = 0; j < w; ++j) {
      const double diff = row[j] - theta[j];
      s += nhiv[j] * (diff * diff) + norm[j];
    }
    scores[c] = s;
  }
}

std::vector<std::int32_t> gaussian_nb_predict(const GaussianNbModel& model, const linalg::MatrixView& x,
                                              linalg::ScoreWatch* watch) {
  return model_labels<gaussian_nb_joint_log_likelihood>(model, x, kGaussianSerialRows, watch);
}

std::vector<std::int32_t> gaussian_nb_collect_class_predictions(const GaussianNbModel& model, const linalg::MatrixView& x) {
  return model_labels<gaussian_nb_joint_log_likelihood>(model, x, kAlwaysSerial);
}

std::vector<double> gaussian_nb_predict_proba(const GaussianNbModel& model, const linalg::MatrixView& x) {
  return model_probabilities<gaussian_nb_joint_log_likelihood>(model, x, kAlwaysSerial);
}

std::vector<std::vector<double>> gaussian_nb_collect_theta(const GaussianNbModel& model) {
  std::vector<std::vector<double>> out;
  linalg::copy_matrix_rows_into_vecs_4(0, model.classes.size(), model.n_features, model.theta, out);
  return out;
}

}  // namespace zq::ml::naive_bayes
