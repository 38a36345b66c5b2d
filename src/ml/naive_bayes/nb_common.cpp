/*
 * Turns labels into class positions for the fits, and one row's class scores into a label or
 * probabilities for the predictions.
 */
#include "ml/naive_bayes/nb_common.hpp"

#include "ml/linalg/labels.hpp"

#include <cmath>

namespace zq::ml::naive_bayes {

std::vector<std::uint32_t> label_positions(std::span<const std::int32_t> classes, std::span<const std::int32_t> labels,
                                           std::size_t n_rows) {
  std::vector<std::uint32_t> out(n_rows);
  for (std::size_t i = 0; i < n_rows; ++i) out[i] = static_cast<std::uint32_t>(linalg::class_index(classes, labels[i]));
  return out;
}

std::int32_t choose_class(std::span<const std::int32_t> classes, std::span<const double> scores) {
  double best = -std::numeric_limits<double>::infinity();
  // Stays 0 when no score exceeds minus infinity, so the first class is the fallback; classes must
  // not be empty.
  std::size_t index = 0;
  for (std::size_t c = 0; c < scores.size(); ++c)
    if (scores[c] > best) {
      best = scores[c];
      index = c;
    }
  return classes[index];
}

void scores_to_probabilities(std::span<double> scores) {
  double m = -std::numeric_limits<double>::infinity();
  for (double s : scores)
    if (!std::isnan(s) && s > m) m = s;
  double sum = 0.0;
  for (double& s : scores) {
    // Scores of -1000 and -1001 would both underflow to 0; shifted they give 1 and 0.368, hence
    // 0.731 and 0.269.
    s = std::exp(s - m);
    sum += s;
  }
  const double inv = 1.0 / sum;
  for (double& s : scores) s *= inv;
}

}  // namespace zq::ml::naive_bayes
