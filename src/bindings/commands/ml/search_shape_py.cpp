/*
 * Gives the four search classes their construction, attributes and repr, and StratifiedKFold its
 * methods. search_construct fills a SearchRecord with the estimator as handed and the grid's
 * candidates as plain Python objects; search_grid later converts those candidates by the
 * estimator's table. Keeping the objects lets the getters and the repr show the values as the user
 * wrote them. names and objects run in parallel, and a chosen combination is a list of positions
 * into them. The getters and the repr read the record under a read borrow.
 */
#include "bindings/commands/ml/search_shape_py.hpp"

#include "ml/params/class_shape.hpp"
#include "ml/model_selection/grid_search/param_grid.hpp"
#include "ml/model_selection/split/kfold_params.hpp"
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/scored_estimator_py.hpp"
#include "bindings/python/ref.hpp"

#include <algorithm>

namespace zq::ml {

using py::Call;
using py::Convention;
using py::Ref;

namespace {

// Keeps what follows the last dot: "a.b.GridSearchCV" gives "GridSearchCV", and a name without a
// dot stays whole. The view points into the type's own name, so it must not outlive the type.
std::string_view class_name_of(PyObject* self) {
  std::string_view name = Py_TYPE(self)->tp_name;
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

struct NamedSearch {
  std::string_view name;
  SearchKind kind;
};
// The class name picks the kind at construction; from then on the code asks the record's kind, not
// the name.
constexpr NamedSearch kSearches[] = {{"GridSearchCV", SearchKind::Grid},
                                     {"RandomizedSearchCV", SearchKind::Randomized},
                                     {"HalvingGridSearchCV", SearchKind::HalvingGrid},
                                     {"HalvingRandomSearchCV", SearchKind::HalvingRandom}};

SearchKind kind_named(std::string_view name) {
  for (const NamedSearch& s : kSearches)
    if (s.name == name) return s.kind;
  return SearchKind::Grid;
}

}  // namespace

std::string resolve_estimator_name(PyObject* o) {
  if (PyUnicode_Check(o)) return std::string(py::to_text(o));
  // The class is asked for through __class__, so an object that reports another class is named by
  // that one. A class passed in here would give its metaclass's name, which is why read_estimator
  // deals with classes before it calls this.
  Ref cls = Ref::steal(PyObject_GetAttrString(o, "__class__"));
  // After a failed first lookup the second is skipped, and the empty Ref leads to the TypeError
  // below.
  Ref name = cls ? Ref::steal(PyObject_GetAttrString(cls.get(), "__name__")) : Ref();
  if (!name || !PyUnicode_Check(name.get())) {
    PyErr_Clear();
    py::raise_type_error("estimator must be a string name or zavaroza estimator instance");
  }
  return std::string(py::to_text(name.get()));
}

namespace {

// Fills names and objects side by side, so names[p] always belongs to objects[p]. The candidates
// are kept unconverted, and their values are judged in search_grid.
void read_grid(SearchRecord& s, PyObject* grid) {
  py::to_dict(grid);
  PyObject *key, *candidates;
  Py_ssize_t pos = 0;
  while (PyDict_Next(grid, &pos, &key, &candidates)) {
    std::string name(py::to_text(key));
    std::vector<Ref> objects = py::convert_items<Ref>(candidates, [](PyObject* item) { return Ref::borrow(item); });
    s.names.push_back(std::move(name));
    s.objects.push_back(std::move(objects));
  }
}

// One count for each parameter: {'alpha': [0.1, 10], 'tol': [0.01]} gives {2, 1}.
std::vector<size_t> candidate_counts(const SearchRecord& s) {
  std::vector<size_t> counts;
  for (const auto& list : s.objects) counts.push_back(list.size());
  return counts;
}

PyObject* float_list(const std::vector<double>& v) {
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(v.size()))));
  // PyList_SET_ITEM takes over the new reference, so nothing is released here.
  for (size_t i = 0; i < v.size(); ++i) PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_float(v[i]));
  return list.release();
}

void set_item(PyObject* dict, const char* key, PyObject* value) {
  // PyDict_SetItemString adds its own reference, so the one passed in is dropped here, also when
  // the insertion fails and check_status throws.
  Ref owned = Ref::steal(value);
  py::check_status(PyDict_SetItemString(dict, key, owned.get()));
}

PyObject* best_score_getter(PyObject* self) {
  SearchRecord& s = search_record(self);
  py::ReadBorrow hold(self);
  // Minus infinity until a fit stores a score, as the record starts out.
  return py::new_float(s.best_score);
}

