// The parameter table of StratifiedKFold.
#pragma once
#include "ml/params/class_shape.hpp"

namespace zq::ml::model_selection {

// Describes StratifiedKFold's three constructor-only parameters and the class shape that joins
// them to a signature and a display text. The rows accept any value, so they put no lower limit on
// n_splits.
inline constexpr ParamRow kKFoldParams[] = {
    ZQ_PARAM_CTOR_ONLY(n_splits, Int, any_value(), "Number of folds."),
    ZQ_PARAM_CTOR_ONLY(shuffle, Bool, any_value(), "Whether to shuffle each class's rows before dealing them."),
    ZQ_PARAM_CTOR_ONLY(random_state, Int, any_value(), "Seed of the shuffle.")};
inline constexpr ClassShape kKFoldShape{"StratifiedKFold", "(n_splits=5, shuffle=False, random_state=0)",
                                        kKFoldParams, "StratifiedKFold(n_splits={n_splits})", ShapeKind::Transformer,
                                        "", {}};

}  // namespace zq::ml::model_selection
