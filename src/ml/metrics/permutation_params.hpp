// The settings of a permutation importance: how many times each feature is
// scrambled and the seed of the scrambling.
#pragma once
#include "ml/params/class_shape.hpp"

namespace zq::ml::metrics {

inline constexpr ParamRow kPermutationImportanceParams[] = {
    ZQ_PARAM_PLAIN(n_repeats, Int, at_least(1), "Times each feature is scrambled."),
    ZQ_PARAM_PLAIN(seed, Int, at_least(0), "Seed of the scrambling.")};
inline constexpr ClassShape kPermutationImportanceShape{"permutation_importance", "(n_repeats=5, seed=0)",
                                                        kPermutationImportanceParams,
                                                        "permutation_importance(n_repeats={n_repeats})",
                                                        ShapeKind::Transformer, "", {}};

}  // namespace zq::ml::metrics
