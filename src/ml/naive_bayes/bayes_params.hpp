// The parameter tables of the naive Bayes classes and the reading of their
// values into each model (see ml/linear/linear_params.hpp).
#pragma once
#include "ml/params/class_shape.hpp"
#include "ml/params/fold_fit.hpp"

namespace zq::ml::naive_bayes {

// Ties each naive Bayes class to its parameter rows, its signature and its display text, and
// declares the functions that move parameter values into the models. The configure overloads look
// values up by the names used in the rows, so a renamed parameter must change in the row, the
// signature, any display text that mentions it and configure together. The models are only forward
// declared, which keeps their headers out of this one. GaussianNB alone also supplies a fold
// function.
struct GaussianNbModel;
struct MultinomialNbModel;
struct BernoulliNbModel;

void configure(GaussianNbModel& m, const Params& p);
void configure(MultinomialNbModel& m, const Params& p);
void configure(BernoulliNbModel& m, const Params& p);

FoldPrediction gaussian_nb_fold(const Params& p, const FoldData& fold);

inline constexpr const char* kSmoothingHelp = "Additive (Laplace/Lidstone) smoothing of the counts.";

inline constexpr ParamRow kGaussianNbParams[] = {
    ZQ_PARAM(var_smoothing, Float, at_least(0),
             "Share of the largest feature variance added to every variance, for stability.")};
// A named constant rather than a temporary, because kGaussianNbShape stores its address.
inline constexpr FoldUse kGaussianNbFolds{gaussian_nb_fold};
inline constexpr ClassShape kGaussianNbShape{"GaussianNB",
                                             "(var_smoothing=1e-9)",
                                             kGaussianNbParams,
                                             "GaussianNB()",
                                             ShapeKind::Classifier,
                                             "Naive Bayes classifier with Gaussian likelihood.",
                                             {},
                                             nullptr,
                                             &kGaussianNbFolds};

// An alpha of 0 turns smoothing off.
inline constexpr ParamRow kMultinomialNbParams[] = {ZQ_PARAM(alpha, Float, at_least(0), kSmoothingHelp)};
inline constexpr ClassShape kMultinomialNbShape{"MultinomialNB",         "(alpha=1.0)",
                                                kMultinomialNbParams,    "MultinomialNB(alpha={alpha})",
                                                ShapeKind::Classifier,   "Multinomial Naive Bayes for discrete count features.",
                                                {}};

// binarize has no lower bound, unlike alpha: a negative threshold is meaningful for features that
// take negative values.
inline constexpr ParamRow kBernoulliNbParams[] = {
    ZQ_PARAM(alpha, Float, at_least(0), kSmoothingHelp),
    ZQ_PARAM(binarize, Float, finite_number(), "Threshold above which a feature counts as present.")};
// The defaults in this signature repeat the member initialisers of BernoulliNbModel, so change
// both together. The display text shows alpha only.
inline constexpr ClassShape kBernoulliNbShape{"BernoulliNB",         "(alpha=1.0, binarize=0.0)",
                                              kBernoulliNbParams,    "BernoulliNB(alpha={alpha})",
                                              ShapeKind::Classifier, "Bernoulli Naive Bayes for binary/boolean features.",
                                              {}};

}  // namespace zq::ml::naive_bayes
