// Parameter lists of Python-facing callables, read from their text signatures,
// and the binder that matches a call's arguments against them.
#pragma once
#include "bindings/python/errors.hpp"
#include "bindings/python/python.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::py {

struct Parameter {
  std::string name;
  bool required = false;      // no default in the signature
  bool keyword_only = false;  // after a lone `*`
  std::string default_text;   // the default as written ("None", "\"line\"", "900", ...)
};

struct ArgumentSpec {
  std::string func_name;
  std::string class_name;  // empty for module functions
  std::vector<Parameter> params;  // positional ones first, then keyword-only
  uint32_t positional_count = 0;
  uint32_t positional_only_count = 0;
  uint32_t required_positional_count = 0;
  bool var_kwargs = false;  // a `**kwargs` parameter collects extra keywords
  CauseRule cause_rule = CauseRule::KeepOriginalCause;

  // "name()" or "Class.name()": how messages name the callable.
  std::string display_name() const;
  // Index of a parameter by name, or -1.
  int index_of(std::string_view name) const;
};

// Reads "(a, b=1, *, c=None, **kwargs)" (a leading `$self` is skipped).
ArgumentSpec parse_signature(std::string_view func_name, std::string_view class_name,
                             std::string_view signature, CauseRule rule);

// The outcome of binding: one borrowed object per parameter (null when not
// given) and the dict of extra keywords (a new reference, null when none).
struct BoundArguments {
  std::vector<PyObject*> slots;
  PyObject* extra_kwargs = nullptr;
  BoundArguments() = default;
  BoundArguments(const BoundArguments&) = delete;
  BoundArguments& operator=(const BoundArguments&) = delete;
  ~BoundArguments() { Py_XDECREF(extra_kwargs); }
};

// Fast-call form: positional vector, count, and the tuple of keyword names
// whose values follow the positional ones. Throws ErrorAlreadySet (TypeError).
void bind_fastcall(const ArgumentSpec& spec, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                   BoundArguments& out);
// Tuple-and-dict form; the keywords are taken in the dict's order.
void bind_tuple_dict(const ArgumentSpec& spec, PyObject* args, PyObject* kwargs, BoundArguments& out);

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'".
std::string quoted_name_list(const std::vector<std::string>& names);

}  // namespace zq::py