PyObject* best_params_getter(PyObject* self) {
  SearchRecord& s = search_record(self);
  py::ReadBorrow hold(self);
  Ref dict = Ref::steal(py::check(PyDict_New()));
  // An empty dict until a best combination is stored. Afterwards each entry of best_choice is a
  // position: with objects[0] = [0.1, 10], a choice of {1} gives 10.
  if (!s.best_choice) return dict.release();
  // The grid's own values, in the grid's order: 2.0 stays a float, 2 an int.
  for (size_t p = 0; p < s.names.size(); ++p)
    py::check_status(PyDict_SetItemString(dict.get(), s.names[p].c_str(), s.objects[p][(*s.best_choice)[p]].get()));
  return dict.release();
}

PyObject* cv_results_getter(PyObject* self) {
  SearchRecord& s = search_record(self);
  py::ReadBorrow hold(self);
  Ref dict = Ref::steal(py::check(PyDict_New()));
  set_item(dict.get(), "mean_test_score", float_list(s.mean_test_score));
  set_item(dict.get(), "std_test_score", float_list(s.std_test_score));
  // The other kind with this getter, Randomized, stops here with the two score lists.
  if (s.kind != SearchKind::Grid) return dict.release();
  // The combinations are worked out again from the counts, not read from the record, so "params"
  // is filled even before a fit, while the score lists are still empty. combos[c][p] is a position
  // in objects[p].
  const auto combos = model_selection::grid_combinations(candidate_counts(s));
  Ref params = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(combos.size()))));
  for (size_t c = 0; c < combos.size(); ++c) {
    Ref one = Ref::steal(py::check(PyDict_New()));
    for (size_t p = 0; p < s.names.size(); ++p)
      py::check_status(PyDict_SetItemString(one.get(), s.names[p].c_str(), s.objects[p][combos[c][p]].get()));
    // release() passes the dict's reference to the list. If an insertion above throws, the list is
    // freed with its later slots still null, which Python allows.
    PyList_SET_ITEM(params.get(), static_cast<Py_ssize_t>(c), one.release());
  }
  set_item(dict.get(), "params", params.release());
  // Ranks follow the mean scores alone; the standard deviations play no part.
  const std::vector<uint64_t> ranks = model_selection::ranks_by_mean(s.mean_test_score);
  Ref rank_list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(ranks.size()))));
  for (size_t i = 0; i < ranks.size(); ++i)
    PyList_SET_ITEM(rank_list.get(), static_cast<Py_ssize_t>(i), py::new_uint(ranks[i]));
  set_item(dict.get(), "rank_test_score", rank_list.release());
  return dict.release();
}

PyObject* n_iterations_getter(PyObject* self) {
  SearchRecord& s = search_record(self);
  py::ReadBorrow hold(self);
  return py::new_uint(s.n_iterations);
}

std::string repr_of(PyObject* o) {
  Ref text = Ref::steal(py::check(PyObject_Repr(o)));
  return std::string(py::to_text(text.get()));
}

// "GridSearchCV(estimator=Ridge(alpha=1), param_grid={'alpha': [0.1, 10]})":
// the estimator as handed (a class by its name), the grid's own values and
// the settings that differ from their defaults, in signature order. No
// module name: both modules show the same class.
PyObject* search_repr(PyObject* self) {
  SearchRecord& s = search_record(self);
  py::ReadBorrow hold(self);
  std::string out(class_name_of(self));
  out += "(estimator=";
  // A class would print as "<class ...>", so its name is written instead. A str goes through repr
  // and shows its quotes, as in estimator='Ridge'.
  out += PyType_Check(s.handed.get()) ? s.estimator : repr_of(s.handed.get());
  const bool grid = s.kind == SearchKind::Grid || s.kind == SearchKind::HalvingGrid;
  out += grid ? ", param_grid=" : ", param_distributions=";
  // The grid is rebuilt as a real dict of lists so that Python's own repr writes it, quotes and
  // number forms included.
  Ref dict = Ref::steal(py::check(PyDict_New()));
  for (size_t p = 0; p < s.names.size(); ++p) {
    Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(s.objects[p].size()))));
    // The record keeps its own reference: borrow adds one and release gives that one to the list.
    for (size_t i = 0; i < s.objects[p].size(); ++i)
      PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), Ref::borrow(s.objects[p][i].get()).release());
    py::check_status(PyDict_SetItemString(dict.get(), s.names[p].c_str(), list.get()));
  }
  out += repr_of(dict.get());
  // The fallbacks repeat the defaults of SearchRecord, so a default changed there must change here
  // too, or the repr hides a setting that differs. With cv 3 and seed 42, just ", cv=3" is added.
  auto setting = [&](const char* name, uint64_t value, uint64_t fallback) {
    if (value != fallback) out += std::string(", ") + name + "=" + std::to_string(value);
  };
  if (s.kind == SearchKind::Randomized) setting("n_iter", s.n_iter, 10);
  if (s.kind == SearchKind::HalvingRandom) setting("n_candidates", s.n_candidates, 256);
  setting("cv", s.cv, 5);
  if (s.kind == SearchKind::HalvingGrid || s.kind == SearchKind::HalvingRandom) setting("factor", s.factor, 3);
  setting("seed", s.seed, 42);
  // repr_of puts the quotes around the scoring name and escapes what needs it.
  if (s.scoring != "auto") {
    Ref scoring = Ref::steal(py::new_text(s.scoring));
    out += ", scoring=" + repr_of(scoring.get());
  }
  out += ")";
  return py::new_text(out);
}

