// The linear model commands.
#include "bindings/commands/charts/ml_json/command_params.hpp"
#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/model_commands.hpp"
#include "ml/linear/elastic_net.hpp"
#include "ml/linear/linear_params.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/linear/ols.hpp"
#include "ml/linear/ridge.hpp"

namespace zq::charts {

namespace {

using ml_json::CommandKey;
using ml_json::CommandParams;
using ml_json::MlAnswer;
using ml_json::MlCommandInput;
namespace lin = ml::linear;

// In each pair the first word is the key in the input and the second the parameter's name in the
// shape. They differ only for the logistic command's "c".
constexpr CommandKey kOlsKeys[] = {{"fit_intercept", "fit_intercept"}};
constexpr CommandKey kRidgeKeys[] = {{"alpha", "alpha"}, {"fit_intercept", "fit_intercept"}};
// Lasso fits the same ElasticNetModel as the elastic net but has no l1_ratio key, so its input has
// no setting for the mix.
constexpr CommandKey kLassoKeys[] = {{"alpha", "alpha"}, {"max_iter", "max_iter"}, {"tol", "tol"},
                                     {"fit_intercept", "fit_intercept"}};
constexpr CommandKey kElasticKeys[] = {{"alpha", "alpha"}, {"l1_ratio", "l1_ratio"}, {"max_iter", "max_iter"},
                                       {"tol", "tol"}, {"fit_intercept", "fit_intercept"}};
// The logistic command's inverse penalty is the lower-case "c", and it runs
// at most 100 iterations unless told otherwise.
constexpr CommandKey kLogisticKeys[] = {{"c", "C"}, {"max_iter", "max_iter"}, {"tol", "tol"},
                                        {"fit_intercept", "fit_intercept"}};

const CommandParams kOls{&lin::kOlsShape, kOlsKeys};
const CommandParams kRidge{&lin::kRidgeShape, kRidgeKeys};
const CommandParams kLasso{&lin::kLassoShape, kLassoKeys};
const CommandParams kElasticNet{&lin::kElasticNetShape, kElasticKeys};
const CommandParams kLogistic{&lin::kLogisticShape, kLogisticKeys, "(max_iter=100)"};

// Fits and predicts only with training rows: without them the answer is that
// of an empty input.
template <class Model, class Fit, class Predict>
MlAnswer linear_answer(std::string_view input, const CommandParams& command, Fit&& fit, Predict&& predict,
                       bool with_coef) {
  // `in` must outlive the fit call, since the fit lambda reads y_values from it by reference.
  const MlCommandInput in(input, command.key_names());
  Model model;
  MlAnswer a;
  // Both lambdas work on the same `model`: the fit fills it and the prediction reads it. The
  // predictions go straight into the answer through a.predictions.
  ml_json::fit_and_predict(
      in, command, model, a.predictions, [&](const auto& x) { fit(model, x, in.y_values); },
      [&](const auto& x) { return predict(model, x); });
  // The coefficients are copied only after the call above, when the model has been fitted. With no
  // training rows no fit runs, and they are whatever a new Model holds.
  if (with_coef) {
    a.coef = model.coef;
    a.intercept = model.intercept;
  }
  return a;
}

}  // namespace

std::string ml_linear_regression_impl(std::string_view input) {
  return linear_answer<lin::OlsModel>(
             input, kOls, [](auto& m, auto x, auto y) { lin::ols_fit(m, x, y); },
             [](auto& m, auto x) { return lin::ols_predict(m, x); }, true)
      .text();
}

std::string ml_ridge_impl(std::string_view input) {
  return linear_answer<lin::RidgeModel>(
             input, kRidge, [](auto& m, auto x, auto y) { lin::ridge_fit(m, x, y); },
             [](auto& m, auto x) { return lin::ridge_predict(m, x); }, true)
      .text();
}

// The final false leaves coef and intercept unset in the answer, unlike the other three commands
// built on linear_answer. Fit and prediction are those of the elastic net.
std::string ml_lasso_impl(std::string_view input) {
  return linear_answer<lin::ElasticNetModel>(
             input, kLasso, [](auto& m, auto x, auto y) { lin::elastic_net_fit(m, x, y); },
             [](auto& m, auto x) { return lin::linear_predict(m, x); }, false)
      .text();
}

std::string ml_elastic_net_impl(std::string_view input) {
  return linear_answer<lin::ElasticNetModel>(
             input, kElasticNet, [](auto& m, auto x, auto y) { lin::elastic_net_fit(m, x, y); },
             [](auto& m, auto x) { return lin::linear_predict(m, x); }, true)
      .text();
}

// This command does not go through linear_answer because it trains on y_labels instead of
// y_values, stores label predictions, and reports the classes in place of the coefficients.
std::string ml_logistic_regression_impl(std::string_view input) {
  const MlCommandInput in(input, kLogistic.key_names());
  lin::LogisticModel m;
  MlAnswer a;
  ml_json::fit_and_predict(
      in, kLogistic, m, a.label_predictions, [&](const auto& x) { lin::logistic_fit(m, x, in.y_labels); },
      [&](const auto& x) { return lin::logistic_predict_labels(m, x); });
  // The classes belong to the model, so they are read only once fit_and_predict has returned.
  a.classes = m.classes;
  return a.text();
}

}  // namespace zq::charts
