// The search loops: chunked scoring of pending combinations with the fold
// scores memoised (and progress written) after every chunk, the aggregation
// into means, deviations and a best candidate, and successive halving.
#pragma once

#include "ml/cache/task_record.hpp"
#include "ml/model_selection/grid_search/fold_stats.hpp"

#include <span>
#include <string>
#include <vector>

namespace zq::ml::model_selection {

// What every work item of one fit reads.
struct SearchContext {
  const ParamGrid* grid = nullptr;
  std::string scoring;
};

struct SearchResult {
  std::vector<double> means, stds;
  double best_score = 0.0;
  size_t best_position = 0;
};

// Positions by mean, greatest first; ties keep their order, NaN after every number.
std::vector<size_t> order_by_mean(const std::vector<double>& means);

// Population deviation; a NaN mean never beats a number, ties go to the later candidate.
SearchResult search_aggregate_scores(const std::vector<std::vector<double>>& fold_scores);

// The memo's keys that read as unsigned decimals.
std::vector<uint64_t> memo_scored_indices(const cache::PartialState& state);
// Each candidate's stored list; fold-count copies of -inf when missing.
std::vector<std::vector<double>> combo_scores_lookup(const std::vector<uint64_t>& candidates,
                                                     const cache::PartialState& state, size_t n_folds);
// Pending combinations per chunk: min(P / 8, 49) + 1.
size_t search_chunk_size(size_t pending);

// Scores the pending candidates chunk by chunk on the pool, memoising into
// `state` and reporting memo size / progress_total to `task_id` after each
// chunk. Interrupted, it memoises and reports the candidates of the chunk in
// flight whose every fold was scored, then rethrows.
void search_score_pending(const std::vector<uint64_t>& candidates, const std::vector<CvFold>& folds,
                          const std::vector<FoldStats>& stats, const SearchContext& ctx, uint64_t task_id,
                          cache::PartialState& state, uint64_t progress_total);

// The state to start from: the task's memo when it is Running under this
// fingerprint; otherwise empty, and a task of another fingerprint is reset
// to a Running record of this one.
cache::PartialState search_resume_state(uint64_t task_id, uint64_t fingerprint);

struct HalvingState {
  std::vector<uint64_t> candidates;
  uint64_t resource = 0;
  uint64_t iteration = 0;
};

// Planned iterations ceil(ln m / ln factor) (0 for m <= 1) and the first resource.
uint64_t halving_planned_iterations(uint64_t m, uint64_t factor);
uint64_t halving_first_resource(uint64_t n_rows, uint64_t factor, uint64_t n_iter);

void halving_search_run(HalvingState& h, uint64_t n_iter, uint64_t factor, uint64_t n_rows,
                        const std::vector<CvFold>& folds, const SearchContext& ctx, uint64_t task_id);

// Every (candidate, fold) score on the pool, each in its own slot: one list
// per candidate, in fold order. A fit can take long: the caller's thread
// keeps polling for an interrupt while the items run.
std::vector<std::vector<double>> score_on_folds(std::span<const uint64_t> candidates,
                                                const std::vector<CvFold>& folds,
                                                const std::vector<FoldStats>& stats, const SearchContext& ctx);

// Mean of one candidate's fold scores, summed in fold order.
double candidate_mean_score(uint64_t combination, const std::vector<CvFold>& folds,
                            const std::vector<FoldStats>& stats, const SearchContext& ctx);

}  // namespace zq::ml::model_selection
