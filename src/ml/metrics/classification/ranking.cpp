#include "ml/metrics/classification/ranking.hpp"

#include "ml/metrics/sort_keys.hpp"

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

Ranked rank(Labels y_true, Values y_score, int32_t pos_label) {
  const size_t n = std::min(y_true.size(), y_score.size());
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

double clip(double p, double eps) {
  if (p < eps || std::isnan(p)) p = eps;
  if (p > 1.0 - eps) p = 1.0 - eps;
  return p;
}

}  // namespace

Curve roc_curve_core(Labels y_true, Values y_score, int32_t pos_label) {
  Curve c;
  if (std::min(y_true.size(), y_score.size()) == 0) return c;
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

double roc_auc_score_core(Labels y_true, Values y_score, int32_t pos_label) {
  if (std::min(y_true.size(), y_score.size()) == 0) return 0.0;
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

Curve precision_recall_curve_core(Labels y_true, Values y_score, int32_t pos_label) {
  Curve c;
  if (std::min(y_true.size(), y_score.size()) == 0) return c;
  Ranked r = rank(y_true, y_score, pos_label);
  if (r.positives == 0) {
    c.first.push_back(1.0);
    c.second.push_back(0.0);
    return c;
  }
  const double p = static_cast<double>(r.positives);
  const size_t n = r.items.size();
  c.first.reserve(n + 1);
  c.second.reserve(n + 1);
  c.thresholds.reserve(n);
  double tp = 0.0, fp = 0.0;
  for (const Scored& s : r.items) {
    if (s.positive) tp += 1.0;
    else fp += 1.0;
    c.first.push_back(tp / (tp + fp));
    c.second.push_back(tp / p);
    c.thresholds.push_back(s.score);
  }
  c.first.push_back(1.0);
  c.second.push_back(0.0);
  return c;
}

double average_precision_score_core(Labels y_true, Values y_score, int32_t pos_label) {
  if (std::min(y_true.size(), y_score.size()) == 0) return 0.0;
  Ranked r = rank(y_true, y_score, pos_label);
  if (r.positives == 0) return 0.0;
  const double p = static_cast<double>(r.positives);
  double tp = 0.0, fp = 0.0, previous_recall = 0.0, sum = 0.0;
  for (const Scored& s : r.items) {
    if (s.positive) tp += 1.0;
    else fp += 1.0;
    const double recall = tp / p;
    sum += (recall - previous_recall) * (tp / (tp + fp));
    previous_recall = recall;
  }
  return sum;
}

double binary_log_loss_core(Labels y_true, Values y_score, double eps) {
  const size_t n = std::min(y_true.size(), y_score.size());
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double y = static_cast<double>(y_true[i]);
    const double p = clip(y_score[i], eps);
    sum -= std::log(1.0 - p) * (1.0 - y) + std::log(p) * y;
  }
  return sum / static_cast<double>(n);
}

double log_loss_core(Labels y_true, Values proba, size_t n_rows, size_t n_cols, double eps) {
  if (n_rows == 0 || n_cols == 0) return 0.0;
  if (y_true.size() < n_rows)
    throw MetricInputError("log_loss needs one label per row of y_proba: " + std::to_string(y_true.size()) +
                           " labels for " + std::to_string(n_rows) + " rows");
  double sum = 0.0;
  for (size_t i = 0; i < n_rows; ++i) {
    const int32_t c = y_true[i];
    if (c < 0 || static_cast<size_t>(c) >= n_cols) continue;
    sum -= std::log(clip(proba[i * n_cols + static_cast<size_t>(c)], eps));
  }
  return sum / static_cast<double>(n_rows);
}

double brier_score_loss_core(Labels y_true, Values y_score) {
  const size_t n = std::min(y_true.size(), y_score.size());
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double d = y_score[i] - static_cast<double>(y_true[i]);
    sum += d * d;
  }
  return sum / static_cast<double>(n);
}

double hinge_loss_core(Labels y_true, Values pred_decision) {
  const size_t n = std::min(y_true.size(), pred_decision.size());
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double margin = y_true[i] > 0 ? pred_decision[i] : -pred_decision[i];
    const double loss = 1.0 - margin;
    if (loss > 0.0) sum += loss;  // NaN adds nothing
  }
  return sum / static_cast<double>(n);
}

}  // namespace zq::ml::metrics
