// The Python shape of the four parameter searches: what a search holds from
// its construction (the estimator as handed, its name, the grid as value
// texts beside the grid's own values, settings) and what its attributes show
// of the last fit's results. The model-selection family fills the `fit` rows
// in search_shape_py.cpp and stores its results in the record:
//   auto& s = ml::search_record(call.self());
//   s.best_score = ...; s.best_choice = positions of the best combination;
#pragma once
#include "bindings/python/class_builder.hpp"
#include "bindings/python/ref.hpp"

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
  std::vector<std::string> names;                // grid parameters, in the dict's order
  std::vector<std::vector<std::string>> values;  // their candidate value texts
  std::vector<std::vector<py::Ref>> objects;     // the candidates themselves, as the results show them
  uint64_t cv = 5, seed = 42, n_iter = 10, factor = 3, n_candidates = 256;
  std::string scoring = "auto";

  // Results of the last fit.
  double best_score = -std::numeric_limits<double>::infinity();
  std::optional<std::vector<size_t>> best_choice;  // value positions of the best combination
  std::vector<double> mean_test_score, std_test_score;
  uint64_t n_iterations = 0;
};

SearchRecord& search_record(PyObject* self);
// Refuses, before a search fits, a count of candidates below 1, a grid key
// that is not a parameter of the estimator, a grid value outside the range
// or words of the estimator's parameter and an instance parameter outside
// its range, naming the argument and the parameter.
void require_valid_search(const SearchRecord& s, const ScoredEstimator& scored);

// A grid candidate as stored: "true"/"false", a str unchanged, a number in
// its shortest plain form, anything else as str().
std::string candidate_text(PyObject* value);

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
