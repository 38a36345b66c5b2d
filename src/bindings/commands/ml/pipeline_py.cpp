// Pipeline: a fixed chain of (name, step) pairs whose Python methods are
// called by name. A step that lacks a method is passed over; any error a step
// raises reaches the caller.
#include "bindings/python/class_builder.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/ref.hpp"
#include "ml/metrics/moments.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq::ml {

using py::Call;
using py::Convention;
using py::Ref;

namespace {

// The order of the vector is the order in which data flows. Steps are held by reference and not
// copied, so fitting the pipeline changes the very objects the caller passed in. Names are kept as
// given, and duplicates are accepted.
struct PipelineRecord : py::Record {
  std::vector<std::pair<std::string, Ref>> steps;
};

PipelineRecord& pipeline(PyObject* self) { return py::record_as<PipelineRecord>(self, "Pipeline"); }

// Drops a pending error that only decides a fallback; an internal failure
// that came back through Python is never dropped.
void drop_error() {
  // An error must be pending when this is called, since the match reads it. The test has to come
  // before the clear, or an internal failure would be lost.
  if (PyErr_ExceptionMatches(py::internal_failure_type())) py::throw_current_error();
  PyErr_Clear();
}

// The bound method `name` of a step, or null when the step has none.
Ref method_of(PyObject* step, const char* name) {
  PyObject* m = PyObject_GetAttrString(step, name);
  if (m == nullptr) {
    // Only an AttributeError means that the method is absent. Anything else raised during the
    // lookup, such as a ValueError from a property, goes to the caller.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) py::throw_current_error();
    PyErr_Clear();
  }
  // A null m gives an empty Ref, which callers test as false.
  return Ref::steal(m);
}

Ref call_method(PyObject* step, const char* name, PyObject* x, PyObject* y = nullptr) {
  Ref m = method_of(step, name);
  if (!m) {
    // Lookup again so the step's own AttributeError is what the caller sees.
    Ref again = Ref::steal(py::check(PyObject_GetAttrString(step, name)));
    // Reached if the second lookup succeeds after all, as a step with a dynamic __getattr__ may
    // allow; the method found is then used.
    m = std::move(again);
  }
  PyObject* args[] = {x, y};
  // The count keeps a null y out of the call: the callee sees one argument, not a null second one.
  return Ref::steal(py::check(PyObject_Vectorcall(m.get(), args, y != nullptr ? 2 : 1, nullptr)));
}

// x after the transforms of steps [0, end); steps without `transform` pass x on.
Ref pass_through(const PipelineRecord& p, PyObject* x, size_t end) {
  // Holds a reference of its own, so an intermediate result lives until the next one replaces it.
  // With end at 0 the caller gets x itself back.
  Ref current = Ref::borrow(x);
  for (size_t i = 0; i < end; ++i) {
    Ref transform = method_of(p.steps[i].second.get(), "transform");
    if (!transform) continue;
    // The result of one step is the input of the next: with three steps and end at 2, x goes
    // through step 0, then step 1, and step 2 is left alone.
    current = Ref::steal(py::check(PyObject_CallOneArg(transform.get(), current.get())));
  }
  return current;
}

// Whether `fn` cannot take two positional arguments, by its signature. An
// unknown signature counts as able.
bool refuses_two_arguments(PyObject* fn, PyObject* x, PyObject* y) {
  Ref inspect = Ref::steal(PyImport_ImportModule("inspect"));
  // Signature lookup fails for some callables written in C. That error is dropped and the answer
  // is false, so the caller keeps the TypeError it already had.
  Ref sig = inspect ? Ref::steal(PyObject_CallMethod(inspect.get(), "signature", "O", fn)) : Ref();
  if (!sig) {
    drop_error();
    return false;
  }
  // bind checks the arguments against the signature without running the function. For fit(self, X)
  // the bound method has one free parameter and bind raises TypeError; for fit(self, X, y=None) it
  // succeeds.
  Ref bound = Ref::steal(PyObject_CallMethod(sig.get(), "bind", "OO", x, y));
  if (bound) return false;
  // Must be read before drop_error clears the exception it looks at.
  const bool refused = PyErr_ExceptionMatches(PyExc_TypeError);
  drop_error();
  return refused;
}

void fit_steps(const PipelineRecord& p, PyObject* x, PyObject* y) {
  // Fitting an empty pipeline does nothing and is not an error. The return also protects the
  // size() - 1 below from wrapping around.
  if (p.steps.empty()) return;
  Ref current = Ref::borrow(x);
  const size_t last = p.steps.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    PyObject* step = p.steps[i].second.get();
    // Steps before the last are fitted on the data alone, even when y is given. The fit must come
    // before the transform, which relies on what was just learned, and both see the same input.
    if (Ref fit = method_of(step, "fit")) Ref done = Ref::steal(py::check(PyObject_CallOneArg(fit.get(), current.get())));
    if (Ref transform = method_of(step, "transform"))
      current = Ref::steal(py::check(PyObject_CallOneArg(transform.get(), current.get())));
  }
  // The last step is fitted but not transformed here. If it has no fit, the earlier steps stay
  // fitted and the call still succeeds.
  Ref fit = method_of(p.steps[last].second.get(), "fit");
  if (!fit) return;
  if (y == nullptr) {
    Ref done = Ref::steal(py::check(PyObject_CallOneArg(fit.get(), current.get())));
    return;
  }
  PyObject* args[] = {current.get(), y};
  // The result is deliberately left unchecked, because a failure is sorted out below instead of
  // being thrown at once.
  Ref done = Ref::steal(PyObject_Vectorcall(fit.get(), args, 2, nullptr));
  if (done) return;
  // A fit that takes only x (an unsupervised last step) is fitted on x alone;
  // every other failure is the step's own and propagates.
  if (!PyErr_ExceptionMatches(PyExc_TypeError)) py::throw_current_error();
  PyObject *type, *value, *tb;
  // Takes the error out of the interpreter, since refuses_two_arguments runs Python code and that
  // must not start with an exception set. The three references now belong to this function: they
  // are either given back by PyErr_Restore or released below.
  PyErr_Fetch(&type, &value, &tb);
  // A TypeError can also come from inside a fit that does accept y, for example over a bad value
  // in X. Retrying without y would hide that, so the signature decides and not the exception
  // alone.
  if (!refuses_two_arguments(fit.get(), current.get(), y)) {
    PyErr_Restore(type, value, tb);
    py::throw_current_error();
  }
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(tb);
  Ref alone = Ref::steal(py::check(PyObject_CallOneArg(fit.get(), current.get())));
}

