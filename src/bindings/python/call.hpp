// One bound call: the parameters of a callable with the arguments given, and
// typed readers that apply the signature's defaults and name the parameter in
// a conversion TypeError ("argument 'x': ...").
#pragma once
#include "bindings/python/argument_spec.hpp"
#include "bindings/python/convert.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace zq::py {

class Call {
 public:
  Call(PyObject* self, const ArgumentSpec& spec, BoundArguments& bound) : self_(self), spec_(spec), bound_(bound) {}

  PyObject* self() const { return self_; }
  const ArgumentSpec& spec() const { return spec_; }
  const std::string& function_name() const { return spec_.func_name; }

  // The object given for a parameter (borrowed), or null when not given.
  PyObject* arg(std::string_view name) const;
  // Given and not None.
  bool present(std::string_view name) const;
  // Extra keywords of a `**kwargs` callable (borrowed), null when none.
  PyObject* kwargs() const { return bound_.extra_kwargs; }

  // Readers. When the argument was not given, the signature's default is used.
  std::string_view text(std::string_view name) const;
  // A file path: as text, but a NUL inside is refused (ValueError), since
  // the system would stop at it and write another file.
  std::string_view path_text(std::string_view name) const;
  std::optional<std::string_view> opt_text(std::string_view name) const;
  double f64(std::string_view name) const;
  std::optional<double> opt_f64(std::string_view name) const;
  int64_t i64(std::string_view name) const;
  std::optional<int64_t> opt_i64(std::string_view name) const;
  int32_t i32(std::string_view name) const;
  uint64_t u64(std::string_view name) const;
  std::optional<uint64_t> opt_u64(std::string_view name) const;
  uint32_t u32(std::string_view name) const;
  std::optional<uint32_t> opt_u32(std::string_view name) const;
  bool flag(std::string_view name) const;
  std::optional<bool> opt_flag(std::string_view name) const;
  std::vector<double> f64_sequence(std::string_view name) const;
  std::vector<int32_t> i32_sequence(std::string_view name) const;
  // Any object, unconverted (borrowed); null when not given or None.
  PyObject* object(std::string_view name) const;
  // A dict (borrowed); null when not given or None.
  PyObject* opt_dict(std::string_view name) const;

  // Runs `convert` on the argument and renames a TypeError under its name.
  template <class F>
  auto convert(std::string_view name, F&& convert_fn) const {
    PyObject* o = arg(name);
    try {
      return convert_fn(o);
    } catch (const ErrorAlreadySet&) {
      rethrow_under_argument(name, spec_.cause_rule);
    }
  }

 private:
  int slot_index(std::string_view name) const;
  const Parameter& param(std::string_view name) const;
  // The default written in the signature, as text (quotes removed).
  std::string_view default_text(std::string_view name) const;

  PyObject* self_;
  const ArgumentSpec& spec_;
  BoundArguments& bound_;
};

}  // namespace zq::py
