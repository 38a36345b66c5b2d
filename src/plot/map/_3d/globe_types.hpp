// Where the native globe puts things: positions on its sphere, and the
// fallback position of a data index that names no country.
#pragma once
#include <cstddef>

#include "plot/default/_3d/camera.hpp"
#include "plot/map/world_map.hpp"

namespace zq::plot::map {

// Radius of the native globe, centred at the world origin.
inline constexpr float kGlobeRadius = 0.45f;

// The world point of a position: (r cos λ cos φ, r sin φ, r sin λ cos φ);
// world y carries the latitude.
Vec3f globe_sphere_point(LonLat at);

// λ = (i × 7.3 mod 360) − 180, φ = (i × 3.7 mod 120) − 60.
LonLat globe_index_position(size_t index);

// Whether the globe keeps point j of a ring of n: a ring of up to 30 points
// keeps all, up to 80 every second, up to 200 every third, longer ones every
// fifth, and always its last point.
bool globe_keeps_point(size_t j, size_t n);

// The centre of the country's largest ring, in degrees.
inline LonLat globe_country_position(const WorldCountry& country) {
  return map_point_to_lon_lat(map_ring_centroid(country));
}

}  // namespace zq::plot::map
