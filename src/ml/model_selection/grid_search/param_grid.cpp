/*
 * Turns parameter texts into typed values and numbers the combinations of a grid. A combination is
 * a single index: grid_decode_combo splits it into one position per parameter, and combo_params
 * writes the candidates at those positions over the base values. grid_combinations lists the same
 * positions in the same order, so its row c equals the decoding of index c.
 */
#include "ml/model_selection/grid_search/param_grid.hpp"

#include "core/sys/memory_budget.hpp"
#include "ml/linalg/matrix.hpp"
#include "ml/model_selection/grid_search/search_runs.hpp"
#include "ml/model_selection/split/split.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace zq::ml::model_selection {

std::optional<double> parse_number(std::string_view text) {
  // strtod alone would accept hexadecimal, leading blanks and the "nan(...)" form, so their
  // characters are refused first. The end check below then refuses trailing text such as "1.5abc".
  if (text.empty() || text.find_first_of("xX \t\n\r\f\v(") != std::string_view::npos) return std::nullopt;
  const std::string owned(text);
  char* end = nullptr;
  const double v = std::strtod(owned.c_str(), &end);
  if (end != owned.c_str() + owned.size()) return std::nullopt;
  return v;
}

std::optional<uint64_t> parse_unsigned_decimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, as v * 10 + d could wrap. At v = 1844674407370955161 a last digit
    // 5 still passes and gives 2^64 - 1, while 6 is refused.
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

uint64_t saturating_u64(double v) {
  // Written as a negation so that NaN, which fails every comparison, also gives 0. The bound below
  // is 2^64, since converting a double that large to uint64_t is undefined.
  if (!(v > 0.0)) return 0;
  if (v >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<uint64_t>(v);
}

std::vector<uint64_t> grid_value_counts(const ParamGrid& grid) {
  std::vector<uint64_t> counts;
  counts.reserve(grid.values.size());
  for (const auto& v : grid.values) counts.push_back(v.size());
  return counts;
}

uint64_t grid_combination_count(std::span<const uint64_t> counts) {
  uint64_t total = 1;
  for (uint64_t c : counts) {
    if (c != 0 && total > UINT64_MAX / c) throw InputError("the parameter grid has too many combinations");
    total *= c;
  }
  return total;
}

std::vector<uint64_t> grid_decode_combo(uint64_t index, std::span<const uint64_t> counts) {
  std::vector<uint64_t> positions(counts.size(), 0);
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    // With counts 3 and 2, index 4 gives 4 % 3 = 1 and carries 4 / 3 = 1, so the positions are 1
    // and 1.
    positions[i] = index % counts[i];
    index /= counts[i];
  }
  return positions;
}

Params combo_params(const ParamGrid& grid, uint64_t combination) {
  Params out = grid.base;
  const std::vector<uint64_t> positions = grid_decode_combo(combination, grid_value_counts(grid));
  for (size_t i = 0; i < grid.names.size(); ++i) {
    const std::optional<size_t> row = out.find(grid.names[i]);
    // An empty candidate list has no position 0 to read, so the base's value stays.
    if (row && positions[i] < grid.values[i].size()) out.at(*row) = grid.values[i][positions[i]];
  }
  return out;
}

std::vector<uint64_t> search_sample_combos(uint64_t count, uint64_t n, uint64_t seed) {
  std::vector<uint64_t> out;
  if (n >= count) {
    out.reserve(count);
    for (uint64_t i = 0; i < count; ++i) out.push_back(i);
    return out;
  }
  out.reserve(n);
  std::unordered_set<uint64_t> seen;
  uint64_t state = seed;
  // Repeated draws are dropped and drawn again; this ends because n is below count here. The same
  // seed gives the same list.
  while (out.size() < n) {
    const uint64_t x = splitmix_draw(state) % count;
    if (seen.insert(x).second) out.push_back(x);
  }
  return out;
}

std::vector<std::vector<size_t>> grid_combinations(std::span<const size_t> counts) {
  // The count of combinations is a product of caller counts: checked
  // against memory (and overflow) before anything is reserved.
  size_t total = 1;
  for (size_t c : counts) {
    if (c != 0 && total > std::numeric_limits<size_t>::max() / c)
      throw MemoryRefused("param_grid holds more than " + std::to_string(std::numeric_limits<size_t>::max()) +
                          " combinations, too many to hold in memory");
    total *= c;
  }
  if (!memory_can_hold(total, sizeof(std::vector<size_t>) + counts.size() * sizeof(size_t)))
    throw MemoryRefused("param_grid holds " + std::to_string(total) + " combinations, too many to hold in memory");
  std::vector<std::vector<size_t>> out;
  out.reserve(total);
  std::vector<size_t> choice(counts.size(), 0);
  for (size_t c = 0; c < total; ++c) {
    out.push_back(choice);
    // Counts like an odometer: a position that reaches its count returns to 0 and carries into the
    // next. Counts 2 and 3 start 00, 10, 01, 11.
    for (size_t p = 0; p < choice.size(); ++p) {
      if (++choice[p] < counts[p]) break;
      choice[p] = 0;
    }
  }
  return out;
}

std::vector<uint64_t> ranks_by_mean(const std::vector<double>& means) {
  const std::vector<size_t> order = order_by_mean(means);
  std::vector<uint64_t> ranks(means.size());
  // Inverts the order: means 0.7, 0.9, 0.8 sort as 1, 2, 0 and get ranks 3, 1, 2.
  for (size_t r = 0; r < order.size(); ++r) ranks[order[r]] = r + 1;
  return ranks;
}

CandidateValue candidate_from_text(const std::string& text) {
  if (const std::optional<double> number = parse_number(text)) {
    const double v = *number;
    // An int only for a whole value inside the signed 64-bit range.
    const bool whole = std::isfinite(v) && std::trunc(v) == v;
    // "1e3" becomes the int 1000, while "2.0" stays a float for its point. Infinity, NaN and whole
    // values outside the range, such as "1e30", stay floats too.
    if (text.find('.') != std::string::npos || !whole || v >= 9223372036854775808.0 || v < -9223372036854775808.0)
      return v;
    return static_cast<int64_t>(v);
  }
  if (text == "true" || text == "True") return true;
  if (text == "false" || text == "False") return false;
  return text;
}

}  // namespace zq::ml::model_selection
