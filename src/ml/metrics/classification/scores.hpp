// Scores that compare two label vectors (the classification cores). Pure,
// reentrant, callable from any thread.
#pragma once
#include "ml/metrics/classification/label_set.hpp"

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

}  // namespace zq::ml::metrics
