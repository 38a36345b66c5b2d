/*
 * Turns the estimator argument of a search into a ScoredEstimator and checks a grid against it.
 * read_estimator sorts the object in a fixed order: a class, a str, an instance of one of the
 * shaped classes, then any other object, which is asked for get_params(). The base values are set
 * just when find_estimator knows the name, so a filled base implies a non-null shape.
 * require_searchable then relies on that result to refuse unknown grid keys and bad values among
 * the parameters the grid leaves alone.
 */
#include "bindings/commands/ml/scored_estimator_py.hpp"

#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/search_shape_py.hpp"
#include "bindings/python/convert.hpp"
#include "bindings/python/errors.hpp"
#include "bindings/python/ref.hpp"
#include "ml/model_selection/grid_search/estimator_table.hpp"

#include <algorithm>

namespace zq::ml {

namespace ms = model_selection;
using py::Ref;

namespace {

// The instance's record when it is one of this library's shaped classes.
ShapedRecord* shaped_instance(PyObject* o, std::string_view name) {
  // The name alone does not decide: a class of another library may carry the same name, so the
  // type must match as well before the object's record is read. Null sends the caller on to
  // read_foreign_params.
  const ClassShape* shape = find_shape(name);
  if (shape == nullptr || !PyObject_TypeCheck(o, py::type_object(shape->name))) return nullptr;
  return &shaped(o);
}

// A name or a class: the defaults the name gives.
void named(ScoredEstimator& scored) {
  // Two lookups that may disagree: parameter names come from find_shape, the base from
  // find_estimator. A shaped class that is not searchable gets names but no base, and an unknown
  // name gets neither.
  scored.shape = ms::find_estimator(scored.name);
  if (const ClassShape* shape = find_shape(scored.name))
    for (const ParamRow& row : shape->params) scored.parameters.emplace_back(row.name);
  if (scored.shape != nullptr) scored.base = ms::name_defaults(*scored.shape);
}

// Another library's estimator: its get_params(), when it has one. The
// values of the parameters the class's table has are judged by it; the
// others only name what a grid may set.
void read_foreign_params(ScoredEstimator& scored, PyObject* o) {
  Ref method = Ref::steal(PyObject_GetAttrString(o, "get_params"));
  if (!method) {
    // A missing get_params just means the name's defaults apply. Another exception, such as one
    // raised inside a property, goes on to the caller.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::ErrorAlreadySet();
    PyErr_Clear();
    named(scored);
    return;
  }
  scored.shape = ms::find_estimator(scored.name);
  // The base starts as the table's own Params, and each judged value is then written over its
  // slot. A parameter that get_params() leaves out keeps the value it has here.
  if (scored.shape != nullptr) scored.base = Params(*scored.shape);
  Ref params = Ref::steal(py::check(PyObject_CallNoArgs(method.get())));
  if (!PyDict_Check(params.get())) py::raise_type_error("estimator.get_params() must return a dict");
  PyObject *key, *value;
  Py_ssize_t pos = 0;
  while (PyDict_Next(params.get(), &pos, &key, &value)) {
    if (!PyUnicode_Check(key)) py::raise_type_error("estimator.get_params() must return a dict with str keys");
    std::string name(py::to_text(key));
    if (scored.base)
      if (const std::optional<size_t> i = scored.base->find(name)) {
        const ParamRow& row = scored.shape->params[*i];
        if (std::string refusal = judge_param(row, name, value, scored.base->at(*i)); !refusal.empty())
          py::raise_value_error("estimator: " + refusal);
      }
    scored.parameters.push_back(std::move(name));
  }
}

std::string quoted_list(const std::vector<std::string>& names) {
  // The views point into the names, which outlive this call.
  const std::vector<std::string_view> views(names.begin(), names.end());
  return ms::quoted_names_text(views);
}

}  // namespace

ScoredEstimator read_estimator(PyObject* o) {
  ScoredEstimator scored;
  if (PyType_Check(o)) {
    // A class keeps its defaults, as its name does.
    Ref name = Ref::steal(PyObject_GetAttrString(o, "__name__"));
    // A failed lookup leaves a Python error set, so it is cleared before the TypeError takes its
    // place.
    if (!name || !PyUnicode_Check(name.get())) {
      PyErr_Clear();
      py::raise_type_error("estimator must be a string name or zavaroza estimator instance");
    }
    scored.name = std::string(py::to_text(name.get()));
    named(scored);
    return scored;
  }
  scored.name = resolve_estimator_name(o);
  if (PyUnicode_Check(o)) {
    named(scored);
    return scored;
  }
  if (ShapedRecord* rec = shaped_instance(o, scored.name)) {
    // The record's values are read under the borrow, which lasts until the return.
    py::ReadBorrow hold(o);
    scored.shape = ms::find_estimator(scored.name);
    for (const ParamRow& row : rec->shape->params) scored.parameters.emplace_back(row.name);
    if (scored.shape != nullptr) scored.base = rec->params;
    return scored;
  }
  read_foreign_params(scored, o);
  return scored;
}

void require_searchable(const ScoredEstimator& scored, const std::vector<std::string>& grid_names, const char* grid_arg) {
  // This check runs even without a base, because the parameter names may be known when the table
  // is not.
  for (const std::string& key : grid_names)
    if (std::find(scored.parameters.begin(), scored.parameters.end(), key) == scored.parameters.end())
      py::raise_value_error(std::string(grid_arg) + ": \"" + key + "\" is not a parameter of " + scored.name +
                            (scored.parameters.empty() ? std::string(", which has none")
                                                     : "; its parameters are " + quoted_list(scored.parameters)));
  if (!scored.base) return;
  std::vector<size_t> kept;
  // Collects the table positions the grid does not set: with three parameters and a grid on the
  // middle one, kept is {0, 2}. The estimator's own value for a grid parameter is not judged,
  // since each candidate replaces it.
  for (size_t i = 0; i < scored.shape->params.size(); ++i)
    if (std::find(grid_names.begin(), grid_names.end(), scored.shape->params[i].name) == grid_names.end())
      kept.push_back(i);
  if (kept.empty()) return;
  if (const std::string refusal = params_refusal(*scored.shape, *scored.base, kept); !refusal.empty())
    py::raise_value_error("estimator: " + refusal);
}

}  // namespace zq::ml
