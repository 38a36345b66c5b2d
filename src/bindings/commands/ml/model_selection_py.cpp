// The model-selection functions and fits: train_test_split, cross_val_score,
// parallel_cv_cls, StratifiedKFold.split and the four searches' fit.
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/commands/ml/scored_estimator_py.hpp"
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/commands/ml/relations_py.hpp"
#include "bindings/commands/ml/ml_rows.hpp"
#include "bindings/commands/ml/search_shape_py.hpp"
#include "bindings/python/call.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "core/sys/interrupt.hpp"
#include "core/sys/memory_budget.hpp"
#include "ml/cache/fingerprint.hpp"
#include "ml/cache/fit_guard.hpp"
#include "ml/cache/task_store.hpp"
#include "ml/linalg/labels.hpp"
#include "ml/linalg/random.hpp"
#include "ml/linear/logistic.hpp"
#include "ml/model_selection/grid_search/candidate_score.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"
#include "ml/model_selection/grid_search/search_runs.hpp"
#include "ml/model_selection/split/split.hpp"

#include <algorithm>
#include <memory>

namespace zq::ml {

namespace ms = model_selection;
using py::Call;
using py::Ref;

namespace {

// Builds a Python list of ints from row indices and returns a new reference that the caller owns.
// PyList_SET_ITEM takes over the reference it is given, so the fresh ints need no release here.
// The Ref frees the list if anything throws before release().
PyObject* index_list(const std::vector<uint64_t>& v) {
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(v.size()))));
  for (size_t i = 0; i < v.size(); ++i) PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_uint(v[i]));
  return list.release();
}

// Fold counts come from the caller: refuse what memory cannot hold before
// any fold list is made. `name` is the argument that gave the count.
void require_fold_budget(uint64_t n_splits, const char* name) {
  // sizeof counts only the fixed part of the two per-fold records, not the rows their vectors will
  // hold, so this bounds the number of folds and not the total memory of the split.
  if (!memory_can_hold(n_splits, sizeof(ms::FoldIndices) + sizeof(ms::CvFold)))
    throw MemoryRefused(std::string(name) + " asks for " + std::to_string(n_splits) +
                        " folds, too many to hold in memory");
}

// The x/y pair of a cross-validated call, read the way the estimator scores.
struct CvData {
  std::unique_ptr<XInput> x;  // read in place: these bodies hold the interpreter lock throughout
  std::vector<int32_t> labels;
  std::vector<double> targets;
  // Tells which of the two vectors above is filled: labels when true, targets when false. The
  // other one stays empty, so row counts, folds and fingerprints must all branch on this flag.
  bool labelled = false;
};

// The kind of the estimator, not the content of y, decides whether y is read as integer class
// labels or as real targets. The same y can therefore be read differently by a classifier and by
// any other kind.
CvData read_cv_data(const Call& call, const ClassShape& estimator) {
  CvData d;
  d.x = std::make_unique<XInput>(call.arg("x"));
  d.labelled = estimator.kind == ShapeKind::Classifier;
  if (d.labelled)
    d.labels = model_labels(call.arg("y"));
  else
    d.targets = model_targets(call.arg("y"));
  // Compares against the vector that was filled above; the empty one would give a length of 0.
  require_consistent_samples(d.x->view().n_rows, d.labelled ? d.labels.size() : d.targets.size());
  return d;
}

// Both checks on cv run before any fold is built: first the memory bound, then the count against
// the rows of x. Labelled data gets stratified folds and other data plain k-folds, from the same
// seed. What is stored of the training rows depends on the estimator and the scoring together, so
// both must be the ones later used for scoring.
std::vector<ms::CvFold> make_folds(const CvData& d, uint64_t cv, uint64_t seed, const ClassShape& estimator,
                                   std::string_view scoring) {
  require_fold_budget(cv, "cv");
  ms::require_fold_count(cv, d.x->view().n_rows, "cv");
  const ms::TrainRows storage = ms::train_rows_for(estimator, scoring);
  const linalg::MatrixView& x = d.x->view();
  if (d.labelled) return ms::cv_make_stratified_folds({x.values, x.size()}, x.n_rows, x.n_cols, d.labels, cv, seed, storage);
  return ms::cv_make_kfold_folds({x.values, x.size()}, x.n_rows, x.n_cols, d.targets, cv, seed, storage);
}