PyObject* last_step_call(const PipelineRecord& p, PyObject* x, const char* name) {
  // An empty pipeline hands its input back unchanged, so predict on it returns x. The caller owns
  // the new reference.
  if (p.steps.empty()) return Py_NewRef(x);
  // Stops before the last step, whose transform is not applied even if it has one; that step gets
  // the named call instead.
  Ref passed = pass_through(p, x, p.steps.size() - 1);
  return call_method(p.steps.back().second.get(), name, passed.get()).release();
}

PyObject* transform_steps(const PipelineRecord& p, PyObject* x) {
  // Unlike last_step_call this includes the last step. A last step without transform is passed
  // over, so the result is then its input.
  return pass_through(p, x, p.steps.size()).release();
}

// A float sequence, or empty when the object cannot be read as one.
std::vector<double> floats_or_empty(PyObject* o) {
  // An object that can't be read and one that is truly empty give the same result, and
  // fallback_score treats both as nothing to compare.
  try {
    return py::to_f64_sequence(o);
  } catch (const py::ErrorAlreadySet&) {
    drop_error();
    return {};
  }
}

// Predictions of whole-number type (integer arrays, ints) are class labels.
bool integral_predictions(PyObject* pred) {
  if (py::is_ndarray(pred)) {
    // For an array the dtype alone decides: signed, unsigned and boolean kinds count as labels. An
    // array of 1.0 and 0.0 does not.
    const char kind = PyArray_DESCR(reinterpret_cast<PyArrayObject*>(pred))->kind;
    return kind == 'i' || kind == 'u' || kind == 'b';
  }
  // A str is a sequence too, so it has to be ruled out before the items are read.
  if (PyUnicode_Check(pred) || !PySequence_Check(pred)) return false;
  Ref it = Ref::steal(PyObject_GetIter(pred));
  if (!it) {
    drop_error();
    return false;
  }
  bool any = false;
  while (Ref item = Ref::steal(PyIter_Next(it.get()))) {
    // One item that isn't a whole number settles it: [1, 0, 2] counts as labels, [1, 0.5] does
    // not. An empty sequence leaves any false and so doesn't count either.
    if (PyFloat_Check(item.get()) || !PyIndex_Check(item.get())) return false;
    any = true;
  }
  // PyIter_Next returns null both at the end and on an error, so the loop can't tell them apart
  // and the error is looked for here.
  if (PyErr_Occurred()) drop_error();
  return any;
}