// The four classes share one fit body and one signature; a separate row array and table lets each
// carry its own class name.
constexpr py::FunctionRow kGridSearchRows[] = {
    {"fit", Convention::FastCall, "($self, x, y, task_id=None)", search_fit_body}};
constexpr py::FunctionRow kRandomizedSearchRows[] = {
    {"fit", Convention::FastCall, "($self, x, y, task_id=None)", search_fit_body}};
constexpr py::FunctionRow kHalvingGridRows[] = {
    {"fit", Convention::FastCall, "($self, x, y, task_id=None)", search_fit_body}};
constexpr py::FunctionRow kHalvingRandomRows[] = {
    {"fit", Convention::FastCall, "($self, x, y, task_id=None)", search_fit_body}};
constexpr py::EntryTable kGridSearchTable{"GridSearchCV", py::CauseRule::ChainOriginal, kGridSearchRows};
constexpr py::EntryTable kRandomizedSearchTable{"RandomizedSearchCV", py::CauseRule::ChainOriginal,
                                                kRandomizedSearchRows};
constexpr py::EntryTable kHalvingGridTable{"HalvingGridSearchCV", py::CauseRule::ChainOriginal, kHalvingGridRows};
constexpr py::EntryTable kHalvingRandomTable{"HalvingRandomSearchCV", py::CauseRule::ChainOriginal,
                                             kHalvingRandomRows};

// Grid and Randomized show cv_results_, while the two halving kinds show n_iterations_ in its
// place.
constexpr py::GetterRow kScoredGetters[] = {
    {"best_score_", best_score_getter}, {"best_params_", best_params_getter}, {"cv_results_", cv_results_getter}};
constexpr py::GetterRow kHalvingGetters[] = {
    {"best_score_", best_score_getter}, {"best_params_", best_params_getter}, {"n_iterations_", n_iterations_getter}};

constexpr reprfunc kSearchRepr = py::unary_slot<search_repr>;
py::ClassMembers grid_members{"GridSearchCV", py::method_defs<kGridSearchTable>, kScoredGetters, kSearchRepr};
py::ClassMembers randomized_members{"RandomizedSearchCV", py::method_defs<kRandomizedSearchTable>, kScoredGetters,
                                    kSearchRepr};
py::ClassMembers halving_grid_members{"HalvingGridSearchCV", py::method_defs<kHalvingGridTable>, kHalvingGetters,
                                      kSearchRepr};
py::ClassMembers halving_random_members{"HalvingRandomSearchCV", py::method_defs<kHalvingRandomTable>,
                                        kHalvingGetters, kSearchRepr};
ZQ_REGISTER_CLASS_MEMBERS(grid_members);
ZQ_REGISTER_CLASS_MEMBERS(randomized_members);
ZQ_REGISTER_CLASS_MEMBERS(halving_grid_members);
ZQ_REGISTER_CLASS_MEMBERS(halving_random_members);

// StratifiedKFold: a shaped class.
PyObject* get_n_splits_body(Call& call) {
  // The three optional arguments are accepted but not read: the answer is the n_splits parameter,
  // whatever data is passed.
  ShapedRecord& rec = shaped(call.self());
  py::ReadBorrow hold(call.self());
  return py::new_uint(rec.params.count("n_splits"));
}

constexpr py::FunctionRow kKFoldRows[] = {
    {"split", Convention::FastCall, "($self, _x, y)", stratified_kfold_split_body},
    {"get_n_splits", Convention::FastCall, "($self, _x=None, _y=None, _groups=None)", get_n_splits_body}};
using model_selection::kKFoldShape;
ZQ_SHAPED_CLASS(kKFoldShape, kKFoldRows);

}  // namespace

