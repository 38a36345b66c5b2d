// The Python bodies of the tree and ensemble classes (DecisionTree*,
// RandomForest*, AdaBoost*, GradientBoosting*), named in their class rows.
#pragma once
#include "bindings/python/call.hpp"

namespace zq::ml {

#define ZQ_TREE_BODY(name) PyObject* name(py::Call&)
ZQ_TREE_BODY(tree_regressor_fit_body);
ZQ_TREE_BODY(tree_regressor_predict_body);
ZQ_TREE_BODY(tree_regressor_score_body);
ZQ_TREE_BODY(tree_classifier_fit_body);
ZQ_TREE_BODY(tree_classifier_predict_body);
ZQ_TREE_BODY(tree_classifier_proba_body);
ZQ_TREE_BODY(tree_classifier_score_body);
ZQ_TREE_BODY(forest_regressor_fit_body);
ZQ_TREE_BODY(forest_regressor_predict_body);
ZQ_TREE_BODY(forest_regressor_score_body);
ZQ_TREE_BODY(forest_classifier_fit_body);
ZQ_TREE_BODY(forest_classifier_predict_body);
ZQ_TREE_BODY(forest_classifier_proba_body);
ZQ_TREE_BODY(forest_classifier_score_body);
ZQ_TREE_BODY(adaboost_regressor_fit_body);
ZQ_TREE_BODY(adaboost_regressor_predict_body);
ZQ_TREE_BODY(adaboost_regressor_score_body);
ZQ_TREE_BODY(adaboost_classifier_fit_body);
ZQ_TREE_BODY(adaboost_classifier_predict_body);
ZQ_TREE_BODY(adaboost_classifier_proba_body);
ZQ_TREE_BODY(adaboost_classifier_score_body);
ZQ_TREE_BODY(boosting_regressor_fit_body);
ZQ_TREE_BODY(boosting_regressor_predict_body);
ZQ_TREE_BODY(boosting_regressor_score_body);
ZQ_TREE_BODY(boosting_classifier_fit_body);
ZQ_TREE_BODY(boosting_classifier_predict_body);
ZQ_TREE_BODY(boosting_classifier_proba_body);
ZQ_TREE_BODY(boosting_classifier_score_body);
#undef ZQ_TREE_BODY

// Constructors that store the canonical word of a choice: the classifier's
// criterion ("entropy" or "gini") and the forests' max_features ("sqrt",
// "log2" or "all").
PyObject* tree_classifier_construct(PyTypeObject* type, py::Call& call);
PyObject* forest_construct(PyTypeObject* type, py::Call& call);

}  // namespace zq::ml
