// The Python shape of the four parameter searches: what a search holds from
// its construction (the estimator as handed, its name, the grid's own
// values, settings) and what its attributes show of the last fit's results. The model-selection family fills the `fit` rows
// in search_shape_py.cpp and stores its results in the record:
//   auto& s = ml::search_record(call.self());
//   s.best_score = ...; s.best_choice = positions of the best combination;
#pragma once
#include "bindings/python/class_builder.hpp"
#include "bindings/python/ref.hpp"
#include "ml/model_selection/grid_search/param_grid.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zq::ml {

struct ScoredEstimator;

enum class SearchKind { Grid, Randomized, HalvingGrid, HalvingRandom };

struct SearchRecord : py::Record {
  SearchKind kind = SearchKind::Grid;
  py::Ref handed;         // the estimator argument: a name, a class or an instance
  std::string estimator;  // its name
  std::vector<std::string> names;             // grid parameters, in the dict's order
  std::vector<std::vector<py::Ref>> objects;  // their candidates as given, judged when the search fits
  uint64_t cv = 5, seed = 42, n_iter = 10, factor = 3, n_candidates = 256;
  std::string scoring = "auto";

  // Results of the last fit.
  double best_score = -std::numeric_limits<double>::infinity();
  std::optional<std::vector<size_t>> best_choice;  // value positions of the best combination
  std::vector<double> mean_test_score, std_test_score;
  uint64_t n_iterations = 0;
};

SearchRecord& search_record(PyObject* self);
// The grid as the estimator's table holds it: every candidate converted to
// its parameter's kind and checked against its range or words, by the table
// that also judges the constructor's and set_params' values. Refused before
// any fold (ValueError naming the argument, the parameter and the value as
// given): a count of candidates below 1, a grid key that is not a parameter
// of the estimator, a candidate its parameter does not take, and an
// instance parameter outside its range. The estimator must be known.
model_selection::ParamGrid search_grid(const SearchRecord& s, const ScoredEstimator& scored);

PyObject* search_construct(PyTypeObject* type, py::Call& call);

// A str unchanged, else the name of the object's class.
std::string resolve_estimator_name(PyObject* estimator);
// ValueError listing the searchable estimators for any other name.
void require_known_estimator(std::string_view name);
// ValueError naming `scoring` and listing the supported names.
void require_known_scoring(std::string_view scoring);

PyObject* search_fit_body(py::Call& call);
PyObject* stratified_kfold_split_body(py::Call& call);

}  // namespace zq::ml
