// Scores that compare two label vectors (the classification cores). Pure,
// reentrant, callable from any thread.
#pragma once
#include "ml/metrics/classification/label_set.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace zq::ml::metrics {

// Per-label scores from a label's precision p and recall r.
double f1_from(double p, double r);
double fbeta_from(double beta, double p, double r);

double precision_score_core(Labels y_true, Labels y_pred, AverageMode mode, int64_t pos_label);
double recall_score_core(Labels y_true, Labels y_pred, AverageMode mode, int64_t pos_label);
double f1_score_core(Labels y_true, Labels y_pred, AverageMode mode, int64_t pos_label);
double fbeta_score_core(Labels y_true, Labels y_pred, double beta, AverageMode mode, int64_t pos_label);
double jaccard_score_core(Labels y_true, Labels y_pred, int64_t pos_label);
double balanced_accuracy_score_core(Labels y_true, Labels y_pred);
double cohen_kappa_score_core(Labels y_true, Labels y_pred);
double matthews_corrcoef_core(Labels y_true, Labels y_pred);

double accuracy_score_core(Labels y_true, Labels y_pred);
double hamming_loss_core(Labels y_true, Labels y_pred);
double zero_one_loss_core(Labels y_true, Labels y_pred);

// Whether a float stands for a class label: an integer within the signed
// 64-bit range (NaN and infinities are not). Branch-free, so that a loop of
// it vectorises.
inline bool integral_label_value(double x) {
  constexpr double kRange = 9223372036854775808.0;    // 2^63
  constexpr double kWhole = 4503599627370496.0;       // 2^52: from here on every double is an integer
  const double ax = x < 0 ? -x : x;
  const bool rounds_to_itself = (ax + kWhole) - kWhole == ax;  // the nearest integer below 2^52
  return (ax < kRange) & ((ax >= kWhole) | rounds_to_itself);
}

// The number of equal pairs of labels given as floats, counted as they are
// (an integral float equals another exactly when the integers they stand
// for do): the count the accuracy of the labels read as integers takes.
// Nothing when some value stands for no label; the caller then reads them
// as labels, whose refusal says which and why.
std::optional<uint64_t> equal_float_label_pairs(std::span<const double> y_true, std::span<const double> y_pred);

}  // namespace zq::ml::metrics
