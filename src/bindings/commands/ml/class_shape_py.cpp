/*
 * Connects the shape data to Python objects. Shapes are registered in a list while the library
 * loads, and a constructor finds its own by the type's name. It fills a record with defaults and
 * then the given arguments, converted but not yet held to their rules; those are checked by
 * require_valid_params or when set_params stores new values. The shared method bodies then work on
 * that record, reading under a ReadBorrow and storing parameters under a WriteBorrow. Errors leave
 * as exceptions, except in judge_param, which returns its refusal as text.
 */
#include "bindings/commands/ml/class_shape_py.hpp"
#include "bindings/commands/ml/relations_py.hpp"

#include "bindings/commands/ml/estimator_body_py.hpp"
#include "bindings/commands/ml/extract_py.hpp"
#include "bindings/python/ref.hpp"
#include "ml/metrics/classification/scores.hpp"
#include "ml/metrics/regression/regression.hpp"

#include <cstring>
#include <string>

namespace zq::ml {

using py::Call;
using py::Ref;

namespace {

struct ShapeNode {
  const ClassShape* shape;
  ShapeNode* next;
};
// A plain pointer with a constant initial value is ready before dynamic initialization starts, so
// shapes can be registered from other source files' static initializers in whatever order those
// run.
ShapeNode* shapes_head = nullptr;  // filled during library load, single-threaded

// Reduces "package.module.Ridge" to "Ridge", the form in which shapes are registered. The view
// points into the type's own name and is valid as long as that is.
std::string_view class_name_of(PyObject* self) {
  std::string_view name = Py_TYPE(self)->tp_name;
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// For callers that cannot go on without a shape. A missing one is an error of the library, not of
// its user, hence InternalError.
const ClassShape& shape_named(std::string_view name) {
  const ClassShape* shape = find_shape(name);
  if (shape == nullptr) throw py::InternalError("no class shape for " + std::string(name));
  return *shape;
}

// Takes a tuple of exactly two numbers; a list or a bool element is refused. The size is checked
// first because PyTuple_GET_ITEM does no bounds check.
std::pair<double, double> read_pair(PyObject* o) {
  if (!PyTuple_Check(o)) py::raise_type_error(py::cannot_convert_message(o, "tuple"));
  if (PyTuple_GET_SIZE(o) != 2)
    py::raise_value_error("expected tuple of length 2, but got tuple of length " +
                          std::to_string(PyTuple_GET_SIZE(o)));
  return {py::to_f64_not_bool(PyTuple_GET_ITEM(o, 0)), py::to_f64_not_bool(PyTuple_GET_ITEM(o, 1))};
}

// The dict argument of set_params: a dict whose keys are all str (TypeError
// naming the argument otherwise).
PyObject* params_dict(Call& call, const char* name) {
  return call.convert(name, [](PyObject* o) {
    py::to_dict(o);
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(o, &pos, &key, &value))
      if (!PyUnicode_Check(key)) py::raise_type_error("keys must be str, not " + py::type_qualname(key));
    return o;
  });
}

// Refuses a key of set_params that names no parameter of the class.
void require_known_params(const ClassShape& shape, PyObject* params) {
  PyObject *key, *value;
  Py_ssize_t pos = 0;
  // Stops at the first unknown key in the dict's order. The message lists the valid names, or says
  // that the class has no parameters.
  while (PyDict_Next(params, &pos, &key, &value)) {
    const std::string_view name = py::to_text(key);
    bool known = false;
    for (const ParamRow& row : shape.params) known |= name == row.name;
    if (known) continue;
    std::vector<std::string> names;
    for (const ParamRow& row : shape.params) names.emplace_back(row.name);
    const std::string valid = names.empty() ? std::string(shape.name) + " has no parameters"
                                            : "valid parameters are " + py::quoted_name_list(names);
    py::raise_value_error("invalid parameter '" + std::string(name) + "' for " + shape.name + ": " + valid);
  }
}

}  // namespace

// The constructor stores values without applying their rules, so this is where a bad one is
// reported. It covers the relation between parameters as well.
void require_valid_params(PyObject* self) {
  const ShapedRecord& rec = shaped(self);
  if (std::string refusal = params_refusal(*rec.shape, rec.params); !refusal.empty()) py::raise_value_error(refusal);
}

// Keeps the address, not a copy, so the shape has to live as long as the library. The constant
// result lets a static variable's initializer make the call.
bool register_shape(const ClassShape& shape) {
  shapes_head = new ShapeNode{&shape, shapes_head};
  return true;
}

// New shapes go to the front of the list, so of two with the same name the later one is found.
// Null means that no such class is registered.
const ClassShape* find_shape(std::string_view class_name) {
  for (ShapeNode* n = shapes_head; n != nullptr; n = n->next)
    if (class_name == n->shape->name) return n->shape;
  return nullptr;
}

ShapedRecord& shaped(PyObject* self) {
  ShapedRecord& rec = py::record_as<ShapedRecord>(self, class_name_of(self));
  return rec;
}

void require_fitted(PyObject* self) {
  const ShapedRecord& rec = shaped(self);
  if (!rec.fitted) py::raise_value_error(std::string("this ") + rec.shape->name + " is not fitted yet: call fit first");
}

// Produces the same alternative for a kind as default_value does; the typed getters of Params and
// the comparison in set_params both depend on that. A failed conversion leaves as a Python error.
ParamValue param_from_python(ParamKind kind, PyObject* o) {
  // A number parameter refuses True and False as a flag parameter refuses 1.
  switch (kind) {
    case ParamKind::Int: return py::to_u64_not_bool(o);
    case ParamKind::Float: return py::to_f64_not_bool(o);
    case ParamKind::Bool: return py::to_flag(o);
    case ParamKind::Text: return std::string(py::to_text(o));
    case ParamKind::OptInt:
      if (o == Py_None) return std::optional<uint64_t>{};
      return std::optional<uint64_t>{py::to_u64_not_bool(o)};
    case ParamKind::FloatPair: return read_pair(o);
  }
  throw py::InternalError("unknown parameter kind");
}

namespace {

std::string repr_text(PyObject* o) {
  Ref text = Ref::steal(py::check(PyObject_Repr(o)));
  return std::string(py::to_text(text.get()));
}

// A value that converted, as the caller wrote it: a bool given for a number
// is quoted as the bool.
std::string shown_value(PyObject* o, const ParamValue& converted) {
  if (!std::holds_alternative<bool>(converted) && (PyBool_Check(o) || py::is_numpy_bool(o)))
    return py::check_status(PyObject_IsTrue(o)) ? "True" : "False";
  return quoted_value(converted);
}

}  // namespace

// Converts and checks one value without raising for a bad one: the refusal is returned, and ""
// means accepted. `out` is written only on acceptance, so the caller's old value survives a
// refusal.
std::string judge_param(const ParamRow& row, std::string_view name, PyObject* value, ParamValue& out) {
  ParamValue converted;
  try {
    converted = param_from_python(row.kind, value);
  } catch (const py::ErrorAlreadySet&) {
    // What the kind cannot take is named by what it takes; anything else
    // (an interrupt, an error raised by the object's own conversion) stands.
    if (!PyErr_ExceptionMatches(PyExc_TypeError) && !PyErr_ExceptionMatches(PyExc_ValueError) &&
        !PyErr_ExceptionMatches(PyExc_OverflowError))
      throw;
    // The refusal now travels as text, so the pending Python error must be cleared; otherwise it
    // would still be set when repr_text calls into Python.
    PyErr_Clear();
    return value_refusal(name, accepted_text(row), repr_text(value));
  }
  if (const std::string problem = rule_problem(row, converted); !problem.empty())
    return value_refusal(name, problem, shown_value(value, converted));
  out = std::move(converted);
  return "";
}

// Returns a new reference, which the caller owns.
PyObject* param_to_python(const ParamValue& v) {
  struct Visit {
    PyObject* operator()(uint64_t x) const { return py::new_uint(x); }
    PyObject* operator()(double x) const { return py::new_float(x); }
    PyObject* operator()(bool x) const { return py::new_bool(x); }
    PyObject* operator()(const std::string& x) const { return py::new_text(x); }
    PyObject* operator()(const std::optional<uint64_t>& x) const { return x ? py::new_uint(*x) : py::none(); }
    PyObject* operator()(const std::pair<double, double>& x) const {
      Ref a = Ref::steal(py::new_float(x.first));
      Ref b = Ref::steal(py::new_float(x.second));
      // PyTuple_Pack takes references of its own, so both Ref objects can still drop theirs on
      // return.
      return py::check(PyTuple_Pack(2, a.get(), b.get()));
    }
  };
  return std::visit(Visit{}, v);
}

// Starts from the signature's defaults and overwrites those whose argument was given. The record
// belongs to a unique_ptr until the instance takes it, so a conversion error on the way frees it.
PyObject* shaped_construct(PyTypeObject* type, Call& call) {
  std::string_view name = type->tp_name;
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
  const ClassShape& shape = shape_named(name);
  auto record = std::make_unique<ShapedRecord>();
  record->shape = &shape;
  record->params = Params(shape);
  for (size_t i = 0; i < shape.params.size(); ++i) {
    const ParamRow& row = shape.params[i];
    // An argument that was left out is null and keeps its default; an explicit None is an object
    // and goes through conversion.
    if (call.arg(row.name) == nullptr) continue;
    record->params.at(i) = call.convert(row.name, [&](PyObject* o) { return param_from_python(row.kind, o); });
  }
  return py::new_instance(type, std::move(record));
}

PyObject* get_params_body(Call& call) {
  ShapedRecord& rec = shaped(call.self());
  py::ReadBorrow hold(call.self());
  Ref dict = Ref::steal(py::check(PyDict_New()));
  for (size_t i = 0; i < rec.shape->params.size(); ++i) {
    const ParamRow& row = rec.shape->params[i];
    if (!row.get) continue;
    // PyDict_SetItemString does not take over the reference, so the Ref releases ours after the
    // value is stored.
    Ref value = Ref::steal(param_to_python(rec.params.at(i)));
    py::check_status(PyDict_SetItemString(dict.get(), row.name, value.get()));
  }
  return dict.release();
}

// Works in stages: names, conversion, rules, relation, then one store at the end. An error in an
// earlier stage leaves the instance as it was.
PyObject* set_params_body(Call& call) {
  ShapedRecord& rec = shaped(call.self());
  PyObject* params = params_dict(call, "params");
  require_known_params(*rec.shape, params);
  py::WriteBorrow hold(call.self());
  // Every given value is converted and checked before any is stored: a value
  // of the wrong type or outside its range fails the call, naming its
  // parameter, and changes nothing.
  std::vector<std::pair<size_t, ParamValue>> updates;
  for (size_t i = 0; i < rec.shape->params.size(); ++i) {
    const ParamRow& row = rec.shape->params[i];
    PyObject* value = PyDict_GetItemString(params, row.name);  // borrowed
    if (value == nullptr) continue;
    ParamValue converted;
    try {
      converted = param_from_python(row.kind, value);
    } catch (const py::ErrorAlreadySet&) {
      // Reports the failed conversion under the parameter's name, as the converter itself does not
      // know which key it was given.
      py::rethrow_under_argument(row.name, py::CauseRule::ChainOriginal);
    }
    // A key fixed at construction may come back unchanged (the dict of
    // get_params given back whole); a new value is refused by name.
    if (!row.set) {
      if (converted == rec.params.at(i)) continue;
      py::raise_value_error(std::string(row.name) + " cannot be changed by set_params: " + rec.shape->name +
                            " takes it only at construction");
    }
    updates.emplace_back(i, std::move(converted));
  }
  // New values go into a copy, so the relation judges them together with the unchanged ones. Two
  // ends of a range can thus move in one call, even where moving one alone would break the rule.
  Params changed = rec.params;
  for (auto& [i, value] : updates) {
    const ParamRow& row = rec.shape->params[i];
    if (const std::string problem = rule_problem(row, value); !problem.empty())
      py::raise_value_error(value_refusal(row.name, problem, shown_value(PyDict_GetItemString(params, row.name), value)));
    changed.at(i) = std::move(value);
  }
  // Skipped when nothing is new, so giving back unchanged fixed keys cannot fail on the relation.
  if (!updates.empty() && rec.shape->relation != nullptr)
    if (std::string refusal = rec.shape->relation(changed); !refusal.empty()) py::raise_value_error(refusal);
  rec.params = std::move(changed);
  return py::none();
}

// Checks the argument as set_params does, down to unknown names, but stores nothing and does not
// look at the values.
PyObject* ignore_params_body(Call& call) {
  ShapedRecord& rec = shaped(call.self());
  require_known_params(*rec.shape, params_dict(call, "_params"));
  return py::none();
}

PyObject* doc_body(Call& call) {
  ShapedRecord& rec = shaped(call.self());
  py::ReadBorrow hold(call.self());
  // The help lists what the class really has: its methods are asked of its type.
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(call.self()));
  const auto has = [type](const char* name) { return py::check_status(PyObject_HasAttrString(type, name)) == 1; };
  return py::new_text(shape_doc(*rec.shape, {has("predict_proba"), has("decision_function")}));
}

