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

// For the families that leave missing numbers out of their statistics: an
// infinity is a value, not a gap, so the first one in the numbers given
// (`values` and the data keywords of the `read` arguments) raises that
// ValueError at its place, named as the caller `given` it.
void refuse_infinities(const BuilderArgs& read, const BuilderArgs& given);

// Raises that ValueError for the first value that is not finite, named
// `name[i]` (or `name` alone for a single value).
void require_finite(std::span<const double> values, std::string_view name);
void require_finite(double value, std::string_view name);

}  // namespace zq::charts
