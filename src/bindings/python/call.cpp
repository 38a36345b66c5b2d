/*
 * Reads the bound arguments of one call as C++ values. A reader looks its parameter up by name and
 * tells three states apart: a null slot was not given, None was given explicitly, and any other
 * object is a value. Readers with a default fallback parse it from the signature text, whereas
 * given objects go through convert, which puts the parameter's name into a conversion error.
 */
#include "bindings/python/call.hpp"

#include "bindings/python/lone_surrogates.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

namespace zq::py {

int Call::slot_index(std::string_view name) const {
  int i = spec_.index_of(name);
  // A name the signature lacks is a mistake in the calling C++ code, not in the Python call, hence
  // InternalError and no TypeError.
  if (i < 0) throw InternalError("no parameter '" + std::string(name) + "' in " + spec_.display_name());
  return i;
}

const Parameter& Call::param(std::string_view name) const {
  return spec_.params[static_cast<size_t>(slot_index(name))];
}

PyObject* Call::arg(std::string_view name) const { return bound_.slots[static_cast<size_t>(slot_index(name))]; }

bool Call::present(std::string_view name) const {
  PyObject* o = arg(name);
  return o != nullptr && o != Py_None;
}

std::string_view Call::default_text(std::string_view name) const {
  const Parameter& p = param(name);
  // Binding refuses a call that leaves out a required argument, so getting here means that a
  // reader and its signature disagree.
  if (p.required) throw InternalError("required parameter '" + p.name + "' has no default");
  std::string_view d = p.default_text;
  // One matching pair of quotes is removed, turning "line" in quotes into the bare word; escapes
  // inside stay as written.
  if (d.size() >= 2 && (d.front() == '"' || d.front() == '\'') && d.back() == d.front()) d = d.substr(1, d.size() - 2);
  return d;
}

namespace {
// The view need not end in a NUL, which strtod and strtoll rely on, so both helpers parse a copy.
// Text with no leading number gives 0, so a None default belongs with the optional readers.
double parse_double(std::string_view s) { return std::strtod(std::string(s).c_str(), nullptr); }
int64_t parse_int(std::string_view s) { return std::strtoll(std::string(s).c_str(), nullptr, 10); }
bool is_none_default(const Parameter& p) { return !p.required && p.default_text == "None"; }
}  // namespace

std::string_view Call::text(std::string_view name) const {
  if (arg(name) == nullptr) return default_text(name);
  // A lone surrogate has no UTF-8 form, so a str is checked before it is converted to text.
  if (PyUnicode_Check(arg(name))) refuse_lone_surrogates(name, arg(name));
  return convert(name, to_text);
}

std::string_view Call::path_text(std::string_view name) const {
  const std::string_view path = text(name);
  if (path.find('\0') != std::string_view::npos) raise_value_error("embedded null character");
  return path;
}

std::optional<std::string_view> Call::opt_text(std::string_view name) const {
  if (!present(name)) {
    // An omitted argument takes the signature's default unless that is None. An explicit None
    // gives nullopt even where the default is a word, so callers can tell the two apart.
    if (arg(name) == nullptr && !is_none_default(param(name))) return default_text(name);
    return std::nullopt;
  }
  if (PyUnicode_Check(arg(name))) refuse_lone_surrogates(name, arg(name));
  return convert(name, to_text);
}

double Call::f64(std::string_view name) const {
  if (arg(name) == nullptr) return parse_double(default_text(name));
  return convert(name, to_f64);
}

std::optional<double> Call::opt_f64(std::string_view name) const {
  if (!present(name)) {
    // Same rule as opt_text: with a default of 0.5, omitting the argument gives 0.5 and passing
    // None gives nullopt.
    if (arg(name) == nullptr && !is_none_default(param(name))) return parse_double(default_text(name));
    return std::nullopt;
  }
  return convert(name, to_f64);
}

int64_t Call::i64(std::string_view name) const {
  if (arg(name) == nullptr) return parse_int(default_text(name));
  return convert(name, to_i64);
}

std::optional<int64_t> Call::opt_i64(std::string_view name) const {
  if (!present(name)) return std::nullopt;
  return convert(name, to_i64);
}

int32_t Call::i32(std::string_view name) const {
  if (arg(name) == nullptr) return static_cast<int32_t>(parse_int(default_text(name)));
  return convert(name, to_i32);
}

uint64_t Call::u64(std::string_view name) const {
  if (arg(name) == nullptr) return static_cast<uint64_t>(parse_int(default_text(name)));
  return convert(name, to_u64);
}

std::optional<uint64_t> Call::opt_u64(std::string_view name) const {
  if (!present(name)) return std::nullopt;
  return convert(name, to_u64);
}

uint32_t Call::u32(std::string_view name) const {
  if (arg(name) == nullptr) return static_cast<uint32_t>(parse_int(default_text(name)));
  return convert(name, to_u32);
}

std::optional<uint32_t> Call::opt_u32(std::string_view name) const {
  if (!present(name)) return std::nullopt;
  return convert(name, to_u32);
}

bool Call::flag(std::string_view name) const {
  // The default is compared as Python spells it, so only the exact word True counts as true.
  if (arg(name) == nullptr) return default_text(name) == "True";
  return convert(name, to_flag);
}

std::optional<bool> Call::opt_flag(std::string_view name) const {
  if (!present(name)) return std::nullopt;
  return convert(name, to_flag);
}

std::vector<double> Call::f64_sequence(std::string_view name) const { return convert(name, to_f64_sequence); }

std::vector<int32_t> Call::i32_sequence(std::string_view name) const { return convert(name, to_i32_sequence); }

PyObject* Call::object(std::string_view name) const { return present(name) ? arg(name) : nullptr; }

PyObject* Call::opt_dict(std::string_view name) const {
  if (!present(name)) return nullptr;
  return convert(name, to_dict);
}

}  // namespace zq::py
