// TEMPORARY stand-in for the world map data until it lands.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot::map {

struct MapPoint {
  float x = 0, y = 0;
};
using MapRing = std::vector<MapPoint>;
struct WorldCountry {
  std::string code, name;
  std::vector<MapRing> rings;
};

// The list is empty, so loops over it run zero times.
inline const std::vector<WorldCountry>& world_map() {
  static const std::vector<WorldCountry> m;
  return m;
}
// Each axis has its own divisor, so (1009.6727, 665.96301) becomes (1, 1). Empty rings are kept,
// so positions match the input.
inline std::vector<MapRing> world_rings_normalized(std::span<const MapRing> rings) {
  std::vector<MapRing> out;
  for (const MapRing& r : rings) {
    MapRing o;
    for (MapPoint p : r) o.push_back({p.x / 1009.6727f, p.y / 665.96301f});
    out.push_back(std::move(o));
  }
  return out;
}
// Finds nothing for any name; callers must test for null.
inline const WorldCountry* world_find_country(std::string_view) { return nullptr; }

}  // namespace zq::plot::map
