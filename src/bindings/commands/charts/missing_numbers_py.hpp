// The message of a builder whose number option holds a missing number
// (None, NaN or an infinity) that its family does not draw: which argument,
// which place, and what stands there, read back from the caller's objects.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "bindings/commands/charts/builder_entry_py.hpp"

namespace zq::charts {

// "values[1] is NaN: chart values must be finite numbers"; a row of a table
// as "series[0][2]", a table given positionally under its own name `values`.
std::string missing_number_message(const BuilderArgs& args, const MissingNumber& at);

// Raises that ValueError for the first value that is not finite, named
// `name[i]` (or `name` alone for a single value).
void require_finite(std::span<const double> values, std::string_view name);
void require_finite(double value, std::string_view name);

}  // namespace zq::charts
