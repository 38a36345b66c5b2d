/*
 * Moves failures between native code and Python. Raising sets the interpreter's error indicator
 * and then throws ErrorAlreadySet, so the details stay in the indicator and the interpreter lock
 * must be held throughout. The rethrow functions lift the pending exception out, build a
 * replacement of the same type with a longer message and put that back. Internal failures take
 * their own route, through a BaseException type made on first use.
 */
#include "bindings/python/errors.hpp"

#include "bindings/python/ref.hpp"

#include <cstdio>
#include <cstdlib>

namespace zq::py {

namespace {
// The pending exception as a normalised instance (its traceback attached);
// clears the error indicator.
PyObject* take_raised() {
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  PyErr_Fetch(&type, &value, &tb);
  // A fetched error may still be a bare type and message; normalising makes it a real instance,
  // which the callers need for its exact type and its text. The caller owns the returned
  // reference.
  PyErr_NormalizeException(&type, &value, &tb);
  if (tb != nullptr && value != nullptr) PyException_SetTraceback(value, tb);
  Py_XDECREF(type);
  Py_XDECREF(tb);
  return value;
}
// Sets an exception instance as the pending error (takes the reference).
void restore_raised(PyObject* exc) {
  // PyErr_Restore steals all three references, so the borrowed type needs one of its own; the
  // traceback getter already returns a new one, or null.
  PyObject* type = Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(exc)));
  PyObject* tb = PyException_GetTraceback(exc);
  PyErr_Restore(type, exc, tb);
}
}  // namespace

void raise(PyObject* type, std::string_view message) {
  PyObject* text = PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size()));
  if (text == nullptr) throw_current_error();
  PyErr_SetObject(type, text);
  Py_DECREF(text);
  throw ErrorAlreadySet{};
}

void raise_type_error(std::string_view message) { raise(PyExc_TypeError, message); }
void raise_value_error(std::string_view message) { raise(PyExc_ValueError, message); }

PyObject* internal_failure_type() {
  static PyObject* type = nullptr;
  // A failed creation leaves the pointer null with an error set, so the next call tries again.
  if (type == nullptr) {
    type = PyErr_NewExceptionWithDoc(
        "zavaroza.InternalFailure",
        "Raised when native code called from Python fails unexpectedly.\n\n"
        "Like SystemExit it derives from BaseException, so that it normally\n"
        "propagates to the top and ends the interpreter.",
        PyExc_BaseException, nullptr);
  }
  return type;
}

void throw_current_error() {
  if (!PyErr_Occurred()) {
    PyErr_SetString(PyExc_SystemError, "attempted to fetch exception but none was set");
    throw ErrorAlreadySet{};
  }
  PyObject* failure = internal_failure_type();
  if (failure != nullptr && PyErr_ExceptionMatches(failure)) {
    // An internal failure that came back through a Python callback: report it
    // and resume it as ours, with the same message.
    PyObject* exc = take_raised();
    // The text is read first, because restore_raised gives the reference away and PyErr_Print then
    // clears the error. From there on only the thrown InternalError carries the failure.
    std::string message = "internal failure";
    if (Ref text = Ref::steal(PyObject_Str(exc)); text) {
      if (const char* utf8 = PyUnicode_AsUTF8(text.get())) message = utf8;
    }
    PyErr_Clear();
    std::fputs("zavaroza: an internal failure reached native code through a Python call\n", stderr);
    restore_raised(exc);
    PyErr_Print();
    throw InternalError(message);
  }
  throw ErrorAlreadySet{};
}

void set_internal_failure(const char* message) noexcept {
  const char* text = (message != nullptr && *message != '\0') ? message : "internal failure in native code";
  std::fprintf(stderr, "zavaroza: internal failure: %s\n", text);
  PyObject* type = internal_failure_type();
  // Without the type there is no exception to hand to Python, and this noexcept function cannot
  // throw, so the process ends.
  if (type == nullptr) {
    std::fputs("panic in a function that cannot unwind\n", stderr);
    std::abort();
  }
  PyErr_SetString(type, text);
}

