/*
 * Reduces two label vectors to the counts that classification scores are built from. The sorted
 * label union comes first, LabelIndex then maps a label to its place in that list, and the
 * counters run parallel to it. Pairs cover the common prefix of the vectors, while support also
 * takes in the rest of y_true. count_one_label needs no union, as it compares entries with a
 * single label.
 */
#include "ml/metrics/classification/label_set.hpp"

#include "ml/metrics/input_checks.hpp"

#include <algorithm>
#include <string>

namespace zq::ml::metrics {

namespace {

// Presence bitmap over [low, high] when the range is small next to the input;
// otherwise a sort. Both give the same ascending distinct values.
void add_distinct(std::vector<int64_t>& out, std::span<const int64_t> a, std::span<const int64_t> b) {
  if (a.empty() && b.empty()) return;
  int64_t low = !a.empty() ? a[0] : b[0];
  int64_t high = low;
  for (int64_t v : a) low = std::min(low, v), high = std::max(high, v);
  for (int64_t v : b) low = std::min(low, v), high = std::max(high, v);
  const uint64_t span = offset(high, low);  // range - 1: no overflow at the widest range
  const uint64_t total = a.size() + b.size();
  // The bitmap may span 65536 values or four per input entry, whichever is more, so a few
  // far-apart labels cannot demand a huge table. With 100000 entries, labels 0 to 399999 still use
  // it and 0 to 400000 are sorted.
  if (span < std::max<uint64_t>(4 * total, 1u << 16)) {
    std::vector<uint8_t> seen(span + 1, 0);
    for (int64_t v : a) seen[offset(v, low)] = 1;
    for (int64_t v : b) seen[offset(v, low)] = 1;
    for (uint64_t i = 0; i <= span; ++i)
      if (seen[i]) out.push_back(static_cast<int64_t>(static_cast<uint64_t>(low) + i));
    return;
  }
  // This path replaces what out held while the bitmap path appends, so out must arrive empty for
  // both to agree.
  out.assign(a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// A zero denominator gives 0, so a label that is never predicted has precision 0 instead of NaN.
double ratio(uint64_t num, uint64_t den) {
  return den == 0 ? 0.0 : static_cast<double>(num) / static_cast<double>(den);
}

}  // namespace

std::vector<int64_t> widen_labels(std::span<const int32_t> labels) { return {labels.begin(), labels.end()}; }

std::vector<int64_t> metric_labels_sorted_union(Labels y_true, Labels y_pred) {
  std::vector<int64_t> out;
  add_distinct(out, y_true, y_pred);
  return out;
}

std::vector<int64_t> distinct_sorted(Labels v) {
  std::vector<int64_t> out;
  add_distinct(out, v, {});
  return out;
}

std::string average_refusal(std::string_view average) {
  return "average must be one of " + std::string(kAverageWords) + ", not \"" + std::string(average) + "\"";
}

std::optional<ModeChoice> average_mode_from_text(std::string_view average, Labels y_true, Labels y_pred) {
  if (average == "weighted") return ModeChoice{AverageMode::Weighted, 0};
  if (average == "macro") return ModeChoice{AverageMode::Macro, 0};
  if (average == "micro") return ModeChoice{AverageMode::Micro, 0};
  if (average != "binary") return std::nullopt;
  // The largest label is the largest entry of either vector.
  int64_t pos = 1;
  // The flag lets the first label replace the starting 1 even when it is smaller: labels -3 and -1
  // give -1.
  bool any = false;
  for (Labels v : {y_true, y_pred})
    for (int64_t x : v)
      if (!any || x > pos) pos = x, any = true;
  return ModeChoice{AverageMode::Binary, pos};
}

// labels_ is a reference, so the caller's list must outlive the index and stay unchanged while it
// is used.
LabelIndex::LabelIndex(const std::vector<int64_t>& sorted_distinct, size_t input_size) : labels_(sorted_distinct) {
  if (labels_.empty()) return;
  low_ = labels_.front();
  const uint64_t span = offset(labels_.back(), low_);
  if (span < std::max<uint64_t>(4 * static_cast<uint64_t>(input_size), 1u << 16)) {
    // Slots between listed labels keep 0, which is also the first label's position, so the table
    // cannot reveal an absent label.
    direct_.assign(span + 1, 0);
    for (size_t i = 0; i < labels_.size(); ++i) direct_[offset(labels_[i], low_)] = static_cast<uint32_t>(i);
  }
}

size_t LabelIndex::search(int64_t label) const {
  return static_cast<size_t>(std::lower_bound(labels_.begin(), labels_.end(), label) - labels_.begin());
}

double LabelCounts::precision(size_t c) const { return ratio(tp[c], pred_pairs[c]); }
double LabelCounts::recall(size_t c) const { return ratio(tp[c], true_pairs[c]); }

// For y_true {1, 1, 2} and y_pred {1, 2} there are two pairs: tp is {1, 0}, true_pairs {2, 0},
// pred_pairs {1, 1}, and the unpaired 2 raises support to {2, 1}.
LabelCounts count_labels(Labels y_true, Labels y_pred) {
  LabelCounts out;
  out.labels = metric_labels_sorted_union(y_true, y_pred);
  const size_t k = out.labels.size();
  out.tp.assign(k, 0);
  out.true_pairs.assign(k, 0);
  out.pred_pairs.assign(k, 0);
  out.support.assign(k, 0);
  const size_t n = std::min(y_true.size(), y_pred.size());
  out.n = n;
  out.n_true = y_true.size();
  LabelIndex index(out.labels, y_true.size() + y_pred.size());
  for (size_t i = 0; i < n; ++i) {
    const size_t t = index(y_true[i]);
    const size_t p = index(y_pred[i]);
    ++out.true_pairs[t];
    ++out.pred_pairs[p];
    if (y_true[i] == y_pred[i]) ++out.tp[t], ++out.correct;
  }
  for (size_t c = 0; c < k; ++c) out.support[c] = out.true_pairs[c];
  for (size_t i = n; i < y_true.size(); ++i) ++out.support[index(y_true[i])];
  return out;
}

double OneLabelCounts::precision() const { return ratio(tp, tp + fp); }
double OneLabelCounts::recall() const { return ratio(tp, tp + fn); }

OneLabelCounts count_one_label(Labels y_true, Labels y_pred, int64_t label) {
  OneLabelCounts c;
  const size_t n = std::min(y_true.size(), y_pred.size());
  uint64_t tp = 0, t_is = 0, p_is = 0;
  for (size_t i = 0; i < n; ++i) {
    const bool t = y_true[i] == label;
    const bool p = y_pred[i] == label;
    tp += t & p;
    t_is += t;
    p_is += p;
  }
  uint64_t support = t_is;
  for (size_t i = n; i < y_true.size(); ++i) support += y_true[i] == label;
  c.tp = tp;
  // Every true positive is also in p_is and t_is, so neither subtraction can wrap below zero.
  c.fp = p_is - tp;
  c.fn = t_is - tp;
  c.support = support;
  return c;
}

CountTable confusion_matrix_core(Labels y_true, Labels y_pred) {
  checked_pairs(y_true.size(), y_pred.size(), "y_true", "y_pred");
  CountTable out;
  out.labels = metric_labels_sorted_union(y_true, y_pred);
  out.k = out.labels.size();
  const uint64_t k = out.k;
  // Dividing avoids overflow in k * k, and the test must precede the allocation. The largest union
  // accepted has 11585 labels.
  if (k > 0 && k > kMaxTableCells / k)
    throw MetricInputError("confusion matrix of " + std::to_string(k) + " distinct labels needs " +
                           std::to_string(k) + " x " + std::to_string(k) +
                           " counters, more than a table can hold (" + std::to_string(kMaxTableCells) + ")");
  out.counts.assign(k * k, 0);
  LabelIndex index(out.labels, y_true.size() + y_pred.size());
  const size_t n = std::min(y_true.size(), y_pred.size());
  for (size_t i = 0; i < n; ++i) ++out.counts[index(y_true[i]) * k + index(y_pred[i])];
  return out;
}

}  // namespace zq::ml::metrics