double fallback_score(PyObject* y, PyObject* pred) {
  std::vector<double> t = floats_or_empty(y);
  std::vector<double> p = floats_or_empty(pred);
  // Unreadable, empty or unequally long inputs score 0.0 without raising. The check also keeps n
  // above zero for the division below.
  if (t.empty() || t.size() != p.size()) return 0.0;
  const size_t n = t.size();
  // The type of the predictions picks the measure, not that of y: whole-number predictions give
  // accuracy, others the coefficient of determination.
  if (integral_predictions(pred)) {
    size_t hits = 0;
    // Labels were converted to doubles, so they are compared within a small tolerance. With t = 1,
    // 0, 2, 2 and p = 1, 1, 2, 2 there are 3 hits and the score is 0.75.
    for (size_t i = 0; i < n; ++i) hits += std::fabs(t[i] - p[i]) < 1e-9;
    return static_cast<double>(hits) / static_cast<double>(n);
  }
  return metrics::coefficient_of_determination(t, p);
}

PyObject* score_steps(const PipelineRecord& p, PyObject* x, PyObject* y) {
  if (p.steps.empty()) return py::new_float(0.0);
  Ref passed = pass_through(p, x, p.steps.size() - 1);
  PyObject* last = p.steps.back().second.get();
  // The step's own score wins if it has one. Otherwise its predictions are rated here, and a step
  // with neither method raises the AttributeError for predict.
  if (Ref score = method_of(last, "score")) {
    PyObject* args[] = {passed.get(), y};
    Ref result = Ref::steal(py::check(PyObject_Vectorcall(score.get(), args, 2, nullptr)));
    // Goes through a C double, so the caller gets a Python float even if the step returned another
    // numeric type.
    return py::new_float(py::to_f64(result.get()));
  }
  Ref pred = call_method(last, "predict", passed.get());
  return py::new_float(fallback_score(y, pred.get()));
}

// `y` of fit: absent when not given or None.
PyObject* optional_y(Call& call) { return call.object("y"); }

PyObject* fit(Call& call) {
  PipelineRecord& p = pipeline(call.self());
  // The borrow has to be a named local, so that it lasts until the function returns; the steps run
  // Python code all that time. Methods that fit take the write borrow, those that just query take
  // the read borrow.
  py::WriteBorrow hold(call.self());
  fit_steps(p, call.arg("x"), optional_y(call));
  // Returns None and not the pipeline, so a call can't be chained onto fit.
  return py::none();
}

PyObject* predict(Call& call) {
  PipelineRecord& p = pipeline(call.self());
  py::ReadBorrow hold(call.self());
  return last_step_call(p, call.arg("x"), "predict");
}

PyObject* transform(Call& call) {
  PipelineRecord& p = pipeline(call.self());
  py::ReadBorrow hold(call.self());
  return transform_steps(p, call.arg("x"));
}

PyObject* predict_proba(Call& call) {
  // A last step without predict_proba ends in an AttributeError that names the method, raised by
  // call_method.
  PipelineRecord& p = pipeline(call.self());
  py::ReadBorrow hold(call.self());
  return last_step_call(p, call.arg("x"), "predict_proba");
}

PyObject* decision_function(Call& call) {
  PipelineRecord& p = pipeline(call.self());
  py::ReadBorrow hold(call.self());
  return last_step_call(p, call.arg("x"), "decision_function");
}

PyObject* score(Call& call) {
  PipelineRecord& p = pipeline(call.self());
  py::ReadBorrow hold(call.self());
  return score_steps(p, call.arg("x"), call.arg("y"));
}

