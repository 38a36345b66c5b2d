// Regression metrics (the regression cores and the plain error means). Pure,
// reentrant, callable from any thread. Each refuses (MetricInputError) inputs
// of different lengths, empty inputs and NaN or infinity in either.
#pragma once
#include <span>

namespace zq::ml::metrics {

using Targets = std::span<const double>;

double mean_squared_error_core(Targets y_true, Targets y_pred);
double root_mean_squared_error_core(Targets y_true, Targets y_pred);
double mean_absolute_error_core(Targets y_true, Targets y_pred);
double r2_score_core(Targets y_true, Targets y_pred);
double explained_variance_score_core(Targets y_true, Targets y_pred);
double median_absolute_error_core(Targets y_true, Targets y_pred);
double mean_squared_log_error_core(Targets y_true, Targets y_pred);
double root_mean_squared_log_error_core(Targets y_true, Targets y_pred);
double mean_pinball_loss_core(Targets y_true, Targets y_pred, double alpha);
double mean_absolute_percentage_error_core(Targets y_true, Targets y_pred);
double max_error_core(Targets y_true, Targets y_pred);
double d2_absolute_error_score_core(Targets y_true, Targets y_pred);

}  // namespace zq::ml::metrics
