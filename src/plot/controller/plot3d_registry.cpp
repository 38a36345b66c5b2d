/*
 * Keeps the 3D painters and hit-point functions in arrays indexed by kind, behind one mutex that
 * stays held while either is called. A kind's hit-point function is set apart from its type, in
 * either order. Listing the current group takes the group mutex first and the type mutex inside
 * it, so code holding the type mutex must not ask for a group.
 */
#include "plot/controller/plot3d_registry.hpp"

#include "plot/controller/type_table.hpp"

namespace zq::plot {

namespace {

struct Plot3dRegistry : TypeTable<Plot3dPaintFn> {
  std::array<Plot3dHitFn, 256> hits{};
};

Plot3dRegistry& registry() {
  static Plot3dRegistry r;
  return r;
}

}  // namespace

std::optional<std::string> plot3d_registry_register_type(const Plot3dTypeDefinition& def) {
  if (auto error = Plot3dRegistry::definition_error(def.name, def.painter)) return error;
  auto& r = registry();
  std::lock_guard lock(r.mu);
  // Replaces the whole entry; a hit-point function set earlier stays, as it lives in the hits
  // array.
  r.types[def.kind] = Plot3dRegistry::Entry{def.name, def.painter};
  return std::nullopt;
}

void plot3d_registry_set_hit_points(uint8_t kind, Plot3dHitFn fn) {
  registry().locked([&] { registry().hits[kind] = fn; });
}

bool plot3d_registry_has_type(uint8_t kind) { return registry().has(kind); }

std::vector<std::pair<uint8_t, std::string>> plot3d_registry_list_types() {
  auto& r = registry();
  std::lock_guard lock(r.mu);
  return r.named(nullptr);
}

void plot3d_registry_paint(uint8_t kind, const Plot3dPaintInput* input) {
  auto& r = registry();
  std::lock_guard lock(r.mu);
  // A kind without a type draws nothing. The painter must not call this registry's type functions,
  // which would lock the same mutex again.
  if (r.types[kind]) r.types[kind]->painter(input);
}

std::vector<HitPoint> plot3d_registry_hit_points(uint8_t kind, std::span<const double> values, double max_value,
                                                 std::span<const size_t> order, const Camera3d& camera,
                                                 const PlotRect& rect) {
  auto& r = registry();
  std::lock_guard lock(r.mu);
  // Only the hits array is consulted, so a kind without a registered type can still return points.
  if (r.hits[kind] == nullptr) return {};
  return r.hits[kind](values, max_value, order, camera, rect);
}

GroupRegistry& plot3d_groups() {
  static GroupRegistry groups;
  return groups;
}

void plot3d_registry_register_group(std::string name, std::vector<uint8_t> kinds) {
  plot3d_groups().register_group(std::move(name), std::move(kinds));
}

bool plot3d_registry_set_current_group(std::string_view name) { return plot3d_groups().set_current(name); }

std::vector<std::pair<uint8_t, std::string>> plot3d_registry_current_group_types() {
  return current_group_types(plot3d_groups(), registry());
}

}  // namespace zq::plot