PyObject* fit_predict(Call& call) {
  PipelineRecord& p = pipeline(call.self());
  // One write borrow covers both halves, so the pipeline isn't released between learning and
  // predicting.
  py::WriteBorrow hold(call.self());
  fit_steps(p, call.arg("x"), optional_y(call));
  // The data passes through the earlier steps again: with three steps, the transforms of the first
  // two run twice. A fit_predict of the last step's own is not used.
  return last_step_call(p, call.arg("x"), "predict");
}

PyObject* fit_transform(Call& call) {
  PipelineRecord& p = pipeline(call.self());
  py::WriteBorrow hold(call.self());
  fit_steps(p, call.arg("x"), optional_y(call));
  // Starts again from the original x. The earlier transforms run a second time and the last one
  // runs here for the first time.
  return transform_steps(p, call.arg("x"));
}

PyObject* step_names(PyObject* self) {
  PipelineRecord& p = pipeline(self);
  py::ReadBorrow hold(self);
  // Ref owns the list while it is being filled, so an exception part way releases it.
  // PyList_SET_ITEM takes over each new string, which therefore needs no release here.
  Ref list = Ref::steal(py::check(PyList_New(static_cast<Py_ssize_t>(p.steps.size()))));
  for (size_t i = 0; i < p.steps.size(); ++i)
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), py::new_text(p.steps[i].first));
  return list.release();
}

bool is_combining_mark(Py_UCS4 ch) {
  Ref data = Ref::steal(PyImport_ImportModule("unicodedata"));
  Ref text = Ref::steal(PyUnicode_FromOrdinal(static_cast<int>(ch)));
  Ref category = data && text ? Ref::steal(PyObject_CallMethod(data.get(), "category", "O", text.get())) : Ref();
  if (!category) {
    drop_error();
    return false;
  }
  const char* c = PyUnicode_AsUTF8(category.get());
  // Accepts the categories Mn and Me and leaves out Mc. The acute accent U+0301 is Mn and counts;
  // the spacing sign U+0903 is Mc and does not.
  return c != nullptr && c[0] == 'M' && (c[1] == 'n' || c[1] == 'e');
}

// A step name in double quotes with backslash escapes.
void push_quoted(std::string& out, const std::string& name) {
  // Decoded first so that the loop walks characters and not bytes: an accented letter may take two
  // bytes in UTF-8 but has to be judged as one.
  Ref text = Ref::steal(py::check(PyUnicode_DecodeUTF8(name.data(), static_cast<Py_ssize_t>(name.size()), "strict")));
  const Py_ssize_t len = PyUnicode_GetLength(text.get());
  out += '"';
  for (Py_ssize_t i = 0; i < len; ++i) {
    const Py_UCS4 ch = PyUnicode_ReadChar(text.get(), i);
    // Each continue belongs to the for loop and moves on to the next character; the break in
    // default merely leaves the switch for the general handling below.
    switch (ch) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\0': out += "\\0"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      default: break;
    }
    // A combining mark is escaped just in first place, where it would merge with the opening
    // quote. Later it belongs to the character before it and is written as it is.
    if ((ch != ' ' && !Py_UNICODE_ISPRINTABLE(ch)) || (i == 0 && is_combining_mark(ch))) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(ch));
      out += buf;
      continue;
    }
    Ref one = Ref::steal(py::check(PyUnicode_FromOrdinal(static_cast<int>(ch))));
    Py_ssize_t size = 0;
    // The bytes belong to the string object, so `one` must stay alive until append has copied
    // them.
    const char* utf8 = PyUnicode_AsUTF8AndSize(one.get(), &size);
    if (utf8 == nullptr) py::throw_current_error();
    out.append(utf8, static_cast<size_t>(size));
  }
  out += '"';
}

// Shows the names and not the step objects, so printing a pipeline never calls a step's own repr.
// Two steps give Pipeline(steps=["scale", "knn"]).
PyObject* repr(PyObject* self) {
  PipelineRecord& p = pipeline(self);
  py::ReadBorrow hold(self);
  std::string out = "Pipeline(steps=[";
  for (size_t i = 0; i < p.steps.size(); ++i) {
    if (i > 0) out += ", ";
    push_quoted(out, p.steps[i].first);
  }
  out += "])";
  return py::new_text(out);
}

