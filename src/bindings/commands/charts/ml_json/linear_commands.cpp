// The linear model commands.
#include <array>

#include "bindings/commands/charts/ml_json/frame.hpp"
#include "bindings/commands/charts/ml_json/model_commands.hpp"
#include "ml/linear/elastic_net.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/linear/ols.hpp"
#include "ml/linear/ridge.hpp"

namespace zq::charts {

namespace {

using ml_json::MlAnswer;
using ml_json::MlCommandInput;

// Fits and predicts only with training rows: without them the answer is that
// of an empty input.
template <class Model, class Fit, class Predict>
MlAnswer linear_answer(const MlCommandInput& in, Model& model, Fit&& fit, Predict&& predict, bool with_coef) {
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.predictions, [&](const auto& x) { fit(model, x, in.y_values); }, [&](const auto& x) { return predict(model, x); });
  if (with_coef) {
    a.coef = model.coef;
    a.intercept = model.intercept;
  }
  return a;
}

ml::linear::ElasticNetModel elastic_net_model(const MlCommandInput& in, double l1_ratio) {
  ml::linear::ElasticNetModel m;
  m.alpha = in.number("alpha", 1.0);
  m.l1_ratio = l1_ratio;
  m.max_iter = in.count("max_iter", 1000);
  m.tol = in.number("tol", 1e-4);
  m.fit_intercept = in.flag("fit_intercept", true);
  return m;
}

constexpr std::array<std::string_view, 1> kOlsKeys = {"fit_intercept"};
constexpr std::array<std::string_view, 2> kRidgeKeys = {"alpha", "fit_intercept"};
constexpr std::array<std::string_view, 4> kLassoKeys = {"alpha", "max_iter", "tol", "fit_intercept"};
constexpr std::array<std::string_view, 5> kElasticKeys = {"alpha", "l1_ratio", "max_iter", "tol", "fit_intercept"};
constexpr std::array<std::string_view, 4> kLogisticKeys = {"c", "max_iter", "tol", "fit_intercept"};

}  // namespace

std::string ml_linear_regression_impl(std::string_view input) {
  const MlCommandInput in(input, kOlsKeys);
  ml::linear::OlsModel m;
  m.fit_intercept = in.flag("fit_intercept", true);
  return linear_answer(in, m, [](auto& mm, auto x, auto y) { ml::linear::ols_fit(mm, x, y); },
                       [](auto& mm, auto x) { return ml::linear::ols_predict(mm, x); }, true)
      .text();
}

std::string ml_ridge_impl(std::string_view input) {
  const MlCommandInput in(input, kRidgeKeys);
  ml::linear::RidgeModel m;
  m.alpha = in.number("alpha", 1.0);
  m.fit_intercept = in.flag("fit_intercept", true);
  return linear_answer(in, m, [](auto& mm, auto x, auto y) { ml::linear::ridge_fit(mm, x, y); },
                       [](auto& mm, auto x) { return ml::linear::ridge_predict(mm, x); }, true)
      .text();
}

std::string ml_lasso_impl(std::string_view input) {
  const MlCommandInput in(input, kLassoKeys);
  auto m = elastic_net_model(in, 1.0);
  return linear_answer(in, m, [](auto& mm, auto x, auto y) { ml::linear::elastic_net_fit(mm, x, y); },
                       [](auto& mm, auto x) { return ml::linear::linear_predict(mm, x); }, false)
      .text();
}

std::string ml_elastic_net_impl(std::string_view input) {
  const MlCommandInput in(input, kElasticKeys);
  auto m = elastic_net_model(in, in.number("l1_ratio", 0.5));
  return linear_answer(in, m, [](auto& mm, auto x, auto y) { ml::linear::elastic_net_fit(mm, x, y); },
                       [](auto& mm, auto x) { return ml::linear::linear_predict(mm, x); }, true)
      .text();
}

std::string ml_logistic_regression_impl(std::string_view input) {
  const MlCommandInput in(input, kLogisticKeys);
  ml::linear::LogisticModel m;
  m.C = in.number("c", 1.0);
  m.max_iter = in.count("max_iter", 100);
  m.tol = in.number("tol", 1e-4);
  m.fit_intercept = in.flag("fit_intercept", true);
  MlAnswer a;
  ml_json::fit_and_predict(
      in, a.label_predictions, [&](const auto& x) { ml::linear::logistic_fit(m, x, in.y_labels); }, [&](const auto& x) { return ml::linear::logistic_predict_labels(m, x); });
  a.classes = m.classes;
  return a.text();
}

}  // namespace zq::charts
