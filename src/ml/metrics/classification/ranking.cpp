#include "ml/metrics/classification/ranking.hpp"

#include "ml/metrics/input_checks.hpp"
#include "ml/metrics/sort_keys.hpp"
#include "ml/params/class_shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zq::ml::metrics {

namespace {

struct Scored {
  double score;
  uint32_t positive;
};

// The n pairs in descending score order (ties keep index order), with the
// number of positives among them.
struct Ranked {
  std::vector<Scored> items;
  uint64_t positives = 0;
};

// The pairs of equal, non-empty inputs with finite scores, ranked.
Ranked rank(Labels y_true, Values y_score, int64_t pos_label) {
  const size_t n = checked_pairs(y_true.size(), y_score.size(), "y_true", "y_score");
  refuse_non_finite(y_score, "y_score");
  Ranked r;
  r.items.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t pos = y_true[i] == pos_label;
    r.items[i] = {y_score[i], pos};
    r.positives += pos;
  }
  std::vector<Scored> scratch;
  detail::radix_sort(r.items, scratch, [](const Scored& s) { return ~detail::ascending_key(s.score); });
  return r;
}

// Walks the ROC points, calling `point(fpr, tpr, threshold)` for each point
// that carries a threshold. Returns false for the degenerate curve.
template <class Point>
bool walk_roc(const Ranked& r, Point point) {
  const double p = static_cast<double>(r.positives);
  const double neg = static_cast<double>(r.items.size() - r.positives);
  if (r.positives == 0 || r.positives == r.items.size()) return false;
  double tp = 0.0, fp = 0.0;
  double previous = std::numeric_limits<double>::infinity();
  for (const Scored& s : r.items) {
    if (s.score != previous) {
      point(fp / neg, tp / p, s.score);
      previous = s.score;
    }
    if (s.positive) tp += 1.0;
    else fp += 1.0;
  }
  return true;
}

// The clipping margin of the logarithmic losses: a probability of eps and
// 1 - eps are the extremes a loss reads, so eps lies strictly between 0 and
// 0.5 (0 would let a certain mistake cost an infinite loss, NaN any loss).
void require_margin(double eps) {
  if (!(eps > 0.0 && eps < 0.5))
    throw MetricInputError("eps must be a number in (0, 0.5); got " + quoted_value(ParamValue{eps}));
}

// "0, 1, 2" for a message: the first few labels.
std::string label_list(const std::vector<int64_t>& labels) {
  std::string out;
  for (size_t i = 0; i < labels.size() && i < 5; ++i) out += (i ? ", " : "") + std::to_string(labels[i]);
  return labels.size() > 5 ? out + ", ..." : out;
}

// The positive class of a binary loss, read as log_loss reads two labels:
// of y_true's two labels the smaller is the negative class and the larger
// the positive, whatever their values ({0, 1}, {-1, 1}, {1, 2}). A lone
// label is the positive class when it is 1 and the negative when it is 0 or
// -1; another lone label, or more than two, cannot be read as two classes.
int64_t positive_class(Labels y_true) {
  int64_t lo = y_true[0], hi = y_true[0];
  for (int64_t y : y_true) {
    if (y == lo || y == hi) continue;
    if (lo != hi) {
      const std::vector<int64_t> labels = distinct_sorted(y_true);
      throw MetricInputError("y_true holds " + std::to_string(labels.size()) + " labels (" + label_list(labels) +
                             "): a binary loss scores two classes, the smaller label as the negative class and the "
                             "larger as the positive");
    }
    (y < lo ? lo : hi) = y;
  }
  if (lo != hi) return hi;
  if (lo == 1) return 1;
  if (lo == 0 || lo == -1) return lo + 1;  // no label is positive
  throw MetricInputError("y_true holds only the label " + std::to_string(lo) +
                         ": a lone label is read as the positive class when it is 1 and as the negative when it is 0 "
                         "or -1; give the labels of both classes");
}

double clip(double p, double eps) {
  if (p < eps || std::isnan(p)) p = eps;
  if (p > 1.0 - eps) p = 1.0 - eps;
  return p;
}

// Calls `point(tp, fp, threshold)` after each run of equal scores, in
// descending score order: samples of one score form one threshold.
template <class Point>
void walk_thresholds(const Ranked& r, Point point) {
  double tp = 0.0, fp = 0.0;
  const size_t n = r.items.size();
  for (size_t i = 0; i < n; ++i) {
    if (r.items[i].positive) tp += 1.0;
    else fp += 1.0;
    if (i + 1 == n || r.items[i + 1].score != r.items[i].score) point(tp, fp, r.items[i].score);
  }
}

}  // namespace

Curve roc_curve_core(Labels y_true, Values y_score, int64_t pos_label) {
  Curve c;
  Ranked r = rank(y_true, y_score, pos_label);
  c.first.push_back(0.0);
  c.second.push_back(0.0);
  walk_roc(r, [&](double fpr, double tpr, double threshold) {
    c.first.push_back(fpr);
    c.second.push_back(tpr);
    c.thresholds.push_back(threshold);
  });
  c.first.push_back(1.0);
  c.second.push_back(1.0);
  return c;
}

