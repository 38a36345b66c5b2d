// The argument wrapper shared by all 57 chart builders
// `build_x(title="", labels=None, values=None, theme=None, **kwargs)`.
#pragma once
#include "bindings/commands/charts/options/options.hpp"
#include "bindings/python/entry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zq::charts {

// What the wrapper hands to the builder call path, converted in this order.
struct BuilderArgs {
  std::string_view name;                 // the builder's Python name
  std::string_view title;                // "" when omitted
  PyObject* labels = nullptr;            // borrowed; null when omitted or None
  PyObject* values = nullptr;            // borrowed; null when omitted or None
  std::optional<std::string_view> theme;  // absent when omitted or None
  PyObject* kwargs = nullptr;            // borrowed; null when there was no extra keyword
};

// The family command, finished page out, never failing: over the options
// record, or (for a family that has no record entry yet) over its text.
using BuilderCommand = std::string (*)(const All& options);
using TextBuilderCommand = std::string (*)(std::string_view options_json);

// Converts the bound arguments (the first failure decides, nothing runs after it).
BuilderArgs read_builder_args(py::Call& call);

// The builder call path around a family command (exactly one of the two is
// given); defined with the chart function layer.
PyObject* run_builder(const BuilderArgs& args, BuilderCommand record_command, TextBuilderCommand text_command);

template <auto Command>
PyObject* builder(py::Call& call) {
  if constexpr (std::is_convertible_v<decltype(Command), BuilderCommand>)
    return run_builder(read_builder_args(call), Command, nullptr);
  else
    return run_builder(read_builder_args(call), nullptr, Command);
}

// Body of a builder whose family is not built yet: it converts its arguments
// like every builder, then says so.
PyObject* unbuilt_builder(py::Call& call);

}  // namespace zq::charts