std::vector<std::pair<std::string, Ref>> read_steps(PyObject* steps) {
  return py::convert_items<std::pair<std::string, Ref>>(steps, [](PyObject* item) {
    // The PyTuple macros below check nothing, so item has to be known as a tuple from here on. The
    // result is not needed, because item itself is used afterwards.
    py::to_tuple(item);
    const Py_ssize_t n = PyTuple_GET_SIZE(item);
    if (n != 2)
      py::raise_value_error("expected tuple of length 2, but got tuple of length " + std::to_string(n));
    std::string name(py::to_text(PyTuple_GET_ITEM(item, 0)));
    PyObject* step = PyTuple_GET_ITEM(item, 1);
    // A step that can neither learn, transform nor predict would be passed
    // over in silence, and the pipeline would fail only when used. None and
    // "passthrough" say so on purpose.
    const bool passthrough = step == Py_None || (PyUnicode_Check(step) && PyUnicode_CompareWithASCIIString(step, "passthrough") == 0);
    // Any one of the three methods is enough, and it is looked up by name without being called.
    // The pair ("a", 5) fails with "step 'a' is 5 (int), which is not an estimator" and the rest
    // of the message.
    if (!passthrough && !PyObject_HasAttrString(step, "fit") && !PyObject_HasAttrString(step, "transform") &&
        !PyObject_HasAttrString(step, "predict")) {
      Ref text = Ref::steal(PyObject_Repr(step));
      const char* shown = text ? PyUnicode_AsUTF8(text.get()) : nullptr;
      // If the step's repr failed, its error is cleared so that the TypeError below is raised with
      // nothing pending, and the message says "an object" instead.
      if (shown == nullptr) PyErr_Clear();
      py::raise_type_error("step '" + name + "' is " + (shown ? std::string(shown) : std::string("an object")) + " (" +
                           Py_TYPE(step)->tp_name +
                           "), which is not an estimator: every step needs a fit, transform or predict method");
    }
    // The Ref keeps the step alive after the caller's tuple and list are gone.
    return std::pair<std::string, Ref>(std::move(name), Ref::borrow(step));
  });
}

// The parameter names in these signatures are the ones the bodies ask for with call.arg and
// call.object, so both must be changed together. y may be left out when fitting but not when
// scoring.
constexpr py::FunctionRow kPipelineMethods[] = {
    {"fit", Convention::FastCall, "($self, x, y=None)", fit},
    {"predict", Convention::FastCall, "($self, x)", predict},
    {"transform", Convention::FastCall, "($self, x)", transform},
    {"predict_proba", Convention::FastCall, "($self, x)", predict_proba},
    {"decision_function", Convention::FastCall, "($self, x)", decision_function},
    {"score", Convention::FastCall, "($self, x, y)", score},
    {"fit_predict", Convention::FastCall, "($self, x, y=None)", fit_predict},
    {"fit_transform", Convention::FastCall, "($self, x, y=None)", fit_transform},
};
constexpr py::EntryTable kPipelineTable{"Pipeline", py::CauseRule::KeepOriginalCause, kPipelineMethods};
constexpr py::GetterRow kPipelineGetters[] = {{"step_names", step_names}};

// Pipeline brings its own method table and a repr, where the estimator classes leave the table
// null.
py::ClassMembers pipeline_members{"Pipeline", py::method_defs<kPipelineTable>, kPipelineGetters,
                                  py::unary_slot<repr>};
ZQ_REGISTER_CLASS_MEMBERS(pipeline_members);

}  // namespace

// Constructor of the class row "Pipeline".
PyObject* pipeline_construct(PyTypeObject* type, Call& call) {
  auto record = std::make_unique<PipelineRecord>();
  // The steps are read and checked before any Python instance exists. If one is rejected, the
  // exception frees the record and no half-built pipeline is left behind.
  record->steps = call.convert("steps", read_steps);
  // Ownership of the record moves to the new instance, so it must not be used here afterwards.
  return py::new_instance(type, std::move(record));
}

}  // namespace zq::ml
