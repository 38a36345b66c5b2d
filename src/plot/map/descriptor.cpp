/*
 * Describes the two map charts as constant tables, with no logic of its own. Each builder entry
 * points to its help record, which in turn refers to a parameter table. The family record gathers
 * the builders and the window kinds, and the window kinds name the drawing functions of both
 * charts.
 */
#include "plot/map/descriptor.hpp"

#include "plot/map/bubble_map.hpp"
#include "plot/map/choropleth.hpp"

namespace zq::plot {

namespace {

constexpr HelpParam kBubbleMapParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Country codes or names"},
    {"values", "list[float]", "Value of each country"},
    {"max_radius", "float", "Largest bubble radius (default: 30.0)"},
    {"width", "int", "Canvas width (default: 1000)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kBubbleMapHelp{
    .description = "World map with a bubble per country.",
    .params = kBubbleMapParams,
    .signature = "build_bubble_map(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_bubble_map(\"Population\", labels=[\"FR\",\"US\"], values=[67.0,331.0])",
};

constexpr HelpParam kChoroplethParams[] = {
    {"title", "str", "Chart title"},
    {"labels", "list[str]", "Country codes or names"},
    {"values", "list[float]", "Value of each country"},
    {"color_scale", "str", "Colour scale name (default: \"blues\")"},
    {"width", "int", "Canvas width (default: 1000)"},
    {"height", "int", "Canvas height (default: 600)"},
    {"hover_json", "str | None", "Custom hover tooltip JSON"},
    {"palette", "list[int] | None", "Custom hex palette"},
};
constexpr BuilderHelp kChoroplethHelp{
    .description = "World map with countries coloured by value.",
    .params = kChoroplethParams,
    .signature = "build_choropleth(title, labels, values, *, ...) -> Chart",
    .example = "chart = zq.build_choropleth(\"GDP\", labels=[\"FR\",\"DE\"], values=[2.9,4.2])",
};

// The builders are defined further down, but the extern declarations in the header already allow
// their addresses to be taken in a constant expression.
constexpr const ChartBuilder* kBuilders[] = {&kBuildBubbleMap, &kBuildChoropleth};

// Each row must pair the native painter and the fast SVG writer of the same chart, as both are
// reached through that one row.
constexpr WindowKind2d kWindowKinds[] = {
    {"map", 20, "choropleth", map::choropleth_paint_native, map::choropleth_render_fast_svg, 0xf43f5e},
    {"map", 21, "bubble_map", map::bubble_map_paint_native, map::bubble_map_render_fast_svg, 0x6366f1},
};

}  // namespace

// A constexpr at namespace scope is normally local to its source file. The earlier extern
// declaration is what gives this one external linkage, so without that include, other files naming
// it would not link.
constexpr ChartBuilder kBuildBubbleMap{
    .name = "build_bubble_map",
    .needs = "give country names in `labels` and `values`",
    .size = {1200, 600},
    .help = &kBubbleMapHelp,
};

constexpr ChartBuilder kBuildChoropleth{
    .name = "build_choropleth",
    .needs = "give country names in `labels` and `values`",
    .size = {1200, 600},
    .help = &kChoroplethHelp,
};

constexpr FamilyDescriptor kMapFamily{
    .name = "map",
    .builders = kBuilders,
    .window_2d = kWindowKinds,
};

}  // namespace zq::plot
