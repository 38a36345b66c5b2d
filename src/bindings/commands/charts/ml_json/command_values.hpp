// The parameter values of a command's input as it wrote them, by key, kept
// whole until the table of the command's learner judges them
// (command_params.hpp).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/json/value.hpp"

namespace zq::charts::ml_json {

using CommandValues = std::vector<std::pair<std::string, json::Value>>;

// The value last given for `key`, or null when the input has none.
inline const json::Value* given_value(const CommandValues& values, std::string_view key) {
  for (const auto& [name, value] : values)
    if (name == key) return &value;
  return nullptr;
}

// Reads the next value as `key`'s; a key given again replaces its value.
inline void keep_value(CommandValues& values, std::string_view key, json::Reader& r) {
  json::Value v = json::read_value(r);
  auto it = std::find_if(values.begin(), values.end(), [&](const auto& p) { return p.first == key; });
  if (it != values.end()) it->second = std::move(v);
  else values.emplace_back(std::string(key), std::move(v));
}

}  // namespace zq::charts::ml_json
