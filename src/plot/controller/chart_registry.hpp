// The 2D chart-type registry (per kind: name, native painter, optional fast
// SVG renderer, colour) and the 2D group registry. Process-wide, created on
// first use; entries are only added or replaced.
//
// Painters and renderers run while the type mutex is held: they must not
// call back into a registry.
#pragma once
#include "plot/controller/chart_fn_types.hpp"
#include "plot/controller/group_registry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq::plot {

struct ChartTypeDefinition {
  std::string name;
  ChartPaintFn painter = nullptr;
  ChartSvgFn svg = nullptr;  // optional
  uint8_t kind = 0;
};

struct ChartTypeListing {
  std::string name;
  uint8_t kind;
  uint32_t colour;  // 0x4A90E2 when the kind has none
};

// "Name required" / "Renderer required", else stores the type (and the SVG
// renderer when given; an earlier renderer stays otherwise).
std::optional<std::string> chart_registry_register_type(const ChartTypeDefinition& def);
void chart_registry_set_svg_renderer(uint8_t kind, ChartSvgFn renderer);
void chart_registry_set_colour(uint8_t kind, uint32_t colour);
bool chart_registry_has_type(uint8_t kind);
std::vector<ChartTypeListing> chart_registry_list_types();
void chart_registry_paint_native(uint8_t kind, const ChartPaintInput* input);
ChartSvgFn chart_registry_svg_renderer(uint8_t kind);
// Calls the kind's renderer under the type mutex; false (and nothing
// written) when it has none.
bool chart_registry_render_svg(uint8_t kind, std::string& out, std::span<const double> values,
                               std::span<const std::string> palette, int32_t margin, int32_t plot_width,
                               int32_t plot_height, double max_value, bool vertical);

GroupRegistry& chart_groups();
void chart_registry_register_group(std::string name, std::vector<uint8_t> kinds);
bool chart_registry_set_current_group(std::string_view name);
bool chart_registry_current_group_is(std::string_view name);
// The current group's kinds that have a type, in group order, with their names.
std::vector<std::pair<uint8_t, std::string>> chart_registry_current_group_types();

}  // namespace zq::plot
