// What the flat map charts (choropleth, bubble map) share: the value ramp,
// the twelve-colour palette, the default hover cards, the label resolution,
// the cached SVG ring texts per drawing size and the native polygons.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "html/hover.hpp"
#include "plot/controller/chart_fn_types.hpp"
#include "plot/map/world_map.hpp"
#include "viewer/painter.hpp"

namespace zq::plot {
struct ChartPaintInput;
}

namespace zq::plot::map {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Blue through green to red over v / max(m, 1) clamped to 0..1.
Rgb map_value_color(double v, double m);

inline constexpr std::array<Rgb, 12> MAP_PALETTE_12{{{0x63, 0x66, 0xf1}, {0xf4, 0x3f, 0x5e}, {0x10, 0xb9, 0x81},
                                                     {0xf5, 0x9e, 0x0b}, {0x8b, 0x5c, 0xf6}, {0x06, 0xb6, 0xd4},
                                                     {0xec, 0x48, 0x99}, {0x84, 0xcc, 0x16}, {0xef, 0x44, 0x44},
                                                     {0x14, 0xb8, 0xa6}, {0x81, 0x8c, 0xf8}, {0xfb, 0x71, 0x85}}};

// "rgb(r,g,b)".
void push_rgb(std::string& out, Rgb c);

// One card per element i < n: the label as title, one row "Valeur" with the
// value in two decimals.
std::vector<html::HoverItem> map_default_hover_items(std::span<const std::string> labels,
                                                     std::span<const double> values, size_t n);

// world_find_country as an index into WORLD_MAP, through hash tables built
// once (the same first-in-map-order answer).
std::optional<size_t> map_find_country_index(std::string_view label);

// The d texts ("M x,y L x,y ... Z", one decimal) of every ring of every
// country of WORLD_MAP drawn at width x height, and the base layer of each
// chart style written from them. Built once per size and kept for a few sizes.
struct MapSvgLayer {
  int32_t width = 0, height = 0;
  std::vector<std::vector<std::string>> ring_d;  // per country, per ring
  std::vector<size_t> country_bytes;             // d bytes of each country's rings
  std::string choropleth_base;
  std::string bubble_base;
};
std::shared_ptr<const MapSvgLayer> map_svg_layer(int32_t width, int32_t height);

// The opening svg element of a map at width x height and its background rect.
void map_write_svg_open(std::string& out, int32_t width, int32_t height, std::string_view background);

// What one map SVG draws: the ring texts of its size, the country each of
// the first n labels names, and the bytes the SVG will take (the base layer
// plus the named countries' rings, `per_element` more for each).
struct MapSvgPlan {
  std::shared_ptr<const MapSvgLayer> layer;
  std::vector<std::optional<size_t>> country;
  // Labels that name no country, named at the map's foot: the first few,
  // and how many there are in all.
  std::vector<std::string> unplaced;
  size_t unplaced_count = 0;
  size_t bytes = 0;
};
MapSvgPlan map_plan_svg(std::span<const std::string> labels, size_t n, int32_t width, int32_t height,
                        std::string MapSvgLayer::*base, size_t per_element);

// Appends a planned map SVG; elements are marked with `index_attr`.
using MapSvgAppender = void (*)(std::string& out, const MapSvgPlan& plan, std::span<const double> values,
                                int32_t width, int32_t height, std::string_view index_attr);

// The interactive page of a map: the SVG is written straight into the page
// with its elements marked data-idx (as the SVG alone is),
// and the cards (the given ones when any, else the default cards) as hover
// JSON. Empty when there is no label/value pair.
std::string map_build_page(std::string_view title, std::span<const std::string> labels,
                           std::span<const double> values, int32_t width, int32_t height,
                           const std::vector<html::HoverItem>& hover_items, std::string MapSvgLayer::*base,
                           size_t per_element, MapSvgAppender append);
// The SVG alone, its elements marked data-idx, as every card is found;
// empty without a pair.
std::string map_write_svg(std::span<const std::string> labels, std::span<const double> values, int32_t width,
                          int32_t height, std::string MapSvgLayer::*base, size_t per_element, MapSvgAppender append);

// map_ring_centroid of country c of WORLD_MAP, computed once.
MapPoint map_country_centroid(size_t c);

// The painters' label table: upper-cased label of each visible element below
// both counts -> (element, value), a later duplicate replacing an earlier one.
struct MapEntry {
  size_t index;
  double value;
};
using MapLabelLookup = std::unordered_map<std::string, MapEntry>;
MapLabelLookup map_label_lookup(const ChartPaintInput& in);
// The entry of a country: by its code, else by its upper-cased name.
const MapEntry* map_lookup_country(const MapLabelLookup& lookup, const WorldCountry& country);

// Triangles (index triples) filling each ring of each country of WORLD_MAP,
// ear-clipped once on first use.
const std::vector<std::vector<std::vector<uint32_t>>>& map_ring_triangles();
// Triangles filling one ring (ear clipping; a ring that cannot be clipped
// cleanly is finished as a fan).
std::vector<uint32_t> map_triangulate_ring(const MapRing& ring);

// Draws every ring of country c of WORLD_MAP into the paint rectangle.
void map_paint_country(viewer::Painter& painter, const PlotRect& rect, size_t c, viewer::Rgba fill,
                       float outline_width, viewer::Rgba outline);

// Screen position of a point in map units inside the paint rectangle.
viewer::Point map_to_screen(const PlotRect& rect, MapPoint p);

}  // namespace zq::plot::map
