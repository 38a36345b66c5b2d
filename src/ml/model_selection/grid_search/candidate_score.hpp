// One work item: a combination of the grid's estimator scored on one fold under
// a scoring name. Larger is better under every name (errors are negated).
#pragma once

#include "ml/model_selection/grid_search/fold_stats.hpp"

#include <string>
#include <string_view>

namespace zq::ml::model_selection {

// The names that mean the estimator's own score (accuracy or R^2).
bool is_default_scoring(std::string_view scoring);
// Whether `scoring` is one of the supported names (the empty text included).
bool is_known_scoring(std::string_view scoring);
// The supported names, quoted and comma-separated, for error messages.
std::string scoring_names_text();

double search_score_candidate(const ParamGrid& grid, uint64_t combination, const CvFold& fold, const FoldStats& stats,
                              std::string_view scoring);

}  // namespace zq::ml::model_selection