double roc_auc_score_core(Labels y_true, Values y_score, int64_t pos_label) {
  Ranked r = rank(y_true, y_score, pos_label);
  // The trapezoids of the curve's points in order, without keeping them.
  double area = 0.0, last_fpr = 0.0, last_tpr = 0.0;
  auto step = [&](double fpr, double tpr) {
    area += (last_tpr + tpr) * (fpr - last_fpr) * 0.5;
    last_fpr = fpr;
    last_tpr = tpr;
  };
  walk_roc(r, [&](double fpr, double tpr, double) { step(fpr, tpr); });
  step(1.0, 1.0);
  return area;
}

Curve precision_recall_curve_core(Labels y_true, Values y_score, int64_t pos_label) {
  Curve c;
  Ranked r = rank(y_true, y_score, pos_label);
  if (r.positives == 0) {
    c.first.push_back(1.0);
    c.second.push_back(0.0);
    return c;
  }
  const double p = static_cast<double>(r.positives);
  walk_thresholds(r, [&](double tp, double fp, double threshold) {
    c.first.push_back(tp / (tp + fp));
    c.second.push_back(tp / p);
    c.thresholds.push_back(threshold);
  });
  c.first.push_back(1.0);
  c.second.push_back(0.0);
  return c;
}

double average_precision_score_core(Labels y_true, Values y_score, int64_t pos_label) {
  Ranked r = rank(y_true, y_score, pos_label);
  if (r.positives == 0) return 0.0;
  const double p = static_cast<double>(r.positives);
  double previous_recall = 0.0, sum = 0.0;
  walk_thresholds(r, [&](double tp, double fp, double) {
    const double recall = tp / p;
    sum += (recall - previous_recall) * (tp / (tp + fp));
    previous_recall = recall;
  });
  return sum;
}

double binary_log_loss_core(Labels y_true, Values y_score, double eps) {
  const size_t n = checked_pairs(y_true.size(), y_score.size(), "y_true", "y_score");
  require_margin(eps);
  if (!all_probabilities(y_score.data(), n)) refuse_non_probabilities(y_score, "y_score");
  const int64_t positive = positive_class(y_true);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double p = clip(y_score[i], eps);
    sum -= std::log(y_true[i] == positive ? p : 1.0 - p);
  }
  return sum / static_cast<double>(n);
}

double log_loss_core(Labels y_true, Values proba, size_t n_rows, size_t n_cols, double eps) {
  checked_pairs(y_true.size(), n_rows, "y_true", "y_proba");
  require_margin(eps);
  // The sorted labels name the columns in order; one column holds the
  // probability of the larger of two labels.
  const std::vector<int64_t> classes = distinct_sorted(y_true);
  if (classes.size() < 2)
    throw MetricInputError("y_true holds only one label (" + std::to_string(classes[0]) +
                           "): the log loss needs the labels of at least two classes");
  const bool positive_only = n_cols == 1;
  if (positive_only ? classes.size() != 2 : classes.size() != n_cols)
    throw MetricInputError("y_true holds " + std::to_string(classes.size()) + " labels but y_proba has " +
                           std::to_string(n_cols) + (n_cols == 1 ? " column" : " columns") +
                           ": give one probability column per label of y_true, in ascending label order (or, for two "
                           "labels, the probability of the larger one)");
  // Each row's probabilities are tested as the row is read: the test's few
  // operations overlap the logarithm and the input is read from memory once.
  const LabelIndex column(classes, n_rows);
  double sum = 0.0;
  uint64_t faults = 0;
  if (positive_only) {
    for (size_t i = 0; i < n_rows; ++i) {
      faults |= probability_faults(proba.data() + i, 1);
      const double p = column(y_true[i]) == 1 ? proba[i] : 1.0 - proba[i];
      sum -= std::log(clip(p, eps));
    }
  } else {
    for (size_t i = 0; i < n_rows; ++i) {
      const double* row = proba.data() + i * n_cols;
      faults |= probability_faults(row, n_cols);
      sum -= std::log(clip(row[column(y_true[i])], eps));
    }
  }
  if (faults != 0) refuse_non_probabilities(proba, "y_proba");
  return sum / static_cast<double>(n_rows);
}

double brier_score_loss_core(Labels y_true, Values y_score) {
  const size_t n = checked_pairs(y_true.size(), y_score.size(), "y_true", "y_score");
  if (!all_probabilities(y_score.data(), n)) refuse_non_probabilities(y_score, "y_score");
  const int64_t positive = positive_class(y_true);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = y_score[i] - (y_true[i] == positive ? 1.0 : 0.0);
    sum += d * d;
  }
  return sum / static_cast<double>(n);
}

double hinge_loss_core(Labels y_true, Values pred_decision) {
  const size_t n = checked_pairs(y_true.size(), pred_decision.size(), "y_true", "pred_decision");
  refuse_non_finite(pred_decision, "pred_decision");
  const int64_t positive = positive_class(y_true);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double margin = y_true[i] == positive ? pred_decision[i] : -pred_decision[i];
    const double loss = 1.0 - margin;
    if (loss > 0.0) sum += loss;
  }
  return sum / static_cast<double>(n);
}

}  // namespace zq::ml::metrics