void write_y(cache::Fingerprint& fp, const CvData& d) {
  if (d.labelled)
    fp.labels(d.labels);
  else
    fp.targets(d.targets);
}

// A value as the fingerprint holds it: the same value, the same text.
std::string value_text(const ParamValue& v) {
  // The quotes keep a text apart from a value of another type that prints alike: the text 1 is
  // written as '1' with quotes, the number 1 without them.
  if (const auto* text = std::get_if<std::string>(&v)) return "'" + *text + "'";
  return repr_value(v);
}

// The grid and the base parameters it overrides.
void write_grid(cache::Fingerprint& fp, const ms::ParamGrid& grid) {
  fp.integer(grid.names.size());
  for (size_t i = 0; i < grid.names.size(); ++i) {
    fp.text(grid.names[i]).integer(grid.values[i].size());
    for (const ParamValue& v : grid.values[i]) fp.text(value_text(v));
  }
  fp.integer(grid.base.size());
  // Base values are stored by position, in the order of the shape's parameter list, so index i
  // must mean the same parameter in both.
  for (size_t i = 0; i < grid.base.size(); ++i) fp.text(grid.shape->params[i].name).text(value_text(grid.base.at(i)));
}

// The name is also the first thing put in the fit's fingerprint, which keeps two kinds of search
// with equal settings apart. Changing one of these strings changes the fingerprint, so progress
// stored under the old one no longer matches.
const char* fit_name(SearchKind kind) {
  switch (kind) {
    case SearchKind::Grid: return "GridSearchCV.fit";
    case SearchKind::Randomized: return "RandomizedSearchCV.fit";
    case SearchKind::HalvingGrid: return "HalvingGridSearchCV.fit";
    case SearchKind::HalvingRandom: return "HalvingRandomSearchCV.fit";
  }
  return "";
}

// Gives the combination indices a search begins with. The sampled kinds draw at most as many as
// the grid has: with 12 combinations, n_iter = 50 is cut to 12, while n_iter = 5 draws 5 using the
// search's seed. The other kinds ask for all count combinations with a fixed seed of 0, so the
// search's own seed plays no part in their list. The result is empty when the grid or the
// requested sample is empty, which search_fit_body refuses.
std::vector<uint64_t> starting_candidates(const SearchRecord& s, uint64_t count) {
  const bool sampled = s.kind == SearchKind::Randomized || s.kind == SearchKind::HalvingRandom;
  const uint64_t n = sampled ? std::min(count, s.kind == SearchKind::Randomized ? s.n_iter : s.n_candidates) : count;
  // The estimate per candidate is two indices and one vector header for its scores; the scores
  // themselves are not counted.
  if (!memory_can_hold(n, 2 * sizeof(uint64_t) + sizeof(std::vector<double>))) {
    const char* what = !sampled ? "param_grid holds " : s.kind == SearchKind::Randomized ? "n_iter asks for "
                                                                                          : "n_candidates asks for ";
    throw MemoryRefused(what + std::to_string(n) + " candidates, too many to hold in memory");
  }
  return sampled ? ms::search_sample_combos(count, n, s.seed) : ms::search_sample_combos(count, count, 0);
}

// Turns the index of a combination into one value position per grid parameter, the form in which
// combo_params_map takes its choice. The best argument must be a combination index, not a position
// in the candidate list.
void store_best(SearchRecord& s, const ms::ParamGrid& grid, uint64_t best) {
  const std::vector<uint64_t> digits = ms::grid_decode_combo(best, ms::grid_value_counts(grid));
  s.best_choice = std::vector<size_t>(digits.begin(), digits.end());
}

