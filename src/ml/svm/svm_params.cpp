/*
 * Fills the two linear support vector models from named parameter values, and fits and predicts
 * one fold with each by handing two callbacks to a shared fold template.
 */
#include "ml/svm/svm_params.hpp"

#include "ml/svm/linear_svc.hpp"
#include "ml/svm/linear_svr.hpp"

namespace zq::ml::svm {

void configure(LinearSvcModel& m, const Params& p) {
  m.C = p.real("C");
  linear::configure_stopping(m, p);
}

void configure(LinearSvrModel& m, const Params& p) {
  m.C = p.real("C");
  m.epsilon = p.real("epsilon");
  linear::configure_stopping(m, p);
}

FoldPrediction linear_svc_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<LinearSvcModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { linear_svc_fit(m, x, fold.labels); },
      [](const auto& m, const linalg::MatrixView& x) {
        // Calls the row-range collector over all rows instead of linear_svc_predict, which would
        // go to the pool from 512 rows on.
        return linear_svc_collect_class_predictions(x, m, 0, x.n_rows);
      });
}

FoldPrediction linear_svr_fold(const Params& p, const FoldData& fold) {
  return fit_and_predict_fold<LinearSvrModel>(
      p, fold, [&](auto& m, const linalg::MatrixView& x) { linear_svr_fit(m, x, fold.targets); },
      [](const auto& m, const linalg::MatrixView& x) { return linear_svr_collect_values(m, x, 0, x.n_rows); });
}

}  // namespace zq::ml::svm
