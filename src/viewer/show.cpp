/*
 * Carries a show request from its chart group to whichever window runner is registered. The group
 * is prepared first, because viewer_app_new reads the current kind. The runner is held as a plain
 * function pointer, so this code needs no link to the GUI.
 */
#include "viewer/show.hpp"

#include <atomic>

#include "plot/controller/chart_registry.hpp"
#include "plot/controller/controller.hpp"
#include "plot/controller/plot3d_registry.hpp"
#include "plot/window_groups/chart_groups.hpp"

namespace zq::viewer {
namespace {
std::atomic<WindowRunner> g_runner{nullptr};
}

void set_window_runner(WindowRunner runner) { g_runner.store(runner); }

void prepare_chart_group(const std::string& group) {
  plot::chart_group_run_initializer(group);
  plot::chart_registry_set_current_group(group);
  auto types = plot::chart_registry_current_group_types();
  // A group without types leaves the current kind unchanged.
  if (!types.empty()) plot::controller_set_current_kind(types.front().first);
  plot::plot3d_registry_set_current_group(group);
}

bool viewer_show(ShowRequest request) {
  prepare_chart_group(request.group);
  size_t count = request.element_count;
  auto data = std::make_shared<const ViewerChartData>(std::move(request.data));
  WindowRunner runner = g_runner.load();
  if (runner == nullptr) return false;
  return runner(viewer_app_new(std::move(data), count));
}

}  // namespace zq::viewer
