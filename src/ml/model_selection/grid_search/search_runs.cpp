/*
 * Runs candidates over the folds and turns their fold scores into means, an order and a best
 * position. Two drivers share score_items: search_score_pending works through a list in chunks and
 * memoises complete candidates, while halving_search_run drops candidates round by round as the
 * resource grows. Both report a PartialState to the task store after each step.
 * search_resume_state yields the memo a repeated run can start from; search_score_pending skips
 * what it holds, and combo_scores_lookup lays it out in candidate order for
 * search_aggregate_scores.
 */
#include "ml/model_selection/grid_search/search_runs.hpp"

#include "core/sys/interrupt.hpp"
#include "ml/cache/task_store.hpp"
#include "ml/linalg/parallel.hpp"
#include "ml/model_selection/grid_search/candidate_score.hpp"
#include "plot/statistical/common/sort_order.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace zq::ml::model_selection {

namespace {

// a is preferred over b as the best: a number over NaN, else strictly greater.
bool keeps_best(double best, double current) {
  if (std::isnan(current)) return !std::isnan(best);
  if (std::isnan(best)) return false;
  return best > current;
}

uint64_t saturating_mul(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

// Scores every (candidate, fold) item into out[c][f] and marks it in
// finished[c * folds + f]; each item writes only its own slots, so what an
// interrupted run finished can be read once the run has stopped.
void score_items(std::span<const uint64_t> candidates, const std::vector<CvFold>& folds,
                 const std::vector<FoldStats>& stats, const SearchContext& ctx,
                 std::vector<std::vector<double>>& out, std::vector<char>& finished) {
  const size_t k = folds.size();
  out.assign(candidates.size(), std::vector<double>(k));
  // Chars and not vector<bool>, whose packed bits share words, so that concurrent writes to
  // different items would collide.
  finished.assign(candidates.size() * k, 0);
  linalg::for_each_index_watched(candidates.size() * k, [&](size_t item) {
    // With 3 folds, item 7 is candidate 2 on fold 1.
    const size_t c = item / k, f = item % k;
    out[c][f] = search_score_candidate(*ctx.grid, candidates[c], folds[f], stats[f], ctx.scoring);
    finished[item] = 1;
  });
}

}  // namespace

std::vector<size_t> order_by_mean(const std::vector<double>& means) {
  return plot::sort_order_permutation(means.size(), means, {}, "desc");
}

SearchResult search_aggregate_scores(const std::vector<std::vector<double>>& fold_scores) {
  SearchResult r;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& scores : fold_scores) {
    if (scores.empty()) {
      // A candidate without scores still takes a slot, so that positions in means match positions
      // in fold_scores.
      r.means.push_back(nan);
      r.stds.push_back(nan);
      continue;
    }
    double sum = 0.0;
    for (double s : scores) sum += s;
    const double n = static_cast<double>(scores.size());
    const double mean = sum / n;
    double ss = 0.0;
    for (double s : scores) ss += (s - mean) * (s - mean);
    r.means.push_back(mean);
    // Divides by n and not n - 1: scores 0.8 and 1.0 give mean 0.9 and deviation 0.1.
    r.stds.push_back(std::sqrt(ss / n));
  }
  if (r.means.empty()) {
    r.best_score = -std::numeric_limits<double>::infinity();
    return r;
  }
  // A tie moves the position on, so the last of equal means wins: 0.8, 0.9, 0.9 give position 2. A
  // NaN mean never displaces a number.
  for (size_t i = 1; i < r.means.size(); ++i)
    if (!keeps_best(r.means[r.best_position], r.means[i])) r.best_position = i;
  r.best_score = r.means[r.best_position];
  return r;
}

std::vector<uint64_t> memo_scored_indices(const cache::PartialState& state) {
  std::vector<uint64_t> out;
  for (const auto& [key, scores] : state.combo_fold_scores)
    if (const auto v = parse_unsigned_decimal(key)) out.push_back(*v);
  return out;
}

std::vector<std::vector<double>> combo_scores_lookup(const std::vector<uint64_t>& candidates,
                                                     const cache::PartialState& state, size_t n_folds) {
  std::vector<std::vector<double>> out;
  out.reserve(candidates.size());
  for (uint64_t c : candidates) {
    const auto it = state.combo_fold_scores.find(std::to_string(c));
    // A candidate without a memo entry gets minus infinity on each fold, so its mean falls below
    // every finite one and the rows stay aligned with candidates.
    out.push_back(it != state.combo_fold_scores.end()
                      ? it->second
                      : std::vector<double>(n_folds, -std::numeric_limits<double>::infinity()));
  }
  return out;
}

// Between 1 and 50 candidates: 100 pending give 12 + 1 = 13, and 392 or more give 50. The + 1
// keeps the caller's loop step above zero. A smaller chunk means more frequent progress reports.
size_t search_chunk_size(size_t pending) { return std::min<size_t>(pending / 8, 49) + 1; }

