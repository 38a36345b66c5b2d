// What every classification metric shares: two label vectors paired over
// their common prefix, the sorted label union, the averaging mode, per-label
// counts and the count table over the union.
#pragma once
#include "ml/linalg/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq::ml::metrics {

// Class labels as given, exactly (64-bit).
using Labels = std::span<const int64_t>;
using Values = std::span<const double>;

// Input a metric cannot score (lengths that differ, no sample, NaN, values
// outside the metric's domain, a table too large to hold). An InputError, so
// every boundary raises it as ValueError.
class MetricInputError : public InputError {
 public:
  using InputError::InputError;
};

// Micro: the scores of the true and false positives and false negatives
// summed over the labels (for single-label data every one equals accuracy).
enum class AverageMode : int { Binary = 0, Macro = 1, Weighted = 2, Micro = 3 };

// Denominators derived from doubles below this count as zero.
inline constexpr double kGuard = 1e-15;

// Every label of either vector once, ascending.
std::vector<int64_t> metric_labels_sorted_union(Labels y_true, Labels y_pred);
// Distinct values of one vector, ascending.
std::vector<int64_t> distinct_sorted(Labels v);

struct ModeChoice {
  AverageMode mode;
  int64_t pos_label;  // Binary: the largest label of the union (1 when empty)
};
// "weighted", "macro", "micro" or "binary"; any other word gives nullopt (the
// caller refuses it and lists kAverageWords).
std::optional<ModeChoice> average_mode_from_text(std::string_view average, Labels y_true, Labels y_pred);
inline constexpr std::string_view kAverageWords = "\"binary\", \"macro\", \"micro\", \"weighted\"";
// The refusal of an average word outside kAverageWords, in every door's words.
std::string average_refusal(std::string_view average);

// v - low for v >= low, without overflow over the whole 64-bit range.
inline uint64_t offset(int64_t v, int64_t low) { return static_cast<uint64_t>(v) - static_cast<uint64_t>(low); }

// The labels widened to 64 bits, for callers that hold 32-bit labels.
std::vector<int64_t> widen_labels(std::span<const int32_t> labels);

// Position of each label in a sorted list of distinct labels. A direct table
// when the value range is small next to the input, a binary search otherwise.
class LabelIndex {
 public:
  LabelIndex(const std::vector<int64_t>& sorted_distinct, size_t input_size);
  // The label must be in the list.
  size_t operator()(int64_t label) const {
    if (!direct_.empty()) return direct_[offset(label, low_)];
    return search(label);
  }

 private:
  size_t search(int64_t label) const;
  const std::vector<int64_t>& labels_;
  int64_t low_ = 0;
  std::vector<uint32_t> direct_;
};

// Per-label counts over the union L, ascending: tp, pairs whose true label is
// l (over the n pairs), pairs whose predicted label is l, and the support over
// the whole of y_true.
struct LabelCounts {
  std::vector<int64_t> labels;
  std::vector<uint64_t> tp, true_pairs, pred_pairs, support;
  uint64_t n = 0;        // pairs
  uint64_t correct = 0;  // pairs with equal labels
  uint64_t n_true = 0;   // len(y_true)

  size_t k() const { return labels.size(); }
  uint64_t fp(size_t c) const { return pred_pairs[c] - tp[c]; }
  uint64_t fn(size_t c) const { return true_pairs[c] - tp[c]; }
  double precision(size_t c) const;
  double recall(size_t c) const;
};
LabelCounts count_labels(Labels y_true, Labels y_pred);

// Counts of one label c over the n pairs, support over the whole of y_true.
struct OneLabelCounts {
  uint64_t tp = 0, fp = 0, fn = 0, support = 0;
  double precision() const;
  double recall() const;
};
OneLabelCounts count_one_label(Labels y_true, Labels y_pred, int64_t label);

// Per-label scores combined by mode (ascending label order, one accumulator).
// `score(p, r)` maps a label's precision and recall to its score.
template <class ScoreFn>
double average_label_scores(Labels y_true, Labels y_pred, AverageMode mode, int64_t pos_label, ScoreFn score) {
  if (mode == AverageMode::Binary) {
    OneLabelCounts c = count_one_label(y_true, y_pred, pos_label);
    return score(c.precision(), c.recall());
  }
  if (mode == AverageMode::Micro) {
    // Summed over the labels, TP is the number of equal pairs and FP = FN the
    // number of the others.
    const size_t n = y_true.size() < y_pred.size() ? y_true.size() : y_pred.size();
    uint64_t tp = 0;
    for (size_t i = 0; i < n; ++i) tp += y_true[i] == y_pred[i];
    const double p = n == 0 ? 0.0 : static_cast<double>(tp) / static_cast<double>(n);
    return score(p, p);
  }
  LabelCounts counts = count_labels(y_true, y_pred);
  const size_t k = counts.k();
  double sum = 0.0;
  if (mode == AverageMode::Macro) {
    for (size_t c = 0; c < k; ++c) sum += score(counts.precision(c), counts.recall(c));
    return sum / static_cast<double>(k > 0 ? k : 1);
  }
  const double n_true = static_cast<double>(counts.n_true);
  for (size_t c = 0; c < k; ++c)
    sum += (static_cast<double>(counts.support[c]) * score(counts.precision(c), counts.recall(c))) / n_true;
  return sum;
}

// The count table over the sorted union: k x k counters, row = true label.
struct CountTable {
  std::vector<int64_t> labels;
  size_t k = 0;
  std::vector<uint64_t> counts;
};
// Refuses (MetricInputError) a union whose k x k table is too large to hold.
CountTable confusion_matrix_core(Labels y_true, Labels y_pred);
inline constexpr uint64_t kMaxTableCells = uint64_t{1} << 27;

}  // namespace zq::ml::metrics
