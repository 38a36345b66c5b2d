// What the three naive Bayes models share: label positions, the class
// choice of a row (strictly greater score wins, so ties go to the smaller
// label and NaN never wins), the normalisation of scores into
// probabilities, the row drivers (serial below a threshold, on the pool
// from there, results in row order) and the chunked counting of fit.
#pragma once
#include "ml/linalg/finite_scan.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/linalg/parallel.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace zq::ml::naive_bayes {

inline constexpr std::size_t kChunkRows = 4096;
inline constexpr std::size_t kParallelFitRows = 8192;
// Bernoulli and multinomial predictions go to the pool from this many rows.
inline constexpr std::size_t kDiscreteSerialRows = 512;

// The class position of each of the first n_rows labels (binary search in
// the ascending classes: no table over the label span).
std::vector<std::uint32_t> label_positions(std::span<const std::int32_t> classes, std::span<const std::int32_t> labels,
                                           std::size_t n_rows);

// The prediction rule over one row's scores.
std::int32_t choose_class(std::span<const std::int32_t> classes, std::span<const double> scores);

// exp(score - largest non-NaN score), times the reciprocal of their sum.
void scores_to_probabilities(std::span<double> scores);

// A prediction's checks: rows need a fitted model with the fit's width.
inline void check_predict(std::size_t n_classes, std::size_t n_features, const linalg::MatrixView& x) {
  if (x.n_rows == 0) return;
  if (n_classes == 0) throw InputError(kNotFitted);
  require_feature_count(n_features, x.n_cols);
}

// Labels of every row; score(row, scores) fills the row's class scores,
// each of which adds up all the values of the row, so that a watch noting
// the first of them stands in for a scan of X (see linalg::ScoreWatch).
template <class Score>
std::vector<std::int32_t> predict_labels(std::span<const std::int32_t> classes, const linalg::MatrixView& x,
                                         std::size_t serial_below, const Score& score,
                                         linalg::ScoreWatch* watch = nullptr) {
  std::vector<std::int32_t> out(x.n_rows);
  auto label_rows = [&](std::size_t begin, std::size_t end) {
    std::vector<double> scores(classes.size());
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
      score(x.row(i), scores.data());
      sum += scores[0];  // each class score adds up every value of the row: one stands for all
      out[i] = choose_class(classes, scores);
    }
    if (watch) watch->note(sum);
  };
  if (x.n_rows < serial_below) label_rows(0, x.n_rows);
  else linalg::for_blocks(x.n_rows, 64, [&](std::size_t, std::size_t b, std::size_t e) { label_rows(b, e); });
  return out;
}

// Row-major n_rows x n_classes probabilities.
template <class Score>
std::vector<double> predict_probabilities(std::size_t n_classes, const linalg::MatrixView& x, std::size_t serial_below,
                                          const Score& score) {
  if (n_classes == 0) return {};
  std::vector<double> out(x.n_rows * n_classes);
  auto rows = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      double* s = out.data() + i * n_classes;
      score(x.row(i), s);
      scores_to_probabilities({s, n_classes});
    }
  };
  if (x.n_rows < serial_below) rows(0, x.n_rows);
  else linalg::for_blocks(x.n_rows, 64, [&](std::size_t, std::size_t b, std::size_t e) { rows(b, e); });
  return out;
}

// A fitted model's labels and probabilities through its scoring function.
template <auto Score, class Model>
std::vector<std::int32_t> model_labels(const Model& model, const linalg::MatrixView& x, std::size_t serial_below,
                                       linalg::ScoreWatch* watch = nullptr) {
  check_predict(model.classes.size(), model.n_features, x);
  return predict_labels(
      model.classes, x, serial_below, [&](const double* row, double* s) { Score(model, row, s); }, watch);
}

template <auto Score, class Model>
std::vector<double> model_probabilities(const Model& model, const linalg::MatrixView& x, std::size_t serial_below) {
  if (model.classes.empty()) return {};
  check_predict(model.classes.size(), model.n_features, x);
  return predict_probabilities(model.classes.size(), x, serial_below,
                               [&](const double* row, double* s) { Score(model, row, s); });
}

inline constexpr std::size_t kAlwaysSerial = std::numeric_limits<std::size_t>::max();

// Per-class accumulators of fit: feature values (class-major) and row counts.
struct ClassSums {
  std::vector<double> features;
  std::vector<double> counts;
};

// Adds every row into its class's accumulators: add(row, class_features)
// adds row i's contribution. From 8192 rows the rows are cut into chunks of
// 4096, each chunk counted on the pool from zero and the chunks merged in
// chunk order (a fixed order: the result never depends on the threads).
template <class Add>
ClassSums accumulate_by_class(std::size_t n_rows, std::size_t n_classes, std::size_t n_features,
                              std::span<const std::uint32_t> positions, const Add& add) {
  auto count_rows = [&](std::size_t begin, std::size_t end, ClassSums& into) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t c = positions[i];
      into.counts[c] += 1.0;
      add(i, into.features.data() + static_cast<std::size_t>(c) * n_features);
    }
  };
  ClassSums total{std::vector<double>(n_classes * n_features, 0.0), std::vector<double>(n_classes, 0.0)};
  if (n_rows < kParallelFitRows) {
    count_rows(0, n_rows, total);
    return total;
  }
  // Chunks go in waves so the chunk accumulators held at once stay bounded.
  const std::size_t table = std::max<std::size_t>(n_classes * (n_features + 1), 1);
  const std::size_t wave = std::clamp<std::size_t>((std::size_t{1} << 24) / table, 1, 256);
  const std::size_t n_chunks = linalg::block_count(n_rows, kChunkRows);
  for (std::size_t first = 0; first < n_chunks; first += wave) {
    const std::size_t last = std::min(n_chunks, first + wave);
    const std::size_t begin_row = first * kChunkRows, end_row = std::min(n_rows, last * kChunkRows);
    auto parts = linalg::map_blocks<ClassSums>(end_row - begin_row, kChunkRows, [&](std::size_t b, std::size_t e) {
      ClassSums part{std::vector<double>(n_classes * n_features, 0.0), std::vector<double>(n_classes, 0.0)};
      count_rows(begin_row + b, begin_row + e, part);
      return part;
    });
    for (const ClassSums& part : parts) {
      for (std::size_t i = 0; i < part.features.size(); ++i) total.features[i] += part.features[i];
      for (std::size_t c = 0; c < n_classes; ++c) total.counts[c] += part.counts[c];
    }
  }
  return total;
}

}  // namespace zq::ml::naive_bayes
