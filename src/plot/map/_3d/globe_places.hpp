// The place of a country on the globe: the centre of its ring with the most
// points, in degrees.
#pragma once
#include <optional>

#include "plot/map/_3d/globe_types.hpp"
#include "plot/map/_3d/pending_world_map.hpp"

namespace zq::plot::map {

// The mean of the points of the country's largest ring (the first of equal
// ones; sums in 64 bits, the mean in 32), as longitude and latitude; none
// for a country without rings.
std::optional<GeoPoint> globe_country_centre(const WorldCountry& country);

}  // namespace zq::plot::map
