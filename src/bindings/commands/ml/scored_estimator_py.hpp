// The estimator argument of the searches and cross_val_score, read as what
// they score: its name, its class's table, the values every candidate starts
// from and the names of the parameters it has.
#pragma once
#include "bindings/python/python.hpp"
#include "ml/params/class_shape.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zq::ml {

struct ScoredEstimator {
  std::string name;
  // The searchable class of that name, or null (refused by name later).
  const ClassShape* shape = nullptr;
  // Every parameter the estimator has: its class's constructor parameters,
  // or the keys of get_params() for an object of another library.
  std::vector<std::string> parameters;
  // The values every candidate starts from, judged by the class's table: an
  // instance's own, or the defaults its name gives (a str or the class).
  std::optional<Params> base;
};

// A str names the estimator (any text), a class stands for its name, an
// instance for its class's name and its current parameters. Anything else:
// TypeError "estimator must be a string name or zavaroza estimator instance".
// A value of another library's instance that the table does not take is
// refused (ValueError naming `estimator` and the parameter).
ScoredEstimator read_estimator(PyObject* estimator);

// Refuses, naming the argument, a grid key that is not a parameter of the
// estimator, and an instance parameter (one the grid does not replace)
// outside its range.
void require_searchable(const ScoredEstimator& scored, const std::vector<std::string>& grid_names,
                        const char* grid_arg);

}  // namespace zq::ml
