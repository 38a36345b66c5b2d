/*
 * Places a country by its most detailed outline: size means point count, not area, so densely
 * drawn stretches pull the mean towards them.
 */
#include "plot/map/_3d/globe_places.hpp"

namespace zq::plot::map {

std::optional<GeoPoint> globe_country_centre(const WorldCountry& country) {
  const MapRing* largest = nullptr;
  for (const MapRing& r : country.rings)
    if (!largest || r.size() > largest->size()) largest = &r;
  // An empty largest ring would make the mean 0/0.
  if (!largest || largest->empty()) return std::nullopt;
  double sx = 0, sy = 0;
  for (MapPoint p : *largest) {
    sx += p.x;
    sy += p.y;
  }
  const auto n = static_cast<double>(largest->size());
  const auto mx = static_cast<float>(sx / n), my = static_cast<float>(sy / n);
  return globe_map_to_geo(mx, my);
}

}  // namespace zq::plot::map