SearchRecord& search_record(PyObject* self) { return py::record_as<SearchRecord>(self, class_name_of(self)); }

model_selection::ParamGrid search_grid(const SearchRecord& s, const ScoredEstimator& scored) {
  // The two counts are settings of the search and not in any estimator's table, so they get rows
  // of their own and are judged like parameters: 0 is refused and 1 is taken.
  static constexpr ParamRow kCandidates[] = {{"n_iter", ParamKind::Int, false, false, nullptr, at_least(1)},
                                             {"n_candidates", ParamKind::Int, false, false, nullptr, at_least(1)}};
  std::string refusal;
  // Just the count that belongs to the kind is judged. At most one of these two tests holds, so
  // the second cannot overwrite a refusal from the first.
  if (s.kind == SearchKind::Randomized) refusal = param_refusal(kCandidates[0], s.n_iter);
  if (s.kind == SearchKind::HalvingRandom) refusal = param_refusal(kCandidates[1], s.n_candidates);
  if (!refusal.empty()) py::raise_value_error(refusal);
  const bool grid = s.kind == SearchKind::Grid || s.kind == SearchKind::HalvingGrid;
  const char* grid_arg = grid ? "param_grid" : "param_distributions";
  // This must come before the loop. There a key missing from the table counts as another library's
  // parameter, so an unknown key would pass unnoticed.
  require_searchable(scored, s.names, grid_arg);
  // The base is read without a test, so the caller must pass an estimator that has one.
  // require_searchable does not ensure this, as it accepts an empty base.
  model_selection::ParamGrid out{scored.shape, s.names, {}, *scored.base};
  for (size_t p = 0; p < s.names.size(); ++p) {
    const std::optional<size_t> row = out.base.find(s.names[p]);
    // Holds one value for each candidate, in the same order, so a position chosen here also finds
    // the user's object in s.objects[p]. The reference stays good until the next parameter adds
    // its list.
    std::vector<ParamValue>& values = out.values.emplace_back();
    for (const Ref& candidate : s.objects[p]) {
      if (!row) {
        // A parameter of another library's estimator: counted, never read.
        Ref text = Ref::steal(py::check(PyObject_Str(candidate.get())));
        values.emplace_back(std::string(py::to_text(text.get())));
        continue;
      }
      // judge_param writes the converted value straight into the new slot. An empty refusal means
      // it was taken.
      ParamValue& value = values.emplace_back();
      if (refusal = judge_param(scored.shape->params[*row], s.names[p], candidate.get(), value); !refusal.empty())
        py::raise_value_error(std::string(grid_arg) + ": " + refusal);
    }
  }
  return out;
}

// Arguments are read in a fixed order, estimator, grid, then settings, so with several bad ones
// the first in that order is reported. The record belongs to the unique_ptr until the end, so an
// error on the way frees it along with its references.
PyObject* search_construct(PyTypeObject* type, Call& call) {
  std::string_view name = type->tp_name;
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  auto s = std::make_unique<SearchRecord>();
  s->kind = kind_named(name);
  PyObject* estimator = call.arg("estimator");
  // Just the name is kept from this reading, yet its checks already run here, so a refused value
  // in another library's estimator stops the construction. handed holds the object itself and not
  // its values, so search_repr asks it for its state at that time.
  s->estimator = read_estimator(estimator).name;
  require_known_estimator(s->estimator);
  s->handed = Ref::borrow(estimator);
  const bool grid = s->kind == SearchKind::Grid || s->kind == SearchKind::HalvingGrid;
  const char* grid_arg = grid ? "param_grid" : "param_distributions";
  call.convert(grid_arg, [&](PyObject* o) {
    read_grid(*s, o);
    return 0;
  });
  // Settings are asked for only by the kinds that have them; in the others the record's default
  // stays.
  if (s->kind == SearchKind::Randomized) s->n_iter = call.u64("n_iter");
  if (s->kind == SearchKind::HalvingRandom) s->n_candidates = call.u64("n_candidates");
  s->cv = call.u64("cv");
  // A factor of 0 or 1 becomes 2 without an error, and 3 stays 3. Dividing by 1 would never shrink
  // the set of candidates.
  if (s->kind == SearchKind::HalvingGrid || s->kind == SearchKind::HalvingRandom)
    s->factor = std::max<uint64_t>(call.u64("factor"), 2);
  s->seed = call.u64("seed");
  s->scoring = std::string(call.text("scoring"));
  require_known_scoring(s->scoring);
  return py::new_instance(type, std::move(s));
}

}  // namespace zq::ml
