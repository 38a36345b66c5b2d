/*
 * Turns a text signature into an ArgumentSpec and matches the arguments of a call against it.
 * parse_signature cuts the parameter list into parts and counts the positional, positional-only
 * and leading required ones; the binders rely on those counts and on positional parameters coming
 * first in params. Both binders work in the same order: positional arguments fill slots by index,
 * place_keyword fills slots by name, and finish reports what is still missing or misplaced.
 * Arguments that do not fit raise a Python TypeError, while a malformed signature is an
 * InternalError.
 */
#include "bindings/python/argument_spec.hpp"

#include "bindings/python/ref.hpp"

namespace zq::py {

std::string ArgumentSpec::display_name() const {
  std::string out;
  if (!class_name.empty()) {
    out += class_name;
    out += '.';
  }
  out += func_name;
  out += "()";
  return out;
}

int ArgumentSpec::index_of(std::string_view name) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Splits the inside of the parentheses at commas outside quotes and brackets.
std::vector<std::string_view> split_parameters(std::string_view inner) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    char c = inner[i];
    if (quote != 0) {
      // A backslash inside quotes also skips the character after it, so an escaped quote does not
      // end the string.
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(trim(inner.substr(start, i - start)));
      start = i + 1;
    }
  }
  std::string_view last = trim(inner.substr(start));
  // An empty tail is dropped, so "()" gives no parameters and a trailing comma adds none.
  if (!last.empty()) parts.push_back(last);
  return parts;
}

}  // namespace

// The markers only change state and add no parameter. For "(a, b=1, /, *, c)" the counts end as
// positional 2, positional-only 2 and required positional 1, and params holds a, b and the
// required keyword-only c.
ArgumentSpec parse_signature(std::string_view func_name, std::string_view class_name, std::string_view signature,
                             CauseRule rule) {
  ArgumentSpec spec;
  spec.func_name = func_name;
  spec.class_name = class_name;
  spec.cause_rule = rule;
  std::string_view inner = trim(signature);
  if (inner.size() < 2 || inner.front() != '(' || inner.back() != ')')
    throw InternalError("malformed text signature for " + std::string(func_name));
  inner = inner.substr(1, inner.size() - 2);
  bool keyword_only = false;
  bool seen_default = false;
  for (std::string_view part : split_parameters(inner)) {
    if (part == "$self" || part == "$type") continue;
    if (part == "/") {
      // The slash applies to what came before it, so the count so far is the number of
      // positional-only parameters.
      spec.positional_only_count = spec.positional_count;
      continue;
    }
    if (part == "*") {
      keyword_only = true;
      continue;
    }
    if (part.substr(0, 2) == "**") {
      spec.var_kwargs = true;
      continue;
    }
    Parameter p;
    // Only the first equals sign separates name from default, so a quoted default may contain more
    // of them.
    size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      p.name = trim(part);
      p.required = true;
    } else {
      p.name = trim(part.substr(0, eq));
      p.default_text = trim(part.substr(eq + 1));
    }
    p.keyword_only = keyword_only;
    if (!keyword_only) {
      ++spec.positional_count;
      // Counting stops at the first default, so the count is the length of the leading required
      // run; finish compares slot indexes with it.
      if (p.required && !seen_default) ++spec.required_positional_count;
      if (!p.required) seen_default = true;
    }
    spec.params.push_back(std::move(p));
  }
  return spec;
}

std::string quoted_name_list(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      if (names.size() > 2) out += ',';
      out += (i + 1 == names.size()) ? " and " : " ";
    }
    out += '\'';
    out += names[i];
    out += '\'';
  }
  return out;
}

