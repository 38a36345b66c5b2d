// The argument wrapper shared by all 57 chart builders
// `build_x(title="", labels=None, values=None, theme=None, **kwargs)`.
#pragma once
#include "bindings/commands/charts/options/options.hpp"
#include "bindings/python/entry.hpp"
#include "html/page_text.hpp"
#include "plot/family/descriptor.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// The family command over the options record, finished page out (in one
// text, or in pieces), never failing; the empty text when there is nothing
// to draw.
using BuilderCommand = html::PageText (*)(const All& options);

// Whether a family draws missing numbers (None, NaN, infinities in its number
// options) under these options: as gaps, or by leaving them out as its rule
// says. Without a rule they are refused, naming their place.
using MissingRule = bool (*)(const All& options);

// Converts the bound arguments (the first failure decides, nothing runs after it).
BuilderArgs read_builder_args(py::Call& call);

// The builder call path around a family command; an empty page raises
// ValueError naming `needs`. The Chart keeps the command and its options to
// draw its page again when a method changes what the renderer draws.
// Defined with the chart function layer.
PyObject* run_builder(const BuilderArgs& args, BuilderCommand command, std::string_view needs,
                      MissingRule draws_missing = nullptr, ViewDraws view_draws = nullptr);

// `Builder` is the builder's row in its family's descriptor, which says what
// the family needs to draw ("<builder> has nothing to draw: " and its text).
template <auto Command, const plot::ChartBuilder& Builder, MissingRule DrawsMissing = nullptr, ViewDraws Draws = nullptr>
PyObject* builder(py::Call& call) {
  constexpr BuilderCommand command = [](const All& options) -> html::PageText { return Command(options); };
  return run_builder(read_builder_args(call), command, Builder.needs, DrawsMissing, Draws);
}

// Body of a builder whose family is not built yet: it converts its arguments
// like every builder, then says so.
PyObject* unbuilt_builder(py::Call& call);

}  // namespace zq::charts
