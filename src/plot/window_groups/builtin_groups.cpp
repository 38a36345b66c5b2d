// What each built-in group registers: the kinds the chart families'
// descriptors lend the native window, in kind order. A kind without a
// painter or renderer holds its place and draws nothing.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "plot/controller/chart_registry.hpp"
#include "plot/controller/plot3d_registry.hpp"
#include "plot/family/families.hpp"
#include "plot/window_groups/chart_groups.hpp"

namespace zq::plot {

namespace {

void paints_nothing(const ChartPaintInput*) {}
void writes_nothing(std::string&, std::span<const double>, std::span<const std::string>, int32_t, int32_t, int32_t,
                    double, bool) {}
void paints_nothing_3d(const Plot3dPaintInput*) {}
std::vector<HitPoint> no_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                    const PlotRect&) {
  return {};
}

// The kinds every family lends a group (2D or 3D), in kind order.
template <class Kind>
std::vector<const Kind*> group_kinds(std::string_view group, std::span<const Kind> FamilyDescriptor::*kinds) {
  std::vector<const Kind*> out;
  for (const FamilyDescriptor* family : chart_families())
    for (const Kind& k : family->*kinds)
      if (k.group == group) out.push_back(&k);
  std::ranges::sort(out, {}, &Kind::kind);
  return out;
}

ChartSvgFn svg_of(const WindowKind2d& k) { return k.svg ? k.svg : writes_nothing; }

// Types first (without renderers), then renderers, then colours, each step
// with its own acquisition of the type mutex; the list last, under the group
// mutex.
void init_2d(std::string_view group) {
  const std::vector<const WindowKind2d*> rows = group_kinds(group, &FamilyDescriptor::window_2d);
  std::vector<uint8_t> kinds;
  for (const WindowKind2d* r : rows) {
    chart_registry_register_type({r->name, r->painter ? r->painter : paints_nothing, nullptr, r->kind});
    kinds.push_back(r->kind);
  }
  for (const WindowKind2d* r : rows) chart_registry_set_svg_renderer(r->kind, svg_of(*r));
  for (const WindowKind2d* r : rows)
    if (r->colour) chart_registry_set_colour(r->kind, *r->colour);
  chart_registry_register_group(std::string(group), std::move(kinds));
}

void init_3d(std::string_view group) {
  std::vector<uint8_t> kinds;
  for (const WindowKind3d* r : group_kinds(group, &FamilyDescriptor::window_3d)) {
    plot3d_registry_register_type({r->name, r->painter ? r->painter : paints_nothing_3d, r->kind});
    plot3d_registry_set_hit_points(r->kind, r->hits ? r->hits : no_hit_points);
    kinds.push_back(r->kind);
  }
  plot3d_registry_register_group(std::string(group), std::move(kinds));
}

}  // namespace

void chart_group_init_default() {
  init_2d("default");
  init_3d("default");
}

void chart_group_init_seaborn() {
  init_2d("seaborn");
  init_3d("seaborn");
}

void chart_group_init_map() {
  init_2d("map");
  init_3d("map");
}

ChartSvgFn builtin_svg_renderer(uint8_t kind) {
  for (const FamilyDescriptor* family : chart_families())
    for (const WindowKind2d& k : family->window_2d)
      if (k.kind == kind) return svg_of(k);
  return nullptr;
}

void chart_group_init_statistical() {
  init_2d("statistical");
  init_3d("statistical");
}

}  // namespace zq::plot