// Scores the candidates on all folds, continuing from stored progress where there is some, and
// writes the results into the record. The candidates must not be empty, since the best one is
// looked up by position at the end.
void run_scored_search(SearchRecord& s, const ms::ParamGrid& grid, const std::vector<uint64_t>& candidates,
                       const std::vector<ms::CvFold>& folds, const ms::SearchContext& ctx, uint64_t task,
                       uint64_t fingerprint, uint64_t count) {
  const std::vector<ms::FoldStats> stats = ms::search_fast_fold_eval(grid, folds);
  // The state is loaded first, then filled in by search_score_pending, so candidates scored in an
  // earlier run need not be scored again. The checkpoint is completed only after scoring returns;
  // an exception before that skips both it and the writes to the record.
  cache::PartialState state = ms::search_resume_state(task, fingerprint);
  const uint64_t total = s.kind == SearchKind::Grid ? count : candidates.size();
  ms::search_score_pending(candidates, folds, stats, ctx, task, state, total);
  cache::fit_checkpoint_complete(task, state);
  const ms::SearchResult r = ms::search_aggregate_scores(ms::combo_scores_lookup(candidates, state, folds.size()));
  s.best_score = r.best_score;
  // best_position counts within candidates, not within the grid. With candidates {7, 2, 9} and
  // best_position 1, the combination to decode is 2.
  store_best(s, grid, candidates[r.best_position]);
  s.mean_test_score = r.means;
  s.std_test_score = r.stds;
}

// Narrows the candidates over rounds of growing resource, then scores the first survivor on the
// full folds. The candidates must not be empty: their number sets the planned rounds, and front()
// is taken at the end.
void run_halving_search(SearchRecord& s, const ms::ParamGrid& grid, std::vector<uint64_t> candidates,
                        const std::vector<ms::CvFold>& folds, const ms::SearchContext& ctx, uint64_t task,
                        uint64_t fingerprint, uint64_t count, uint64_t n_rows) {
  // Must be computed before the next line moves the candidates away, as their number is needed
  // here. It stays based on the starting candidates even when a resumed state replaces the list
  // with a shorter one.
  const uint64_t n_iter = ms::halving_planned_iterations(candidates.size(), s.factor);
  ms::HalvingState h{std::move(candidates), ms::halving_first_resource(n_rows, s.factor, n_iter), 0};
  const cache::PartialState stored = ms::search_resume_state(task, fingerprint);
  // Stored candidates are indices into the grid, so any index at or above count would decode to a
  // combination that does not exist. all_of is true for an empty list, which is why emptiness is
  // tested separately below; in either case the search starts from the beginning.
  const bool usable = std::all_of(stored.halving_candidates.begin(), stored.halving_candidates.end(),
                                  [&](uint64_t c) { return c < count; });
  if (!stored.halving_candidates.empty() && usable)
    h = {stored.halving_candidates, stored.halving_resource, stored.halving_iteration};
  ms::halving_search_run(h, n_iter, s.factor, n_rows, folds, ctx, task);
  const uint64_t best = h.candidates.front();
  const std::vector<ms::FoldStats> stats = ms::search_fast_fold_eval(grid, folds);
  // The reported best score comes from this separate scoring of the winner over the folds, not
  // from the last halving round.
  const double score = ms::candidate_mean_score(best, folds, stats, ctx);
  cache::fit_checkpoint_complete(task, {});
  s.best_score = score;
  store_best(s, grid, best);
  s.n_iterations = h.iteration;
}

// y as the caller holds it, to be taken at the split's rows: a list or tuple
// gives lists of its own items (ints stay ints, texts texts), anything else
// is read as a NumPy array and indexed along its first axis with its dtype
// kept, as NumPy indexing would. No label is ever passed through a float, so
// int64 labels above 2^53 come back exact.
struct TargetsAsGiven {
  Ref items;  // a list or tuple
  Ref array;  // or an array of one or more dimensions
  size_t size = 0;
};

