// The parameter tables of the linear support vector classes and the reading
// of their values into each model (see ml/linear/linear_params.hpp).
#pragma once
#include "ml/linear/linear_params.hpp"

namespace zq::ml::svm {

struct LinearSvcModel;
struct LinearSvrModel;

// Overloads on the model type, so that code generic over the model can use one name for both.
void configure(LinearSvcModel& m, const Params& p);
void configure(LinearSvrModel& m, const Params& p);

// The classifier fits on fold.labels and the regressor on fold.targets.
FoldPrediction linear_svc_fold(const Params& p, const FoldData& fold);
FoldPrediction linear_svr_fold(const Params& p, const FoldData& fold);

inline constexpr const char* kCHelp = "Inverse strength of the L2 penalty (larger is weaker).";

inline constexpr AttributeDoc kLinearSvcDocs[] = {
    {"coef_", "list[list[float]]", "Weights, one row per class (one row for two classes)."},
    {"intercept_", "list[float]", "Independent terms, one per row of coef_."},
    {"classes_", "list[int]", "Class labels seen in fit."}};

// The C row goes with the p.real("C") read in configure, so renaming one side needs the same
// change on the other.
inline constexpr ParamRow kLinearSvcParams[] = {
    ZQ_PARAM(C, Float, linear::kPositive, kCHelp), ZQ_PARAM(max_iter, Int, linear::kAtLeastOne, linear::kIterHelp),
    ZQ_PARAM(tol, Float, linear::kTolerance, linear::kTolHelp),
    ZQ_PARAM(fit_intercept, Bool, any_value(), linear::kInterceptHelp)};
// A named object with static storage, since the shape below keeps its address in a constant
// expression.
inline constexpr FoldUse kLinearSvcFolds{linear_svc_fold};
// The defaults in the signature text repeat the member initializers of LinearSvcModel (C 1.0,
// max_iter 1000, tol 1e-4, fit_intercept true); change both together.
inline constexpr ClassShape kLinearSvcShape{"LinearSVC",       "(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)",
                                            kLinearSvcParams,  "LinearSVC(C={C})",
                                            ShapeKind::Classifier, "Linear support vector classifier.",
                                            kLinearSvcDocs,    nullptr,
                                            &kLinearSvcFolds};

// With epsilon 0.1 an error of 0.08 costs nothing, and one of 0.3 costs 0.2 before C scales it.
inline constexpr ParamRow kLinearSvrParams[] = {
    ZQ_PARAM(C, Float, linear::kPositive, kCHelp),
    ZQ_PARAM(epsilon, Float, linear::kPenalty, "Half width of the band inside which errors cost nothing."),
    ZQ_PARAM(max_iter, Int, linear::kAtLeastOne, linear::kIterHelp),
    ZQ_PARAM(tol, Float, linear::kTolerance, linear::kTolHelp),
    ZQ_PARAM(fit_intercept, Bool, any_value(), linear::kInterceptHelp)};
inline constexpr FoldUse kLinearSvrFolds{linear_svr_fold};
// These defaults repeat the initializers of LinearSvrModel, epsilon 0.1 included, and must change
// with them.
inline constexpr ClassShape kLinearSvrShape{"LinearSVR",
                                            "(C=1.0, epsilon=0.1, max_iter=1000, tol=1e-4, fit_intercept=True)",
                                            kLinearSvrParams,
                                            "LinearSVR(C={C})",
                                            ShapeKind::Regressor,
                                            "Linear support vector regressor.",
                                            linear::kCoefDocs,
                                            nullptr,
                                            &kLinearSvrFolds};

}  // namespace zq::ml::svm
