/*
 * Fits a multinomial naive Bayes model and scores rows with it. The fit turns labels into class
 * positions, adds each row into its class's feature sums, takes smoothed logarithms of those sums
 * and only then writes to the model. Prediction passes the scoring function to the shared row
 * drivers, which make a label or probabilities out of each row's scores. The tables are
 * class-major, so the entries of class c start at c times the feature count.
 */
#include "ml/naive_bayes/multinomial.hpp"

#include "core/text/number_text.hpp"
#include "ml/linalg/class_table.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/naive_bayes/nb_common.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <string>

namespace zq::ml::naive_bayes {

namespace {

// Looks for the first negative value in row-major order, so the message names the same cell
// whichever thread raised the flag. Index 7 in an X of 3 columns is row 2, column 1.
void refuse_negative_counts(const linalg::MatrixView& x) {
  std::size_t at = 0;
  while (at < x.size() && !(x.values[at] < 0.0)) ++at;
  if (at == x.size()) return;  // only -0 (or NaN, refused as such)
  throw InputError("X contains a negative value (" + text::plain_decimal(x.values[at]) + ") at row " + std::to_string(at / x.n_cols) +
                   ", column " + std::to_string(at % x.n_cols) + ": MultinomialNB reads counts, which are 0 or more");
}

}  // namespace

void multinomial_nb_fit(MultinomialNbModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels) {
  require_targets(labels.size(), x.n_rows);
  std::vector<std::int32_t> classes = linalg::unique_sorted_labels(labels);
  const std::size_t k = classes.size(), w = x.n_cols, n = x.n_rows;
  linalg::require_class_table(k, w);
  const std::vector<std::uint32_t> pos = label_positions(classes, labels, n);
  // Counts are never negative: the sign bits of each row are gathered in the
  // pass that sums it, and a row with one set marks X (from any thread) for
  // the scan that tells a negative value from -0.
  std::atomic<bool> signed_row{false};
  const ClassSums sums = accumulate_by_class(n, k, w, pos, [&](std::size_t i, double* feature_sums) {
    const double* row = x.row(i);
    for (std::size_t j = 0; j < w; ++j) feature_sums[j] += row[j];
    // A loop of its own with four independent chains, so that neither loop
    // waits on the other.
    std::uint64_t signs[4] = {0, 0, 0, 0};
    std::size_t j = 0;
    for (; j + 4 <= w; j += 4)
      for (std::size_t l = 0; l < 4; ++l) signs[l] |= std::bit_cast<std::uint64_t>(row[j + l]);
    for (; j < w; ++j) signs[0] |= std::bit_cast<std::uint64_t>(row[j]);
    if ((signs[0] | signs[1] | signs[2] | signs[3]) >> 63) signed_row.store(true, std::memory_order_relaxed);
  });
  // The sums are complete here, so the flag is final. The throw comes before the model is
  // assigned, and a refused X leaves an earlier fit in place.
  if (signed_row.load(std::memory_order_relaxed)) refuse_negative_counts(x);
  std::vector<double> log_prior(k), log_p(k * w, 0.0);
  for (std::size_t c = 0; c < k; ++c) {
    log_prior[c] = std::log(sums.counts[c] / static_cast<double>(n));
    double total = 0.0;
    for (std::size_t j = 0; j < w; ++j) total += sums.features[c * w + j];
    // Alpha is added once per feature, so the class's probabilities sum to 1. With alpha 1 and two
    // features summing to 3 and 1, the denominator is 6 and the entries are ln(4/6) and ln(2/6).
    const double denominator = total + static_cast<double>(w) * model.alpha;
    for (std::size_t j = 0; j < w; ++j) log_p[c * w + j] = std::log((sums.features[c * w + j] + model.alpha) / denominator);
  }
  model.n_features = w;
  model.classes = std::move(classes);
  model.class_log_prior = std::move(log_prior);
  model.feature_log_prob = std::move(log_p);
}

void multinomial_nb_joint_log_likelihood(const MultinomialNbModel& model, const double* row, double* scores) {
  const std::size_t w = model.n_features;
  for (std::size_t c = 0; c < model.classes.size(); ++c) {
    const double* lp = model.feature_log_prob.data() + c * w;
    double s = model.class_log_prior[c];
    for (std::size_t j = 0; j < w; ++j) s += row[j] * lp[j];
    scores[c] = s;
  }
}

std::vector<std::int32_t> multinomial_nb_predict(const MultinomialNbModel& model, const linalg::MatrixView& x,
                                                 linalg::ScoreWatch* watch) {
  return model_labels<multinomial_nb_joint_log_likelihood>(model, x, kDiscreteSerialRows, watch);
}

// Runs on the calling thread whatever the number of rows, and notes no sums for a watch.
std::vector<std::int32_t> multinomial_nb_collect_class_predictions(const MultinomialNbModel& model, const linalg::MatrixView& x) {
  return model_labels<multinomial_nb_joint_log_likelihood>(model, x, kAlwaysSerial);
}

// An unfitted model gives an empty vector here, while label prediction throws once X has a row.
std::vector<double> multinomial_nb_predict_proba(const MultinomialNbModel& model, const linalg::MatrixView& x) {
  return model_probabilities<multinomial_nb_joint_log_likelihood>(model, x, kDiscreteSerialRows);
}

}  // namespace zq::ml::naive_bayes
