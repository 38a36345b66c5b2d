// The embedded world map: one SVG text compiled into the library
// (world_map.svg, written by scripts/make_world_map.py), parsed once into its
// countries, and the small services the map charts and the native viewer use
// on it: lookups by code or name, unit-square rings, the point test, the five
// regions and the viewer's hit test.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot::map {

// The map frame. x grows east, linearly with longitude; y grows south,
// linearly with latitude between the two latitude bounds.
inline constexpr float kMapWidth = 1009.6727f;
inline constexpr float kMapHeight = 665.96301f;
inline constexpr double kMapLonWest = -169.110266;   // left edge
inline constexpr double kMapLonSpan = 359.596545;    // to the right edge, 190.486279
inline constexpr double kMapLatNorth = 83.600842;    // top edge
inline constexpr double kMapLatSpan = 142.109315;    // to the bottom edge, -58.508473

struct MapPoint {
  float x = 0, y = 0;
  bool operator==(const MapPoint&) const = default;
};
// Implicitly closed: the last point is not a copy of the first.
using MapRing = std::vector<MapPoint>;

// One country of the map: its two-letter code (A-Z), its English name (may be
// empty) and at least one ring of at least three points, in map units.
struct WorldCountry {
  std::string code;
  std::string name;
  std::vector<MapRing> rings;
};

// The embedded SVG text.
std::string_view world_map_svg_text();

// The value of the first `name="..."` in one element's text (plain substring
// search, no unescaping); absent without the pattern or its closing quote.
std::optional<std::string> svg_find_attribute(std::string_view element, std::string_view name);

// The countries of a map text, in the order of its paths: one per
// self-closing <path> whose id is two upper-case letters and whose relative
// path data ("m", pairs, "z") gives at least one ring of three points or
// more. Never fails; malformed data is skipped.
std::vector<WorldCountry> map_parse_world_svg(std::string_view svg);

// The parsed embedded map, built on the first call from any thread (others
// wait) and shared read-only for the life of the process.
const std::vector<WorldCountry>& WORLD_MAP();

// The first country in map order whose code equals the query upper-cased
// (full Unicode case mapping), or whose name equals the query with only A-Z
// folded; absent for anything else (the empty query included).
const WorldCountry* world_find_country(std::string_view query);

// The same rings, point for point, in unit-square coordinates
// (x / kMapWidth, y / kMapHeight in 32-bit floats).
std::vector<MapRing> world_rings_normalized(std::span<const MapRing> rings);

// Whether the unit-square point (x, y) lies in any ring of the country
// (even-odd per ring; a ring inside another is not a hole). The countries of
// WORLD_MAP use rings and boxes normalised once; any other country is
// normalised on the call, with the same result.
bool world_country_contains_point(float x, float y, const WorldCountry& country);

// The region names, in table order: "Africa", "Europe", "Asia", "Americas",
// "Oceania".
std::span<const std::string_view> world_region_names();
// The codes of a region (name compared after full lower-casing), in table
// order; empty for a name not in the table.
std::vector<std::string> world_region_countries(std::string_view region);

// The label index of the first country in map order that one of the listed
// labels names (by its code as stored, else its upper-cased name, against the
// upper-cased labels; a later index with the same key replaces an earlier
// one) and that holds the unit-square point (x, y). Indices past the labels
// are ignored.
std::optional<size_t> world_hit_test_labels(float x, float y, std::span<const std::string> labels,
                                            std::span<const size_t> indices);

// Geographic position of a point in map units (the frame above, linear in
// both axes): {longitude, latitude} in degrees.
struct LonLat {
  double lon = 0, lat = 0;
};
LonLat map_point_to_lon_lat(MapPoint p);

// The mean of the points of the country's ring with the most points (the
// first of equals), summed in 64-bit floats; (0, 0) without rings.
MapPoint map_ring_centroid(const WorldCountry& country);

// Index of a country of WORLD_MAP in the list (for per-country caches);
// absent for a country that is not one of its records.
std::optional<size_t> world_country_index(const WorldCountry& country);

}  // namespace zq::plot::map
