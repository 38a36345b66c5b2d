// An in-memory store of chart states under host-chosen keys (compared byte
// for byte). No lock: a host uses one store from one thread at a time.
#pragma once
#include "bindings/utils/chart_state.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zq::state {

class StateStorage {
 public:
  // Replaces (and destroys) any state stored under the key.
  void insert(std::string key, ChartState state) { states_.insert_or_assign(std::move(key), std::move(state)); }
  // A deep copy of the stored state.
  std::optional<ChartState> get(std::string_view key) const {
    const auto it = states_.find(std::string(key));
    if (it == states_.end()) return std::nullopt;
    return it->second;
  }
  // The stored state without copying, for writing it out.
  const ChartState* find(std::string_view key) const {
    const auto it = states_.find(std::string(key));
    return it == states_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string, ChartState> states_;
};

}  // namespace zq::state
