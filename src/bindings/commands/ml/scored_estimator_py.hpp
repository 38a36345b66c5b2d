// The estimator argument of the searches and cross_val_score, read as what
// they score: its name, the parameters of the instance they were handed
// (the base of every candidate) and the names of the parameters it has.
#pragma once
#include "bindings/commands/ml/class_shape.hpp"
#include "bindings/python/python.hpp"
#include "ml/model_selection/grid_search/param_grid.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zq::ml {

struct ScoredEstimator {
  std::string name;
  // The instance's parameters as value texts; empty for a name or a class,
  // which keep the defaults.
  std::vector<model_selection::ParamText> base;
  // Every parameter the estimator has: its class's constructor parameters,
  // or the keys of get_params() for an object of another library.
  std::vector<std::string> parameters;
  // The instance's own values when it is one of this library's classes,
  // checked against the class's ranges before any fold.
  const ClassShape* shape = nullptr;
  std::optional<Params> params;
};

// A str names the estimator (any text), a class stands for its name, an
// instance for its class's name and its current parameters. Anything else:
// TypeError "estimator must be a string name or zavaroza estimator instance".
ScoredEstimator read_estimator(PyObject* estimator);

// Refuses, naming the argument, a grid key that is not a parameter of the
// estimator, and an instance parameter (one the grid does not replace)
// outside its range.
void require_searchable(const ScoredEstimator& scored, const std::vector<std::string>& grid_names,
                        const char* grid_arg);

// A parameter value as a grid value text: a number in its shortest form,
// "true"/"false", a word unchanged, "None".
std::string param_value_text(const ParamValue& v);

}  // namespace zq::ml
