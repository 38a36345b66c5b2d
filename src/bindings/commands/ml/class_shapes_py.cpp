// The estimator and transformer classes of the machine-learning module: each
// one's parameters, representation, help summary and method rows. The common
// bodies (get_params, set_params, doc, score, __repr__, parameter attributes)
// are the shape's; a row whose body is still null answers
// NotImplementedError until its family fills it. Learned attributes are
// registered by the families beside their bodies.
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/relations_py.hpp"
#include "bindings/commands/ml/linear_models_py.hpp"
#include "bindings/commands/ml/transformers_py.hpp"
#include "bindings/commands/ml/neighbors_bayes_py.hpp"
#include "bindings/commands/ml/tree_models_py.hpp"
#include "bindings/python/ref.hpp"

namespace zq::ml {

namespace {

using py::Convention;
using py::FunctionRow;
using K = ParamKind;

// A method that uses no learned state.
#define ZQ_X_BODY(name, b) {name, Convention::FastCall, "($self, x)", b}
// Rows of a family that fills its bodies (and its own help text). Fits mark the instance trained; the methods that use what a fit learned
// refuse an untrained one.
// The relations of the arguments (lengths, column names) are checked here,
// once per call, before the body reads them.
#define ZQ_FIT_BODY(b) {"fit", Convention::FastCall, "($self, x, y)", fits_xy<b>}
#define ZQ_FIT_CHECKPOINT_BODY(b) {"fit", Convention::FastCall, "($self, x, y, checkpoint_id=None)", fits_xy<b>}
#define ZQ_PREDICT_BODY(b) {"predict", Convention::FastCall, "($self, x)", applies_x<b>}
#define ZQ_CLASS_PREDICT_BODY(b) {"predict", Convention::FastCall, "($self, x)", predicts_labels<b>}
#define ZQ_SCORE_BODY(b) {"score", Convention::FastCall, "($self, x, y)", scores_xy<b>}
#define ZQ_PROBA_BODY(b) {"predict_proba", Convention::FastCall, "($self, x)", applies_x<b>}
#define ZQ_DECISION_BODY(b) {"decision_function", Convention::FastCall, "($self, x)", applies_x<b>}
#define ZQ_LEARN_X(name, b) {name, Convention::FastCall, "($self, x)", fits_x<b>}
// inverse_transform reads X in the transformed space, which has no column names of the fit.
#define ZQ_APPLY_X(name, b) \
  {name, Convention::FastCall, "($self, x)", std::string_view(name) == "inverse_transform" ? needs_fit<b> : applies_x<b>}
#define ZQ_LEARN_Y(name, b) {name, Convention::FastCall, "($self, y)", marks_fitted<b>}
#define ZQ_APPLY_Y(name, b) {name, Convention::FastCall, "($self, y)", needs_fit<b>}
#define ZQ_ESTIMATOR_ROWS_DOC(b)                                        \
  {"get_params", Convention::NoArgs, "($self)", get_params_body},      \
      {"set_params", Convention::FastCall, "($self, params)", set_params_body}, \
      {"doc", Convention::NoArgs, "($self)", b}

// Parameter rows: {name, kind, get, set, attribute, rule}; the rule (the
// values accepted at fit and by set_params) is optional.
#define ZQ_P(name, kind, ...) {#name, kind, true, true, #name "_" __VA_OPT__(, ) __VA_ARGS__}  // reported, settable
#define ZQ_GET_ONLY(name, kind, ...) {#name, kind, true, false, #name "_" __VA_OPT__(, ) __VA_ARGS__}
#define ZQ_CTOR_ONLY(name, kind, ...) {#name, kind, false, false, #name "_" __VA_OPT__(, ) __VA_ARGS__}
#define ZQ_NO_ATTR(name, kind, ...) {#name, kind, true, true, nullptr __VA_OPT__(, ) __VA_ARGS__}
#define ZQ_PLAIN(name, kind, ...) {#name, kind, false, false, nullptr __VA_OPT__(, ) __VA_ARGS__}

// The ranges shared by many classes (those of scikit-learn's estimators).
constexpr ParamRule kPenalty = at_least(0);     // alpha
constexpr ParamRule kPositive = above(0);       // C, eta0, eps
constexpr ParamRule kTolerance = at_least(0);   // tol
constexpr ParamRule kAtLeastOne = at_least(1);  // max_iter, counts of estimators, neighbours, components
constexpr ParamRule kSplit = at_least(2);       // min_samples_split

constexpr std::string_view kSgdRegressorLosses[] = {"squared_error", "huber", "epsilon_insensitive"};
constexpr std::string_view kSgdClassifierLosses[] = {"hinge", "log_loss", "log", "modified_huber", "squared_hinge"};
constexpr std::string_view kNeighborWeights[] = {"uniform", "distance"};
constexpr std::string_view kCriteria[] = {"gini", "entropy"};
constexpr std::string_view kForestFeatures[] = {"sqrt", "log2", "all", "none"};
constexpr std::string_view kNorms[] = {"l2", "l1", "max"};
constexpr std::string_view kPcaSolvers[] = {"auto", "full", "randomized", "covariance_eigh"};
constexpr std::string_view kImputerStrategies[] = {"mean", "median", "most_frequent", "constant"};
constexpr std::string_view kBinStrategies[] = {"quantile", "uniform"};
constexpr std::string_view kPowerMethods[] = {"yeo-johnson", "box-cox"};
constexpr std::string_view kOutputDistributions[] = {"uniform", "normal"};

constexpr AttributeDoc kCoefDocs[] = {{"coef_", "list[float]", "Coefficients of the features."},
                                      {"intercept_", "float", "Independent term."}};
constexpr AttributeDoc kLinearRegressionDocs[] = {{"coef_", "list[float]", "Coefficients of the features."},
                                                  {"intercept_", "float", "Independent term."},
                                                  {"n_features_in_", "int", "Number of features seen in fit."}};
constexpr AttributeDoc kIterDocs[] = {{"coef_", "list[float]", "Coefficients of the features."},
                                      {"intercept_", "float", "Independent term."},
                                      {"n_iter_", "int", "Number of iterations run."}};
constexpr AttributeDoc kLogisticDocs[] = {{"classes_", "list[int]", "Class labels seen in fit."},
                                          {"coef_", "ndarray", "Weights of the features."},
                                          {"intercept_", "float", "Independent term."},
                                          {"n_iter_", "int", "Number of iterations run."}};
constexpr AttributeDoc kRidgeClassifierDocs[] = {{"coef_", "ndarray", "Weights of the features."},
                                                 {"intercept_", "float", "Independent term."},
                                                 {"classes_", "list[int]", "Class labels seen in fit."}};
constexpr AttributeDoc kLinearSvcDocs[] = {{"coef_", "list[list[float]]", "Weights, one row per class."},
                                           {"intercept_", "list[float]", "Independent terms, one per class."},
                                           {"classes_", "list[int]", "Class labels seen in fit."}};
constexpr AttributeDoc kTreeRegressorDocs[] = {
    {"feature_importances_", "list[float]", "Impurity-based importance of each feature."}};
constexpr AttributeDoc kTreeClassifierDocs[] = {
    {"feature_importances_", "list[float]", "Impurity-based importance of each feature."},
    {"classes_", "list[int]", "Class labels seen in fit."}};
constexpr AttributeDoc kCentroidDocs[] = {{"classes_", "list[int]", "Class labels seen in fit."}};

// ---- Regressors --------------------------------------------------------------------------------

constexpr ParamRow kLinearRegressionParams[] = {ZQ_P(fit_intercept, K::Bool)};
constexpr ClassShape kLinearRegression{"LinearRegression", "(fit_intercept=True)", kLinearRegressionParams,
                                       "LinearRegression()", ShapeKind::Regressor,
                                       "Ordinary least squares (OLS) linear regression.", kLinearRegressionDocs};
constexpr FunctionRow kLinearRegressionRows[] = {ZQ_FIT_BODY(linear_regression_fit), ZQ_PREDICT_BODY(linear_regression_predict), ZQ_SCORE_BODY(linear_regression_score), ZQ_ESTIMATOR_ROWS_DOC(linear_regression_doc)};
ZQ_SHAPED_CLASS(kLinearRegression, kLinearRegressionRows);

constexpr ParamRow kRidgeParams[] = {ZQ_P(alpha, K::Float, kPenalty), ZQ_P(fit_intercept, K::Bool)};
constexpr ClassShape kRidge{"Ridge", "(alpha=1.0, fit_intercept=True)", kRidgeParams, "Ridge(alpha={alpha})",
                            ShapeKind::Regressor, "L2-regularized linear regression.", kCoefDocs};
constexpr FunctionRow kRidgeRows[] = {ZQ_FIT_BODY(ridge_fit_body), ZQ_PREDICT_BODY(ridge_predict_body), ZQ_SCORE_BODY(ridge_score_body), ZQ_ESTIMATOR_ROWS_DOC(ridge_doc)};
ZQ_SHAPED_CLASS(kRidge, kRidgeRows);

constexpr ParamRow kLassoParams[] = {ZQ_P(alpha, K::Float, kPenalty), ZQ_P(max_iter, K::Int, kAtLeastOne), ZQ_P(tol, K::Float, kTolerance),
                                     ZQ_P(fit_intercept, K::Bool)};
constexpr ClassShape kLasso{"Lasso", "(alpha=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", kLassoParams,
                            "Lasso(alpha={alpha})", ShapeKind::Regressor, "L1-regularized linear regression (Lasso).",
                            kIterDocs};
constexpr FunctionRow kLassoRows[] = {ZQ_FIT_CHECKPOINT_BODY(lasso_fit_body), ZQ_PREDICT_BODY(elastic_net_predict_body), ZQ_SCORE_BODY(elastic_net_score_body), ZQ_ESTIMATOR_ROWS_DOC(lasso_doc)};
ZQ_SHAPED_CLASS(kLasso, kLassoRows);

constexpr ParamRow kElasticNetParams[] = {ZQ_P(alpha, K::Float, kPenalty), ZQ_P(l1_ratio, K::Float, between(0, 1)), ZQ_P(max_iter, K::Int, kAtLeastOne),
                                          ZQ_P(tol, K::Float, kTolerance), ZQ_P(fit_intercept, K::Bool)};
constexpr ClassShape kElasticNet{"ElasticNet", "(alpha=1.0, l1_ratio=0.5, max_iter=1000, tol=1e-4, fit_intercept=True)",
                                 kElasticNetParams, "ElasticNet(alpha={alpha}, l1_ratio={l1_ratio})",
                                 ShapeKind::Regressor, "Combined L1/L2 regularized linear regression.", kIterDocs};
constexpr FunctionRow kElasticNetRows[] = {ZQ_FIT_CHECKPOINT_BODY(elastic_net_fit_body), ZQ_PREDICT_BODY(elastic_net_predict_body), ZQ_SCORE_BODY(elastic_net_score_body), ZQ_ESTIMATOR_ROWS_DOC(elastic_net_doc)};
ZQ_SHAPED_CLASS(kElasticNet, kElasticNetRows);

constexpr ParamRow kSgdRegressorParams[] = {ZQ_GET_ONLY(loss, K::Text, one_of(kSgdRegressorLosses)), ZQ_P(alpha, K::Float, kPenalty),
                                            ZQ_P(max_iter, K::Int, kAtLeastOne),      ZQ_P(tol, K::Float, kTolerance),
                                            ZQ_GET_ONLY(fit_intercept, K::Bool), ZQ_P(eta0, K::Float, kPositive),
                                            ZQ_P(epsilon, K::Float, kPenalty)};
constexpr ClassShape kSgdRegressor{
    "SGDRegressor",
    "(loss=\"squared_error\", alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, eta0=0.01, epsilon=0.1)",
    kSgdRegressorParams, "SGDRegressor()", ShapeKind::Regressor, "Stochastic gradient descent regressor.", {}};
constexpr FunctionRow kSgdRegressorRows[] = {ZQ_FIT_CHECKPOINT_BODY(sgd_regressor_fit_body), ZQ_PREDICT_BODY(sgd_regressor_predict_body), ZQ_SCORE_BODY(sgd_regressor_score_body), ZQ_ESTIMATOR_ROWS_DOC(sgd_regressor_doc)};
ZQ_SHAPED_CLASS(kSgdRegressor, kSgdRegressorRows);

constexpr ParamRow kTreeRegressorParams[] = {ZQ_P(max_depth, K::OptInt, kAtLeastOne), ZQ_P(min_samples_split, K::Int, kSplit),
                                             ZQ_P(min_samples_leaf, K::Int, kAtLeastOne), ZQ_CTOR_ONLY(max_features, K::OptInt, kAtLeastOne)};
constexpr ClassShape kTreeRegressor{"DecisionTreeRegressor",
                                    "(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None)",
                                    kTreeRegressorParams, "DecisionTreeRegressor(max_depth={max_depth})",
                                    ShapeKind::Regressor, "Decision tree regressor.", kTreeRegressorDocs};
constexpr FunctionRow kTreeRegressorRows[] = {ZQ_FIT_BODY(tree_regressor_fit_body), ZQ_PREDICT_BODY(tree_regressor_predict_body), ZQ_SCORE_BODY(tree_regressor_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kTreeRegressor, kTreeRegressorRows);

constexpr ParamRow kForestParams[] = {ZQ_P(n_estimators, K::Int, kAtLeastOne), ZQ_P(max_depth, K::OptInt, kAtLeastOne),
                                      ZQ_P(min_samples_split, K::Int, kSplit), ZQ_P(min_samples_leaf, K::Int, kAtLeastOne),
                                      ZQ_CTOR_ONLY(max_features, K::Text, one_of(kForestFeatures))};
constexpr const char* kForestSignature =
    "(n_estimators=100, max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=\"sqrt\")";
constexpr ClassShape kForestRegressor{"RandomForestRegressor", kForestSignature, kForestParams,
                                      "RandomForestRegressor(n_estimators={n_estimators})", ShapeKind::Regressor,
                                      "Random forest regressor (ensemble of decision trees).", kTreeRegressorDocs};
constexpr FunctionRow kForestRegressorRows[] = {ZQ_FIT_BODY(forest_regressor_fit_body), ZQ_PREDICT_BODY(forest_regressor_predict_body), ZQ_SCORE_BODY(forest_regressor_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kForestRegressor, kForestRegressorRows);

// A learning rate of 0 keeps the first guess (scikit-learn's gradient
// boosting takes it too); AdaBoost's must be above 0.
constexpr ParamRow kBoostingParams[] = {ZQ_P(n_estimators, K::Int, kAtLeastOne), ZQ_P(learning_rate, K::Float, at_least(0)),
                                        ZQ_P(max_depth, K::Int, kAtLeastOne), ZQ_CTOR_ONLY(min_samples_split, K::Int, kSplit),
                                        ZQ_CTOR_ONLY(min_samples_leaf, K::Int, kAtLeastOne)};
constexpr const char* kBoostingSignature =
    "(n_estimators=100, learning_rate=0.1, max_depth=3, min_samples_split=2, min_samples_leaf=1)";
constexpr ClassShape kBoostingRegressor{"GradientBoostingRegressor", kBoostingSignature, kBoostingParams,
                                        "GradientBoostingRegressor(n_estimators={n_estimators}, lr={learning_rate})",
                                        ShapeKind::Regressor, "Gradient boosting regressor.", {}};
constexpr FunctionRow kBoostingRegressorRows[] = {ZQ_FIT_BODY(boosting_regressor_fit_body), ZQ_PREDICT_BODY(boosting_regressor_predict_body), ZQ_SCORE_BODY(boosting_regressor_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kBoostingRegressor, kBoostingRegressorRows);

constexpr ParamRow kAdaBoostParams[] = {ZQ_P(n_estimators, K::Int, kAtLeastOne), ZQ_P(learning_rate, K::Float, kPositive),
                                        ZQ_P(max_depth, K::Int, kAtLeastOne)};
constexpr ClassShape kAdaBoostRegressor{"AdaBoostRegressor", "(n_estimators=50, learning_rate=1.0, max_depth=3)",
                                        kAdaBoostParams, "AdaBoostRegressor(n_estimators={n_estimators})",
                                        ShapeKind::Regressor, "AdaBoost regressor.", {}};
constexpr FunctionRow kAdaBoostRegressorRows[] = {ZQ_FIT_BODY(adaboost_regressor_fit_body), ZQ_PREDICT_BODY(adaboost_regressor_predict_body), ZQ_SCORE_BODY(adaboost_regressor_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kAdaBoostRegressor, kAdaBoostRegressorRows);

constexpr ParamRow kNeighborsParams[] = {ZQ_P(n_neighbors, K::Int, kAtLeastOne), ZQ_P(weights, K::Text, one_of(kNeighborWeights))};
constexpr ClassShape kNeighborsRegressor{"KNeighborsRegressor", "(n_neighbors=5, weights=\"uniform\")",
                                         kNeighborsParams, "KNeighborsRegressor(n_neighbors={n_neighbors})",
                                         ShapeKind::Regressor, "K-nearest neighbors regressor.", {}};
constexpr FunctionRow kNeighborsRegressorRows[] = {ZQ_FIT_BODY(knn_regressor_fit_body), ZQ_PREDICT_BODY(knn_regressor_predict_body), ZQ_SCORE_BODY(knn_regressor_score_body), ZQ_ESTIMATOR_ROWS_DOC(neighbors_bayes_doc_body)};
ZQ_SHAPED_CLASS(kNeighborsRegressor, kNeighborsRegressorRows);

constexpr ParamRow kLinearSvrParams[] = {ZQ_P(C, K::Float, kPositive), ZQ_P(epsilon, K::Float, kPenalty), ZQ_P(max_iter, K::Int, kAtLeastOne),
                                         ZQ_P(tol, K::Float, kTolerance), ZQ_P(fit_intercept, K::Bool)};
constexpr ClassShape kLinearSvr{"LinearSVR", "(C=1.0, epsilon=0.1, max_iter=1000, tol=1e-4, fit_intercept=True)",
                                kLinearSvrParams, "LinearSVR(C={C})", ShapeKind::Regressor,
                                "Linear support vector regressor.", kCoefDocs};
constexpr FunctionRow kLinearSvrRows[] = {ZQ_FIT_BODY(linear_svr_fit_body), ZQ_PREDICT_BODY(linear_svr_predict_body), ZQ_SCORE_BODY(linear_svr_score_body), ZQ_ESTIMATOR_ROWS_DOC(linear_svr_doc)};
ZQ_SHAPED_CLASS(kLinearSvr, kLinearSvrRows);

// ---- Classifiers -------------------------------------------------------------------------------

constexpr ParamRow kLogisticParams[] = {ZQ_P(C, K::Float, kPositive), ZQ_P(max_iter, K::Int, kAtLeastOne), ZQ_P(tol, K::Float, kTolerance),
                                        ZQ_P(fit_intercept, K::Bool)};
constexpr ClassShape kLogistic{"LogisticRegression", "(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)",
                               kLogisticParams, "LogisticRegression(C={C})", ShapeKind::Classifier,
                               "Logistic regression for binary and multi-class classification.", kLogisticDocs};
constexpr FunctionRow kLogisticRows[] = {ZQ_FIT_CHECKPOINT_BODY(logistic_fit_body), ZQ_CLASS_PREDICT_BODY(logistic_predict_body), ZQ_PROBA_BODY(logistic_predict_proba_body), ZQ_SCORE_BODY(logistic_score_body), ZQ_ESTIMATOR_ROWS_DOC(logistic_doc)};
ZQ_SHAPED_CLASS(kLogistic, kLogisticRows);

constexpr ParamRow kSgdClassifierParams[] = {ZQ_GET_ONLY(loss, K::Text, one_of(kSgdClassifierLosses)), ZQ_P(alpha, K::Float, kPenalty),
                                             ZQ_P(max_iter, K::Int, kAtLeastOne),      ZQ_P(tol, K::Float, kTolerance),
                                             ZQ_GET_ONLY(fit_intercept, K::Bool), ZQ_P(eta0, K::Float, kPositive)};
constexpr ClassShape kSgdClassifier{"SGDClassifier",
                                    "(loss=\"hinge\", alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, eta0=1.0)",
                                    kSgdClassifierParams, "SGDClassifier()", ShapeKind::Classifier,
                                    "Stochastic gradient descent classifier.", {}};
constexpr FunctionRow kSgdClassifierRows[] = {ZQ_FIT_CHECKPOINT_BODY(sgd_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(sgd_classifier_predict_body), ZQ_DECISION_BODY(sgd_classifier_decision_body), ZQ_SCORE_BODY(sgd_classifier_score_body), ZQ_ESTIMATOR_ROWS_DOC(sgd_classifier_doc)};
ZQ_SHAPED_CLASS(kSgdClassifier, kSgdClassifierRows);

constexpr ParamRow kTreeClassifierParams[] = {ZQ_P(max_depth, K::OptInt, kAtLeastOne), ZQ_P(min_samples_split, K::Int, kSplit),
                                              ZQ_P(min_samples_leaf, K::Int, kAtLeastOne), ZQ_CTOR_ONLY(max_features, K::OptInt, kAtLeastOne),
                                              ZQ_CTOR_ONLY(criterion, K::Text, one_of(kCriteria))};
constexpr ClassShape kTreeClassifier{
    "DecisionTreeClassifier",
    "(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None, criterion=\"gini\")",
    kTreeClassifierParams, "DecisionTreeClassifier(max_depth={max_depth})", ShapeKind::Classifier,
    "Decision tree classifier.", kTreeClassifierDocs};
constexpr FunctionRow kTreeClassifierRows[] = {ZQ_FIT_BODY(tree_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(tree_classifier_predict_body), ZQ_PROBA_BODY(tree_classifier_proba_body), ZQ_SCORE_BODY(tree_classifier_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kTreeClassifier, kTreeClassifierRows);

constexpr ClassShape kForestClassifier{"RandomForestClassifier", kForestSignature, kForestParams,
                                       "RandomForestClassifier(n_estimators={n_estimators})", ShapeKind::Classifier,
                                       "Random forest classifier (ensemble of decision trees).", kTreeClassifierDocs};
constexpr FunctionRow kForestClassifierRows[] = {ZQ_FIT_BODY(forest_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(forest_classifier_predict_body), ZQ_PROBA_BODY(forest_classifier_proba_body), ZQ_SCORE_BODY(forest_classifier_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kForestClassifier, kForestClassifierRows);

constexpr ClassShape kBoostingClassifier{"GradientBoostingClassifier", kBoostingSignature, kBoostingParams,
                                         "GradientBoostingClassifier(n_estimators={n_estimators}, lr={learning_rate})",
                                         ShapeKind::Classifier, "Gradient boosting classifier.", {}};
constexpr FunctionRow kBoostingClassifierRows[] = {ZQ_FIT_BODY(boosting_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(boosting_classifier_predict_body), ZQ_PROBA_BODY(boosting_classifier_proba_body), ZQ_SCORE_BODY(boosting_classifier_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kBoostingClassifier, kBoostingClassifierRows);

constexpr ClassShape kAdaBoostClassifier{"AdaBoostClassifier", "(n_estimators=50, learning_rate=1.0, max_depth=1)",
                                         kAdaBoostParams, "AdaBoostClassifier(n_estimators={n_estimators})",
                                         ShapeKind::Classifier, "AdaBoost classifier.", {}};
constexpr FunctionRow kAdaBoostClassifierRows[] = {ZQ_FIT_BODY(adaboost_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(adaboost_classifier_predict_body), ZQ_PROBA_BODY(adaboost_classifier_proba_body), ZQ_SCORE_BODY(adaboost_classifier_score_body), ZQ_ESTIMATOR_ROWS_DOC(tree_doc_body)};
ZQ_SHAPED_CLASS(kAdaBoostClassifier, kAdaBoostClassifierRows);

constexpr ClassShape kNeighborsClassifier{"KNeighborsClassifier", "(n_neighbors=5, weights=\"uniform\")",
                                          kNeighborsParams, "KNeighborsClassifier(n_neighbors={n_neighbors})",
                                          ShapeKind::Classifier, "K-nearest neighbors classifier.", {}};
constexpr FunctionRow kNeighborsClassifierRows[] = {ZQ_FIT_BODY(knn_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(knn_classifier_predict_body), ZQ_PROBA_BODY(knn_classifier_proba_body), ZQ_SCORE_BODY(knn_classifier_score_body), ZQ_ESTIMATOR_ROWS_DOC(neighbors_bayes_doc_body)};
ZQ_SHAPED_CLASS(kNeighborsClassifier, kNeighborsClassifierRows);

constexpr ClassShape kNearestCentroid{"NearestCentroid", "()", {}, "NearestCentroid()", ShapeKind::Classifier,
                                      "Nearest centroid classifier.", kCentroidDocs};
constexpr FunctionRow kNearestCentroidRows[] = {
    ZQ_FIT_BODY(nearest_centroid_fit_body),
    ZQ_CLASS_PREDICT_BODY(nearest_centroid_predict_body),
    ZQ_SCORE_BODY(nearest_centroid_score_body),
    {"get_params", Convention::NoArgs, "($self)", get_params_body},
    {"set_params", Convention::FastCall, "($self, _params)", ignore_params_body},
    {"doc", Convention::NoArgs, "($self)", neighbors_bayes_doc_body}};
ZQ_SHAPED_CLASS(kNearestCentroid, kNearestCentroidRows);

constexpr ParamRow kGaussianNbParams[] = {ZQ_P(var_smoothing, K::Float, at_least(0))};
constexpr ClassShape kGaussianNb{"GaussianNB", "(var_smoothing=1e-9)", kGaussianNbParams, "GaussianNB()",
                                 ShapeKind::Classifier, "Naive Bayes classifier with Gaussian likelihood.", {}};
constexpr FunctionRow kGaussianNbRows[] = {ZQ_FIT_BODY(gaussian_nb_fit_body), ZQ_CLASS_PREDICT_BODY(gaussian_nb_predict_body), ZQ_PROBA_BODY(gaussian_nb_proba_body), ZQ_SCORE_BODY(gaussian_nb_score_body), ZQ_ESTIMATOR_ROWS_DOC(neighbors_bayes_doc_body)};
ZQ_SHAPED_CLASS(kGaussianNb, kGaussianNbRows);

constexpr ParamRow kMultinomialNbParams[] = {ZQ_P(alpha, K::Float, kPenalty)};
constexpr ClassShape kMultinomialNb{"MultinomialNB", "(alpha=1.0)", kMultinomialNbParams, "MultinomialNB(alpha={alpha})",
                                    ShapeKind::Classifier, "Multinomial Naive Bayes for discrete count features.", {}};
constexpr FunctionRow kMultinomialNbRows[] = {ZQ_FIT_BODY(multinomial_nb_fit_body), ZQ_CLASS_PREDICT_BODY(multinomial_nb_predict_body), ZQ_PROBA_BODY(multinomial_nb_proba_body), ZQ_SCORE_BODY(multinomial_nb_score_body), ZQ_ESTIMATOR_ROWS_DOC(neighbors_bayes_doc_body)};
ZQ_SHAPED_CLASS(kMultinomialNb, kMultinomialNbRows);

constexpr ParamRow kBernoulliNbParams[] = {ZQ_P(alpha, K::Float, kPenalty), ZQ_P(binarize, K::Float, finite_number())};
constexpr ClassShape kBernoulliNb{"BernoulliNB", "(alpha=1.0, binarize=0.0)", kBernoulliNbParams,
                                  "BernoulliNB(alpha={alpha})", ShapeKind::Classifier,
                                  "Bernoulli Naive Bayes for binary/boolean features.", {}};
constexpr FunctionRow kBernoulliNbRows[] = {ZQ_FIT_BODY(bernoulli_nb_fit_body), ZQ_CLASS_PREDICT_BODY(bernoulli_nb_predict_body), ZQ_PROBA_BODY(bernoulli_nb_proba_body), ZQ_SCORE_BODY(bernoulli_nb_score_body), ZQ_ESTIMATOR_ROWS_DOC(neighbors_bayes_doc_body)};
ZQ_SHAPED_CLASS(kBernoulliNb, kBernoulliNbRows);

constexpr ParamRow kLinearSvcParams[] = {ZQ_P(C, K::Float, kPositive), ZQ_P(max_iter, K::Int, kAtLeastOne), ZQ_P(tol, K::Float, kTolerance),
                                         ZQ_P(fit_intercept, K::Bool)};
constexpr ClassShape kLinearSvc{"LinearSVC", "(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", kLinearSvcParams,
                                "LinearSVC(C={C})", ShapeKind::Classifier, "Linear support vector classifier.",
                                kLinearSvcDocs};
constexpr FunctionRow kLinearSvcRows[] = {ZQ_FIT_BODY(linear_svc_fit_body), ZQ_CLASS_PREDICT_BODY(linear_svc_predict_body), ZQ_DECISION_BODY(linear_svc_decision_body), ZQ_SCORE_BODY(linear_svc_score_body), ZQ_ESTIMATOR_ROWS_DOC(linear_svc_doc)};
ZQ_SHAPED_CLASS(kLinearSvc, kLinearSvcRows);

constexpr ParamRow kRidgeClassifierParams[] = {ZQ_NO_ATTR(alpha, K::Float, kPenalty)};
constexpr ClassShape kRidgeClassifier{"RidgeClassifier", "(alpha=1.0)", kRidgeClassifierParams,
                                      "RidgeClassifier(alpha={alpha})", ShapeKind::Classifier,
                                      "Ridge regression adapted for classification.", kRidgeClassifierDocs};
constexpr FunctionRow kRidgeClassifierRows[] = {ZQ_FIT_BODY(ridge_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(ridge_classifier_predict_body), ZQ_SCORE_BODY(ridge_classifier_score_body), ZQ_ESTIMATOR_ROWS_DOC(ridge_classifier_doc)};
ZQ_SHAPED_CLASS(kRidgeClassifier, kRidgeClassifierRows);

// ---- Transformers ------------------------------------------------------------------------------

constexpr ParamRow kStandardScalerParams[] = {ZQ_CTOR_ONLY(with_mean, K::Bool), ZQ_CTOR_ONLY(with_std, K::Bool)};
constexpr ClassShape kStandardScaler{"StandardScaler", "(with_mean=True, with_std=True)", kStandardScalerParams,
                                     "StandardScaler()", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kStandardScalerRows[] = {
    ZQ_LEARN_X("fit", standard_scaler_fit_body), ZQ_LEARN_X("partial_fit", standard_scaler_partial_fit_body),
    ZQ_APPLY_X("transform", standard_scaler_transform_body),
    ZQ_LEARN_X("fit_transform", standard_scaler_fit_transform_body),
    ZQ_APPLY_X("inverse_transform", standard_scaler_inverse_transform_body)};
ZQ_SHAPED_CLASS(kStandardScaler, kStandardScalerRows);

constexpr ParamRow kMinMaxScalerParams[] = {ZQ_PLAIN(feature_range_min, K::Float, finite_number()),
                                            ZQ_PLAIN(feature_range_max, K::Float, finite_number())};
std::string min_below_max(const Params& p) {
  const double low = p.real("feature_range_min"), high = p.real("feature_range_max");
  if (low < high) return "";
  return "feature_range_min must be below feature_range_max; got " + quoted_value(low) + " and " + quoted_value(high);
}
constexpr ClassShape kMinMaxScaler{"MinMaxScaler", "(feature_range_min=0.0, feature_range_max=1.0)",
                                   kMinMaxScalerParams, "MinMaxScaler()", ShapeKind::Transformer, "", {},
                                   min_below_max};
constexpr FunctionRow kMinMaxScalerRows[] = {
    ZQ_LEARN_X("fit", min_max_scaler_fit_body), ZQ_LEARN_X("partial_fit", min_max_scaler_partial_fit_body),
    ZQ_APPLY_X("transform", min_max_scaler_transform_body),
    ZQ_LEARN_X("fit_transform", min_max_scaler_fit_transform_body),
    ZQ_APPLY_X("inverse_transform", min_max_scaler_inverse_transform_body)};
ZQ_SHAPED_CLASS(kMinMaxScaler, kMinMaxScalerRows);

// (min, max) of the constructor's two bounds.
PyObject* feature_range_getter(PyObject* self) {
  ShapedRecord& rec = shaped(self);
  py::ReadBorrow hold(self);
  return param_to_python(std::pair<double, double>{rec.params.real("feature_range_min"),
                                                   rec.params.real("feature_range_max")});
}
constexpr py::GetterRow kMinMaxGetters[] = {{"feature_range_", feature_range_getter}};
py::ClassMembers min_max_range_members{"MinMaxScaler", nullptr, kMinMaxGetters};
ZQ_REGISTER_CLASS_MEMBERS(min_max_range_members);

constexpr ParamRow kRobustScalerParams[] = {ZQ_CTOR_ONLY(with_centering, K::Bool), ZQ_CTOR_ONLY(with_scaling, K::Bool),
                                            ZQ_CTOR_ONLY(quantile_range, K::FloatPair)};
std::string percentiles_in_order(const Params& p) {
  const auto [low, high] = p.pair("quantile_range");
  if (0.0 <= low && low <= high && high <= 100.0) return "";
  return "quantile_range must hold two percentiles with 0 <= low <= high <= 100; got " +
         quoted_value(p.pair("quantile_range"));
}
constexpr ClassShape kRobustScaler{"RobustScaler", "(with_centering=True, with_scaling=True, quantile_range=...)",
                                   kRobustScalerParams, "RobustScaler()", ShapeKind::Transformer, "", {},
                                   percentiles_in_order};
constexpr FunctionRow kRobustScalerRows[] = {ZQ_LEARN_X("fit", robust_scaler_fit_body),
                                             ZQ_APPLY_X("transform", robust_scaler_transform_body),
                                             ZQ_LEARN_X("fit_transform", robust_scaler_fit_transform_body)};
ZQ_SHAPED_CLASS(kRobustScaler, kRobustScalerRows);

constexpr ClassShape kMaxAbsScaler{"MaxAbsScaler", "()", {}, "MaxAbsScaler()", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kMaxAbsScalerRows[] = {
    ZQ_LEARN_X("fit", max_abs_scaler_fit_body), ZQ_LEARN_X("partial_fit", max_abs_scaler_partial_fit_body),
    ZQ_APPLY_X("transform", max_abs_scaler_transform_body),
    ZQ_LEARN_X("fit_transform", max_abs_scaler_fit_transform_body)};
ZQ_SHAPED_CLASS(kMaxAbsScaler, kMaxAbsScalerRows);

constexpr ParamRow kNormalizerParams[] = {ZQ_PLAIN(norm, K::Text, one_of(kNorms))};
constexpr ClassShape kNormalizer{"Normalizer", "(norm=\"l2\")", kNormalizerParams, "Normalizer()",
                                 ShapeKind::Transformer, "", {}};
constexpr FunctionRow kNormalizerRows[] = {ZQ_X_BODY("transform", checks_params<normalizer_transform_body>),
                                           ZQ_X_BODY("fit_transform", checks_params<normalizer_transform_body>)};
ZQ_SHAPED_CLASS(kNormalizer, kNormalizerRows);

constexpr ClassShape kLabelEncoder{"LabelEncoder", "()", {}, "LabelEncoder()", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kLabelEncoderRows[] = {ZQ_LEARN_Y("fit", label_encoder_fit_body),
                                             ZQ_APPLY_Y("transform", label_encoder_transform_body),
                                             ZQ_LEARN_Y("fit_transform", label_encoder_fit_transform_body),
                                             ZQ_APPLY_Y("inverse_transform", label_encoder_inverse_transform_body)};
ZQ_SHAPED_CLASS(kLabelEncoder, kLabelEncoderRows);

constexpr ParamRow kPcaParams[] = {ZQ_CTOR_ONLY(n_components, K::Int, kAtLeastOne), ZQ_CTOR_ONLY(svd_solver, K::Text, one_of(kPcaSolvers)),
                                   ZQ_CTOR_ONLY(whiten, K::Bool)};
constexpr ClassShape kPca{"PCA", "(n_components=2, svd_solver=\"auto\", whiten=False)", kPcaParams,
                          "PCA(n_components={n_components})", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kPcaRows[] = {ZQ_LEARN_X("fit", pca_fit_body), ZQ_APPLY_X("transform", pca_transform_body),
                                    ZQ_LEARN_X("fit_transform", pca_fit_transform_body),
                                    ZQ_APPLY_X("inverse_transform", pca_inverse_transform_body)};
ZQ_SHAPED_CLASS(kPca, kPcaRows);

constexpr ParamRow kTruncatedSvdParams[] = {ZQ_CTOR_ONLY(n_components, K::Int, kAtLeastOne)};
constexpr ClassShape kTruncatedSvd{"TruncatedSVD", "(n_components=2)", kTruncatedSvdParams,
                                   "TruncatedSVD(n_components={n_components})", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kTruncatedSvdRows[] = {ZQ_LEARN_X("fit", truncated_svd_fit_body),
                                             ZQ_APPLY_X("transform", truncated_svd_transform_body),
                                             ZQ_LEARN_X("fit_transform", truncated_svd_fit_transform_body)};
ZQ_SHAPED_CLASS(kTruncatedSvd, kTruncatedSvdRows);

constexpr ClassShape kOneHotEncoder{"OneHotEncoder", "()", {}, "OneHotEncoder()", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kOneHotEncoderRows[] = {
    ZQ_LEARN_X("fit", onehot_fit_body), ZQ_LEARN_X("partial_fit", onehot_partial_fit_body),
    ZQ_APPLY_X("transform", onehot_transform_body), ZQ_LEARN_X("fit_transform", onehot_fit_transform_body)};
ZQ_SHAPED_CLASS(kOneHotEncoder, kOneHotEncoderRows);

constexpr ClassShape kOrdinalEncoder{"OrdinalEncoder", "()", {}, "OrdinalEncoder()", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kOrdinalEncoderRows[] = {
    ZQ_LEARN_X("fit", ordinal_fit_body), ZQ_LEARN_X("partial_fit", ordinal_partial_fit_body),
    ZQ_APPLY_X("transform", ordinal_transform_body), ZQ_LEARN_X("fit_transform", ordinal_fit_transform_body)};
ZQ_SHAPED_CLASS(kOrdinalEncoder, kOrdinalEncoderRows);

constexpr ParamRow kSimpleImputerParams[] = {ZQ_CTOR_ONLY(strategy, K::Text, one_of(kImputerStrategies)),
                                             ZQ_PLAIN(fill_value, K::Float)};
constexpr ClassShape kSimpleImputer{"SimpleImputer", "(strategy=\"mean\", fill_value=0.0)", kSimpleImputerParams,
                                    "SimpleImputer(strategy='{strategy}')", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kSimpleImputerRows[] = {ZQ_LEARN_X("fit", simple_imputer_fit_body),
                                              ZQ_APPLY_X("transform", simple_imputer_transform_body),
                                              ZQ_LEARN_X("fit_transform", simple_imputer_fit_transform_body)};
ZQ_SHAPED_CLASS(kSimpleImputer, kSimpleImputerRows);

constexpr ParamRow kPolynomialParams[] = {ZQ_CTOR_ONLY(degree, K::Int, at_least(0)), ZQ_PLAIN(interaction_only, K::Bool),
                                          ZQ_PLAIN(include_bias, K::Bool)};
std::string some_output(const Params& p) {
  if (p.count("degree") > 0 || p.flag("include_bias")) return "";
  return "degree 0 without include_bias gives no output column: give degree >= 1 or include_bias=True";
}
constexpr ClassShape kPolynomial{"PolynomialFeatures", "(degree=2, interaction_only=False, include_bias=True)",
                                 kPolynomialParams, "PolynomialFeatures(degree={degree})", ShapeKind::Transformer, "",
                                 {}, some_output};
constexpr FunctionRow kPolynomialRows[] = {ZQ_LEARN_X("fit", polynomial_fit_body),
                                           ZQ_APPLY_X("transform", polynomial_transform_body),
                                           ZQ_LEARN_X("fit_transform", polynomial_fit_transform_body)};
ZQ_SHAPED_CLASS(kPolynomial, kPolynomialRows);

constexpr ParamRow kBinsParams[] = {ZQ_CTOR_ONLY(n_bins, K::Int, kSplit), ZQ_PLAIN(strategy, K::Text, one_of(kBinStrategies))};
constexpr ClassShape kBins{"KBinsDiscretizer", "(n_bins=5, strategy=\"quantile\")", kBinsParams,
                           "KBinsDiscretizer(n_bins={n_bins}, strategy='{strategy}')", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kBinsRows[] = {ZQ_LEARN_X("fit", kbins_fit_body), ZQ_APPLY_X("transform", kbins_transform_body),
                                     ZQ_LEARN_X("fit_transform", kbins_fit_transform_body)};
ZQ_SHAPED_CLASS(kBins, kBinsRows);

constexpr ParamRow kPowerParams[] = {ZQ_PLAIN(method, K::Text, one_of(kPowerMethods))};
constexpr ClassShape kPower{"PowerTransformer", "(method=\"yeo-johnson\")", kPowerParams,
                            "PowerTransformer(method='{method}')", ShapeKind::Transformer, "", {}};
constexpr FunctionRow kPowerRows[] = {ZQ_LEARN_X("fit", power_fit_body), ZQ_APPLY_X("transform", power_transform_body),
                                      ZQ_LEARN_X("fit_transform", power_fit_transform_body)};
ZQ_SHAPED_CLASS(kPower, kPowerRows);

constexpr ParamRow kQuantileParams[] = {ZQ_PLAIN(n_quantiles, K::Int, kAtLeastOne), ZQ_PLAIN(output_distribution, K::Text, one_of(kOutputDistributions))};
constexpr ClassShape kQuantile{"QuantileTransformer", "(n_quantiles=1000, output_distribution=\"uniform\")",
                               kQuantileParams, "QuantileTransformer(n_quantiles={n_quantiles})",
                               ShapeKind::Transformer, "", {}};
constexpr FunctionRow kQuantileRows[] = {ZQ_LEARN_X("fit", quantile_fit_body),
                                         ZQ_APPLY_X("transform", quantile_transform_body),
                                         ZQ_LEARN_X("fit_transform", quantile_fit_transform_body)};
ZQ_SHAPED_CLASS(kQuantile, kQuantileRows);

}  // namespace

}  // namespace zq::ml