// Scores by accuracy for a classifier and by R^2 for the other kinds, always on what predict
// returns.
PyObject* score_body(Call& call) {
  ShapedRecord& rec = shaped(call.self());
  const bool classifier = rec.shape->kind == ShapeKind::Classifier;
  // Calls predict through Python's method lookup, so a subclass that overrides it is scored by its
  // own version. The borrow below begins only once this call has returned.
  Ref predictions = Ref::steal(py::check(PyObject_CallMethod(call.self(), "predict", "O", call.arg("x"))));
  py::ReadBorrow hold(call.self());
  if (classifier) {
    std::vector<int64_t> y = model_labels64(call.arg("y"));
    std::vector<int64_t> p = model_labels64(predictions.get(), "predictions");
    // The lengths have to be compared before the loop, which runs over y and uses the same index
    // for p.
    require_consistent_samples(p.size(), y.size());
    size_t equal = 0;
    for (size_t i = 0; i < y.size(); ++i) equal += y[i] == p[i];
    // Three matches out of four give 0.75. Empty input gives 0.0, where the division would be 0/0.
    return py::new_float(y.empty() ? 0.0 : static_cast<double>(equal) / static_cast<double>(y.size()));
  }
  std::vector<double> y = model_targets(call.arg("y"));
  std::vector<double> p = ml_extract_targets(predictions.get());
  require_consistent_samples(p.size(), y.size());
  return body([&] { return py::new_float(metrics::r2_score_core(y, p)); });
}

// Holds the read borrow while the current values are put into the shape's format.
PyObject* shape_repr_slot(PyObject* self) {
  ShapedRecord& rec = shaped(self);
  py::ReadBorrow hold(self);
  return py::new_text(shape_repr(*rec.shape, rec.params));
}

}  // namespace zq::ml
