// Scores of true labels against real-valued scores: ROC and precision-recall
// curves with their areas, and the probability losses (the ranking cores).
// Positives and negatives are both counted over the n pairs, so every rate
// stays within [0, 1].
#pragma once
#include "ml/metrics/classification/label_set.hpp"

namespace zq::ml::metrics {

struct Curve {
  std::vector<double> first;   // fpr or precision
  std::vector<double> second;  // tpr or recall
  std::vector<double> thresholds;
};

Curve roc_curve_core(Labels y_true, Values y_score, int64_t pos_label);
double roc_auc_score_core(Labels y_true, Values y_score, int64_t pos_label);
Curve precision_recall_curve_core(Labels y_true, Values y_score, int64_t pos_label);
double average_precision_score_core(Labels y_true, Values y_score, int64_t pos_label);

// The binary losses read y_true's two labels as log_loss does: the smaller
// is the negative class, the larger the positive (a lone 1 is positive, a
// lone 0 or -1 negative). More labels are refused naming y_true, and an eps
// outside (0, 0.5) naming eps (MetricInputError).
double binary_log_loss_core(Labels y_true, Values y_score, double eps);
// `proba` is n_rows x n_cols row-major; y_true must have a label per row
// (MetricInputError otherwise).
double log_loss_core(Labels y_true, Values proba, size_t n_rows, size_t n_cols, double eps);
double brier_score_loss_core(Labels y_true, Values y_score);
double hinge_loss_core(Labels y_true, Values pred_decision);

}  // namespace zq::ml::metrics
