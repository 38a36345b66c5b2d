// The parameter tables of the tree and ensemble classes and the reading of
// their values into each model (see ml/linear/linear_params.hpp).
#pragma once
#include "ml/params/class_shape.hpp"
#include "ml/params/fold_fit.hpp"

#include <string_view>

namespace zq::ml::tree {

// Declarations are enough here because configure takes the models by reference. The full
// definitions are included by the source file, so users of the tables do not pull in every model
// header.
struct RegressionTree;
struct ClassificationTree;
struct RandomForestRegressorModel;
struct RandomForestClassifierModel;
struct GradientBoostingRegressorModel;
struct GradientBoostingClassifierModel;
struct AdaBoostRegressorModel;
struct AdaBoostClassifierModel;

// The model's static type picks the overload. A new model class needs its own overload here, and
// each name that overload reads needs a row in the class's parameter table.
void configure(RegressionTree& m, const Params& p);
void configure(ClassificationTree& m, const Params& p);
void configure(RandomForestRegressorModel& m, const Params& p);
void configure(RandomForestClassifierModel& m, const Params& p);
void configure(GradientBoostingRegressorModel& m, const Params& p);
void configure(GradientBoostingClassifierModel& m, const Params& p);
void configure(AdaBoostRegressorModel& m, const Params& p);
void configure(AdaBoostClassifierModel& m, const Params& p);

// These come before the tables because the FoldUse constants below name them in their
// initialisers. They share one signature, so a regressor's and a classifier's entry have the same
// form.
FoldPrediction tree_regressor_fold(const Params& p, const FoldData& fold);
FoldPrediction tree_classifier_fold(const Params& p, const FoldData& fold);
FoldPrediction forest_regressor_fold(const Params& p, const FoldData& fold);
FoldPrediction forest_classifier_fold(const Params& p, const FoldData& fold);
FoldPrediction boosting_regressor_fold(const Params& p, const FoldData& fold);
FoldPrediction boosting_classifier_fold(const Params& p, const FoldData& fold);
FoldPrediction adaboost_regressor_fold(const Params& p, const FoldData& fold);
FoldPrediction adaboost_classifier_fold(const Params& p, const FoldData& fold);

// One is the smallest useful depth: grow_tree splits a node only while its depth is below the
// limit and the root has depth 0, so a limit of 1 allows a single split and a limit of 0 would
// leave just the root.
inline constexpr ParamRule kAtLeastOne = at_least(1);  // counts of estimators, depths, leaves
// A single row cannot be divided into two non-empty children, so the smallest node worth splitting
// holds two.
inline constexpr ParamRule kSplit = at_least(2);       // min_samples_split

// configure compares the text with "entropy" exactly, so changing that spelling here alone would
// make the classifier read it as the other criterion.
inline constexpr std::string_view kCriteria[] = {"gini", "entropy"};
// These words reach max_features_from_word through configure_forest. A word added here has to be
// understood there too; "all" and "none" both ask for every feature.
inline constexpr std::string_view kForestFeatures[] = {"sqrt", "log2", "all", "none"};

// Used where max_depth is an OptInt row, that is for single trees and forests. The boosting tables
// carry their own depth text because their rows are plain Int and have no None.
inline constexpr const char* kDepthHelp = "Deepest level a tree grows to; None for no limit.";
inline constexpr const char* kSplitHelp = "Fewest samples a node needs to be split.";
inline constexpr const char* kLeafHelp = "Fewest samples a leaf holds.";
// Only the single-tree tables use this text, since their max_features is a number or None. The
// forest table describes its words instead.
inline constexpr const char* kTreeFeaturesHelp = "Features drawn as candidates at each split; None for all.";

// Shared by the tree and forest regressors. In grow_tree each split adds its weighted gain to its
// feature, and the sums are then divided by their total: raw sums of 3 and 1 become 0.75 and 0.25.
// A tree that never splits has a total of 0, skips the division and keeps zeros.
inline constexpr AttributeDoc kTreeRegressorDocs[] = {
    {"feature_importances_", "list[float]", "Impurity-based importance of each feature, summing to 1."}};
// Shared by the tree and forest classifiers; it repeats the importance entry and adds the labels.
inline constexpr AttributeDoc kTreeClassifierDocs[] = {
    {"feature_importances_", "list[float]", "Impurity-based importance of each feature, summing to 1."},
    {"classes_", "list[int]", "Class labels seen in fit."}};

// ---- Decision trees

inline constexpr ParamRow kTreeRegressorParams[] = {
    ZQ_PARAM(max_depth, OptInt, kAtLeastOne, kDepthHelp), ZQ_PARAM(min_samples_split, Int, kSplit, kSplitHelp),
    ZQ_PARAM(min_samples_leaf, Int, kAtLeastOne, kLeafHelp),
    ZQ_PARAM_CTOR_ONLY(max_features, OptInt, kAtLeastOne, kTreeFeaturesHelp)};
// A named constant rather than a temporary, because the shape below stores its address and a
// constexpr pointer needs an object with static storage.
inline constexpr FoldUse kTreeRegressorFolds{tree_regressor_fold};
// The initialisers are positional, so their order must follow ClassShape. The signature text holds
// the default values and the table holds the rules, so a changed default must still satisfy its
// row, as min_samples_split=2 just meets kSplit. The braces in the display text name a parameter.
inline constexpr ClassShape kTreeRegressorShape{"DecisionTreeRegressor",
                                                "(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None)",
                                                kTreeRegressorParams,
                                                "DecisionTreeRegressor(max_depth={max_depth})",
                                                ShapeKind::Regressor,
                                                "Decision tree regressor.",
                                                kTreeRegressorDocs,
                                                nullptr,
                                                &kTreeRegressorFolds};

// The regressor's four rows plus criterion, the one extra value that the classifier's configure
// overload reads.
inline constexpr ParamRow kTreeClassifierParams[] = {
    ZQ_PARAM(max_depth, OptInt, kAtLeastOne, kDepthHelp), ZQ_PARAM(min_samples_split, Int, kSplit, kSplitHelp),
    ZQ_PARAM(min_samples_leaf, Int, kAtLeastOne, kLeafHelp),
    ZQ_PARAM_CTOR_ONLY(max_features, OptInt, kAtLeastOne, kTreeFeaturesHelp),
    ZQ_PARAM_CTOR_ONLY(criterion, Text, one_of(kCriteria), "Split quality measure reported by the model.")};
inline constexpr FoldUse kTreeClassifierFolds{tree_classifier_fold};
// The quotes around gini are part of the signature text, since the default is a string there. With
// that default configure leaves use_entropy false.
inline constexpr ClassShape kTreeClassifierShape{
    "DecisionTreeClassifier",
    "(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None, criterion=\"gini\")",
    kTreeClassifierParams,
    "DecisionTreeClassifier(max_depth={max_depth})",
    ShapeKind::Classifier,
    "Decision tree classifier.",
    kTreeClassifierDocs,
    nullptr,
    &kTreeClassifierFolds};

// ---- Random forests

inline constexpr ParamRow kForestParams[] = {
    ZQ_PARAM(n_estimators, Int, kAtLeastOne, "Number of trees."), ZQ_PARAM(max_depth, OptInt, kAtLeastOne, kDepthHelp),
    ZQ_PARAM(min_samples_split, Int, kSplit, kSplitHelp), ZQ_PARAM(min_samples_leaf, Int, kAtLeastOne, kLeafHelp),
    ZQ_PARAM_CTOR_ONLY(max_features, Text, one_of(kForestFeatures),
                       "Features drawn as candidates at each split: the square root or log2 of their number, "
                       "or all of them ('all' or 'none').")};
// Both forest classes use this one signature, so the regressor starts from "sqrt" just as the
// classifier does. The default is a quoted word, not None, because the row is Text and is limited
// to kForestFeatures.
inline constexpr const char* kForestSignature =
    "(n_estimators=100, max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=\"sqrt\")";
inline constexpr FoldUse kForestRegressorFolds{forest_regressor_fold};
// Takes the single tree's attribute list, so an edit to that list changes the documentation of
// both classes.
inline constexpr ClassShape kForestRegressorShape{"RandomForestRegressor",
                                                  kForestSignature,
                                                  kForestParams,
                                                  "RandomForestRegressor(n_estimators={n_estimators})",
                                                  ShapeKind::Regressor,
                                                  "Random forest regressor (ensemble of decision trees).",
                                                  kTreeRegressorDocs,
                                                  nullptr,
                                                  &kForestRegressorFolds};
inline constexpr FoldUse kForestClassifierFolds{forest_classifier_fold};
// Differs from the regressor's shape in its names, kind, attribute list and fold entry; the
// signature and parameter rows are the same objects.
inline constexpr ClassShape kForestClassifierShape{"RandomForestClassifier",
                                                   kForestSignature,
                                                   kForestParams,
                                                   "RandomForestClassifier(n_estimators={n_estimators})",
                                                   ShapeKind::Classifier,
                                                   "Random forest classifier (ensemble of decision trees).",
                                                   kTreeClassifierDocs,
                                                   nullptr,
                                                   &kForestClassifierFolds};

// ---- Gradient boosting: a learning rate of 0 keeps the first guess
// (scikit-learn's gradient boosting takes it too); AdaBoost's must be above 0.

inline constexpr ParamRow kBoostingParams[] = {
    ZQ_PARAM(n_estimators, Int, kAtLeastOne, "Number of boosting stages."),
    ZQ_PARAM(learning_rate, Float, at_least(0), "Shrinkage applied to each stage."),
    ZQ_PARAM(max_depth, Int, kAtLeastOne, "Deepest level each stage's tree grows to."),
    ZQ_PARAM_CTOR_ONLY(min_samples_split, Int, kSplit, kSplitHelp),
    ZQ_PARAM_CTOR_ONLY(min_samples_leaf, Int, kAtLeastOne, kLeafHelp)};
// One signature for both gradient boosting classes. Its five names are the ones configure_boosting
// reads, three of them through configure_adaboost.
inline constexpr const char* kBoostingSignature =
    "(n_estimators=100, learning_rate=0.1, max_depth=3, min_samples_split=2, min_samples_leaf=1)";
inline constexpr FoldUse kBoostingRegressorFolds{boosting_regressor_fold};
// The display text shortens the label to lr, but the placeholder must keep the full parameter
// name. The empty braces mean that no fitted attributes are listed for this class.
inline constexpr ClassShape kBoostingRegressorShape{"GradientBoostingRegressor",
                                                    kBoostingSignature,
                                                    kBoostingParams,
                                                    "GradientBoostingRegressor(n_estimators={n_estimators}, lr={learning_rate})",
                                                    ShapeKind::Regressor,
                                                    "Gradient boosting regressor.",
                                                    {},
                                                    nullptr,
                                                    &kBoostingRegressorFolds};
inline constexpr FoldUse kBoostingClassifierFolds{boosting_classifier_fold};
// Shares its rows and signature with the regressor, so a new default or rule applies to both at
// once.
inline constexpr ClassShape kBoostingClassifierShape{
    "GradientBoostingClassifier",
    kBoostingSignature,
    kBoostingParams,
    "GradientBoostingClassifier(n_estimators={n_estimators}, lr={learning_rate})",
    ShapeKind::Classifier,
    "Gradient boosting classifier.",
    {},
    nullptr,
    &kBoostingClassifierFolds};

// ---- AdaBoost

inline constexpr ParamRow kAdaBoostParams[] = {
    ZQ_PARAM(n_estimators, Int, kAtLeastOne, "Number of weak learners."),
    ZQ_PARAM(learning_rate, Float, above(0), "Weight given to each weak learner."),
    ZQ_PARAM(max_depth, Int, kAtLeastOne, "Deepest level of each weak learner's tree.")};
// A search that names the regressor grows stumps, as the classifier does.
inline constexpr FoldUse kAdaBoostRegressorFolds{adaboost_regressor_fold, FoldShortcut::None, "(max_depth=1)"};
// The signature's depth of 3 is the constructor's default, while the fold entry above carries its
// own "(max_depth=1)". Changing one does not change the other.
inline constexpr ClassShape kAdaBoostRegressorShape{"AdaBoostRegressor",
                                                    "(n_estimators=50, learning_rate=1.0, max_depth=3)",
                                                    kAdaBoostParams,
                                                    "AdaBoostRegressor(n_estimators={n_estimators})",
                                                    ShapeKind::Regressor,
                                                    "AdaBoost regressor.",
                                                    {},
                                                    nullptr,
                                                    &kAdaBoostRegressorFolds};
// Needs no override text like the regressor's, because the classifier's signature already has
// max_depth=1.
inline constexpr FoldUse kAdaBoostClassifierFolds{adaboost_classifier_fold};
// The table has three rows, matching the three values configure_adaboost reads; the sample limits
// of gradient boosting are not parameters of this class.
inline constexpr ClassShape kAdaBoostClassifierShape{"AdaBoostClassifier",
                                                     "(n_estimators=50, learning_rate=1.0, max_depth=1)",
                                                     kAdaBoostParams,
                                                     "AdaBoostClassifier(n_estimators={n_estimators})",
                                                     ShapeKind::Classifier,
                                                     "AdaBoost classifier.",
                                                     {},
                                                     nullptr,
                                                     &kAdaBoostClassifierFolds};

}  // namespace zq::ml::tree
