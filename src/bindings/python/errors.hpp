// How failures travel inside the binding layer and how they leave it.
//
// Inside native code a Python exception that is already set is carried by
// throwing `ErrorAlreadySet`; anything else thrown (a broken invariant) is an
// internal failure and reaches Python as `InternalFailure`, a BaseException.
#pragma once
#include "bindings/python/python.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace zq::py {

// Thrown after the interpreter's error indicator has been set.
struct ErrorAlreadySet {};

// A broken invariant inside native code.
class InternalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets `type` with `message` and throws ErrorAlreadySet.
[[noreturn]] void raise(PyObject* type, std::string_view message);
[[noreturn]] void raise_type_error(std::string_view message);
[[noreturn]] void raise_value_error(std::string_view message);

// A C-level call reported failure: take the interpreter's error as ours.
// No error set gives SystemError; an InternalFailure met here resumes as an
// internal failure so native code can never swallow it.
[[noreturn]] void throw_current_error();

// Returns `o`, or throws the current error when it is null.
inline PyObject* check(PyObject* o) {
  if (o == nullptr) throw_current_error();
  return o;
}
inline int check_status(int status) {
  if (status < 0) throw_current_error();
  return status;
}

// The process-wide InternalFailure type, made on first use.
PyObject* internal_failure_type();

// Sets InternalFailure from a failure message (a generic text when empty),
// after reporting it on standard error.
void set_internal_failure(const char* message) noexcept;

// What the renamed TypeError of an argument takes as its __cause__: the chart
// functions keep the cause the first error had, the machine-learning functions
// chain the first error itself.
enum class CauseRule { KeepOriginalCause, ChainOriginal };

// Re-raises a pending TypeError or OverflowError as the same type with
// "argument '<name>': <message>"; any other pending error is left as it is.
[[noreturn]] void rethrow_under_argument(std::string_view name, CauseRule rule);
// Re-raises a pending TypeError, ValueError or OverflowError (exactly those
// types) as the same type with "<prefix><message><suffix>", the original
// chained as its cause; any other pending error is left as it is.
[[noreturn]] void rethrow_in_context(std::string_view prefix, std::string_view suffix = {});

// "'<type qualname>' object cannot be converted to '<target>'".
std::string cannot_convert_message(PyObject* obj, std::string_view target);

// Qualified type name of an object, or "<failed to extract type name>".
std::string type_qualname(PyObject* obj);

}  // namespace zq::py
