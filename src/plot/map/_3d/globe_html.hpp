// The globe page: a 3D page in the globe mode whose extra script declares
// the country outlines as `MAP`, thinned by ring size.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "plot/map/world_map.hpp"

namespace zq::plot::map {

// "var MAP=[[x,y,...],...];\n": every ring of 3 or more points, in country
// order, as unit-square coordinates × 10000 (integers), thinned as
// `globe_keeps_point` says.
std::string globe_map_declaration(std::span<const WorldCountry> countries);

// The declaration of the world map, written on first use and kept.
const std::string& globe_world_map_declaration();

// The page in the globe mode ("" when there is no point); the lists are
// already cut to the point count by the caller.
std::string globe_build_html(std::string_view title, std::span<const double> lons, std::span<const double> lats,
                             std::span<const double> values, const std::array<std::string_view, 3>& axis_names,
                             std::span<const double> color_indices, std::span<const std::string> labels,
                             int32_t width, int32_t height, std::optional<std::string_view> background);

}  // namespace zq::plot::map