// A list or tuple is kept as it is, so its items never pass through a NumPy dtype. Anything else
// becomes an array, and only its first axis counts as rows: a y of shape (100, 3) has size 100.
TargetsAsGiven targets_as_given(PyObject* y) {
  TargetsAsGiven t;
  if (PyList_Check(y) || PyTuple_Check(y)) {
    t.items = Ref::borrow(y);
    t.size = static_cast<size_t>(PySequence_Fast_GET_SIZE(y));
    return t;
  }
  py::require_numpy();
  t.array = Ref::steal(py::check(PyArray_FROM_O(y)));
  auto* a = reinterpret_cast<PyArrayObject*>(t.array.get());
  // A scalar or a plain text converts to an array of zero dimensions, which has no first axis to
  // measure, so it must be refused before PyArray_DIM is read.
  if (PyArray_NDIM(a) == 0)
    py::raise_type_error("y must hold one target per row of x (a sequence or an array); got " + py::type_qualname(y));
  t.size = static_cast<size_t>(PyArray_DIM(a, 0));
  return t;
}

// Returns a new reference to the items of y at the given rows, in that order. Every row must be
// below t.size: the list branch reads items without a bounds check, while the array branch raises
// on an index out of range.
PyObject* targets_at(const TargetsAsGiven& t, std::span<const uint64_t> rows) {
  const auto n = static_cast<Py_ssize_t>(rows.size());
  if (t.items) {
    Ref list = Ref::steal(py::check(PyList_New(n)));
    for (Py_ssize_t i = 0; i < n; ++i) {
      PyObject* item = PySequence_Fast_GET_ITEM(t.items.get(), static_cast<Py_ssize_t>(rows[static_cast<size_t>(i)]));
      // PySequence_Fast_GET_ITEM lends its reference and PyList_SET_ITEM takes one over, so the
      // item needs one more; without it the caller's y and the new list would share a single
      // count.
      Py_INCREF(item);
      PyList_SET_ITEM(list.get(), i, item);
    }
    return list.release();
  }
  npy_intp dims[1] = {n};
  Ref index = Ref::steal(py::check(PyArray_SimpleNew(1, dims, NPY_INTP)));
  auto* at = static_cast<npy_intp*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(index.get())));
  for (Py_ssize_t i = 0; i < n; ++i) at[i] = static_cast<npy_intp>(rows[static_cast<size_t>(i)]);
  // Taking along axis 0 keeps any further axes, so a y with several columns stays two-dimensional.
  return py::check(PyArray_TakeFrom(reinterpret_cast<PyArrayObject*>(t.array.get()), index.get(), 0, nullptr, NPY_RAISE));
}

// A split part keeps its column count even without rows.
PyObject* rows_array(std::vector<double> rows, size_t n_rows, size_t n_cols) {
  if (n_rows != 0) return ml_matrix_to_numpy(std::move(rows), n_rows, n_cols);
  py::require_numpy();
  // Zero rows of 4 columns give the shape (0, 4), so code that reads the column count works on an
  // empty part too.
  npy_intp dims[2] = {0, static_cast<npy_intp>(n_cols)};
  return py::check(PyArray_ZEROS(2, dims, NPY_FLOAT64, 0));
}

}  // namespace

void require_known_estimator(std::string_view name) {
  if (ms::find_estimator(name) == nullptr)
    py::raise_value_error("unknown estimator \"" + std::string(name) + "\": expected one of " +
                          ms::estimator_names_text());
}

void require_known_scoring(std::string_view scoring) {
  if (!ms::is_known_scoring(scoring))
    py::raise_value_error("scoring: unknown name \"" + std::string(scoring) + "\": expected one of " +
                          ms::scoring_names_text());
}

