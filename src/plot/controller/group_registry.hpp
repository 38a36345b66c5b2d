// Named, ordered lists of chart kinds and the name of the current group; one
// mutex. The 2D and 3D group registries are two instances.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq::plot {

class GroupRegistry {
 public:
  // Replaces any group of the same name.
  void register_group(std::string name, std::vector<uint8_t> kinds);
  // Makes `name` current when it is a registered group.
  bool set_current(std::string_view name);
  std::string current() const;
  bool current_is(std::string_view name) const;
  std::optional<std::vector<uint8_t>> kinds(std::string_view name) const;
  std::vector<std::string> names() const;

  // Runs `fn(kinds of the current group)` while the group mutex is held (an
  // empty list when the current name is no group). Callers take the type
  // mutex inside it: the lock order is group, then type.
  template <class F>
  auto with_current_kinds(F&& fn) const {
    std::lock_guard lock(mu_);
    static const std::vector<uint8_t> kNone;
    const auto it = groups_.find(current_);
    return fn(it == groups_.end() ? kNone : it->second);
  }

 private:
  mutable std::mutex mu_;
  std::string current_ = "default";
  std::unordered_map<std::string, std::vector<uint8_t>> groups_;
};

}  // namespace zq::plot
