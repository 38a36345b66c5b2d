/*
 * Fits one mean row per class and labels each query row by the mean at the smallest squared
 * distance. Fit sums rows into a class-by-feature table, scales each sum by its class count and
 * writes the model last, so a throw on the way leaves an earlier fit whole. Both predict functions
 * run check_predict before nearest_label reads the model; small inputs go as one serial range,
 * larger ones through linalg::watched_rows.
 */
#include "ml/neighbors/nearest_centroid.hpp"

#include "ml/linalg/labels.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/linalg/watched_rows.hpp"
#include "ml/neighbors/distance.hpp"

#include <limits>

namespace zq::ml::neighbors {

namespace {

// The label of one row, its distances added into `scores`.
std::int32_t nearest_label(const NearestCentroidModel& model, const double* row, double& scores) {
  const std::size_t w = model.n_features;
  std::size_t best = 0;
  // A NaN or infinite distance never passes d < top, so a row with no finite distance keeps best
  // at 0 and gets the smallest label.
  double top = std::numeric_limits<double>::max();
  double sum = 0.0;  // kept apart from `scores`, which the compiler cannot tell from the centroids
  for (std::size_t c = 0; c < model.classes.size(); ++c) {
    const double d = squared_distance(row, model.centroids.data() + c * w, w);
    sum += d;
    // Classes ascend, so the strict test leaves ties with the smaller label: at distances 4, 1, 1
    // index 1 wins and index 2 does not replace it.
    if (d < top) {
      top = d;
      best = c;
    }
  }
  scores += sum;
  return model.classes[best];
}

void check_predict(const NearestCentroidModel& model, const linalg::MatrixView& x) {
  // Zero rows pass even on an unfitted model, since no class is looked up for them.
  if (x.n_rows == 0) return;
  if (model.classes.empty()) throw InputError(kNotFitted);
  require_feature_count(model.n_features, x.n_cols);
}

}  // namespace

void nearest_centroid_fit(NearestCentroidModel& model, const linalg::MatrixView& x,
                          std::span<const std::int32_t> labels) {
  require_targets(labels.size(), x.n_rows);
  std::vector<std::int32_t> classes = linalg::unique_sorted_labels(labels);
  const std::size_t w = x.n_cols, k = classes.size();
  std::vector<double> sums(k * w, 0.0);
  std::vector<std::uint64_t> counts(k, 0);
  for (std::size_t i = 0; i < x.n_rows; ++i) {
    const auto c = static_cast<std::size_t>(linalg::class_index(classes, labels[i]));
    ++counts[c];
    const double* row = x.row(i);
    double* centroid = sums.data() + c * w;
    for (std::size_t j = 0; j < w; ++j) centroid[j] += row[j];
  }
  for (std::size_t c = 0; c < k; ++c) {
    // Labels past the last row can add a class without rows; scaling it by 1/0 = inf would turn
    // its zero sums into NaN.
    if (counts[c] == 0) continue;
    const double inv = 1.0 / static_cast<double>(counts[c]);
    for (std::size_t j = 0; j < w; ++j) sums[c * w + j] *= inv;
  }
  model.n_features = w;
  model.classes = std::move(classes);
  model.centroids = std::move(sums);
}

std::vector<std::int32_t> nearest_centroid_predict_rows(const NearestCentroidModel& model, const linalg::MatrixView& x,
                                                        std::size_t start, std::size_t end,
                                                        linalg::ScoreWatch* watch) {
  check_predict(model, x);
  std::vector<std::int32_t> out;
  out.reserve(end - start);
  double scores = 0.0;
  for (std::size_t i = start; i < end; ++i) out.push_back(nearest_label(model, x.row(i), scores));
  if (watch) watch->note(scores);
  return out;
}

std::vector<std::int32_t> nearest_centroid_predict(const NearestCentroidModel& model, const linalg::MatrixView& x,
                                                   linalg::ScoreWatch* watch) {
  if (x.n_rows < kCentroidSerialRows) return nearest_centroid_predict_rows(model, x, 0, x.n_rows, watch);
  check_predict(model, x);
  return linalg::watched_rows<std::int32_t>(
      x.n_rows, 0, watch, [&](std::size_t i, double& scores) { return nearest_label(model, x.row(i), scores); });
}

}  // namespace zq::ml::neighbors
