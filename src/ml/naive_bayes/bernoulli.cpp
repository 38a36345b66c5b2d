/*
 * Fits and evaluates naive Bayes on features reduced to on or off. Fitting counts, per class, the
 * rows where each feature is on, and turns the counts into log tables laid out class by class.
 * Scoring adds the log prior to one table entry per feature, and the label and probability
 * functions pass that scorer to shared templates, differing in the serial limit they give.
 */
#include "ml/naive_bayes/bernoulli.hpp"

#include "ml/linalg/class_table.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/naive_bayes/nb_common.hpp"

#include <cmath>

namespace zq::ml::naive_bayes {

void fit_bernoulli_nb(BernoulliNbModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels) {
  require_labels(labels.size(), x.n_rows);
  std::vector<std::int32_t> classes = linalg::unique_sorted_labels(labels);
  const std::size_t k = classes.size(), w = x.n_cols, n = x.n_rows;
  linalg::require_class_table(k, w);
  const std::vector<std::uint32_t> pos = label_positions(classes, labels, n);
  const double threshold = model.binarize;
  const ClassSums sums = accumulate_by_class(n, k, w, pos, [&](std::size_t i, double* counts) {
    const double* row = x.row(i);
    for (std::size_t j = 0; j < w; ++j)
      if (row[j] > threshold) counts[j] += 1.0;
  });
  std::vector<double> log_prior(k), log_p(k * w), log_not_p(k * w);
  for (std::size_t c = 0; c < k; ++c) {
    log_prior[c] = std::log(sums.counts[c] / static_cast<double>(n));
    for (std::size_t j = 0; j < w; ++j) {
      // Adding alpha for each of the two outcomes explains the 2 * alpha: a feature on in 3 of 4
      // rows with alpha 1 gives 4 / 6. A positive alpha keeps p off 0 and 1; with alpha 0 a
      // feature on in no row has log(0), minus infinity.
      const double p = (sums.features[c * w + j] + model.alpha) / (sums.counts[c] + 2.0 * model.alpha);
      log_p[c * w + j] = std::log(p);
      log_not_p[c * w + j] = std::log(1.0 - p);
    }
  }
  // The model is written only after everything is computed, so a refused fit leaves the earlier
  // one intact.
  model.n_features = w;
  model.classes = std::move(classes);
  model.class_log_prior = std::move(log_prior);
  model.feature_log_prob = std::move(log_p);
  model.feature_log_not_prob = std::move(log_not_p);
}

void bernoulli_nb_joint_log_likelihood(const BernoulliNbModel& model, const double* row, double* scores) {
  const std::size_t w = model.n_features;
  for (std::size_t c = 0; c < model.classes.size(); ++c) {
    const double* on = model.feature_log_prob.data() + c * w;
    const double* off = model.feature_log_not_prob.data() + c * w;
    double s = model.class_log_prior[c];
    // Must use the same strict comparison as the fit, and reads binarize from the model at scoring
    // time. Off features add evidence too, through ln(1 - p).
    for (std::size_t j = 0; j < w; ++j) s += row[j] > model.binarize ? on[j] : off[j];
    scores[c] = s;
  }
}

std::vector<std::int32_t> bernoulli_nb_predict(const BernoulliNbModel& model, const linalg::MatrixView& x) {
  return model_labels<bernoulli_nb_joint_log_likelihood>(model, x, kDiscreteSerialRows);
}

std::vector<std::int32_t> bernoulli_nb_collect_class_predictions(const BernoulliNbModel& model, const linalg::MatrixView& x) {
  return model_labels<bernoulli_nb_joint_log_likelihood>(model, x, kAlwaysSerial);
}

std::vector<double> bernoulli_nb_predict_proba(const BernoulliNbModel& model, const linalg::MatrixView& x) {
  return model_probabilities<bernoulli_nb_joint_log_likelihood>(model, x, kDiscreteSerialRows);
}

}  // namespace zq::ml::naive_bayes
