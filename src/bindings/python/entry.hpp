// Entry points: the C functions the interpreter calls. Each binds the call's
// arguments against the row's text signature, runs the row's body and turns
// every outcome into a Python result or exception; nothing unwinds further.
#pragma once
#include "bindings/python/call.hpp"
#include "core/sys/interrupt.hpp"
#include "core/sys/memory_budget.hpp"
#include "core/sys/allocation_failure.hpp"

#include <array>
#include <new>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

namespace zq::py {

enum class Convention {
  NoArgs,     // METH_NOARGS
  FastCall,   // METH_FASTCALL | METH_KEYWORDS
  TupleDict,  // METH_VARARGS | METH_KEYWORDS (the chart builders)
  Class,      // not a function: a class added at this point of a member table
};

using Body = PyObject* (*)(Call&);

// One registration row. A row whose body is still null answers
// NotImplementedError("<name> is not implemented yet").
struct FunctionRow {
  const char* name;
  Convention convention;
  const char* signature;  // "(a, b=1)"; methods start with "$self"
  Body body;
  const char* help = nullptr;  // the docstring after the signature, or none
};

// A table of rows sharing one owner: a module (class_name null) or a class.
struct EntryTable {
  const char* class_name;
  CauseRule cause_rule;
  std::span<const FunctionRow> rows;
};

// Runs `f` (returning a new reference) and turns every C++ failure into the
// Python exception that stands for it.
template <class F>
PyObject* guarded(F&& f) noexcept {
  try {
    return f();
  } catch (const ErrorAlreadySet&) {
    return nullptr;
  } catch (const sys::Interrupted&) {  // the poll set the exception (KeyboardInterrupt)
    if (!PyErr_Occurred()) PyErr_SetNone(PyExc_KeyboardInterrupt);
    return nullptr;
  } catch (const MemoryRefused& e) {  // a size from the caller that memory cannot hold: the caller's error
    PyErr_SetString(PyExc_ValueError, e.what());
    return nullptr;
  } catch (const AllocationFailed& e) {  // an allocation that failed, with its byte count
    PyErr_SetString(PyExc_MemoryError, e.what());
    return nullptr;
  } catch (const std::bad_alloc&) {
    PyErr_SetString(PyExc_MemoryError, "not enough memory for the request");
    return nullptr;
  } catch (const std::exception& e) {
    set_internal_failure(e.what());
    return nullptr;
  } catch (...) {
    set_internal_failure(nullptr);
    return nullptr;
  }
}

// The name under which `source` was passed, or "an argument".
std::string refused_argument_name(const ArgumentSpec& spec, const BoundArguments& bound, const void* source);

// Raises MemoryError for an allocation that failed inside a call: the call,
// what its work holds (as the work named itself, else the largest array or
// list the caller passed) and the size of the request that failed, as in
// "plot: 10000000 points need about 800 MB, more than memory can give".
[[noreturn]] void raise_memory_error(const ArgumentSpec& spec, const BoundArguments& bound,
                                     const std::bad_alloc& failure);

// Runs a bound call's body; a refusal that points at an object the caller
// passed is raised as ValueError under the name of the argument holding it
// (a parameter, a keyword of **kwargs, or an item or value one level inside
// either), with the count of items it claimed. An allocation that fails is
// raised as MemoryError naming the call.
template <class F>
PyObject* run_bound(const ArgumentSpec& spec, const BoundArguments& bound, F&& body) {
  try {
    return body();
  } catch (const MemoryRefused& e) {
    if (e.source() == nullptr) throw;
    raise_value_error(too_many_items_message(refused_argument_name(spec, bound, e.source()), e.items()));
  } catch (const AllocationFailed& e) {
    raise_memory_error(spec, bound, e);
  } catch (const std::bad_alloc& e) {
    raise_memory_error(spec, bound, e);
  }
}

// Opens the per-call scope: drains reference drops queued by threads that did
// not hold the interpreter lock, and makes this thread the one whose long
// loops look for pending signals (Ctrl-C) while the call runs.
class CallScope {
 public:
  CallScope();
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  sys::InterruptScope interrupts_;
};

// The interrupt poll of Python calls: runs the interpreter's signal handlers
// (taking the interpreter lock if the call released it); true when one
// raised, its exception (KeyboardInterrupt for Ctrl-C) then being set.
bool python_signals_raised() noexcept;

// Queues a reference drop from a thread that may not hold the interpreter lock.
void defer_decref(PyObject* o);

[[noreturn]] void raise_not_implemented(const char* name);

// Documentation text of a row: name + signature + "\n--\n\n" and its help
// when it has one, kept for the life of the process.
const char* signature_doc(const char* name, const char* signature, const char* help = nullptr);

PyObject* run_row(const FunctionRow& row, const ArgumentSpec& spec, PyObject* self, PyObject* const* args,
                  Py_ssize_t nargs, PyObject* kwnames) noexcept;
PyObject* run_row_tuple(const FunctionRow& row, const ArgumentSpec& spec, PyObject* self, PyObject* args,
                        PyObject* kwargs) noexcept;

template <const EntryTable& T, size_t I>
const ArgumentSpec& row_spec() {
  static const ArgumentSpec spec = parse_signature(T.rows[I].name, T.class_name ? T.class_name : "",
                                                   T.rows[I].signature, T.cause_rule);
  return spec;
}

template <const EntryTable& T, size_t I>
PyObject* fastcall_entry(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return run_row(T.rows[I], row_spec<T, I>(), self, args, nargs, kwnames);
}

template <const EntryTable& T, size_t I>
PyObject* tuple_entry(PyObject* self, PyObject* args, PyObject* kwargs) {
  return run_row_tuple(T.rows[I], row_spec<T, I>(), self, args, kwargs);
}

template <const EntryTable& T, size_t I>
PyObject* noargs_entry(PyObject* self, PyObject*) {
  return run_row(T.rows[I], row_spec<T, I>(), self, nullptr, 0, nullptr);
}

template <const EntryTable& T, size_t I>
PyMethodDef method_def() {
  const FunctionRow& row = T.rows[I];
  PyMethodDef def{row.name, nullptr, 0, signature_doc(row.name, row.signature, row.help)};
  switch (row.convention) {
    case Convention::NoArgs:
      def.ml_meth = noargs_entry<T, I>;
      def.ml_flags = METH_NOARGS;
      break;
    case Convention::FastCall:
      def.ml_meth = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(fastcall_entry<T, I>));
      def.ml_flags = METH_FASTCALL | METH_KEYWORDS;
      break;
    case Convention::TupleDict:
      def.ml_meth = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(tuple_entry<T, I>));
      def.ml_flags = METH_VARARGS | METH_KEYWORDS;
      break;
    case Convention::Class:
      def.ml_doc = nullptr;
      break;
  }
  return def;
}

// The method descriptions of a whole table, one per row (class rows keep an
// empty entry), followed by the terminating zero row. Built once.
template <const EntryTable& T>
PyMethodDef* method_defs() {
  static auto defs = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<PyMethodDef, sizeof...(I) + 1>{method_def<T, I>()..., PyMethodDef{nullptr, nullptr, 0, nullptr}};
  }(std::make_index_sequence<T.rows.size()>{});
  return defs.data();
}

}  // namespace zq::py
