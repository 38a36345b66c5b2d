/*
 * Keeps the 2D chart types in arrays indexed by the kind byte and sends type lookups, listings and
 * draws through one mutex. Registration fills a kind's name and painter, while the SVG renderer
 * and the colour sit in arrays of their own and can be set before or after it. Group calls go to a
 * separate registry with its own mutex, and the two meet only when the current group's types are
 * listed.
 */
#include "plot/controller/chart_registry.hpp"

#include "plot/controller/type_table.hpp"

namespace zq::plot {

namespace {

// A uint8_t index cannot leave these 256-slot arrays, so no function checks the kind's range.
struct ChartTypeRegistry : TypeTable<ChartPaintFn> {
  std::array<ChartSvgFn, 256> svg{};
  std::array<std::optional<uint32_t>, 256> colours;
};

ChartTypeRegistry& registry() {
  static ChartTypeRegistry r;
  return r;
}

constexpr uint32_t kDefaultColour = 0x4A90E2;

}  // namespace

std::optional<std::string> chart_registry_register_type(const ChartTypeDefinition& def) {
  // The check reads only the definition, so it runs before the lock; a refused definition changes
  // nothing.
  if (auto error = ChartTypeRegistry::definition_error(def.name, def.painter)) return error;
  auto& r = registry();
  std::lock_guard lock(r.mu);
  r.types[def.kind] = ChartTypeRegistry::Entry{def.name, def.painter};
  if (def.svg != nullptr) r.svg[def.kind] = def.svg;
  return std::nullopt;
}

void chart_registry_set_svg_renderer(uint8_t kind, ChartSvgFn renderer) {
  registry().locked([&] { registry().svg[kind] = renderer; });
}

void chart_registry_set_colour(uint8_t kind, uint32_t colour) {
  registry().locked([&] { registry().colours[kind] = colour; });
}

bool chart_registry_has_type(uint8_t kind) { return registry().has(kind); }

std::vector<ChartTypeListing> chart_registry_list_types() {
  auto& r = registry();
  std::lock_guard lock(r.mu);
  std::vector<ChartTypeListing> out;
  // Lists in ascending kind order; a colour set for a kind without a type does not show up.
  for (size_t k = 0; k < r.types.size(); ++k)
    if (r.types[k])
      out.push_back({r.types[k]->name, static_cast<uint8_t>(k), r.colours[k].value_or(kDefaultColour)});
  return out;
}

void chart_registry_paint_native(uint8_t kind, const ChartPaintInput* input) {
  auto& r = registry();
  std::lock_guard lock(r.mu);
  if (r.types[kind]) r.types[kind]->painter(input);
}

ChartSvgFn chart_registry_svg_renderer(uint8_t kind) {
  auto& r = registry();
  std::lock_guard lock(r.mu);
  // Hands out the pointer itself, so a caller that invokes it does so outside the mutex, unlike
  // chart_registry_render_svg.
  return r.svg[kind];
}

bool chart_registry_render_svg(uint8_t kind, std::string& out, std::span<const double> values,
                               std::span<const std::string> palette, int32_t margin, int32_t plot_width,
                               int32_t plot_height, double max_value, bool vertical) {
  auto& r = registry();
  std::lock_guard lock(r.mu);
  // The null test and the call share one lock, so the renderer cannot be replaced between them.
  if (r.svg[kind] == nullptr) return false;
  r.svg[kind](out, values, palette, margin, plot_width, plot_height, max_value, vertical);
  return true;
}

GroupRegistry& chart_groups() {
  static GroupRegistry groups;
  return groups;
}

void chart_registry_register_group(std::string name, std::vector<uint8_t> kinds) {
  chart_groups().register_group(std::move(name), std::move(kinds));
}

bool chart_registry_set_current_group(std::string_view name) { return chart_groups().set_current(name); }

bool chart_registry_current_group_is(std::string_view name) { return chart_groups().current_is(name); }

std::vector<std::pair<uint8_t, std::string>> chart_registry_current_group_types() {
  return current_group_types(chart_groups(), registry());
}

}  // namespace zq::plot
