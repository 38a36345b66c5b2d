/*
 * Holds one process-wide text under a mutex; the setter fills it once, and the getter returns a
 * copy made while the lock is held.
 */
#include "telemetry/python_version.hpp"

#include <mutex>
#include <optional>

namespace zq::telemetry {

namespace {
std::mutex cell_mutex;
std::optional<std::string> cell;  // guarded by cell_mutex
}  // namespace

void set_python_version(std::string_view text) {
  std::lock_guard lock(cell_mutex);
  if (!cell) cell.emplace(text);
}

std::string python_version() {
  std::lock_guard lock(cell_mutex);
  return cell ? *cell : std::string("unknown");
}

}  // namespace zq::telemetry
