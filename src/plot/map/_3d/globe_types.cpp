/*
 * Holds the globe's position arithmetic and outline thinning as pure functions without shared
 * state.
 */
#include "plot/map/_3d/globe_types.hpp"

#include <cmath>

namespace zq::plot::map {

namespace {
constexpr double kDegree = 0.017453292519943295;
}  // namespace

Vec3f globe_sphere_point(LonLat at) {
  const double lon = at.lon * kDegree, lat = at.lat * kDegree;
  const auto x = static_cast<float>(std::cos(lon) * std::cos(lat));
  const auto y = static_cast<float>(std::sin(lat));
  const auto z = static_cast<float>(std::sin(lon) * std::cos(lat));
  return {kGlobeRadius * x, kGlobeRadius * y, kGlobeRadius * z};
}

bool globe_keeps_point(size_t j, size_t n) {
  // A ring of 101 points has step 3 and keeps 0, 3, ..., 99, then 100 as its last.
  const size_t step = n <= 30 ? 1 : n <= 80 ? 2 : n <= 200 ? 3 : 5;
  return j % step == 0 || j + 1 == n;
}

// Index 50 gives 365 and 185, which wrap to longitude -175 and latitude 5.
LonLat globe_index_position(size_t index) {
  const auto i = static_cast<double>(index);
  return {std::fmod(i * 7.3, 360.0) - 180.0, std::fmod(i * 3.7, 120.0) - 60.0};
}

}  // namespace zq::plot::map
