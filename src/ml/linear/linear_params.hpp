// The parameter tables of the linear model classes, the one place their
// names, kinds, defaults, accepted values and help live, and the reading of
// a table's values into each model (for the classes' fits, the searches and
// the JSON commands alike).
#pragma once
#include "ml/params/class_shape.hpp"
#include "ml/params/fold_fit.hpp"

#include <string_view>

namespace zq::ml::linear {

// Declarations are enough here because the models appear only as references; the full types are
// needed where configure_stopping is instantiated.
struct OlsModel;
struct RidgeModel;
struct RidgeClassifierModel;
struct ElasticNetModel;
struct LogisticModel;
struct SgdRegressorModel;
struct SgdClassifierModel;

// The stopping settings the iterative models share.
template <class Model>
void configure_stopping(Model& m, const Params& p) {
  // Works for a model that has these three members and a table that has these three rows. OLS and
  // Ridge have no iteration limit or tolerance and read their intercept setting directly.
  m.max_iter = p.count("max_iter");
  m.tol = p.real("tol");
  m.fit_intercept = p.flag("fit_intercept");
}

// The model's settings from the table's values.
void configure(OlsModel& m, const Params& p);
void configure(RidgeModel& m, const Params& p);
// Reads alpha alone and switches the intercept on, whatever the model held before.
void configure(RidgeClassifierModel& m, const Params& p);
void configure(ElasticNetModel& m, const Params& p);  // l1_ratio 1 for a Lasso's table
void configure(LogisticModel& m, const Params& p);
void configure(SgdRegressorModel& m, const Params& p);
void configure(SgdClassifierModel& m, const Params& p);

// A fresh model of the class fitted on the fold's training rows, predicting
// its test rows.
FoldPrediction ols_fold(const Params& p, const FoldData& fold);
// The fold functions share one signature so that each can be stored in a FoldUse entry below.
FoldPrediction ridge_fold(const Params& p, const FoldData& fold);
FoldPrediction ridge_classifier_fold(const Params& p, const FoldData& fold);
FoldPrediction elastic_net_fold(const Params& p, const FoldData& fold);
FoldPrediction logistic_fold(const Params& p, const FoldData& fold);
FoldPrediction sgd_regressor_fold(const Params& p, const FoldData& fold);
FoldPrediction sgd_classifier_fold(const Params& p, const FoldData& fold);

// The ranges shared by many classes (those of scikit-learn's estimators).
inline constexpr ParamRule kPenalty = at_least(0);     // alpha
// Zero is excluded, unlike for a penalty: an eta0 of 0 would give steps of length zero, and an
// inverse strength of 0 would mean an infinite penalty.
inline constexpr ParamRule kPositive = above(0);       // C, eta0
// Zero is accepted. In the coordinate descents it switches the convergence test off, so a fit with
// tol 0 uses up max_iter.
inline constexpr ParamRule kTolerance = at_least(0);   // tol
inline constexpr ParamRule kAtLeastOne = at_least(1);  // max_iter

// These spellings go on to sgd_regressor_loss_from_text when a model is configured, so a loss
// added here must be known there too.
inline constexpr std::string_view kSgdRegressorLosses[] = {"squared_error", "huber", "epsilon_insensitive"};
// Both log_loss and log are listed because a value is checked against this list as it was typed,
// and the two name the same loss.
inline constexpr std::string_view kSgdClassifierLosses[] = {"hinge", "log_loss", "log", "modified_huber",
                                                            "squared_hinge"};

inline constexpr const char* kInterceptHelp = "Whether to fit an intercept term.";
inline constexpr const char* kIterHelp = "Most iterations (passes over the data) of the solver.";
inline constexpr const char* kTolHelp = "Tolerance of the stopping criterion.";

// Used by Ridge, which is solved directly and so has no iteration count to document.
inline constexpr AttributeDoc kCoefDocs[] = {{"coef_", "list[float]", "Coefficients of the features."},
                                             {"intercept_", "float", "Independent term."}};
inline constexpr AttributeDoc kOlsDocs[] = {{"coef_", "list[float]", "Coefficients of the features."},
                                            {"intercept_", "float", "Independent term."},
                                            {"n_features_in_", "int", "Number of features seen in fit."}};
// Shared by Lasso and ElasticNet; n_iter_ shows whether a fit ended before max_iter.
inline constexpr AttributeDoc kIterDocs[] = {{"coef_", "list[float]", "Coefficients of the features."},
                                             {"intercept_", "float", "Independent term."},
                                             {"n_iter_", "int", "Number of iterations run."}};
// With three classes and four features coef_ has three rows of four weights, while two classes
// need only one vector of four.
inline constexpr AttributeDoc kLogisticDocs[] = {
    {"classes_", "list[int]", "Class labels seen in fit."},
    {"coef_", "numpy.ndarray", "Weights of the features: one row per class, or one vector for two classes."},
    {"intercept_", "float or numpy.ndarray", "Independent term: one per class beyond two classes."},
    {"n_iter_", "int", "Number of iterations run."}};
inline constexpr AttributeDoc kRidgeClassifierDocs[] = {
    {"coef_", "numpy.ndarray", "Weights of the features: one row per class, or one vector for two classes."},
    {"intercept_", "float or numpy.ndarray", "Independent term: one per class beyond two classes."},
    {"classes_", "list[int]", "Class labels seen in fit."}};

// ---- LinearRegression

inline constexpr const char* kOlsSummary =
    "Ordinary least squares (OLS) linear regression, solved on the centred columns (and y) brought to unit size, "
    "so the rank does not depend on a column's units: the predictions are those of numpy's lstsq on that problem, "
    "and a column that depends on others gets its minimum-norm share (two equal columns share one coefficient "
    "equally).";

// The row's name is the key that configure looks up and the keyword in the signature text below,
// so a rename has to reach all three.
inline constexpr ParamRow kOlsParams[] = {ZQ_PARAM(fit_intercept, Bool, any_value(), kInterceptHelp)};
// Defined before the shape, which stores its address; as a namespace-scope constant it has static
// storage, which a constexpr pointer requires.
inline constexpr FoldUse kOlsFolds{ols_fold, FoldShortcut::LeastSquares};
// The values are positional: name, signature with the defaults, parameter rows, repr text, kind,
// summary and attribute docs, then a null pointer and the fold entry. Defaults are written only in
// the signature, not in the rows.
inline constexpr ClassShape kOlsShape{"LinearRegression", "(fit_intercept=True)", kOlsParams, "LinearRegression()",
                                      ShapeKind::Regressor, kOlsSummary,
                                      kOlsDocs, nullptr, &kOlsFolds};

// ---- Ridge

inline constexpr ParamRow kRidgeParams[] = {
    ZQ_PARAM(alpha, Float, kPenalty, "Strength of the L2 penalty on the coefficients."),
    ZQ_PARAM(fit_intercept, Bool, any_value(), kInterceptHelp)};
// Names the same shortcut as LinearRegression, in keeping with Ridge at alpha 0 being that same
// problem.
inline constexpr FoldUse kRidgeFolds{ridge_fold, FoldShortcut::LeastSquares};
// The name in braces matches the alpha row, and the text has the same form as ridge_repr, which
// feeds the fit fingerprint; the two should change together.
inline constexpr ClassShape kRidgeShape{"Ridge", "(alpha=1.0, fit_intercept=True)", kRidgeParams,
                                        "Ridge(alpha={alpha})", ShapeKind::Regressor,
                                        "L2-regularized linear regression, solved as LinearRegression is (alpha 0 "
                                        "gives its answer); with more columns than rows, in its n_samples x n_samples "
                                        "form.",
                                        kCoefDocs, nullptr, &kRidgeFolds};

// ---- Lasso and ElasticNet

inline constexpr const char* kL1Help = "Strength of the penalty on the coefficients.";
// The missing l1_ratio row is what makes configure choose 1.0, so adding one here would change the
// model that a Lasso table produces.
inline constexpr ParamRow kLassoParams[] = {ZQ_PARAM(alpha, Float, kPenalty, kL1Help),
                                            ZQ_PARAM(max_iter, Int, kAtLeastOne, kIterHelp),
                                            ZQ_PARAM(tol, Float, kTolerance, kTolHelp),
                                            ZQ_PARAM(fit_intercept, Bool, any_value(), kInterceptHelp)};
// One entry serves both classes, since elastic_net_fold learns from the table alone whether it is
// fitting a Lasso or an ElasticNet.
inline constexpr FoldUse kElasticNetFolds{elastic_net_fold, FoldShortcut::CoordinateDescent};
// The closing true stands on just those shapes in this header whose tracked fits accept a
// checkpoint id: Lasso, ElasticNet, the two SGD classes and LogisticRegression.
inline constexpr ClassShape kLassoShape{"Lasso", "(alpha=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)",
                                        kLassoParams, "Lasso(alpha={alpha})", ShapeKind::Regressor,
                                        "L1-regularized linear regression (Lasso).", kIterDocs, nullptr,
                                        &kElasticNetFolds, true};

// Both ends of the l1_ratio range are allowed. At 0 no L1 part remains, and descent_converged then
// stops on the largest change alone, without computing a duality gap.
inline constexpr ParamRow kElasticNetParams[] = {
    ZQ_PARAM(alpha, Float, kPenalty, kL1Help),
    ZQ_PARAM(l1_ratio, Float, between(0, 1), "Share of the L1 penalty in the mix (1 is the Lasso)."),
    ZQ_PARAM(max_iter, Int, kAtLeastOne, kIterHelp), ZQ_PARAM(tol, Float, kTolerance, kTolHelp),
    ZQ_PARAM(fit_intercept, Bool, any_value(), kInterceptHelp)};
// The defaults in the signature agree with the initial values in ElasticNetModel; a change to one
// should be carried to the other.
inline constexpr ClassShape kElasticNetShape{
    "ElasticNet",       "(alpha=1.0, l1_ratio=0.5, max_iter=1000, tol=1e-4, fit_intercept=True)",
    kElasticNetParams,  "ElasticNet(alpha={alpha}, l1_ratio={l1_ratio})",
    ShapeKind::Regressor, "Combined L1/L2 regularized linear regression.",
    kIterDocs,          nullptr,
    &kElasticNetFolds,  true};

// ---- SGDRegressor and SGDClassifier

inline constexpr ParamRow kSgdRegressorParams[] = {
    ZQ_PARAM_GET_ONLY(loss, Text, one_of(kSgdRegressorLosses), "Loss minimised."),
    ZQ_PARAM(alpha, Float, kPenalty, "Strength of the L2 penalty."),
    ZQ_PARAM(max_iter, Int, kAtLeastOne, "Most passes over the training data."),
    ZQ_PARAM(tol, Float, kTolerance, kTolHelp),
    ZQ_PARAM_GET_ONLY(fit_intercept, Bool, any_value(), kInterceptHelp),
    ZQ_PARAM(eta0, Float, kPositive, "Initial learning rate."),
    ZQ_PARAM(epsilon, Float, kPenalty,
             "Margin of the huber loss (quadratic inside) and of the epsilon_insensitive loss (zero inside).")};
// Only the fold function is given, so no shortcut is named for this class.
inline constexpr FoldUse kSgdRegressorFolds{sgd_regressor_fold};
// The repr text shows no settings, which is why checkpoint_params_text has to add the loss, alpha,
// eta0 and epsilon to tell two fits apart. The default tol is 1e-3 here, ten times that of the
// coordinate descents.
inline constexpr ClassShape kSgdRegressorShape{
    "SGDRegressor",
    "(loss=\"squared_error\", alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, eta0=0.01, epsilon=0.1)",
    kSgdRegressorParams, "SGDRegressor()", ShapeKind::Regressor, "Stochastic gradient descent regressor.", {},
    nullptr, &kSgdRegressorFolds, true};

// With the defaults alpha 0.0001 and eta0 1.0, an epoch that starts after 10000 rows steps by 1 /
// (0.0001 * 1 * 10000 + 1) = 0.5, half the first step. There is no epsilon row, as none of these
// losses takes a margin setting from the table.
inline constexpr ParamRow kSgdClassifierParams[] = {
    ZQ_PARAM_GET_ONLY(loss, Text, one_of(kSgdClassifierLosses), "Loss minimised ('log' is 'log_loss')."),
    ZQ_PARAM(alpha, Float, kPenalty, "Strength of the L2 penalty."),
    ZQ_PARAM(max_iter, Int, kAtLeastOne, "Most passes over the training data."),
    ZQ_PARAM(tol, Float, kTolerance, kTolHelp),
    ZQ_PARAM_GET_ONLY(fit_intercept, Bool, any_value(), kInterceptHelp),
    ZQ_PARAM(eta0, Float, kPositive,
             "Initial learning rate; an epoch after t rows steps by eta0 / (alpha * eta0 * t + 1).")};
// A search that names the class starts from a smaller first step.
inline constexpr FoldUse kSgdClassifierFolds{sgd_classifier_fold, FoldShortcut::None, "(eta0=0.01)"};
// The eta0 of 1.0 in this signature applies to a directly built classifier; the fold entry above
// carries its own 0.01, so changing one leaves the other as it is.
inline constexpr ClassShape kSgdClassifierShape{
    "SGDClassifier",
    "(loss=\"hinge\", alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, eta0=1.0)",
    kSgdClassifierParams, "SGDClassifier()", ShapeKind::Classifier, "Stochastic gradient descent classifier.", {},
    nullptr, &kSgdClassifierFolds, true};

// ---- LogisticRegression

inline constexpr ParamRow kLogisticParams[] = {
    ZQ_PARAM(C, Float, kPositive, "Inverse strength of the L2 penalty (larger is weaker)."),
    ZQ_PARAM(max_iter, Int, kAtLeastOne, kIterHelp), ZQ_PARAM(tol, Float, kTolerance, kTolHelp),
    ZQ_PARAM(fit_intercept, Bool, any_value(), kInterceptHelp)};
// A search that names the class runs at most 100 iterations.
inline constexpr FoldUse kLogisticFolds{logistic_fold, FoldShortcut::LogisticSolver, "(max_iter=100)"};
// A directly built model may run 1000 iterations while the fold entry sets 100, so a search can
// score a less converged fit than a later fit with the class defaults.
inline constexpr ClassShape kLogisticShape{"LogisticRegression",
                                           "(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)",
                                           kLogisticParams,
                                           "LogisticRegression(C={C})",
                                           ShapeKind::Classifier,
                                           "Logistic regression for binary and multi-class classification.",
                                           kLogisticDocs,
                                           nullptr,
                                           &kLogisticFolds,
                                           true};

// ---- RidgeClassifier

inline constexpr ParamRow kRidgeClassifierParams[] = {
    ZQ_PARAM_NO_ATTR(alpha, Float, kPenalty, "Strength of the L2 penalty; an intercept is always fitted.")};
// Unlike Ridge it names no shortcut, so its entry offers only ridge_classifier_fold, which fits on
// the fold's labels.
inline constexpr FoldUse kRidgeClassifierFolds{ridge_classifier_fold};
// The signature offers no fit_intercept because configure always sets it to true for this class.
inline constexpr ClassShape kRidgeClassifierShape{"RidgeClassifier",       "(alpha=1.0)",
                                                  kRidgeClassifierParams,  "RidgeClassifier(alpha={alpha})",
                                                  ShapeKind::Classifier,   "Ridge regression adapted for classification.",
                                                  kRidgeClassifierDocs,    nullptr,
                                                  &kRidgeClassifierFolds};

}  // namespace zq::ml::linear
