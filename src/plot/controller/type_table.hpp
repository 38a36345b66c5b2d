// The per-kind table of one chart-type registry (2D or 3D): a name and a
// painter per kind behind the registry's mutex. Kinds are bytes, so the map
// is an array indexed by kind.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zq::plot {

template <class Painter>
struct TypeTable {
  struct Entry {
    std::string name;
    Painter painter;
  };
  std::mutex mu;
  std::array<std::optional<Entry>, 256> types;

  // Runs fn() with the mutex held.
  template <class F>
  auto locked(F&& fn) {
    std::lock_guard lock(mu);
    return fn();
  }
  bool has(uint8_t kind) {
    return locked([&] { return types[kind].has_value(); });
  }

  // The registration errors, name first.
  static std::optional<std::string> definition_error(const std::string& name, Painter painter) {
    if (name.empty()) return "Name required";
    if (painter == nullptr) return "Renderer required";
    return std::nullopt;
  }

  // (kind, name) of each of `kinds` that has a type, in the given order;
  // every kind when `kinds` is null. The caller holds `mu`.
  std::vector<std::pair<uint8_t, std::string>> named(const std::vector<uint8_t>* kinds) const {
    std::vector<std::pair<uint8_t, std::string>> out;
    auto add = [&](size_t k) {
      if (types[k]) out.emplace_back(static_cast<uint8_t>(k), types[k]->name);
    };
    if (kinds == nullptr) {
      for (size_t k = 0; k < types.size(); ++k) add(k);
    } else {
      for (uint8_t k : *kinds) add(k);
    }
    return out;
  }
};

// The current group's kinds that have a type: the group mutex is held while
// the type mutex is taken (lock order group, then type).
template <class Painter, class Groups>
std::vector<std::pair<uint8_t, std::string>> current_group_types(const Groups& groups, TypeTable<Painter>& table) {
  return groups.with_current_kinds([&](const std::vector<uint8_t>& kinds) {
    std::lock_guard lock(table.mu);
    return table.named(&kinds);
  });
}

}  // namespace zq::plot
