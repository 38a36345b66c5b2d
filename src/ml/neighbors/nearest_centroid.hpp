// The nearest-centroid classifier: each class is summarised by the mean of
// its training rows, and a row gets the class whose mean is nearest in
// squared Euclidean distance (ties to the smaller label).
#pragma once
#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zq::ml::neighbors {

inline constexpr std::size_t kCentroidSerialRows = 256;

struct NearestCentroidModel {
  std::vector<double> centroids;      // n_classes x n_features, in class order
  std::vector<std::int32_t> classes;  // distinct labels of y, ascending
  std::size_t n_features = 0;
};

// Refuses (InputError, model unchanged) fewer labels than rows. Classes come
// from all of y; a class no row belongs to keeps a zero centroid.
void nearest_centroid_fit(NearestCentroidModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels);
// Refuses rows on a model never fitted, and a column count other than the
// fit's. A watch notes every distance (see linalg::ScoreWatch).
std::vector<std::int32_t> nearest_centroid_predict(const NearestCentroidModel& model, const linalg::MatrixView& x,
                                                   linalg::ScoreWatch* watch = nullptr);
// Labels of rows [start, end), on the calling thread.
std::vector<std::int32_t> nearest_centroid_predict_rows(const NearestCentroidModel& model, const linalg::MatrixView& x,
                                                        std::size_t start, std::size_t end,
                                                        linalg::ScoreWatch* watch = nullptr);

}  // namespace zq::ml::neighbors