std::string type_qualname(PyObject* obj) {
  PyObject* name = PyType_GetQualName(Py_TYPE(obj));
  if (name == nullptr) {
    // This runs while another error's message is being built, so its own failure is cleared and a
    // fixed text stands in. A nested class gives its dotted name, such as Outer.Inner.
    PyErr_Clear();
    return "<failed to extract type name>";
  }
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(name, &size);
  std::string out = utf8 != nullptr ? std::string(utf8, static_cast<size_t>(size)) : "<failed to extract type name>";
  if (utf8 == nullptr) PyErr_Clear();
  Py_DECREF(name);
  return out;
}

std::string cannot_convert_message(PyObject* obj, std::string_view target) {
  std::string m = "'";
  m += type_qualname(obj);
  m += "' object cannot be converted to '";
  m += target;
  m += "'";
  return m;
}

namespace {
// Raises `replacement_type` with `message` in place of `original`, chained
// to it by `rule`, and throws.
[[noreturn]] void replace_raised(PyObject* original, PyObject* replacement_type, const std::string& message,
                                 CauseRule rule) {
  // Reading the original's text may have left an error of its own behind. This function owns
  // `original`: each path below either drops it or hands it over.
  PyErr_Clear();
  PyObject* text = PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size()));
  if (text == nullptr) {
    Py_DECREF(original);
    throw_current_error();
  }
  PyObject* replacement = PyObject_CallOneArg(replacement_type, text);
  Py_DECREF(text);
  if (replacement == nullptr) {
    Py_DECREF(original);
    throw_current_error();
  }
  // ChainOriginal acts like "raise new from original". Otherwise the replacement inherits the
  // original's own cause, possibly null, and the original drops out of the chain.
  if (rule == CauseRule::ChainOriginal) {
    PyException_SetCause(replacement, original);  // steals `original`
  } else {
    PyException_SetCause(replacement, PyException_GetCause(original));  // steals the cause
    Py_DECREF(original);
  }
  restore_raised(replacement);
  throw ErrorAlreadySet{};
}

std::string text_of(PyObject* exc) {
  std::string out;
  if (Ref text = Ref::steal(PyObject_Str(exc)); text) {
    Py_ssize_t size = 0;
    if (const char* utf8 = PyUnicode_AsUTF8AndSize(text.get(), &size)) out.assign(utf8, static_cast<size_t>(size));
  }
  return out;
}
}  // namespace

void rethrow_under_argument(std::string_view name, CauseRule rule) {
  if (!PyErr_Occurred()) throw_current_error();
  if (!PyErr_ExceptionMatches(PyExc_TypeError) && !PyErr_ExceptionMatches(PyExc_OverflowError))
    throw ErrorAlreadySet{};
  PyObject* original = take_raised();
  // Only an exception of exactly TypeError or OverflowError (a count out of
  // range) is renamed; subclasses pass unchanged.
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(original));
  // The match above also lets subclasses through, so the exact type is compared here. A TypeError
  // "'str' object cannot be interpreted as an integer" for k becomes "argument 'k': 'str' object
  // cannot be interpreted as an integer".
  if (type != PyExc_TypeError && type != PyExc_OverflowError) {
    restore_raised(original);
    throw ErrorAlreadySet{};
  }
  std::string message = "argument '";
  message += name;
  message += "': ";
  message += text_of(original);
  replace_raised(original, type, message, rule);
}

void rethrow_in_context(std::string_view prefix, std::string_view suffix) {
  if (!PyErr_Occurred()) throw_current_error();
  PyObject* original = take_raised();
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(original));
  // Exact types only, since the replacement is built from a single text: UnicodeDecodeError, a
  // ValueError subclass, takes five arguments and could not be made that way. It goes back
  // unchanged.
  if (type != PyExc_TypeError && type != PyExc_ValueError && type != PyExc_OverflowError) {
    restore_raised(original);
    throw ErrorAlreadySet{};
  }
  std::string message(prefix);
  message += text_of(original);
  message += suffix;
  replace_raised(original, type, message, CauseRule::ChainOriginal);
}

}  // namespace zq::py