PyObject* train_test_split_body(Call& call) {
  return body([&] {
    // Converted arguments before the objects taken as they are.
    const double test_size = call.f64("test_size");
    const uint64_t seed = call.u64("random_state");
    const Matrix x = ml_extract_matrix(call.arg("x"));
    const TargetsAsGiven y = targets_as_given(call.arg("y"));
    // One order of row indices serves both x and y, which keeps each row paired with its target.
    // The sizes of both are passed in, and the four parts below are all gathered from this split.
    const ms::SplitOrder split = ms::train_test_split_order(x.n_rows, y.size, test_size, seed);
    const size_t n_train = split.train().size(), n_test = split.test().size();
    Ref train = Ref::steal(rows_array(ms::gather_rows(x.data, x.n_cols, split.train()), n_train, x.n_cols));
    Ref test = Ref::steal(rows_array(ms::gather_rows(x.data, x.n_cols, split.test()), n_test, x.n_cols));
    Ref y_train = Ref::steal(targets_at(y, split.train()));
    Ref y_test = Ref::steal(targets_at(y, split.test()));
    // PyTuple_Pack takes its own references, so the four Refs still release theirs on return.
    return py::check(PyTuple_Pack(4, train.get(), test.get(), y_train.get(), y_test.get()));
  });
}

PyObject* stratified_kfold_split_body(Call& call) {
  return body([&] {
    ShapedRecord& rec = shaped(call.self());
    // The parameters are copied into locals under this borrow, which is held to the end of the
    // body, including while y is converted.
    py::ReadBorrow hold(call.self());
    const uint64_t n_splits = rec.params.count("n_splits");
    const bool shuffle = rec.params.flag("shuffle");
    const uint64_t seed = rec.params.count("random_state");
    const std::vector<int32_t> labels = model_labels(call.arg("y"));
    require_fold_budget(n_splits, "n_splits");
    ms::require_fold_count(n_splits, labels.size(), "n_splits");
    // Gives one list of row indices per class. Shuffling and dealing work on these lists class by
    // class, which is what spreads each class over the folds.
    auto lists = ms::indices_by_class(linalg::unique_sorted_labels(labels), labels);
    ms::require_class_fold_count(n_splits, labels.size(), ms::largest_list(lists), "n_splits");
    if (shuffle) {
      // A xorshift generator started at 0 only ever yields 0, so a zero seed is replaced by a
      // fixed non-zero one and still gives a repeatable shuffle. The state runs on from one class
      // to the next, so the order of the lists affects the result.
      uint64_t state = seed == 0 ? 0xDEADBEEFCAFEULL : seed;
      for (auto& list : lists)
        for (uint64_t m = list.size(); m >= 2; --m) std::swap(list[m - 1], list[linalg::xorshift_step(state) % m]);
    }
    const auto tests = ms::deal_round_robin(lists, n_splits);
    Ref out = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(n_splits))));
    for (uint64_t i = 0; i < n_splits; ++i) {
      // The training rows of a fold are the test rows of all the others: with 3 splits, fold 1
      // trains on tests[0] and tests[2]. Joining them breaks the row order, so they are sorted
      // afterwards; the test list keeps the order in which it was dealt.
      std::vector<uint64_t> train;
      for (uint64_t j = 0; j < n_splits; ++j)
        if (j != i) train.insert(train.end(), tests[j].begin(), tests[j].end());
      std::sort(train.begin(), train.end());
      Ref a = Ref::steal(index_list(train));
      Ref b = Ref::steal(index_list(tests[i]));
      // The list takes over the tuple, while the tuple holds its own references to both index
      // lists. If a later fold throws, the slots not yet filled are null, which a list accepts
      // when it is freed.
      PyList_SET_ITEM(out.get(), static_cast<Py_ssize_t>(i), py::check(PyTuple_Pack(2, a.get(), b.get())));
    }
    return out.release();
  });
}

PyObject* cross_val_score_body(Call& call) {
  return body([&] {
    // The converted arguments first, in signature order; the objects taken
    // as they are (estimator, x, y) are read after them.
    const uint64_t cv = call.u64("cv");
    const std::string scoring(call.text("scoring"));
    const uint64_t seed = call.u64("seed");
    const ScoredEstimator scored = read_estimator(call.arg("estimator"));
    require_known_estimator(scored.name);
    require_known_scoring(scoring);
    require_searchable(scored, {}, "param_grid");
    const ClassShape& shape = *scored.shape;
    const CvData d = read_cv_data(call, shape);
    const std::vector<ms::CvFold> folds = make_folds(d, cv, seed, shape, scoring);
    // The estimator as handed: an instance's parameters, else the defaults.
    const ms::ParamGrid grid{&shape, {}, {}, *scored.base};
    const std::vector<ms::FoldStats> stats = ms::search_fast_fold_eval(grid, folds);
    const uint64_t defaults[] = {0};
    return float_list(ms::score_on_folds(defaults, folds, stats, {&grid, scoring})[0]);
  });
}

