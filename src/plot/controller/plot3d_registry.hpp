// The 3D chart-type registry (per kind: name, 3D painter, hit-point
// function) and the 3D group registry, independent of the 2D ones although
// kinds share the number space.
#pragma once
#include "plot/controller/chart_fn_types.hpp"
#include "plot/controller/group_registry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq::plot {

struct Plot3dTypeDefinition {
  std::string name;
  Plot3dPaintFn painter = nullptr;
  uint8_t kind = 0;
};

std::optional<std::string> plot3d_registry_register_type(const Plot3dTypeDefinition& def);
void plot3d_registry_set_hit_points(uint8_t kind, Plot3dHitFn fn);
bool plot3d_registry_has_type(uint8_t kind);
std::vector<std::pair<uint8_t, std::string>> plot3d_registry_list_types();
void plot3d_registry_paint(uint8_t kind, const Plot3dPaintInput* input);
// Empty when the kind has no hit-point function.
std::vector<HitPoint> plot3d_registry_hit_points(uint8_t kind, std::span<const double> values, double max_value,
                                                 std::span<const size_t> order, const Camera3d& camera,
                                                 const PlotRect& rect);

GroupRegistry& plot3d_groups();
void plot3d_registry_register_group(std::string name, std::vector<uint8_t> kinds);
bool plot3d_registry_set_current_group(std::string_view name);
std::vector<std::pair<uint8_t, std::string>> plot3d_registry_current_group_types();

}  // namespace zq::plot
