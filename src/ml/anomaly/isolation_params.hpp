// The settings of the isolation forest and the values each accepts.
#pragma once
#include "ml/params/class_shape.hpp"

namespace zq::ml::anomaly {

// At least one tree is required because the mean path length over an empty forest is NaN. A
// max_samples of 1 is accepted, but isolation_forest_run raises the subsample to 2. The seed
// starts at 0 because the model holds it unsigned.
inline constexpr ParamRow kIsolationForestParams[] = {
    ZQ_PARAM_PLAIN(n_estimators, Int, at_least(1), "Number of trees."),
    ZQ_PARAM_PLAIN(max_samples, Int, at_least(1), "Rows drawn for each tree (at most the rows there are)."),
    ZQ_PARAM_PLAIN(contamination, Float, between(0, 0.5),
                   "Share of the rows taken for outliers (0: none, the threshold is the lowest score)."),
    ZQ_PARAM_PLAIN(seed, Int, at_least(0), "Seed of the row draws and the cuts.")};
// The signature text lists the same four names in the same order as the table above.
inline constexpr ClassShape kIsolationForestShape{"IsolationForest",
                                                  "(n_estimators=100, max_samples=256, contamination=0.1, seed=42)",
                                                  kIsolationForestParams,
                                                  "IsolationForest(n_estimators={n_estimators})",
                                                  ShapeKind::Transformer,
                                                  "",
                                                  {}};

}  // namespace zq::ml::anomaly