PyObject* search_fit_body(Call& call) {
  return body([&] {
    SearchRecord& s = search_record(call.self());
    // Held for the whole fit, since the run functions below write their results into this record.
    py::WriteBorrow hold(call.self());
    // The estimator's parameters as they are now, as a refit of it would read them.
    const ScoredEstimator scored = read_estimator(s.handed.get());
    require_known_estimator(scored.name);
    const ms::ParamGrid grid = search_grid(s, scored);
    const std::optional<uint64_t> task_id = call.opt_u64("task_id");
    const CvData d = read_cv_data(call, *grid.shape);
    const uint64_t count = ms::grid_combination_count(ms::grid_value_counts(grid));
    // Candidates are chosen before the fingerprint and the folds, so a grid too large for memory
    // or an empty one is refused before that work starts.
    const std::vector<uint64_t> candidates = starting_candidates(s, count);
    if (candidates.empty())
      throw InputError("the search has no candidate: every parameter needs at least one value and the sample size "
                       "must be at least 1");
    const bool halving = s.kind == SearchKind::HalvingGrid || s.kind == SearchKind::HalvingRandom;
    const char* name = fit_name(s.kind);
    // The fingerprint decides whether stored progress belongs to this fit, so it must cover
    // everything that changes the scores: settings, data, grid and base parameters. Settings that
    // only some kinds use are added for those kinds alone, so a changed n_iter leaves a grid
    // search's fingerprint as it was. A new setting that affects results has to be added here too.
    cache::Fingerprint fp(name);
    fp.text(s.estimator).integer(s.cv).integer(s.seed);
    if (s.kind == SearchKind::Randomized) fp.integer(s.n_iter);
    if (halving) fp.integer(s.factor);
    if (s.kind == SearchKind::HalvingRandom) fp.integer(s.n_candidates);
    const linalg::MatrixView& x = d.x->view();
    fp.text(s.scoring).matrix({x.values, x.size()}, x.n_rows, x.n_cols);
    write_grid(fp, grid);
    write_y(fp, d);
    const uint64_t fingerprint = fp.finish();
    cache::run_guarded_fit(name, fingerprint, [&](cache::FitGuard& guard) {
      // A task id given by the caller wins over the guard's own; stored progress is looked up and
      // written under whichever is chosen.
      const uint64_t task = task_id.value_or(guard.task_id());
      const std::vector<ms::CvFold> folds = make_folds(d, s.cv, s.seed, *grid.shape, s.scoring);
      const ms::SearchContext ctx{&grid, s.scoring};
      if (halving)
        run_halving_search(s, grid, candidates, folds, ctx, task, fingerprint, count, d.x->view().n_rows);
      else
        run_scored_search(s, grid, candidates, folds, ctx, task, fingerprint, count);
    });
    return py::none();
  });
}

