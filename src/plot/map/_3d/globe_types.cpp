#include "plot/map/_3d/globe_types.hpp"

#include <cmath>

namespace zq::plot::map {

namespace {
constexpr double kMapWidth = 1009.6727, kMapHeight = 665.96301;
constexpr double kWestLon = -169.110266, kLonSpan = 359.596545;
constexpr double kNorthLat = 83.600842, kLatSpan = 142.109315;
constexpr double kDegree = 0.017453292519943295;
}  // namespace

GeoPoint globe_map_to_geo(double x, double y) {
  return {kWestLon + (x / kMapWidth) * kLonSpan, kNorthLat - (y / kMapHeight) * kLatSpan};
}

std::array<float, 3> globe_sphere_point(GeoPoint g) {
  const double lon = g.lon * kDegree, lat = g.lat * kDegree;
  const auto x = static_cast<float>(std::cos(lon) * std::cos(lat));
  const auto y = static_cast<float>(std::sin(lat));
  const auto z = static_cast<float>(std::sin(lon) * std::cos(lat));
  return {kGlobeRadius * x, kGlobeRadius * y, kGlobeRadius * z};
}

GeoPoint globe_index_position(size_t index) {
  const auto i = static_cast<double>(index);
  return {std::fmod(i * 7.3, 360.0) - 180.0, std::fmod(i * 3.7, 120.0) - 60.0};
}

}  // namespace zq::plot::map
