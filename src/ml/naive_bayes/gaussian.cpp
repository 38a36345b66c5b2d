#include "ml/naive_bayes/gaussian.hpp"

#include "ml/linalg/class_table.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/metrics/moments.hpp"
#include "ml/naive_bayes/nb_common.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::naive_bayes {

namespace {

// What var_smoothing is a share of: the largest variance of a feature over
// all rows, so that the smoothing keeps its weight whatever the data's units
// (an absolute 1e-9 would swamp features of scale 1e-6 and vanish beside
// ones of 1e6). Where no feature varies, the largest squared value stands in
// for it, and 1 where every value is 0.
double smoothing_unit(const linalg::MatrixView& x) {
  const metrics::ColumnMoments m = metrics::column_moments(x);
  double largest = 0.0;
  for (double squares : m.squares) largest = std::max(largest, squares / static_cast<double>(m.count));
  if (largest > 0.0) return largest;
  for (double mean : m.means()) largest = std::max(largest, mean * mean);
  return largest > 0.0 ? largest : 1.0;
}

}  // namespace

void fit_gaussian_nb(GaussianNbModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  std::vector<std::int32_t> classes = linalg::unique_sorted_labels(labels);
  const std::size_t k = classes.size(), w = x.n_cols, n = x.n_rows;
  linalg::require_class_table(k, w);
  const std::vector<std::uint32_t> pos = label_positions(classes, labels, n);

  // Two passes about a shift, the first row: a feature near 1e9 with a
  // spread of 1e-3 sums its differences from the shift, which are exact, so
  // its class means and variances keep the spread's digits.
  const std::vector<double> shift = n == 0 ? std::vector<double>(w, 0.0) : std::vector<double>(x.row(0), x.row(0) + w);
  std::vector<double> offset(k * w, 0.0), count(k, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    count[pos[i]] += 1.0;
    const double* row = x.row(i);
    double* sum = offset.data() + pos[i] * w;
    for (std::size_t j = 0; j < w; ++j) sum[j] += row[j] - shift[j];
  }
  std::vector<double> inv(k), prior(k), log_prior(k), theta(k * w);
  for (std::size_t c = 0; c < k; ++c) {
    inv[c] = 1.0 / std::max(count[c], 1.0);
    for (std::size_t j = 0; j < w; ++j) {
      offset[c * w + j] *= inv[c];
      theta[c * w + j] = shift[j] + offset[c * w + j];
    }
    prior[c] = count[c] / static_cast<double>(n);
    log_prior[c] = std::log(prior[c]);
  }
  // Second pass: squares of the deviations from the class means, less what
  // the rounding of each mean left in them (the corrected two passes).
  std::vector<double> var(k * w, 0.0), left(k * w, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double* row = x.row(i);
    const double* mean = offset.data() + pos[i] * w;
    double* sq = var.data() + pos[i] * w;
    double* rest = left.data() + pos[i] * w;
    for (std::size_t j = 0; j < w; ++j) {
      const double dev = (row[j] - shift[j]) - mean[j];
      sq[j] += dev * dev;
      rest[j] += dev;
    }
  }
  for (std::size_t c = 0; c < k; ++c)
    for (std::size_t j = 0; j < w; ++j) var[c * w + j] -= left[c * w + j] * left[c * w + j] * inv[c];
  const double epsilon = model.var_smoothing * smoothing_unit(x);
  std::vector<double> log_norm(k * w), neg_half_inv_var(k * w);
  for (std::size_t c = 0; c < k; ++c)
    for (std::size_t j = 0; j < w; ++j) {
      double v = var[c * w + j] * inv[c];
      if (!(v > 0.0)) v = 0.0;  // NaN too
      v += epsilon;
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
