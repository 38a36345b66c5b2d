// The Python side of the shared class shape: one record type per instance
// (parameters plus the family's learned state), the generic constructor, the
// common bodies (get_params, set_params, doc, score, __repr__) and the
// read-only parameter attributes.
//
// A family plugs its class in by filling the null bodies of the class's rows
// in class_shapes_py.cpp and keeping its learned state in the record:
//   auto& rec = ml::shaped(call.self());
//   auto& model = rec.learned_as<RidgeModel>();   // made on first use
//   double alpha = rec.params.real("alpha");
#pragma once
#include "ml/params/class_shape.hpp"
#include "bindings/python/class_builder.hpp"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq::ml {

// The learned state a family keeps in an instance.
struct LearnedState {
  virtual ~LearnedState() = default;
};

struct ShapedRecord : py::Record {
  const ClassShape* shape = nullptr;
  Params params;
  std::unique_ptr<LearnedState> learned;
  bool fitted = false;  // a fit has succeeded: the learned state is the model's
  // The class labels of the last fit, ascending, when some did not fit the
  // 32 bits the cores hold: the model then learned their ranks. Empty when
  // the model holds the labels themselves.
  std::vector<std::int64_t> class_values;
  // The column names of the DataFrame the last fit read, when all were str.
  std::optional<std::vector<std::string>> feature_names;

  template <class T>
  T& learned_as() {
    if (auto* have = dynamic_cast<T*>(learned.get())) return *have;
    auto made = std::make_unique<T>();
    T& ref = *made;
    learned = std::move(made);
    return ref;
  }
};

// A fit that builds a fresh learned state: the instance's current state is
// set aside for the scope, learned_as then makes a new one, and when the
// scope ends by an exception (a refusal, Ctrl-C) the old state comes back, so
// a failed or interrupted fit leaves the instance as it was. Opened after the
// instance is taken for exclusive use.
class RefitScope {
 public:
  explicit RefitScope(ShapedRecord& rec)
      : rec_(rec), kept_(std::move(rec.learned)), kept_classes_(rec.class_values), unwinding_(std::uncaught_exceptions()) {
    rec.class_values.clear();
  }
  ~RefitScope() {
    if (std::uncaught_exceptions() > unwinding_) {
      rec_.learned = std::move(kept_);
      rec_.class_values = std::move(kept_classes_);
    }
  }
  RefitScope(const RefitScope&) = delete;
  RefitScope& operator=(const RefitScope&) = delete;

 private:
  ShapedRecord& rec_;
  std::unique_ptr<LearnedState> kept_;
  std::vector<std::int64_t> kept_classes_;
  int unwinding_;
};

// Load-time registry of shapes by class name.
bool register_shape(const ClassShape& shape);
const ClassShape* find_shape(std::string_view class_name);

// The record of an instance of a shaped class (type-checked).
ShapedRecord& shaped(PyObject* self);

// Constructor for every shaped class row of the class table.
PyObject* shaped_construct(PyTypeObject* type, py::Call& call);

// Common bodies, for the class rows.
PyObject* get_params_body(py::Call& call);
PyObject* set_params_body(py::Call& call);
PyObject* ignore_params_body(py::Call& call);  // takes `_params` and changes nothing
PyObject* doc_body(py::Call& call);
PyObject* score_body(py::Call& call);  // accuracy or R² of the instance's own predict
PyObject* shape_repr_slot(PyObject* self);

// Methods that use the learned state refuse an instance that no fit has
// trained: "this Ridge is not fitted yet: call fit first" (ValueError).
void require_fitted(PyObject* self);
template <py::Body B>
PyObject* needs_fit(py::Call& call) {
  require_fitted(call.self());
  return B(call);
}
// Refuses a parameter outside its range or word list, or a relation between
// parameters the class cannot use (ValueError naming the parameter).
void require_valid_params(PyObject* self);
template <py::Body B>
PyObject* checks_params(py::Call& call) {
  require_valid_params(call.self());
  return B(call);
}
// A fit, partial_fit or fit_transform checks the parameters first and marks
// the instance trained once it succeeds.
template <py::Body B>
PyObject* marks_fitted(py::Call& call) {
  require_valid_params(call.self());
  PyObject* out = B(call);
  if (out != nullptr) shaped(call.self()).fitted = true;
  return out;
}

// Spells a word parameter as the family names it (an alias such as "log"
// becomes "log_loss") when its rule accepts the word; an unknown word stays
// as given, for fit and set_params to refuse by name.
template <class Spell>
void spell_word(ShapedRecord& rec, std::string_view name, Spell&& spell) {
  const size_t i = rec.params.index(name);
  if (param_refusal(rec.shape->params[i], rec.params.at(i)).empty())
    rec.params.at(i) = std::string(spell(std::get<std::string>(rec.params.at(i))));
}

PyObject* param_to_python(const ParamValue& v);
ParamValue param_from_python(ParamKind kind, PyObject* o);

// A value a door hands over, judged by its row: converted to the row's kind
// into `out` and checked against the row's rule. The refusal names the
// parameter as `name` and quotes the value as the caller gave it ('yes',
// None, True), or is "" when the row takes it.
std::string judge_param(const ParamRow& row, std::string_view name, PyObject* value, ParamValue& out);

// Read-only attribute of parameter I (shared use of the instance).
template <const ClassShape& S, size_t I>
PyObject* param_getter(PyObject* self) {
  ShapedRecord& rec = shaped(self);
  py::ReadBorrow hold(self);
  return param_to_python(rec.params.at(I));
}

// `feature_names_in_`: the column names of the DataFrame the last fit read
// (relations_py.cpp).
PyObject* feature_names_getter(PyObject* self);

// The getter rows of every parameter with an attribute, and of
// feature_names_in_, built once.
template <const ClassShape& S>
std::span<const py::GetterRow> param_getters() {
  static const std::vector<py::GetterRow> rows = []<size_t... I>(std::index_sequence<I...>) {
    std::vector<py::GetterRow> out;
    ((S.params[I].attribute != nullptr ? out.push_back({S.params[I].attribute, param_getter<S, I>}) : void()), ...);
    out.push_back({"feature_names_in_", feature_names_getter});
    return out;
  }(std::make_index_sequence<S.params.size()>{});
  return rows;
}

}  // namespace zq::ml

// Registers a shaped class: its shape, its method rows and its parameter
// attributes.
#define ZQ_SHAPED_CLASS(SHAPE, ROWS)                                                                     \
  constexpr ::zq::py::EntryTable SHAPE##_table{SHAPE.name, ::zq::py::CauseRule::ChainOriginal, ROWS};  \
  ::zq::py::ClassMembers SHAPE##_members{SHAPE.name, ::zq::py::method_defs<SHAPE##_table>,              \
                                         ::zq::ml::param_getters<SHAPE>(),                              \
                                         ::zq::py::unary_slot<::zq::ml::shape_repr_slot>};              \
  ZQ_REGISTER_CLASS_MEMBERS(SHAPE##_members);                                                           \
  [[maybe_unused]] const bool SHAPE##_registered = ::zq::ml::register_shape(SHAPE)
