// The parameter tables of the scalers, encoders and other transformers of
// the preprocessing family, and the relations between their parameters.
#pragma once
#include "ml/params/class_shape.hpp"

#include <string>
#include <string_view>

namespace zq::ml::preprocessing {

// norm_kind turns every text but l1 and max into L2, so a norm added here needs a branch there, or
// it would silently act as l2.
inline constexpr std::string_view kNorms[] = {"l2", "l1", "max"};
inline constexpr std::string_view kImputerStrategies[] = {"mean", "median", "most_frequent", "constant"};
// The fit tests only for "quantile" and gives any other text equal-width bins, so a third strategy
// needs its own branch in column_edges.
inline constexpr std::string_view kBinStrategies[] = {"quantile", "uniform"};
// These must match the texts power_method compares with; a text it does not know selects Identity,
// which returns values unchanged.
inline constexpr std::string_view kPowerMethods[] = {"yeo-johnson", "box-cox"};
inline constexpr std::string_view kOutputDistributions[] = {"uniform", "normal"};

// Declarations are enough here because configure takes the models by reference. The full
// definitions are included where the overloads are defined, which keeps the model headers out of
// this one.
struct SimpleImputer;
struct KBinsDiscretizer;
struct PowerTransformer;
struct QuantileTransformer;
struct PolynomialFeatures;

// The model's settings from its table's values (for the classes and the
// fit-transform command alike).
void configure(SimpleImputer& m, const Params& p);
void configure(KBinsDiscretizer& m, const Params& p);
void configure(PowerTransformer& m, const Params& p);
void configure(QuantileTransformer& m, const Params& p);
void configure(PolynomialFeatures& m, const Params& p);

// The relations: the refusal, or "".
std::string min_below_max(const Params& p);         // MinMaxScaler's range
// Equal percentiles are accepted; only a reversed or out-of-bounds pair is refused.
std::string percentiles_in_order(const Params& p);  // RobustScaler's quantile_range
std::string some_output(const Params& p);           // PolynomialFeatures makes at least one column

// A row holds a parameter's name, kind, own check and help text. The defaults are not in the rows
// but in the signature text of the shape below.
inline constexpr ParamRow kStandardScalerParams[] = {
    ZQ_PARAM_CTOR_ONLY(with_mean, Bool, any_value(), "Whether to centre the data."),
    ZQ_PARAM_CTOR_ONLY(with_std, Bool, any_value(), "Whether to scale the data to unit variance.")};
// The signature text repeats the rows' names in their order together with the defaults, so a
// parameter added, renamed or moved in the table has to be changed here as well.
inline constexpr ClassShape kStandardScalerShape{"StandardScaler", "(with_mean=True, with_std=True)",
                                                 kStandardScalerParams, "StandardScaler()", ShapeKind::Transformer,
                                                 "", {}};

// Each row can judge only its own value, here that it is finite. That the low end lies below the
// high end is a relation between two rows and is left to min_below_max.
inline constexpr ParamRow kMinMaxScalerParams[] = {
    ZQ_PARAM_PLAIN(feature_range_min, Float, finite_number(), "Lowest value of the scaled range."),
    ZQ_PARAM_PLAIN(feature_range_max, Float, finite_number(), "Highest value of the scaled range.")};
// The defaults 0.0 and 1.0 are also the initial values in the MinMaxScaler struct; change both
// together. The last entry attaches the relation check, without which reversed ends would pass.
inline constexpr ClassShape kMinMaxScalerShape{"MinMaxScaler", "(feature_range_min=0.0, feature_range_max=1.0)",
                                               kMinMaxScalerParams, "MinMaxScaler()", ShapeKind::Transformer, "", {},
                                               min_below_max};

// quantile_range takes any pair at this level, because percentiles_in_order, attached to the
// shape, checks both bounds and their order at once.
inline constexpr ParamRow kRobustScalerParams[] = {
    ZQ_PARAM_CTOR_ONLY(with_centering, Bool, any_value(), "Whether to subtract the median."),
    ZQ_PARAM_CTOR_ONLY(with_scaling, Bool, any_value(), "Whether to divide by the quantile range."),
    ZQ_PARAM_CTOR_ONLY(quantile_range, FloatPair, any_value(), "The two percentiles of the scale.")};
inline constexpr ClassShape kRobustScalerShape{"RobustScaler",
                                               "(with_centering=True, with_scaling=True, quantile_range=...)",
                                               kRobustScalerParams,
                                               "RobustScaler()",
                                               ShapeKind::Transformer,
                                               "",
                                               {},
                                               percentiles_in_order};

// The empty braces stand for a table without rows: there is nothing to set, so this class has no
// configure overload either.
inline constexpr ClassShape kMaxAbsScalerShape{"MaxAbsScaler", "()", {}, "MaxAbsScaler()", ShapeKind::Transformer, "",
                                               {}};

// The check admits only the listed texts, so a misspelt norm is refused here instead of reaching
// norm_kind, where it would count as l2.
inline constexpr ParamRow kNormalizerParams[] = {
    ZQ_PARAM_PLAIN(norm, Text, one_of(kNorms), "Norm each row is divided by.")};
inline constexpr ClassShape kNormalizerShape{"Normalizer", "(norm=\"l2\")", kNormalizerParams, "Normalizer()",
                                             ShapeKind::Transformer, "", {}};

inline constexpr ClassShape kLabelEncoderShape{"LabelEncoder", "()", {}, "LabelEncoder()", ShapeKind::Transformer, "",
                                               {}};
inline constexpr ClassShape kOneHotEncoderShape{"OneHotEncoder", "()", {}, "OneHotEncoder()", ShapeKind::Transformer,
                                                "", {}};
inline constexpr ClassShape kOrdinalEncoderShape{"OrdinalEncoder", "()", {}, "OrdinalEncoder()",
                                                 ShapeKind::Transformer, "", {}};

// fill_value is not held to finite numbers, unlike the ends of MinMaxScaler's range. It is a row
// of its own and can be given with any strategy, though it is meant for 'constant'.
inline constexpr ParamRow kSimpleImputerParams[] = {
    ZQ_PARAM_CTOR_ONLY(strategy, Text, one_of(kImputerStrategies), "What a missing value is replaced by."),
    ZQ_PARAM_PLAIN(fill_value, Float, any_value(), "The replacement of the 'constant' strategy.")};
// The names in braces are those of rows in the table, so renaming a parameter means changing this
// text too.
inline constexpr ClassShape kSimpleImputerShape{"SimpleImputer", "(strategy=\"mean\", fill_value=0.0)",
                                                kSimpleImputerParams, "SimpleImputer(strategy='{strategy}')",
                                                ShapeKind::Transformer, "", {}};

// Degree 0 passes the row check because it is valid together with the bias column; some_output
// refuses it without one. For two columns and degree 2 with the bias there are 1 + 2 + 3 = 6
// terms, and interaction_only drops the two squares, leaving 4.
inline constexpr ParamRow kPolynomialParams[] = {
    ZQ_PARAM_CTOR_ONLY(degree, Int, at_least(0), "Highest degree of the products."),
    ZQ_PARAM_PLAIN(interaction_only, Bool, any_value(), "Whether to keep only products of distinct features."),
    ZQ_PARAM_PLAIN(include_bias, Bool, any_value(), "Whether to add the column of ones.")};
// The defaults repeat those of the PolynomialFeatures struct: degree 2, all products, bias
// included.
inline constexpr ClassShape kPolynomialShape{"PolynomialFeatures",
                                             "(degree=2, interaction_only=False, include_bias=True)",
                                             kPolynomialParams,
                                             "PolynomialFeatures(degree={degree})",
                                             ShapeKind::Transformer,
                                             "",
                                             {},
                                             some_output};

// Two bins are the least that separate anything: one bin has two edges and no interior edge, so
// bin_of would return 0 for every value.
inline constexpr ParamRow kBinsParams[] = {
    ZQ_PARAM_CTOR_ONLY(n_bins, Int, at_least(2), "Number of bins per feature."),
    ZQ_PARAM_PLAIN(strategy, Text, one_of(kBinStrategies), "Where the bin edges lie.")};
// Both defaults, 5 and "quantile", are also the initial values in the KBinsDiscretizer struct and
// should change together.
inline constexpr ClassShape kBinsShape{"KBinsDiscretizer", "(n_bins=5, strategy=\"quantile\")", kBinsParams,
                                       "KBinsDiscretizer(n_bins={n_bins}, strategy='{strategy}')",
                                       ShapeKind::Transformer, "", {}};

// The check keeps unknown texts out, so the Identity fallback of power_method is not reached
// through this table.
inline constexpr ParamRow kPowerParams[] = {
    ZQ_PARAM_PLAIN(method, Text, one_of(kPowerMethods), "The power transform.")};
inline constexpr ClassShape kPowerShape{"PowerTransformer", "(method=\"yeo-johnson\")", kPowerParams,
                                        "PowerTransformer(method='{method}')", ShapeKind::Transformer, "", {}};

// At least one quantile is required, so a count of 0 is refused before configure copies it into
// the model.
inline constexpr ParamRow kQuantileParams[] = {
    ZQ_PARAM_PLAIN(n_quantiles, Int, at_least(1), "Number of quantiles of the mapping."),
    ZQ_PARAM_PLAIN(output_distribution, Text, one_of(kOutputDistributions), "Distribution of the output.")};
// Only n_quantiles appears in the braces, so output_distribution does not show in that text, even
// when it differs from the default.
inline constexpr ClassShape kQuantileShape{"QuantileTransformer",
                                           "(n_quantiles=1000, output_distribution=\"uniform\")",
                                           kQuantileParams,
                                           "QuantileTransformer(n_quantiles={n_quantiles})",
                                           ShapeKind::Transformer,
                                           "",
                                           {}};

}  // namespace zq::ml::preprocessing
