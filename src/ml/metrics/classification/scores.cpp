/*
 * Computes classification scores from paired labels. The score functions first pass through pairs
 * for the length check, then take their counts from label_set or count equal pairs directly.
 * Precision, recall, F1 and F-beta differ only in the function they hand to average_label_scores,
 * which does the averaging. equal_float_label_pairs stands apart: it counts matches between labels
 * held as doubles, two at a time, and makes no length check.
 */
#include "ml/metrics/classification/scores.hpp"

#include "ml/metrics/input_checks.hpp"

#include <algorithm>
#include <cmath>

namespace zq::ml::metrics {

namespace {
// Equal, non-empty label vectors.
size_t pairs(Labels y_true, Labels y_pred) { return checked_pairs(y_true.size(), y_pred.size(), "y_true", "y_pred"); }

uint64_t correct_pairs(Labels y_true, Labels y_pred) {
  const size_t n = pairs(y_true, y_pred);
  uint64_t correct = 0;
  for (size_t i = 0; i < n; ++i) correct += y_true[i] == y_pred[i];
  return correct;
}
}  // namespace

double f1_from(double p, double r) { return p + r < kGuard ? 0.0 : (p * 2.0 * r) / (p + r); }

double fbeta_from(double beta, double p, double r) {
  const double b2 = beta * beta;
  // Past beta ~ 1e154 the square is infinite: the score is at its limit,
  // the recall (0 without a true positive).
  if (std::isinf(b2)) return p > 0.0 ? r : 0.0;
  // With beta 2, precision 0.5 and recall 1, d is 3 and the score 2.5 / 3, about 0.833. With beta
  // 0 the formula reduces to the precision.
  const double d = b2 * p + r;
  return d < kGuard ? 0.0 : ((b2 + 1.0) * p * r) / d;
}

double precision_score_core(Labels y_true, Labels y_pred, AverageMode mode, int64_t pos_label) {
  pairs(y_true, y_pred);
  return average_label_scores(y_true, y_pred, mode, pos_label, [](double p, double) { return p; });
}

double recall_score_core(Labels y_true, Labels y_pred, AverageMode mode, int64_t pos_label) {
  pairs(y_true, y_pred);
  return average_label_scores(y_true, y_pred, mode, pos_label, [](double, double r) { return r; });
}

double f1_score_core(Labels y_true, Labels y_pred, AverageMode mode, int64_t pos_label) {
  pairs(y_true, y_pred);
  return average_label_scores(y_true, y_pred, mode, pos_label, f1_from);
}

double fbeta_score_core(Labels y_true, Labels y_pred, double beta, AverageMode mode, int64_t pos_label) {
  pairs(y_true, y_pred);
  // The negated comparison also catches NaN, which a plain beta < 0 test would let through.
  if (!(beta >= 0.0) || !std::isfinite(beta)) throw MetricInputError("beta must be a finite number of 0 or more");
  return average_label_scores(y_true, y_pred, mode, pos_label,
                              [beta](double p, double r) { return fbeta_from(beta, p, r); });
}

double jaccard_score_core(Labels y_true, Labels y_pred, int64_t pos_label) {
  pairs(y_true, y_pred);
  OneLabelCounts c = count_one_label(y_true, y_pred, pos_label);
  // A pair with the label on both sides counts once, so tp 1, fp 0 and fn 1 give 0.5.
  const uint64_t den = c.tp + c.fp + c.fn;
  return den == 0 ? 0.0 : static_cast<double>(c.tp) / static_cast<double>(den);
}

double balanced_accuracy_score_core(Labels y_true, Labels y_pred) {
  pairs(y_true, y_pred);
  LabelCounts counts = count_labels(y_true, y_pred);
  double sum = 0.0;
  size_t counted = 0;
  for (size_t c = 0; c < counts.k(); ++c) {
    // A label found only in y_pred has no recall to average, and counting it would divide by zero.
    // For y_true {0, 0, 1} and y_pred {0, 2, 1} the result is (0.5 + 1) / 2 = 0.75.
    if (counts.support[c] == 0) continue;
    sum += static_cast<double>(counts.tp[c]) / static_cast<double>(counts.support[c]);
    ++counted;
  }
  return counted == 0 ? 0.0 : sum / static_cast<double>(counted);
}

double cohen_kappa_score_core(Labels y_true, Labels y_pred) {
  pairs(y_true, y_pred);
  // The count table's diagonal, row and column sums are the per-label counts
  // over the pairs, so no k x k table is needed.
  LabelCounts counts = count_labels(y_true, y_pred);
  if (counts.k() == 0 || counts.n == 0) return 0.0;
  const double total = static_cast<double>(counts.n);
  const double p_o = static_cast<double>(counts.correct) / total;
  double p_e = 0.0;
  for (size_t j = 0; j < counts.k(); ++j)
    p_e += (static_cast<double>(counts.pred_pairs[j]) / total) * (static_cast<double>(counts.true_pairs[j]) / total);
  // Chance agreement reaches 1 when both vectors hold one and the same label, which would give 0 /
  // 0. For y_true {0, 0, 1, 1} and y_pred {0, 0, 1, 0}, p_o is 0.75, p_e 0.5 and kappa 0.5.
  if (std::fabs(1.0 - p_e) < kGuard) return 0.0;
  return (p_o - p_e) / (1.0 - p_e);
}

double matthews_corrcoef_core(Labels y_true, Labels y_pred) {
  pairs(y_true, y_pred);
  LabelCounts counts = count_labels(y_true, y_pred);
  if (counts.n == 0 || counts.k() < 2) return 0.0;
  const double s = static_cast<double>(counts.n);
  const double c = static_cast<double>(counts.correct);
  double tp_sum = 0.0, pp = 0.0, tt = 0.0;
  for (size_t j = 0; j < counts.k(); ++j) {
    const double t = static_cast<double>(counts.true_pairs[j]);
    const double p = static_cast<double>(counts.pred_pairs[j]);
    tp_sum += t * p;
    pp += p * p;
    tt += t * t;
  }
  const double numerator = c * s - tp_sum;
  // A factor is zero when one vector holds a single label, hence the guard below. For y_true {0,
  // 0, 1, 1} and y_pred {0, 0, 1, 0} this is sqrt(6 * 8) and the numerator 4, about 0.577.
  const double root = std::sqrt((s * s - pp) * (s * s - tt));
  return root < kGuard ? 0.0 : numerator / root;
}

double accuracy_score_core(Labels y_true, Labels y_pred) {
  const uint64_t correct = correct_pairs(y_true, y_pred);
  return static_cast<double>(correct) / static_cast<double>(y_true.size());
}

double hamming_loss_core(Labels y_true, Labels y_pred) {
  const uint64_t correct = correct_pairs(y_true, y_pred);
  return static_cast<double>(y_true.size() - correct) / static_cast<double>(y_true.size());
}

// Subtracting from 1 can differ from hamming_loss_core in the last bits, as 1 - 2/3 is not exactly
// 1/3 in doubles.
double zero_one_loss_core(Labels y_true, Labels y_pred) { return 1.0 - accuracy_score_core(y_true, y_pred); }

namespace {

typedef double Doubles2 __attribute__((vector_size(16)));
typedef long long Lanes2 __attribute__((vector_size(16)));

// integral_label_value for two lanes at once: all ones where it holds.
inline Lanes2 integral_lanes(Doubles2 x) {
  const Lanes2 magnitude_bits = {0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL};
  const Doubles2 ax = reinterpret_cast<Doubles2>(reinterpret_cast<Lanes2>(x) & magnitude_bits);
  const Doubles2 range = {9223372036854775808.0, 9223372036854775808.0};
  const Doubles2 whole = {4503599627370496.0, 4503599627370496.0};
  // From 2^52 up every double is whole. Below that, adding 2^52 rounds the fraction away, so 2.5
  // comes back as 2 and fails. NaN fails the range test, and so does -2^63, because only the
  // magnitude is compared. The sum must not be simplified algebraically, or every fraction would
  // pass.
  return (ax < range) & ((ax >= whole) | (((ax + whole) - whole) == ax));
}

}  // namespace

std::optional<uint64_t> equal_float_label_pairs(std::span<const double> y_true, std::span<const double> y_pred) {
  const size_t n = std::min(y_true.size(), y_pred.size());
  const double *a = y_true.data(), *b = y_pred.data();
  // Two lanes at a time; the masks count down (all ones is -1).
  Lanes2 labels = {-1, -1}, equal = {0, 0};
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    Doubles2 x, y;
    // Copying the bytes lets the load start at an address that is not a multiple of 16.
    __builtin_memcpy(&x, a + i, sizeof x);
    __builtin_memcpy(&y, b + i, sizeof y);
    labels &= integral_lanes(x) & integral_lanes(y);
    // An equal lane compares as -1, so subtracting it adds one to that lane's count.
    equal -= x == y;
  }
  bool all = labels[0] == -1 && labels[1] == -1;
  uint64_t count = static_cast<uint64_t>(equal[0] + equal[1]);
  // Handles the last pair of an odd length, which the two-lane loop leaves over.
  for (; i < n; ++i) {
    all &= integral_label_value(a[i]) & integral_label_value(b[i]);
    count += a[i] == b[i];
  }
  // One value that fails the label test voids the whole count, while empty input passes and gives
  // 0.
  if (!all) return std::nullopt;
  return count;
}

}  // namespace zq::ml::metrics