void search_score_pending(const std::vector<uint64_t>& candidates, const std::vector<CvFold>& folds,
                          const std::vector<FoldStats>& stats, const SearchContext& ctx, uint64_t task_id,
                          cache::PartialState& state, uint64_t progress_total) {
  const std::vector<uint64_t> done = memo_scored_indices(state);
  const std::unordered_set<uint64_t> scored(done.begin(), done.end());
  std::vector<uint64_t> pending;
  for (uint64_t c : candidates)
    if (!scored.contains(c)) pending.push_back(c);
  const size_t chunk = search_chunk_size(pending.size());
  const size_t k = folds.size();
  std::vector<std::vector<double>> results;
  std::vector<char> finished;
  // Memoises the chunk's candidates whose every fold was scored, then reports.
  auto record = [&](size_t begin) {
    // A candidate lacking even one fold is not stored, because a stored key counts as fully scored
    // on the next run. begin + i maps the chunk's row back to its place in pending. The row can be
    // moved out, as score_items rebuilds results for the next chunk.
    for (size_t i = 0; i < results.size(); ++i)
      if (std::all_of(finished.begin() + i * k, finished.begin() + (i + 1) * k, [](char d) { return d != 0; }))
        state.combo_fold_scores[std::to_string(pending[begin + i])] = std::move(results[i]);
    cache::task_report_progress(task_id, state,
                                static_cast<float>(static_cast<double>(state.combo_fold_scores.size()) /
                                                   static_cast<double>(progress_total)));
  };
  for (size_t begin = 0; begin < pending.size(); begin += chunk) {
    const size_t end = std::min(pending.size(), begin + chunk);
    try {
      score_items(std::span<const uint64_t>(pending).subspan(begin, end - begin), folds, stats, ctx, results,
                  finished);
    } catch (const sys::Interrupted&) {
      record(begin);  // what the chunk finished is kept for the resumed run
      throw;
    }
    record(begin);
  }
}

cache::PartialState search_resume_state(uint64_t task_id, uint64_t fingerprint) {
  auto e = cache::task_load(task_id);
  if (!e) return {};
  // Partial scores come back only for the same fingerprint still marked Running. Another
  // fingerprint resets the stored entry, so scores of a different search never mix with this
  // one's; the same fingerprint in another state starts empty and leaves the entry untouched.
  if (e->fingerprint == fingerprint && e->status.state == cache::TaskState::Running) return e->partial;
  if (e->fingerprint != fingerprint) {
    e->fingerprint = fingerprint;
    e->status = cache::TaskStatus{};
    e->partial = {};
    e->updated_ms = cache::now_ms();
    cache::task_write(*e);
  }
  return {};
}

uint64_t halving_planned_iterations(uint64_t m, uint64_t factor) {
  if (m <= 1) return 0;
  // The rounds needed to divide m down to one: 10 candidates by factor 3 give log 10 / log 3 =
  // 2.1, rounded up to 3.
  return static_cast<uint64_t>(std::ceil(std::log(static_cast<double>(m)) / std::log(static_cast<double>(factor))));
}

uint64_t halving_first_resource(uint64_t n_rows, uint64_t factor, uint64_t n_iter) {
  uint64_t power = 1;
  for (uint64_t i = 0; i < n_iter; ++i) power *= factor;  // wraps, as planned
  // 900 rows, factor 3 and 3 rounds give 900 / 27 = 33.3, truncated to 33. The lower bound of 1
  // keeps at least one row when the power exceeds n_rows.
  const double r = std::max(static_cast<double>(n_rows) / static_cast<double>(power), 1.0);
  return saturating_u64(r);
}

std::vector<std::vector<double>> score_on_folds(std::span<const uint64_t> candidates,
                                                const std::vector<CvFold>& folds,
                                                const std::vector<FoldStats>& stats, const SearchContext& ctx) {
  std::vector<std::vector<double>> out;
  std::vector<char> finished;
  score_items(candidates, folds, stats, ctx, out, finished);
  return out;
}

namespace {

double mean_in_fold_order(const std::vector<double>& scores) {
  double sum = 0.0;
  for (double s : scores) sum += s;
  return sum / static_cast<double>(scores.size());
}

}  // namespace

double candidate_mean_score(uint64_t combination, const std::vector<CvFold>& folds,
                            const std::vector<FoldStats>& stats, const SearchContext& ctx) {
  const uint64_t one[] = {combination};
  return mean_in_fold_order(score_on_folds(one, folds, stats, ctx)[0]);
}

void halving_search_run(HalvingState& h, uint64_t n_iter, uint64_t factor, uint64_t n_rows,
                        const std::vector<CvFold>& folds, const SearchContext& ctx, uint64_t task_id) {
  while (h.candidates.size() >= 2 && h.resource <= n_rows) {
    std::vector<CvFold> limited;
    limited.reserve(folds.size());
    for (const CvFold& f : folds) limited.push_back(cv_fold_take_rows(f, h.resource));
    // Rebuilt each round, since the statistics describe the folds at this round's resource and
    // those of an earlier round would score other models.
    const std::vector<FoldStats> stats = search_fast_fold_eval(*ctx.grid, limited);
    std::vector<double> means;
    for (const auto& scores : score_on_folds(h.candidates, limited, stats, ctx)) means.push_back(mean_in_fold_order(scores));
    const std::vector<size_t> order = order_by_mean(means);
    // Integer division with a floor of one: by factor 3, 10 candidates keep 3, then 1, which ends
    // the loop.
    const size_t keep = std::max<size_t>(h.candidates.size() / factor, 1);
    std::vector<uint64_t> next;
    next.reserve(keep);
    for (size_t i = 0; i < keep; ++i) next.push_back(h.candidates[order[i]]);
    h.candidates = std::move(next);
    // Capping at n_rows keeps the loop condition true, so candidates still left once all rows are
    // in use are halved further on the full resource.
    h.resource = std::min(n_rows, saturating_mul(factor, h.resource));
    ++h.iteration;
    cache::PartialState p;
    // Saved after the cut, so the stored candidates, best first, and the resource are those the
    // next round starts with.
    p.halving_candidates = h.candidates;
    p.halving_resource = h.resource;
    p.halving_iteration = h.iteration;
    cache::task_report_progress(task_id, p,
                                static_cast<float>(static_cast<double>(h.iteration) /
                                                   static_cast<double>(std::max<uint64_t>(n_iter, 1))));
  }
}

}  // namespace zq::ml::model_selection
