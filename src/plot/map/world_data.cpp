// The parsed embedded map and the services over it: lookups, unit-square
// rings, the point test, regions and the viewer's hit test.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "core/text/unicode.hpp"
#include "plot/map/country_codes.hpp"
#include "plot/map/world_map.hpp"

namespace zq::plot::map {

namespace {

// A ring's vertical extent. Outside it every edge compares the same way, so
// the crossing test cannot count: skipping such rings changes no result.
struct Box {
  float min_y, max_y;
  // The negated comparisons let a NaN y through; ring_contains then finds no crossing for it, so
  // the answer is still false.
  bool may_hold(float y) const { return !(y < min_y) && !(y > max_y); }
};

// A country's rings in unit-square coordinates with one box per ring.
struct NormalizedCountry {
  // rings[r] and boxes[r] belong together; contains walks both with one index.
  std::vector<MapRing> rings;
  std::vector<Box> boxes;
};

Box box_of(const MapRing& ring) {
  // Reads the first point unconditionally, so the ring must not be empty; normalize checks this
  // before calling.
  Box b{ring[0].y, ring[0].y};
  for (const MapPoint& p : ring) {
    b.min_y = std::min(b.min_y, p.y);
    b.max_y = std::max(b.max_y, p.y);
  }
  return b;
}

NormalizedCountry normalize(const WorldCountry& c) {
  NormalizedCountry n{world_rings_normalized(c.rings), {}};
  n.boxes.reserve(n.rings.size());
  // An empty ring gets a box whose minimum lies above its maximum, which holds no number. Skipping
  // the ring instead would shift the later boxes against their rings.
  for (const MapRing& r : n.rings) n.boxes.push_back(r.empty() ? Box{1, 0} : box_of(r));
  return n;
}

const std::vector<NormalizedCountry>& normalized_world() {
  // Built once, on first use, in the order of WORLD_MAP, so an index from world_country_index is
  // valid in both lists.
  static const std::vector<NormalizedCountry> all = [] {
    std::vector<NormalizedCountry> out;
    out.reserve(WORLD_MAP().size());
    for (const WorldCountry& c : WORLD_MAP()) out.push_back(normalize(c));
    return out;
  }();
  return all;
}

// Even-odd crossing test of one ring, in 32-bit floats.
bool ring_contains(const MapRing& ring, float x, float y) {
  if (ring.size() < 3) return false;
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing edge is tested although the
  // ring does not repeat its first point.
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const MapPoint& a = ring[i];
    const MapPoint& b = ring[j];
    // Treating a point at exactly y as not above it counts a shared corner consistently for both
    // its edges. A horizontal edge fails the first test, so the division never meets a zero
    // height. For an edge from (0.2, 0) to (0.6, 1) and y = 0.5 the crossing is at x = 0.4: a
    // point at 0.3 flips the state, one at 0.5 does not.
    if ((y < a.y) != (y < b.y) && x < (y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool contains(const NormalizedCountry& n, float x, float y) {
  for (size_t r = 0; r < n.rings.size(); ++r)
    if (n.boxes[r].may_hold(y) && ring_contains(n.rings[r], x, y)) return true;
  return false;
}

// Only A-Z fold: two names are equal ignoring ASCII case exactly when their
// folded texts are equal.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct Region {
  std::string_view name;
  std::string_view codes;  // two letters each, space-separated
};

// The codes are read at a fixed stride of three characters. The literals of one region are joined
// by the compiler, so each line but the last needs its trailing space; without it, all later codes
// of that region would be cut wrongly.
constexpr std::array<Region, 5> kRegions{{
    {"Africa",
     "DZ AO BJ BW BF BI CV CM CF TD KM CG CD CI DJ EG GQ ER SZ ET GA GM GH GN GW KE LS LR LY MG MW ML MR MU MA MZ "
     "NA NE NG RW ST SN SC SL SO ZA SS SD TZ TG TN UG ZM ZW"},
    {"Europe",
     "AL AD AT BY BE BA BG HR CY CZ DK EE FI FR DE GR HU IS IE IT XK LV LI LT LU MT MD MC ME NL MK NO PL PT RO RU "
     "SM RS SK SI ES SE CH UA GB VA"},
    {"Asia",
     "AF AM AZ BH BD BT BN KH CN GE IN ID IR IQ IL JP JO KZ KW KG LA LB MY MV MN MM NP KP OM PK PS PH QA SA SG KR "
     "LK SY TW TJ TH TL TR TM AE UZ VN YE"},
    {"Americas",
     "AG AR BS BB BZ BO BR CA CL CO CR CU DM DO EC SV GD GT GY HT HN JM MX NI PA PY PE KN LC VC SR TT US UY VE"},
    {"Oceania", "AU FJ KI MH FM NR NZ PW PG WS SB TO TV VU"},
}};

// Repeats the names of kRegions so that they can be returned as one span; a change to either table
// must be made in both, in the same order.
constexpr std::array<std::string_view, 5> kRegionNames{"Africa", "Europe", "Asia", "Americas", "Oceania"};

}  // namespace

const std::vector<WorldCountry>& WORLD_MAP() {
  // The list is never changed after this, so the pointers returned by world_find_country and the
  // indices taken from addresses stay valid.
  static const std::vector<WorldCountry> map = map_parse_world_svg(world_map_svg_text());
  return map;
}

std::optional<size_t> world_country_index(const WorldCountry& country) {
  const std::vector<WorldCountry>& all = WORLD_MAP();
  if (all.empty()) return std::nullopt;
  const WorldCountry* first = all.data();
  const WorldCountry* p = &country;
  // std::less orders pointers even when they belong to different arrays, which the built-in
  // comparison does not guarantee. Identity decides, not content: a copy of a map record gives no
  // index.
  if (std::less<const WorldCountry*>()(p, first) || !std::less<const WorldCountry*>()(p, first + all.size()))
    return std::nullopt;
  return static_cast<size_t>(p - first);
}

const WorldCountry* world_find_country(std::string_view query) {
  if (query.empty()) return nullptr;
  // The first country in map order matching by code or by name: the smaller
  // of the first index under each key.
  struct Tables {
    std::unordered_map<std::string, size_t> codes, names;
  };
  static const Tables tables = [] {
    Tables t;
    const auto& all = WORLD_MAP();
    for (size_t i = 0; i < all.size(); ++i) {
      // emplace leaves an existing key alone, so a repeated code or name keeps its first index in
      // map order.
      t.codes.emplace(all[i].code, i);
      if (!all[i].name.empty()) t.names.emplace(ascii_lower(all[i].name), i);
    }
    return t;
  }();
  size_t best = SIZE_MAX;
  // Upper-casing comes first because country_alpha2 takes upper-case codes only.
  std::string code = text::to_upper_full(query);
  if (const std::string_view two = country_alpha2(code); !two.empty()) code = std::string(two);  // "USA" as "US"
  if (auto hit = tables.codes.find(code); hit != tables.codes.end()) best = hit->second;
  // The name is looked up even after a code hit, and the smaller index wins, which keeps the
  // result first in map order across both keys.
  if (auto hit = tables.names.find(ascii_lower(query)); hit != tables.names.end()) best = std::min(best, hit->second);
  return best == SIZE_MAX ? nullptr : &WORLD_MAP()[best];
}

std::vector<MapRing> world_rings_normalized(std::span<const MapRing> rings) {
  std::vector<MapRing> out;
  out.reserve(rings.size());
  for (const MapRing& ring : rings) {
    MapRing n;
    n.reserve(ring.size());
    for (const MapPoint& p : ring) n.push_back({p.x / kMapWidth, p.y / kMapHeight});
    out.push_back(std::move(n));
  }
  return out;
}

bool world_country_contains_point(float x, float y, const WorldCountry& country) {
  if (auto i = world_country_index(country)) return contains(normalized_world()[*i], x, y);
  return contains(normalize(country), x, y);
}

std::span<const std::string_view> world_region_names() { return kRegionNames; }

std::vector<std::string> world_region_countries(std::string_view region) {
  std::string wanted = text::to_lower_full(region);
  for (const Region& r : kRegions) {
    if (text::to_lower_full(r.name) != wanted) continue;
    std::vector<std::string> codes;
    // Two letters and a space make one step: "DZ AO" has five characters and gives codes at 0 and
    // 3, while 6 ends the loop. The last code needs no space after it.
    for (size_t i = 0; i + 1 < r.codes.size(); i += 3) codes.emplace_back(r.codes.substr(i, 2));
    return codes;
  }
  return {};
}

std::optional<size_t> world_hit_test_labels(float x, float y, std::span<const std::string> labels,
                                            std::span<const size_t> indices) {
  std::unordered_map<std::string, size_t> keys;
  for (size_t i : indices)
    if (i < labels.size()) keys[text::to_upper_full(labels[i])] = i;
  if (keys.empty()) return std::nullopt;
  const std::vector<WorldCountry>& all = WORLD_MAP();
  const std::vector<NormalizedCountry>& norm = normalized_world();
  for (size_t c = 0; c < all.size(); ++c) {
    // The keys are tried as two-letter code, three-letter code, then name, and the first hit
    // decides the index returned. With the labels "FR" and "France" both listed, a point in France
    // gives the index of "FR".
    auto hit = keys.find(all[c].code);
    if (hit == keys.end()) hit = keys.find(std::string(country_alpha3(all[c].code)));
    if (hit == keys.end()) hit = keys.find(text::to_upper_full(all[c].name));
    if (hit == keys.end()) continue;
    // The geometry is tested only for countries that a label names. A miss goes on to the next
    // country, since another labelled one may hold the point.
    if (contains(norm[c], x, y)) return hit->second;
  }
  return std::nullopt;
}

LonLat map_point_to_lon_lat(MapPoint p) {
  // Halfway across and down the frame gives a longitude of about 10.69 (-169.11 + 179.80) and a
  // latitude of about 12.55 (83.60 - 71.05).
  return {kMapLonWest + static_cast<double>(p.x / kMapWidth) * kMapLonSpan,
          kMapLatNorth - static_cast<double>(p.y / kMapHeight) * kMapLatSpan};
}

MapPoint map_ring_centroid(const WorldCountry& country) {
  const MapRing* best = nullptr;
  for (const MapRing& r : country.rings)
    if (!best || r.size() > best->size()) best = &r;
  if (!best || best->empty()) return {};
  double sx = 0, sy = 0;
  for (const MapPoint& p : *best) {
    sx += p.x;
    sy += p.y;
  }
  double n = static_cast<double>(best->size());
  // This is the mean of the corner points, not the centre of the area. Points (0,0), (10,0),
  // (10,10), (10,9) give (7.5, 4.75), drawn towards the side with more points, and for a curved
  // shape the result can lie outside the ring.
  return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

}  // namespace zq::plot::map
