#include "ml/model_selection/grid_search/param_grid.hpp"

#include "ml/linalg/matrix.hpp"
#include "ml/model_selection/split/split.hpp"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <unordered_set>

namespace zq::ml::model_selection {

std::optional<double> parse_number(std::string_view text) {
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
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

uint64_t saturating_u64(double v) {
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
    positions[i] = index % counts[i];
    index /= counts[i];
  }
  return positions;
}

ComboParams::ComboParams(const ParamGrid& grid, uint64_t combination)
    : grid_(&grid), positions_(grid_decode_combo(combination, grid_value_counts(grid))) {}

std::optional<std::string_view> ComboParams::find(std::string_view key) const {
  for (size_t i = 0; i < grid_->names.size(); ++i)
    if (grid_->names[i] == key) {
      const auto& list = grid_->values[i];
      if (positions_[i] >= list.size()) return std::nullopt;
      return std::string_view(list[positions_[i]]);
    }
  return base_value(*grid_, key);
}

std::optional<std::string_view> ComboParams::base_value(const ParamGrid& grid, std::string_view key) {
  for (const ParamText& p : grid.base)
    if (p.name == key) return std::string_view(p.value);
  return std::nullopt;
}

double ComboParams::number(std::string_view key, double fallback) const {
  const auto t = find(key);
  if (!t) return fallback;
  return parse_number(*t).value_or(fallback);
}

uint64_t ComboParams::count(std::string_view key, uint64_t fallback) const {
  const auto t = find(key);
  if (!t) return fallback;
  const auto v = parse_number(*t);
  return v ? saturating_u64(std::trunc(*v)) : fallback;
}

std::string_view ComboParams::text(std::string_view key, std::string_view fallback) const {
  return find(key).value_or(fallback);
}

bool ComboParams::fit_intercept() const {
  const auto t = find("fit_intercept");
  if (!t) return true;
  return *t == "1" || *t == "true" || *t == "True";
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
  while (out.size() < n) {
    const uint64_t x = splitmix_draw(state) % count;
    if (seen.insert(x).second) out.push_back(x);
  }
  return out;
}

}  // namespace zq::ml::model_selection
