/*
 * Keeps a process-wide map from group name to initialiser, so that a caller holding only a name
 * can have that group set up. A name registered twice keeps the later function, and one mutex
 * covers both changes and runs.
 */
#include "plot/window_groups/chart_groups.hpp"

#include <mutex>
#include <unordered_map>

namespace zq::plot {

namespace {

struct ChartGroupInitializers {
  std::mutex mu;
  std::unordered_map<std::string, GroupInitializer> table;
};

ChartGroupInitializers& initializers() {
  static ChartGroupInitializers t;
  return t;
}

}  // namespace

void chart_group_register_initializer(std::string name, GroupInitializer init) {
  auto& t = initializers();
  std::lock_guard lock(t.mu);
  t.table.insert_or_assign(std::move(name), init);
}

void chart_groups_register_builtins() {
  static std::once_flag once;
  std::call_once(once, [] {
    chart_group_register_initializer("default", chart_group_init_default);
    chart_group_register_initializer("map", chart_group_init_map);
    chart_group_register_initializer("seaborn", chart_group_init_seaborn);
    chart_group_register_initializer("statistical", chart_group_init_statistical);
  });
}

void chart_group_run_initializer(std::string_view name) {
  auto& t = initializers();
  // The lock stays held through it->second(), so an initialiser must not register or run another
  // one here: std::mutex is not recursive.
  std::lock_guard lock(t.mu);
  const auto it = t.table.find(std::string(name));
  if (it != t.table.end()) it->second();
}

}  // namespace zq::plot
