// Parameter grids: each named parameter's candidate values as its class's
// table holds them, combination indices (mixed radix, the first parameter
// fastest), the values of one combination, and the seeded candidate sample
// of the randomised searches.
#pragma once

#include "ml/params/class_shape.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zq::ml::model_selection {

struct ParamGrid {
  const ClassShape* shape = nullptr;
  std::vector<std::string> names;
  // One list of candidates per name, each converted and checked by the
  // class's row of that name. A name the table lacks (a parameter of another
  // library's estimator) keeps its list, which counts in the combinations
  // but sets nothing.
  std::vector<std::vector<ParamValue>> values;
  // The values every candidate starts from: those of the estimator instance
  // the search was handed, or the defaults its name gives. The grid
  // overrides its own keys.
  Params base;
};

// A decimal number: sign, digits, '.', exponent, or inf/infinity/nan in any
// case; no spaces, no hexadecimal.
std::optional<double> parse_number(std::string_view text);
// An optional '+' then digits only, at most 2^64 - 1.
std::optional<uint64_t> parse_unsigned_decimal(std::string_view text);
// Truncation toward zero; negative and NaN give 0, too large saturates.
uint64_t saturating_u64(double v);

std::vector<uint64_t> grid_value_counts(const ParamGrid& grid);
// The product of the counts; 1 for no parameters. Throws InputError
// when it does not fit in 64 bits.
uint64_t grid_combination_count(std::span<const uint64_t> counts);
// Digit i is index mod counts[i], the first parameter least significant.
std::vector<uint64_t> grid_decode_combo(uint64_t index, std::span<const uint64_t> counts);

// The values of one combination: the base with the grid's candidates in place.
Params combo_params(const ParamGrid& grid, uint64_t combination);

// n distinct indices below `count` in first-draw order (every index when n >= count).
std::vector<uint64_t> search_sample_combos(uint64_t count, uint64_t n, uint64_t seed);

// Every combination of value positions, the first parameter varying fastest,
// for lists of the given lengths.
std::vector<std::vector<size_t>> grid_combinations(std::span<const size_t> counts);
// 1 for the highest mean, counting up; ties and NaN (last) in candidate order.
std::vector<uint64_t> ranks_by_mean(const std::vector<double>& means);

// A value text read back: a number without "." is an int (truncated, NaN 0,
// saturated), with "." a float; "true"/"True" and "false"/"False" are bools;
// anything else a str.
using CandidateValue = std::variant<int64_t, double, bool, std::string>;
CandidateValue candidate_from_text(const std::string& text);

}  // namespace zq::ml::model_selection
