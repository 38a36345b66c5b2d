// The Python bodies of the linear models and linear SVMs (LinearRegression,
// Ridge, RidgeClassifier, ElasticNet, Lasso, LogisticRegression, SGDRegressor,
// SGDClassifier, LinearSVC, LinearSVR), named in their class rows, and the
// shared converter of a list of rows to a 2-D float64 array.
#pragma once
#include "bindings/python/call.hpp"

#include <vector>

namespace zq::ml {

// Rows one after the other in a new (rows, len of the first row) float64
// array; an empty list gives shape (0, 0).
PyObject* rows_to_ndarray2(const std::vector<std::vector<double>>& rows);

#define ZQ_LINEAR_BODY(name) PyObject* name(py::Call&)
ZQ_LINEAR_BODY(linear_regression_fit);
ZQ_LINEAR_BODY(linear_regression_predict);
ZQ_LINEAR_BODY(linear_regression_score);
ZQ_LINEAR_BODY(ridge_fit_body);
ZQ_LINEAR_BODY(ridge_predict_body);
ZQ_LINEAR_BODY(ridge_score_body);
ZQ_LINEAR_BODY(ridge_classifier_fit_body);
ZQ_LINEAR_BODY(ridge_classifier_predict_body);
ZQ_LINEAR_BODY(ridge_classifier_score_body);
ZQ_LINEAR_BODY(elastic_net_fit_body);
ZQ_LINEAR_BODY(lasso_fit_body);
ZQ_LINEAR_BODY(elastic_net_predict_body);
ZQ_LINEAR_BODY(elastic_net_score_body);
ZQ_LINEAR_BODY(logistic_fit_body);
ZQ_LINEAR_BODY(logistic_predict_body);
ZQ_LINEAR_BODY(logistic_predict_proba_body);
ZQ_LINEAR_BODY(logistic_score_body);
ZQ_LINEAR_BODY(sgd_regressor_fit_body);
ZQ_LINEAR_BODY(sgd_regressor_predict_body);
ZQ_LINEAR_BODY(sgd_regressor_score_body);
ZQ_LINEAR_BODY(sgd_classifier_fit_body);
ZQ_LINEAR_BODY(sgd_classifier_predict_body);
ZQ_LINEAR_BODY(sgd_classifier_decision_body);
ZQ_LINEAR_BODY(sgd_classifier_score_body);
ZQ_LINEAR_BODY(linear_svc_fit_body);
ZQ_LINEAR_BODY(linear_svc_predict_body);
ZQ_LINEAR_BODY(linear_svc_decision_body);
ZQ_LINEAR_BODY(linear_svc_score_body);
ZQ_LINEAR_BODY(linear_svr_fit_body);
ZQ_LINEAR_BODY(linear_svr_predict_body);
ZQ_LINEAR_BODY(linear_svr_score_body);
#undef ZQ_LINEAR_BODY

// Constructors of the two SGD classes: the shared constructor, then the loss
// text reduced to its canonical name.
PyObject* sgd_regressor_construct(PyTypeObject* type, py::Call& call);
PyObject* sgd_classifier_construct(PyTypeObject* type, py::Call& call);

}  // namespace zq::ml
