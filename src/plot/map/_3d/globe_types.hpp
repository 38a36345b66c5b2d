// Where the globe puts things: map units to degrees (linear in both axes,
// as the embedded map is drawn), degrees to the native globe's sphere, and
// the fallback position of a data index that names no country.
#pragma once
#include <array>
#include <cstddef>

namespace zq::plot::map {

struct GeoPoint {
  double lon = 0, lat = 0;  // degrees
};

// Radius of the native globe, centred at the world origin.
inline constexpr float kGlobeRadius = 0.45f;

// A map position (map units) as longitude and latitude.
GeoPoint globe_map_to_geo(double x, double y);

// The world point of a position: (r cos λ cos φ, r sin φ, r sin λ cos φ);
// world y carries the latitude.
std::array<float, 3> globe_sphere_point(GeoPoint g);

// λ = (i × 7.3 mod 360) − 180, φ = (i × 3.7 mod 120) − 60.
GeoPoint globe_index_position(size_t index);

}  // namespace zq::plot::map
