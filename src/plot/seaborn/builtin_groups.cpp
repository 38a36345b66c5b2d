// What each built-in group registers. Kinds 60 to 63 and 70 to 81 are
// placeholders of the statistical group: they draw nothing.
#include "plot/controller/chart_registry.hpp"
#include "plot/controller/plot3d_registry.hpp"
#include "plot/default/_3d/painters_3d.hpp"
#include "plot/default/fast_svg.hpp"
#include "plot/default/native_painters.hpp"
#include "plot/map/_3d/globe.hpp"
#include "plot/map/bubble_map.hpp"
#include "plot/map/choropleth.hpp"
#include "plot/seaborn/chart_groups.hpp"

#include <optional>
#include <span>

namespace zq::plot {

namespace {

// Describes the built-in chart kinds as constant tables, one 2D and one 3D table for each group,
// and feeds them to the chart and plot3d registries. Each chart_group_init function passes its
// group's two tables through init_2d and init_3d, which register the kinds one by one and then the
// group's list of kinds. builtin_svg_renderer reads the same 2D tables directly, so its answer
// does not depend on which groups have been initialised. A kind number must stay unique across the
// 2D tables, because that lookup stops at the first match.
struct Row2d {
  uint8_t kind;
  const char* name;
  ChartPaintFn painter;
  ChartSvgFn svg;
  std::optional<uint32_t> colour;
};

struct Row3d {
  uint8_t kind;
  const char* name;
  Plot3dPaintFn painter;
  Plot3dHitFn hits;
};

// A real function instead of a null pointer, so a placeholder kind still has a painter that can be
// called.
void paints_nothing(const ChartPaintInput*) {}
// Leaves the output string as it was, so a placeholder adds no marks to the page.
void writes_nothing(std::string&, std::span<const double>, std::span<const std::string>, int32_t, int32_t, int32_t,
                    double, bool) {}
void paints_nothing_3d(const Plot3dPaintInput*) {}
// The empty list means there is no point for the pointer to hit on a placeholder.
std::vector<HitPoint> no_hit_points(std::span<const double>, double, std::span<const size_t>, const Camera3d&,
                                    const PlotRect&) {
  return {};
}

const Row2d kDefault2d[] = {
    {0, "line", line_paint_native, line_render_svg_fast, 0x50c878},
    {1, "scatter", scatter_paint_native, scatter_render_svg_fast, 0xf39c12},
    {2, "bar", bar_paint_native, bar_render_svg_fast, 0x4a90e2},
};
// The same painters and SVG writers as the default group; a row differs in its kind, name and
// colour, so a change to line_paint_native shows in kinds 0 and 40 alike.
const Row2d kSeaborn2d[] = {
    {40, "seaborn_line", line_paint_native, line_render_svg_fast, 0x6366f1},
    {41, "seaborn_scatter", scatter_paint_native, scatter_render_svg_fast, 0x10b981},
    {42, "seaborn_bar", bar_paint_native, bar_render_svg_fast, 0xf43f5e},
};
const Row2d kMap2d[] = {
    {20, "choropleth", map::choropleth_paint_native, map::choropleth_render_fast_svg, 0xf43f5e},
    {21, "bubble_map", map::bubble_map_paint_native, map::bubble_map_render_fast_svg, 0x6366f1},
};
const Row2d kStatistical2d[] = {
    {60, "pie", paints_nothing, writes_nothing, std::nullopt},
    {61, "heatmap", paints_nothing, writes_nothing, std::nullopt},
    {62, "histogram", paints_nothing, writes_nothing, std::nullopt},
    {63, "grouped_bar", paints_nothing, writes_nothing, std::nullopt},
};

const Row3d kDefault3d[] = {
    {3, "line_3d", line3d_paint, line3d_hit_points},
    {4, "scatter_3d", scatter3d_paint, scatter3d_hit_points},
    {5, "bar_3d", bar3d_paint, bar3d_hit_points},
};
const Row3d kSeaborn3d[] = {
    {43, "seaborn_line_3d", line3d_paint, line3d_hit_points},
    {44, "seaborn_scatter_3d", scatter3d_paint, scatter3d_hit_points},
    {45, "seaborn_bar_3d", bar3d_paint, bar3d_hit_points},
};
// The one kind number taken from a constant of its own header and not written here as a digit.
const Row3d kMap3d[] = {
    {map::kGlobeKind, "globe_3d", map::globe_paint, map::globe_hit_points},
};
const Row3d kStatistical3d[] = {
    {70, "radar_3d", paints_nothing_3d, no_hit_points},      {71, "lollipop_3d", paints_nothing_3d, no_hit_points},
    {72, "kde_3d", paints_nothing_3d, no_hit_points},        {73, "ridgeline_3d", paints_nothing_3d, no_hit_points},
    {74, "pie_3d", paints_nothing_3d, no_hit_points},        {75, "violin_3d", paints_nothing_3d, no_hit_points},
    {76, "heatmap_3d", paints_nothing_3d, no_hit_points},    {77, "candlestick_3d", paints_nothing_3d, no_hit_points},
    {78, "dumbbell_3d", paints_nothing_3d, no_hit_points},   {79, "funnel_3d", paints_nothing_3d, no_hit_points},
    {80, "sunburst_3d", paints_nothing_3d, no_hit_points},   {81, "stacked_bar_3d", paints_nothing_3d, no_hit_points},
};

// Types first (without renderers), then renderers, then colours, each step
// with its own acquisition of the type mutex; the list last, under the group
// mutex.
void init_2d(const char* group, std::span<const Row2d> rows) {
  // Gathered in table order, which is the order the group's list is handed over in.
  std::vector<uint8_t> kinds;
  for (const Row2d& r : rows) {
    // The nullptr stands in the renderer's place until the next loop fills it, so between the two
    // loops another thread can find the kind without an SVG renderer.
    chart_registry_register_type({r.name, r.painter, nullptr, r.kind});
    kinds.push_back(r.kind);
  }
  for (const Row2d& r : rows) chart_registry_set_svg_renderer(r.kind, r.svg);
  // Tests whether a colour is present, not its value: a row with colour 0 would still be set,
  // while std::nullopt makes no call.
  for (const Row2d& r : rows)
    if (r.colour) chart_registry_set_colour(r.kind, *r.colour);
  chart_registry_register_group(group, std::move(kinds));
}

// Unlike init_2d this needs one pass: the hit function is set straight after its type, and 3D rows
// carry no colour.
void init_3d(const char* group, std::span<const Row3d> rows) {
  std::vector<uint8_t> kinds;
  for (const Row3d& r : rows) {
    plot3d_registry_register_type({r.name, r.painter, r.kind});
    plot3d_registry_set_hit_points(r.kind, r.hits);
    kinds.push_back(r.kind);
  }
  plot3d_registry_register_group(group, std::move(kinds));
}

}  // namespace

void chart_group_init_default() {
  init_2d("default", kDefault2d);
  init_3d("default", kDefault3d);
}

void chart_group_init_seaborn() {
  init_2d("seaborn", kSeaborn2d);
  init_3d("seaborn", kSeaborn3d);
}

void chart_group_init_map() {
  init_2d("map", kMap2d);
  init_3d("map", kMap3d);
}

// Searches the 2D tables in turn. Kind 41 is not among the default rows and matches the second
// seaborn row, giving scatter_render_svg_fast. Kind 61 gives writes_nothing, which is not null, so
// a caller can't tell a placeholder by a null test. Kind 3 is a 3D kind and gives nullptr.
ChartSvgFn builtin_svg_renderer(uint8_t kind) {
  // The tables differ in length, so each is wrapped in a span to give the list one element type.
  for (std::span<const Row2d> rows : {std::span<const Row2d>(kDefault2d), std::span<const Row2d>(kSeaborn2d),
                                      std::span<const Row2d>(kMap2d), std::span<const Row2d>(kStatistical2d)})
    for (const Row2d& r : rows)
      if (r.kind == kind) return r.svg;
  return nullptr;
}

// These rows have no colours, so the colour pass of init_2d makes no call here.
void chart_group_init_statistical() {
  init_2d("statistical", kStatistical2d);
  init_3d("statistical", kStatistical3d);
}

}  // namespace zq::plot