namespace {

[[noreturn]] void too_many_positional(const ArgumentSpec& spec, Py_ssize_t given) {
  std::string m = spec.display_name();
  // Equal counts mean that no positional parameter has a default, so one number is enough. With
  // one required of two and three given, the text reads "takes from 1 to 2 positional arguments
  // but 3 were given".
  if (spec.required_positional_count == spec.positional_count) {
    m += " takes " + std::to_string(spec.positional_count);
  } else {
    m += " takes from " + std::to_string(spec.required_positional_count) + " to " +
         std::to_string(spec.positional_count);
  }
  m += " positional arguments but " + std::to_string(given) + " " + (given == 1 ? "was" : "were") + " given";
  raise_type_error(m);
}

// Matches one keyword; returns false when it belongs in the extra dict.
void place_keyword(const ArgumentSpec& spec, PyObject* name, PyObject* value, BoundArguments& out,
                   std::vector<std::string>& positional_only_hits) {
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(name, &size);
  if (utf8 == nullptr) throw_current_error();
  std::string_view key(utf8, static_cast<size_t>(size));
  int found = -1;
  // Keyword-only names first, then the positional names.
  for (size_t i = spec.positional_count; i < spec.params.size(); ++i)
    if (spec.params[i].name == key) found = static_cast<int>(i);
  if (found < 0)
    for (size_t i = 0; i < spec.positional_count; ++i)
      if (spec.params[i].name == key) found = static_cast<int>(i);
  // As in Python, a positional-only name is free for use as an extra keyword when the callable has
  // **kwargs: with "(a, /, **kw)", a call (1, a=2) binds a to 1 and puts a=2 in the extra dict.
  if (found >= 0 && static_cast<uint32_t>(found) < spec.positional_only_count) {
    if (!spec.var_kwargs) {
      // Collected instead of raised at once, so that finish can name every such keyword in one
      // message.
      positional_only_hits.emplace_back(key);
      return;
    }
    found = -1;
  }
  if (found >= 0) {
    // Positional arguments are already in their slots at this point, so a filled slot means the
    // parameter was given twice.
    if (out.slots[static_cast<size_t>(found)] != nullptr)
      raise_type_error(spec.display_name() + " got multiple values for argument '" + std::string(key) + "'");
    out.slots[static_cast<size_t>(found)] = value;
    return;
  }
  if (!spec.var_kwargs)
    raise_type_error(spec.display_name() + " got an unexpected keyword argument '" + std::string(key) + "'");
  // The dict is made on the first extra keyword and is owned by out, whose destructor releases it
  // even when a later keyword throws.
  if (out.extra_kwargs == nullptr) out.extra_kwargs = check(PyDict_New());
  check_status(PyDict_SetItem(out.extra_kwargs, name, value));
}

// Keywords that hit positional-only names are reported first; otherwise the same mistake would
// show up as a missing positional argument. Missing positional arguments come next, and missing
// keyword-only ones last.
void finish(const ArgumentSpec& spec, BoundArguments& out, const std::vector<std::string>& positional_only_hits) {
  if (!positional_only_hits.empty())
    raise_type_error(spec.display_name() + " got some positional-only arguments passed as keyword arguments: " +
                     quoted_name_list(positional_only_hits));
  auto check_missing = [&](bool keyword_only, const char* kind) {
    std::vector<std::string> missing;
    for (size_t i = 0; i < spec.params.size(); ++i) {
      const Parameter& p = spec.params[i];
      if (p.keyword_only != keyword_only) continue;
      // A positional parameter's index in params is also its position, so comparing it with the
      // length of the required run is enough.
      bool required = keyword_only ? p.required : (i < spec.required_positional_count);
      if (required && out.slots[i] == nullptr) missing.push_back(p.name);
    }
    if (missing.empty()) return;
    raise_type_error(spec.display_name() + " missing " + std::to_string(missing.size()) + " required " + kind + " " +
                     (missing.size() == 1 ? "argument" : "arguments") + ": " + quoted_name_list(missing));
  };
  check_missing(false, "positional");
  check_missing(true, "keyword");
}

}  // namespace

// The slots borrow from args without taking references, so the caller's arguments must stay alive
// as long as out is read.
void bind_fastcall(const ArgumentSpec& spec, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                   BoundArguments& out) {
  out.slots.assign(spec.params.size(), nullptr);
  // This check must come before the copy: extra arguments would otherwise land in keyword-only
  // slots or past the end of slots.
  if (nargs > static_cast<Py_ssize_t>(spec.positional_count)) too_many_positional(spec, nargs);
  for (Py_ssize_t i = 0; i < nargs; ++i) out.slots[static_cast<size_t>(i)] = args[i];
  std::vector<std::string> positional_only_hits;
  if (kwnames != nullptr) {
    // The count in nargs leaves the keywords out, so the value of keyword k sits at args[nargs +
    // k].
    Py_ssize_t nkw = PyTuple_GET_SIZE(kwnames);
    for (Py_ssize_t k = 0; k < nkw; ++k)
      place_keyword(spec, PyTuple_GET_ITEM(kwnames, k), args[nargs + k], out, positional_only_hits);
  }
  finish(spec, out, positional_only_hits);
}

void bind_tuple_dict(const ArgumentSpec& spec, PyObject* args, PyObject* kwargs, BoundArguments& out) {
  out.slots.assign(spec.params.size(), nullptr);
  Py_ssize_t nargs = args != nullptr ? PyTuple_GET_SIZE(args) : 0;
  if (nargs > static_cast<Py_ssize_t>(spec.positional_count)) too_many_positional(spec, nargs);
  for (Py_ssize_t i = 0; i < nargs; ++i) out.slots[static_cast<size_t>(i)] = PyTuple_GET_ITEM(args, i);
  std::vector<std::string> positional_only_hits;
  if (kwargs != nullptr) {
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    // PyDict_Next hands out borrowed references and needs the dict to keep its size during the
    // walk; place_keyword writes only to the separate extra dict.
    PyObject* value = nullptr;
    while (PyDict_Next(kwargs, &pos, &key, &value)) place_keyword(spec, key, value, out, positional_only_hits);
  }
  finish(spec, out, positional_only_hits);
}

}  // namespace zq::py
