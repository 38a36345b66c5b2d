// The estimator and transformer classes of the machine-learning module: each
// one's method rows over the parameter table its family keeps. The common
// bodies (get_params, set_params, doc, score, __repr__, parameter attributes)
// are the shape's. Learned attributes are registered by the families beside
// their bodies.
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/relations_py.hpp"
#include "bindings/commands/ml/linear_models_py.hpp"
#include "bindings/commands/ml/transformers_py.hpp"
#include "bindings/commands/ml/neighbors_bayes_py.hpp"
#include "bindings/commands/ml/tree_models_py.hpp"
#include "bindings/python/ref.hpp"
#include "ml/decomposition/decomposition_params.hpp"
#include "ml/linear/linear_params.hpp"
#include "ml/model_selection/split/kfold_params.hpp"
#include "ml/naive_bayes/bayes_params.hpp"
#include "ml/neighbors/neighbor_params.hpp"
#include "ml/preprocessing/preprocessing_params.hpp"
#include "ml/svm/svm_params.hpp"
#include "ml/tree/tree_params.hpp"

namespace zq::ml {

namespace {

using py::Convention;
using py::FunctionRow;
using namespace decomposition;
using namespace linear;
using namespace model_selection;
using namespace naive_bayes;
using namespace neighbors;
using namespace preprocessing;
using namespace svm;
using namespace tree;

// A method that uses no learned state.
#define ZQ_X_BODY(name, b) {name, Convention::FastCall, "($self, x)", b}
// Rows of a family that fills its bodies (and its own help text). Fits mark the instance trained; the methods that use what a fit learned
// refuse an untrained one.
// The relations of the arguments (lengths, column names) are checked here,
// once per call, before the body reads them.
#define ZQ_FIT_BODY(b) {"fit", Convention::FastCall, "($self, x, y)", fits_xy<b>}
// The wrapper is the one the plain fit uses; only the signature differs, with an optional third
// argument. A fit body that reads checkpoint_id has to sit in this row, since the signature of the
// plain row has no such argument.
#define ZQ_FIT_CHECKPOINT_BODY(b) {"fit", Convention::FastCall, "($self, x, y, checkpoint_id=None)", fits_xy<b>}
#define ZQ_PREDICT_BODY(b) {"predict", Convention::FastCall, "($self, x)", applies_x<b>}
// Classifiers take a wrapper of their own: when some label of the last fit did not fit 32 bits,
// the model learned ranks and the labels are kept in ShapedRecord::class_values, so what b
// computes need not be the label itself. A classifier row built with ZQ_PREDICT_BODY would be
// treated as a regressor's.
#define ZQ_CLASS_PREDICT_BODY(b) {"predict", Convention::FastCall, "($self, x)", predicts_labels<b>}
#define ZQ_SCORE_BODY(b) {"score", Convention::FastCall, "($self, x, y)", scores_xy<b>}
// Probabilities and decision values are not labels, so both rows take the same wrapper as a
// regressor's predict. A classifier here has at most one of the two methods.
#define ZQ_PROBA_BODY(b) {"predict_proba", Convention::FastCall, "($self, x)", applies_x<b>}
#define ZQ_DECISION_BODY(b) {"decision_function", Convention::FastCall, "($self, x)", applies_x<b>}
// The name is an argument because fit, partial_fit and fit_transform share the wrapper. Whichever
// succeeds first marks the instance trained, so transform also works after a lone partial_fit.
#define ZQ_LEARN_X(name, b) {name, Convention::FastCall, "($self, x)", fits_x<b>}
// inverse_transform reads X in the transformed space, which has no column names of the fit.
#define ZQ_APPLY_X(name, b) \
  {name, Convention::FastCall, "($self, x)", std::string_view(name) == "inverse_transform" ? needs_fit<b> : applies_x<b>}
// For an encoder that reads y alone: there is no x whose column names could be compared, so these
// rows use marks_fitted and needs_fit directly. marks_fitted checks the parameters, runs b and
// sets the flag only when b returns non-null, so a failed first fit leaves the instance untrained.
#define ZQ_LEARN_Y(name, b) {name, Convention::FastCall, "($self, y)", marks_fitted<b>}
#define ZQ_APPLY_Y(name, b) {name, Convention::FastCall, "($self, y)", needs_fit<b>}
// The help is made from the class's table.
#define ZQ_ESTIMATOR_ROWS                                                    \
  {"get_params", Convention::NoArgs, "($self)", get_params_body},            \
      {"set_params", Convention::FastCall, "($self, params)", set_params_body}, \
      {"doc", Convention::NoArgs, "($self)", doc_body}

// ---- Regressors --------------------------------------------------------------------------------

constexpr FunctionRow kLinearRegressionRows[] = {ZQ_FIT_BODY(linear_regression_fit), ZQ_PREDICT_BODY(linear_regression_predict), ZQ_SCORE_BODY(linear_regression_score), ZQ_ESTIMATOR_ROWS};
// The macro pastes SHAPE into the names it defines (here kOlsShape_table, kOlsShape_members and
// kOlsShape_registered), so the argument has to be a plain identifier, used once in this
// namespace. The Python name comes from SHAPE.name instead. The rows have to be constexpr and
// stand above, because the table built from them is a template argument of method_defs.
ZQ_SHAPED_CLASS(kOlsShape, kLinearRegressionRows);

// The plain pattern of an estimator: fit leaves the learned state, predict and score read it, and
// the last three rows are common bodies. The bodies of one class have to agree on the type they
// ask learned_as for, because learned_as replaces a state of another type with an empty one.
constexpr FunctionRow kRidgeRows[] = {ZQ_FIT_BODY(ridge_fit_body), ZQ_PREDICT_BODY(ridge_predict_body), ZQ_SCORE_BODY(ridge_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kRidgeShape, kRidgeRows);

// Lasso has its own fit but predicts and scores with the elastic net bodies, so lasso_fit_body has
// to leave the state type those bodies read. With another type, the cast in learned_as would fail
// and predict would run on a new, empty state although the instance counts as fitted.
constexpr FunctionRow kLassoRows[] = {ZQ_FIT_CHECKPOINT_BODY(lasso_fit_body), ZQ_PREDICT_BODY(elastic_net_predict_body), ZQ_SCORE_BODY(elastic_net_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kLassoShape, kLassoRows);

// The predict and score bodies also serve Lasso above, so a change to them, or to the state they
// read, changes both classes.
constexpr FunctionRow kElasticNetRows[] = {ZQ_FIT_CHECKPOINT_BODY(elastic_net_fit_body), ZQ_PREDICT_BODY(elastic_net_predict_body), ZQ_SCORE_BODY(elastic_net_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kElasticNetShape, kElasticNetRows);

constexpr FunctionRow kSgdRegressorRows[] = {ZQ_FIT_CHECKPOINT_BODY(sgd_regressor_fit_body), ZQ_PREDICT_BODY(sgd_regressor_predict_body), ZQ_SCORE_BODY(sgd_regressor_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kSgdRegressorShape, kSgdRegressorRows);

constexpr FunctionRow kTreeRegressorRows[] = {ZQ_FIT_BODY(tree_regressor_fit_body), ZQ_PREDICT_BODY(tree_regressor_predict_body), ZQ_SCORE_BODY(tree_regressor_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kTreeRegressorShape, kTreeRegressorRows);

constexpr FunctionRow kForestRegressorRows[] = {ZQ_FIT_BODY(forest_regressor_fit_body), ZQ_PREDICT_BODY(forest_regressor_predict_body), ZQ_SCORE_BODY(forest_regressor_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kForestRegressorShape, kForestRegressorRows);

// A learning rate of 0 keeps the first guess (scikit-learn's gradient
// boosting takes it too); AdaBoost's must be above 0.
constexpr FunctionRow kBoostingRegressorRows[] = {ZQ_FIT_BODY(boosting_regressor_fit_body), ZQ_PREDICT_BODY(boosting_regressor_predict_body), ZQ_SCORE_BODY(boosting_regressor_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kBoostingRegressorShape, kBoostingRegressorRows);

constexpr FunctionRow kAdaBoostRegressorRows[] = {ZQ_FIT_BODY(adaboost_regressor_fit_body), ZQ_PREDICT_BODY(adaboost_regressor_predict_body), ZQ_SCORE_BODY(adaboost_regressor_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kAdaBoostRegressorShape, kAdaBoostRegressorRows);

constexpr FunctionRow kNeighborsRegressorRows[] = {ZQ_FIT_BODY(knn_regressor_fit_body), ZQ_PREDICT_BODY(knn_regressor_predict_body), ZQ_SCORE_BODY(knn_regressor_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kNeighborsRegressorShape, kNeighborsRegressorRows);

constexpr FunctionRow kLinearSvrRows[] = {ZQ_FIT_BODY(linear_svr_fit_body), ZQ_PREDICT_BODY(linear_svr_predict_body), ZQ_SCORE_BODY(linear_svr_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kLinearSvrShape, kLinearSvrRows);

// ---- Classifiers -------------------------------------------------------------------------------

constexpr FunctionRow kLogisticRows[] = {ZQ_FIT_CHECKPOINT_BODY(logistic_fit_body), ZQ_CLASS_PREDICT_BODY(logistic_predict_body), ZQ_PROBA_BODY(logistic_predict_proba_body), ZQ_SCORE_BODY(logistic_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kLogisticShape, kLogisticRows);

// The rows are fixed at compile time, so no parameter value can add or remove a method: this class
// has decision_function and no predict_proba under every setting.
constexpr FunctionRow kSgdClassifierRows[] = {ZQ_FIT_CHECKPOINT_BODY(sgd_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(sgd_classifier_predict_body), ZQ_DECISION_BODY(sgd_classifier_decision_body), ZQ_SCORE_BODY(sgd_classifier_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kSgdClassifierShape, kSgdClassifierRows);

constexpr FunctionRow kTreeClassifierRows[] = {ZQ_FIT_BODY(tree_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(tree_classifier_predict_body), ZQ_PROBA_BODY(tree_classifier_proba_body), ZQ_SCORE_BODY(tree_classifier_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kTreeClassifierShape, kTreeClassifierRows);

constexpr FunctionRow kForestClassifierRows[] = {ZQ_FIT_BODY(forest_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(forest_classifier_predict_body), ZQ_PROBA_BODY(forest_classifier_proba_body), ZQ_SCORE_BODY(forest_classifier_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kForestClassifierShape, kForestClassifierRows);

constexpr FunctionRow kBoostingClassifierRows[] = {ZQ_FIT_BODY(boosting_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(boosting_classifier_predict_body), ZQ_PROBA_BODY(boosting_classifier_proba_body), ZQ_SCORE_BODY(boosting_classifier_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kBoostingClassifierShape, kBoostingClassifierRows);

constexpr FunctionRow kAdaBoostClassifierRows[] = {ZQ_FIT_BODY(adaboost_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(adaboost_classifier_predict_body), ZQ_PROBA_BODY(adaboost_classifier_proba_body), ZQ_SCORE_BODY(adaboost_classifier_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kAdaBoostClassifierShape, kAdaBoostClassifierRows);

constexpr FunctionRow kNeighborsClassifierRows[] = {ZQ_FIT_BODY(knn_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(knn_classifier_predict_body), ZQ_PROBA_BODY(knn_classifier_proba_body), ZQ_SCORE_BODY(knn_classifier_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kNeighborsClassifierShape, kNeighborsClassifierRows);

// The rows are written out because set_params differs: its argument is named _params, and
// ignore_params_body changes nothing, where ZQ_ESTIMATOR_ROWS would bring the common
// set_params_body. A row added to that macro therefore has to be added here by hand.
constexpr FunctionRow kNearestCentroidRows[] = {
    ZQ_FIT_BODY(nearest_centroid_fit_body),
    ZQ_CLASS_PREDICT_BODY(nearest_centroid_predict_body),
    ZQ_SCORE_BODY(nearest_centroid_score_body),
    {"get_params", Convention::NoArgs, "($self)", get_params_body},
    {"set_params", Convention::FastCall, "($self, _params)", ignore_params_body},
    {"doc", Convention::NoArgs, "($self)", doc_body}};
ZQ_SHAPED_CLASS(kNearestCentroidShape, kNearestCentroidRows);

constexpr FunctionRow kGaussianNbRows[] = {ZQ_FIT_BODY(gaussian_nb_fit_body), ZQ_CLASS_PREDICT_BODY(gaussian_nb_predict_body), ZQ_PROBA_BODY(gaussian_nb_proba_body), ZQ_SCORE_BODY(gaussian_nb_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kGaussianNbShape, kGaussianNbRows);

constexpr FunctionRow kMultinomialNbRows[] = {ZQ_FIT_BODY(multinomial_nb_fit_body), ZQ_CLASS_PREDICT_BODY(multinomial_nb_predict_body), ZQ_PROBA_BODY(multinomial_nb_proba_body), ZQ_SCORE_BODY(multinomial_nb_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kMultinomialNbShape, kMultinomialNbRows);

constexpr FunctionRow kBernoulliNbRows[] = {ZQ_FIT_BODY(bernoulli_nb_fit_body), ZQ_CLASS_PREDICT_BODY(bernoulli_nb_predict_body), ZQ_PROBA_BODY(bernoulli_nb_proba_body), ZQ_SCORE_BODY(bernoulli_nb_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kBernoulliNbShape, kBernoulliNbRows);

constexpr FunctionRow kLinearSvcRows[] = {ZQ_FIT_BODY(linear_svc_fit_body), ZQ_CLASS_PREDICT_BODY(linear_svc_predict_body), ZQ_DECISION_BODY(linear_svc_decision_body), ZQ_SCORE_BODY(linear_svc_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kLinearSvcShape, kLinearSvcRows);

// None of the bodies are shared with Ridge: ridge_predict_body serves a regressor row, while
// predict here goes through the label wrapper.
constexpr FunctionRow kRidgeClassifierRows[] = {ZQ_FIT_BODY(ridge_classifier_fit_body), ZQ_CLASS_PREDICT_BODY(ridge_classifier_predict_body), ZQ_SCORE_BODY(ridge_classifier_score_body), ZQ_ESTIMATOR_ROWS};
ZQ_SHAPED_CLASS(kRidgeClassifierShape, kRidgeClassifierRows);

// ---- Transformers ------------------------------------------------------------------------------

constexpr FunctionRow kStandardScalerRows[] = {
    ZQ_LEARN_X("fit", standard_scaler_fit_body), ZQ_LEARN_X("partial_fit", standard_scaler_partial_fit_body),
    ZQ_APPLY_X("transform", standard_scaler_transform_body),
    ZQ_LEARN_X("fit_transform", standard_scaler_fit_transform_body),
    ZQ_APPLY_X("inverse_transform", standard_scaler_inverse_transform_body)};
// The transformers take no ZQ_ESTIMATOR_ROWS, so they have no get_params, set_params or doc
// method. Their parameters can still be read, since ZQ_SHAPED_CLASS adds the read-only attributes
// and the common __repr__ for every shape it is given.
ZQ_SHAPED_CLASS(kStandardScalerShape, kStandardScalerRows);

constexpr FunctionRow kMinMaxScalerRows[] = {
    ZQ_LEARN_X("fit", min_max_scaler_fit_body), ZQ_LEARN_X("partial_fit", min_max_scaler_partial_fit_body),
    ZQ_APPLY_X("transform", min_max_scaler_transform_body),
    ZQ_LEARN_X("fit_transform", min_max_scaler_fit_transform_body),
    ZQ_APPLY_X("inverse_transform", min_max_scaler_inverse_transform_body)};
ZQ_SHAPED_CLASS(kMinMaxScalerShape, kMinMaxScalerRows);

// (min, max) of the constructor's two bounds.
PyObject* feature_range_getter(PyObject* self) {
  // Both bounds are read under one ReadBorrow, so the pair belongs to a single state of the
  // instance. Nothing learned is touched, so the attribute works before a fit: bounds of 0 and 1
  // give (0.0, 1.0). The two names have to match rows of the class's parameter table.
  ShapedRecord& rec = shaped(self);
  py::ReadBorrow hold(self);
  return param_to_python(std::pair<double, double>{rec.params.real("feature_range_min"),
                                                   rec.params.real("feature_range_max")});
}
constexpr py::GetterRow kMinMaxGetters[] = {{"feature_range_", feature_range_getter}};
// A second set of members for a class that ZQ_SHAPED_CLASS above has already given its methods and
// repr: no method table, just one more getter. The name is written out and has to stay equal to
// kMinMaxScalerShape.name for the attribute to reach the same class.
py::ClassMembers min_max_range_members{"MinMaxScaler", nullptr, kMinMaxGetters};
ZQ_REGISTER_CLASS_MEMBERS(min_max_range_members);

// There is no partial_fit, so further rows can be taken in only by a new fit over all the data.
constexpr FunctionRow kRobustScalerRows[] = {ZQ_LEARN_X("fit", robust_scaler_fit_body),
                                             ZQ_APPLY_X("transform", robust_scaler_transform_body),
                                             ZQ_LEARN_X("fit_transform", robust_scaler_fit_transform_body)};
ZQ_SHAPED_CLASS(kRobustScalerShape, kRobustScalerRows);

constexpr FunctionRow kMaxAbsScalerRows[] = {
    ZQ_LEARN_X("fit", max_abs_scaler_fit_body), ZQ_LEARN_X("partial_fit", max_abs_scaler_partial_fit_body),
    ZQ_APPLY_X("transform", max_abs_scaler_transform_body),
    ZQ_LEARN_X("fit_transform", max_abs_scaler_fit_transform_body)};
ZQ_SHAPED_CLASS(kMaxAbsScalerShape, kMaxAbsScalerRows);

// Nothing is learned, so neither row uses a fit wrapper: transform works on a new instance,
// fit_transform is the same body under a second name, and the fitted flag stays false.
// checks_params is needed because no earlier fit could have refused a bad parameter.
constexpr FunctionRow kNormalizerRows[] = {ZQ_X_BODY("transform", checks_params<normalizer_transform_body>),
                                           ZQ_X_BODY("fit_transform", checks_params<normalizer_transform_body>)};
ZQ_SHAPED_CLASS(kNormalizerShape, kNormalizerRows);

constexpr FunctionRow kLabelEncoderRows[] = {ZQ_LEARN_Y("fit", label_encoder_fit_body),
                                             ZQ_APPLY_Y("transform", label_encoder_transform_body),
                                             ZQ_LEARN_Y("fit_transform", label_encoder_fit_transform_body),
                                             ZQ_APPLY_Y("inverse_transform", label_encoder_inverse_transform_body)};
ZQ_SHAPED_CLASS(kLabelEncoderShape, kLabelEncoderRows);

// ZQ_APPLY_X picks the wrapper by the row's name, so inverse_transform has to be spelled exactly
// so. After a fit on 5 columns with 2 components, inverse_transform reads 2 columns that carry
// none of the fit's names; the wrapper of transform would compare them with the 5, while needs_fit
// asks only for a fit.
constexpr FunctionRow kPcaRows[] = {ZQ_LEARN_X("fit", pca_fit_body), ZQ_APPLY_X("transform", pca_transform_body),
                                    ZQ_LEARN_X("fit_transform", pca_fit_transform_body),
                                    ZQ_APPLY_X("inverse_transform", pca_inverse_transform_body)};
ZQ_SHAPED_CLASS(kPcaShape, kPcaRows);

constexpr FunctionRow kTruncatedSvdRows[] = {ZQ_LEARN_X("fit", truncated_svd_fit_body),
                                             ZQ_APPLY_X("transform", truncated_svd_transform_body),
                                             ZQ_LEARN_X("fit_transform", truncated_svd_fit_transform_body)};
ZQ_SHAPED_CLASS(kTruncatedSvdShape, kTruncatedSvdRows);

// The wrapper sees only the body, not the row's name, so fit and partial_fit look alike to it.
// Whether the learned state starts afresh or is extended is decided in the two bodies.
constexpr FunctionRow kOneHotEncoderRows[] = {
    ZQ_LEARN_X("fit", onehot_fit_body), ZQ_LEARN_X("partial_fit", onehot_partial_fit_body),
    ZQ_APPLY_X("transform", onehot_transform_body), ZQ_LEARN_X("fit_transform", onehot_fit_transform_body)};
ZQ_SHAPED_CLASS(kOneHotEncoderShape, kOneHotEncoderRows);

constexpr FunctionRow kOrdinalEncoderRows[] = {
    ZQ_LEARN_X("fit", ordinal_fit_body), ZQ_LEARN_X("partial_fit", ordinal_partial_fit_body),
    ZQ_APPLY_X("transform", ordinal_transform_body), ZQ_LEARN_X("fit_transform", ordinal_fit_transform_body)};
ZQ_SHAPED_CLASS(kOrdinalEncoderShape, kOrdinalEncoderRows);

// The rows do not tie fit_transform to the other two: it is a body of its own, so a change to fit
// or transform has to be checked against it.
constexpr FunctionRow kSimpleImputerRows[] = {ZQ_LEARN_X("fit", simple_imputer_fit_body),
                                              ZQ_APPLY_X("transform", simple_imputer_transform_body),
                                              ZQ_LEARN_X("fit_transform", simple_imputer_fit_transform_body)};
ZQ_SHAPED_CLASS(kSimpleImputerShape, kSimpleImputerRows);

// Unlike the Normalizer, this class refuses transform until a fit has succeeded.
constexpr FunctionRow kPolynomialRows[] = {ZQ_LEARN_X("fit", polynomial_fit_body),
                                           ZQ_APPLY_X("transform", polynomial_transform_body),
                                           ZQ_LEARN_X("fit_transform", polynomial_fit_transform_body)};
ZQ_SHAPED_CLASS(kPolynomialShape, kPolynomialRows);

constexpr FunctionRow kBinsRows[] = {ZQ_LEARN_X("fit", kbins_fit_body), ZQ_APPLY_X("transform", kbins_transform_body),
                                     ZQ_LEARN_X("fit_transform", kbins_fit_transform_body)};
ZQ_SHAPED_CLASS(kBinsShape, kBinsRows);

constexpr FunctionRow kPowerRows[] = {ZQ_LEARN_X("fit", power_fit_body), ZQ_APPLY_X("transform", power_transform_body),
                                      ZQ_LEARN_X("fit_transform", power_fit_transform_body)};
ZQ_SHAPED_CLASS(kPowerShape, kPowerRows);

// A new transformer follows this pattern: ZQ_LEARN_X for what trains, ZQ_APPLY_X for what uses the
// training, then ZQ_SHAPED_CLASS with the shape. With the two swapped, a transform would mark the
// instance trained and a fit would be refused for want of a fit.
constexpr FunctionRow kQuantileRows[] = {ZQ_LEARN_X("fit", quantile_fit_body),
                                         ZQ_APPLY_X("transform", quantile_transform_body),
                                         ZQ_LEARN_X("fit_transform", quantile_fit_transform_body)};
ZQ_SHAPED_CLASS(kQuantileShape, kQuantileRows);

}  // namespace

}  // namespace zq::ml
