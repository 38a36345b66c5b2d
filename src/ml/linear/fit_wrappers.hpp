// The fits of the Python estimator classes: input checks first, then the fit
// fingerprint, the progress guard of the task store around the algorithm, and
// the task store's checkpoints when the caller names a checkpoint id. The
// searches and the JSON commands call the plain algorithms instead.
#pragma once

#include "ml/linalg/matrix.hpp"
#include "ml/linear/elastic_net.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/linear/ols.hpp"
#include "ml/linear/ridge.hpp"
#include "ml/linear/sgd.hpp"
#include "ml/svm/linear_svc.hpp"
#include "ml/svm/linear_svr.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zq::ml::linear {

// The repr of each class, also the parameter text of its fit fingerprint.
std::string linear_regression_repr();
std::string ridge_repr(double alpha);
std::string ridge_classifier_repr(double alpha);
std::string elastic_net_repr(double alpha, double l1_ratio);
std::string lasso_repr(double alpha);
std::string logistic_regression_repr(double C);
std::string sgd_regressor_repr();
std::string sgd_classifier_repr();
std::string linear_svc_repr(double C);
std::string linear_svr_repr(double C);

// The parameter text of a checkpointed fit's fingerprint: its repr and then
// every other setting of the model's objective, so that a checkpoint resumes
// only the same model (another fit_intercept or loss never takes its weights
// and iteration count); the stopping rules may differ.
std::string checkpoint_params_text(std::string_view repr, const ElasticNetModel& m);
std::string checkpoint_params_text(std::string_view repr, const LogisticModel& m);
std::string checkpoint_params_text(std::string_view repr, const SgdRegressorModel& m);
std::string checkpoint_params_text(std::string_view repr, const SgdClassifierModel& m);

// The fit fingerprints (span name, parameter text, every value of the data).
std::uint64_t fit_fingerprint(std::string_view span, std::string_view params, const linalg::MatrixView& x,
                              std::span<const double> targets);
std::uint64_t fit_fingerprint(std::string_view span, std::string_view params, const linalg::MatrixView& x,
                              std::span<const std::int32_t> labels);

using CheckpointId = std::optional<std::uint64_t>;

void tracked_ols_fit(OlsModel& model, const linalg::MatrixView& x, std::span<const double> y);
void tracked_ridge_fit(RidgeModel& model, const linalg::MatrixView& x, std::span<const double> y);
void tracked_ridge_classifier_fit(RidgeClassifierModel& model, const linalg::MatrixView& x,
                                  std::span<const std::int32_t> labels);
void tracked_elastic_net_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y,
                             CheckpointId checkpoint_id);
// Lasso opens no task record; it only checkpoints under a given id.
void tracked_lasso_fit(ElasticNetModel& model, const linalg::MatrixView& x, std::span<const double> y,
                       CheckpointId checkpoint_id);
void tracked_logistic_fit(LogisticModel& model, const linalg::MatrixView& x, std::span<const std::int32_t> labels,
                          CheckpointId checkpoint_id);
void tracked_sgd_regressor_fit(SgdRegressorModel& model, const linalg::MatrixView& x, std::span<const double> y,
                               CheckpointId checkpoint_id);
void tracked_sgd_classifier_fit(SgdClassifierModel& model, const linalg::MatrixView& x,
                                std::span<const std::int32_t> labels, CheckpointId checkpoint_id);
void tracked_linear_svc_fit(svm::LinearSvcModel& model, const linalg::MatrixView& x,
                            std::span<const std::int32_t> labels);
void tracked_linear_svr_fit(svm::LinearSvrModel& model, const linalg::MatrixView& x, std::span<const double> y);

// R^2 of predictions against targets over the leading min(len) pairs; 0.0 for
// no pairs or a target whose values are all the same.
double r2_score_leading(std::span<const double> pred, std::span<const double> y);
// Share of equal leading pairs; 0.0 for no pairs.
double accuracy_leading(std::span<const std::int32_t> pred, std::span<const std::int32_t> y);

}  // namespace zq::ml::linear
