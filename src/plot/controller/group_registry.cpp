/*
 * Maps group names to ordered kind lists and remembers one name as current. Each method here takes
 * the mutex once and gives out copies, so results stay usable while another thread registers
 * groups. The current group is held by name, so registering that name again changes its kinds
 * without a new selection.
 */
#include "plot/controller/group_registry.hpp"

namespace zq::plot {

void GroupRegistry::register_group(std::string name, std::vector<uint8_t> kinds) {
  std::lock_guard lock(mu_);
  groups_.insert_or_assign(std::move(name), std::move(kinds));
}

bool GroupRegistry::set_current(std::string_view name) {
  std::lock_guard lock(mu_);
  // An unknown name leaves the current group as it was.
  if (groups_.find(std::string(name)) == groups_.end()) return false;
  current_ = std::string(name);
  return true;
}

std::string GroupRegistry::current() const {
  std::lock_guard lock(mu_);
  return current_;
}

bool GroupRegistry::current_is(std::string_view name) const {
  std::lock_guard lock(mu_);
  return current_ == name;
}

std::optional<std::vector<uint8_t>> GroupRegistry::kinds(std::string_view name) const {
  std::lock_guard lock(mu_);
  const auto it = groups_.find(std::string(name));
  if (it == groups_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> GroupRegistry::names() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  out.reserve(groups_.size());
  for (const auto& [name, kinds] : groups_) out.push_back(name);
  return out;
}

}  // namespace zq::plot