PyObject* parallel_cv_cls_body(Call& call) {
  return body([&] {
    const std::vector<ms::FoldIndices> folds = call.convert("folds", [](PyObject* o) {
      return py::convert_items<ms::FoldIndices>(o, [](PyObject* item) {
        // Only a real tuple of two is accepted, not a list, because the unchecked PyTuple_GET_ITEM
        // calls below depend on it.
        if (!PyTuple_Check(item) || PyTuple_GET_SIZE(item) != 2)
          py::raise_type_error("each fold must be a tuple (train indices, test indices)");
        auto indices = [](PyObject* seq) { return py::convert_items<uint64_t>(seq, py::to_u64); };
        return ms::FoldIndices{indices(PyTuple_GET_ITEM(item, 0)), indices(PyTuple_GET_ITEM(item, 1))};
      });
    });
    // Stops at the first fold that lacks rows and names it by its zero-based position; when both
    // parts are empty, the message speaks of the test rows.
    for (size_t f = 0; f < folds.size(); ++f)
      if (folds[f].train.empty() || folds[f].test.empty())
        throw InputError("folds[" + std::to_string(f) + "] has no " + (folds[f].test.empty() ? "test" : "training") +
                         " rows: every fold needs training rows and test rows");
    const double c = call.f64("c");
    const uint64_t max_iter = call.u64("max_iter");
    const double tol = call.f64("tol");
    const bool fit_intercept = call.flag("fit_intercept");
    const std::optional<uint64_t> task_id = call.opt_u64("task_id");
    // x and values are views into this object, so it has to stay alive until the last fold is
    // fitted.
    const XInput input(call.arg("x"));
    const linalg::MatrixView& x = input.view();
    const std::span<const double> values(x.values, x.size());
    const std::vector<int32_t> labels = model_labels(call.arg("y"));
    cache::Fingerprint fp("parallel_cv_cls");
    fp.real(c).integer(max_iter).real(tol).flag(fit_intercept).matrix(values, x.n_rows, x.n_cols).labels(labels);
    fp.integer(folds.size());
    for (const ms::FoldIndices& f : folds) {
      // The two sizes mark where training ends and testing begins. Without them, ([1, 2], [3]) and
      // ([1], [2, 3]) would both be written as 1, 2, 3.
      fp.integer(f.train.size()).integer(f.test.size());
      for (uint64_t i : f.train) fp.integer(i);
      for (uint64_t i : f.test) fp.integer(i);
    }
    const uint64_t fingerprint = fp.finish();
    // Created outside the try block so that the handler can still report the failure on it.
    cache::FitGuard guard("parallel_cv_cls", fingerprint);
    const uint64_t task = task_id.value_or(guard.task_id());
    cache::PartialState state;
    try {
      state = ms::search_resume_state(task, fingerprint);
      // Stored progress is used only if it has one score per completed fold and no more folds than
      // this call; otherwise everything starts again from fold 0.
      if (state.fold_scores.size() != state.completed_folds || state.completed_folds > folds.size()) state = {};
      // With all folds already scored, the stored scores are returned without fitting. An empty
      // folds list also enters here, but the loop does nothing and the result is an empty list.
      if (state.completed_folds < folds.size() || state.fold_scores.empty()) {
        // Resumes after the last finished fold: with 3 of 5 done it starts at f = 3 and reports
        // 0.8, then 1.0.
        for (size_t f = state.completed_folds; f < folds.size(); ++f) {
          sys::check_interrupt();
          // Folds are built one at a time and dropped at the end of each pass, so the rows of only
          // one fold are held at once.
          const std::vector<ms::CvFold> one =
              ms::cv_label_folds_from_indices(values, x.n_rows, x.n_cols, labels, {folds[f]});
          linear::LogisticModel m;
          m.C = c;
          m.max_iter = max_iter;
          m.tol = tol;
          m.fit_intercept = fit_intercept;
          linear::logistic_fit(m, one[0].train_view(), one[0].labels_train);
          const auto pred = linear::logistic_collect_class_predictions(m, one[0].test_view(), 0, one[0].n_test);
          state.fold_scores.push_back(ms::accuracy_of(one[0].labels_test, pred));
          // The score and the count change together before progress is reported, which keeps the
          // stored state acceptable to the length check above on a later resume.
          state.completed_folds = f + 1;
          cache::task_report_progress(task, state,
                                      static_cast<float>(static_cast<double>(state.completed_folds) /
                                                         static_cast<double>(folds.size())));
        }
        cache::fit_checkpoint_complete(task, state);
      }
      guard.complete(state);
    } catch (const std::exception& e) {
      // The failure is recorded first and the same exception then passed on, so the caller still
      // gets the original error.
      guard.fail(e.what());
      throw;
    }
    return float_list(state.fold_scores);
  });
}

}  // namespace zq::ml
