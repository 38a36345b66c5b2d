// Parameter grids of value texts: combination indices (mixed radix, the first
// parameter fastest), the readers of a combination's parameters, and the
// seeded candidate sample of the randomised searches.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::ml::model_selection {

// A named parameter and its value text.
struct ParamText {
  std::string name;
  std::string value;
};

struct ParamGrid {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> values;  // one list of value texts per name
  // The parameters of the estimator instance the search was handed: every
  // candidate starts from them and the grid overrides its own keys. Empty
  // for an estimator given by name (the table's defaults).
  std::vector<ParamText> base;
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

// The parameters of one combination, looked up by exact name (first match
// in the grid, then in the base parameters).
class ComboParams {
 public:
  ComboParams(const ParamGrid& grid, uint64_t combination);
  std::optional<std::string_view> find(std::string_view key) const;
  // The base parameter's text when the grid does not name the key.
  static std::optional<std::string_view> base_value(const ParamGrid& grid, std::string_view key);
  double number(std::string_view key, double fallback) const;
  uint64_t count(std::string_view key, uint64_t fallback) const;
  std::string_view text(std::string_view key, std::string_view fallback) const;
  bool fit_intercept() const;

 private:
  const ParamGrid* grid_;
  std::vector<uint64_t> positions_;
};

// n distinct indices below `count` in first-draw order (every index when n >= count).
std::vector<uint64_t> search_sample_combos(uint64_t count, uint64_t n, uint64_t seed);

}  // namespace zq::ml::model_selection
