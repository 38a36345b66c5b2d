// The world-map reader, the committed map it reads, and the services over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "plot/map/country_codes.hpp"
#include "plot/map/world_map.hpp"

using namespace zq::plot::map;

namespace {

std::string rings_text(const std::vector<MapRing>& rings) {
  std::string out;
  char buf[64];
  for (const MapRing& r : rings) {
    out += "[";
    for (const MapPoint& p : r) {
      std::snprintf(buf, sizeof buf, "(%g %g)", p.x, p.y);
      out += buf;
    }
    out += "]";
  }
  return out;
}

std::string path(std::string_view d, std::string_view id = "AA") {
  return "<path d=\"" + std::string(d) + "\" title=\"T\" id=\"" + std::string(id) + "\"/>";
}

// Unit-square position of a longitude and latitude (the map's linear frame).
MapPoint unit(double lon, double lat) {
  return {static_cast<float>((lon - kMapLonWest) / kMapLonSpan), static_cast<float>((kMapLatNorth - lat) / kMapLatSpan)};
}

const WorldCountry& by_code(std::string_view code) {
  for (const WorldCountry& c : WORLD_MAP())
    if (c.code == code) return c;
  throw std::runtime_error("no country " + std::string(code));
}

}  // namespace

TEST(WorldMapParse, PathDataTable) {
  const struct {
    const char* d;
    const char* rings;  // empty: the path gives no country
  } cases[] = {
      {"m 10,10 5,0 0,5 z", "[(10 10)(15 10)(15 15)]"},
      {"m 10,10 5,0 z", ""},
      // The second subpath starts from the first one's start.
      {"m 1,1 1,0 0,1 z 2,0 0,2 -1,0", "[(1 1)(2 1)(2 2)][(3 1)(3 3)(2 3)]"},
      {"m1.5.5-2e1,3 1,0 0,1", "[(1.5 0.5)(-18.5 3.5)(-17.5 3.5)(-17.5 4.5)]"},
      // An absolute move, then relative pairs; L is ignored.
      {"m 7,7 M 5,5 L 1,0 l 0,1", "[(5 5)(6 5)(6 6)]"},
      // Unreadable numbers ("2e", a lone "-" or ".") and other letters are skipped.
      {"m 0,0 2e 1,0 - 0,1 . C -1,0", "[(0 0)(1 0)(1 1)(0 1)]"},
      {"m 0,0 1e+1,0 0,1E1 q", "[(0 0)(10 0)(10 10)]"},
      // A number without a partner is dropped.
      {"m 0,0 1,0 0,1 7 z", "[(0 0)(1 0)(1 1)]"},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto countries = map_parse_world_svg(path(c.d));
    if (*c.rings == '\0') {
      EXPECT_TRUE(countries.empty()) << c.d;
      continue;
    }
    ASSERT_EQ(countries.size(), 1u) << c.d;
    EXPECT_EQ(rings_text(countries[0].rings), c.rings) << c.d;
  }
}

TEST(WorldMapParse, ElementsKeptAndSkipped) {
  const std::string ring = "m 0,0 1,0 0,1 z";
  std::string svg = "<?xml version=\"1.0\"?><svg>" + path(ring, "FR") + path(ring, "UM-DQ") + path(ring, "fr") +
                    path(ring, "F") + "<path title=\"No data\" id=\"ND\"/>" + "<path d=\"" + ring + "\" id=\"NT\"/>" +
                    path(ring, "ZZ") + "<path d=\"" + ring + "\" id=\"XX\"" + "</svg>";
  auto countries = map_parse_world_svg(svg);
  ASSERT_EQ(countries.size(), 3u);
  EXPECT_EQ(countries[0].code, "FR");
  EXPECT_EQ(countries[0].name, "T");
  EXPECT_EQ(countries[1].code, "NT");
  EXPECT_EQ(countries[1].name, "");
  EXPECT_EQ(countries[2].code, "ZZ");  // the unclosed element after it ends the parse
}

TEST(WorldMapParse, AttributeReader) {
  EXPECT_EQ(svg_find_attribute(" d=\"m 1,2\" id=\"FR\"", "id"), "FR");
  // Plain substring search: "d" also matches the end of id=".
  EXPECT_EQ(svg_find_attribute(" id=\"FR\" d=\"m 1,2\"", "d"), "FR");
  EXPECT_EQ(svg_find_attribute(" title=\"a &amp; b\"", "title"), "a &amp; b");
  EXPECT_EQ(svg_find_attribute(" id=\"FR", "id"), std::nullopt);
  EXPECT_EQ(svg_find_attribute(" id=FR", "id"), std::nullopt);
}

// The committed map text: its form, and the records it gives.
TEST(WorldMapEmbedded, FormAndContent) {
  std::string_view svg = world_map_svg_text();
  ASSERT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- "));
  EXPECT_NE(svg.substr(0, svg.find("-->")).find("Made with Natural Earth"), std::string_view::npos);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1009.6727\" height=\"665.96301\""),
            std::string_view::npos);

  size_t paths = 0, rings_written = 0, pos = 0;
  std::vector<std::string> codes;
  while ((pos = svg.find("<path", pos)) != std::string_view::npos) {
    size_t end = svg.find("/>", pos);
    ASSERT_NE(end, std::string_view::npos);
    std::string_view el = svg.substr(pos, end + 2 - pos);
    pos = end + 2;
    ++paths;
    // d, title, id in that order and nothing else.
    size_t t = el.find("\" title=\""), i = el.find("\" id=\"");
    ASSERT_TRUE(el.starts_with("<path d=\"m") && t != std::string_view::npos && i > t) << el.substr(0, 60);
    std::string_view d = el.substr(9, t - 9), title = el.substr(t + 9, i - t - 9), id = el.substr(i + 6);
    ASSERT_EQ(id.size(), 5u);
    EXPECT_EQ(id.substr(2), "\"/>");
    codes.emplace_back(id.substr(0, 2));
    EXPECT_EQ(title.find_first_of("&<>\""), std::string_view::npos) << title;
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(d.find_first_not_of("mz0123456789.-, "), std::string_view::npos) << id;
    EXPECT_TRUE(d.ends_with(" z")) << id;
    rings_written += static_cast<size_t>(std::count(d.begin(), d.end(), 'm'));
  }

  const auto& map = WORLD_MAP();
  ASSERT_EQ(map.size(), paths);  // every path is a two-letter country with rings
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
  size_t rings = 0;
  for (size_t k = 0; k < map.size(); ++k) {
    EXPECT_EQ(map[k].code, codes[k]);
    ASSERT_FALSE(map[k].rings.empty()) << map[k].code;
    for (const MapRing& r : map[k].rings) {
      EXPECT_GE(r.size(), 3u);
      for (const MapPoint& p : r) {
        ASSERT_TRUE(p.x >= -0.01f && p.x <= kMapWidth + 0.01f && p.y >= -0.01f && p.y <= kMapHeight + 0.01f)
            << map[k].code;
      }
    }
    rings += map[k].rings.size();
  }
  EXPECT_EQ(rings, rings_written);  // no ring of the text was lost
  for (std::string_view region : world_region_names())
    for (const std::string& code : world_region_countries(region))
      EXPECT_NE(world_find_country(code), nullptr) << region << " " << code;
  EXPECT_EQ(&WORLD_MAP(), &map);
}

TEST(WorldMapLookup, CodesAndNames) {
  const WorldCountry* fr = world_find_country("FR");
  ASSERT_NE(fr, nullptr);
  EXPECT_EQ(fr->name, "France");
  // Three-letter codes name the same country; a name must be whole.
  for (const char* q : {"fr", "France", "FRANCE", "france", "FRA", "Fra"}) EXPECT_EQ(world_find_country(q), fr) << q;
  for (const char* q : {"Franc", "", "F", "Atlantis", "FRX"}) EXPECT_EQ(world_find_country(q), nullptr) << q;
  for (const auto& c : WORLD_MAP())
    if (!country_alpha3(c.code).empty()) EXPECT_EQ(world_find_country(country_alpha3(c.code))->code, c.code);
  ASSERT_NE(world_find_country("ci"), nullptr);
  EXPECT_EQ(world_find_country("ci")->code, "CI");
  // Names fold only A-Z: a non-ASCII letter must match exactly.
  ASSERT_NE(world_find_country("curaçao"), nullptr);
  EXPECT_EQ(world_find_country("curaçao")->code, "CW");
  EXPECT_EQ(world_find_country("CURAÇAO"), nullptr);
}

TEST(WorldMapRegions, TableLookup) {
  auto africa = world_region_countries("africa");
  EXPECT_EQ(africa, world_region_countries("AFRICA"));
  ASSERT_EQ(africa.size(), 54u);
  EXPECT_EQ(africa.front(), "DZ");
  EXPECT_EQ(africa.back(), "ZW");
  EXPECT_TRUE(world_region_countries("Antarctica").empty());
  EXPECT_TRUE(world_region_countries("").empty());
  std::set<std::string> all;
  size_t total = 0;
  const size_t sizes[] = {54, 46, 48, 35, 14};
  for (size_t r = 0; r < world_region_names().size(); ++r) {
    auto codes = world_region_countries(world_region_names()[r]);
    EXPECT_EQ(codes.size(), sizes[r]) << world_region_names()[r];
    total += codes.size();
    all.insert(codes.begin(), codes.end());
  }
  EXPECT_EQ(all.size(), total);  // no code in two regions
}

TEST(WorldMapPoint, CountriesAndNestedRings) {
  MapPoint paris = unit(2.35, 48.85), berlin = unit(13.4, 52.5), atlantic = unit(-30, 40);
  const WorldCountry& fr = by_code("FR");
  EXPECT_TRUE(world_country_contains_point(paris.x, paris.y, fr));
  EXPECT_FALSE(world_country_contains_point(berlin.x, berlin.y, fr));
  EXPECT_FALSE(world_country_contains_point(atlantic.x, atlantic.y, fr));
  EXPECT_TRUE(world_country_contains_point(berlin.x, berlin.y, by_code("DE")));

  // A ring inside another ring of the same country is not a hole.
  WorldCountry nested{"NS", "", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}}};
  EXPECT_TRUE(world_country_contains_point(50 / kMapWidth, 50 / kMapHeight, nested));
  EXPECT_TRUE(world_country_contains_point(20 / kMapWidth, 20 / kMapHeight, nested));
  EXPECT_FALSE(world_country_contains_point(120 / kMapWidth, 20 / kMapHeight, nested));

  // The rings normalised once for the map give the results of a fresh copy.
  for (const char* code : {"FR", "RU", "US", "ID"}) {
    const WorldCountry& c = by_code(code);
    WorldCountry copy = c;
    for (int i = 0; i <= 80; ++i) {
      for (int j = 0; j <= 40; ++j) {
        float x = static_cast<float>(i) / 80, y = static_cast<float>(j) / 40;
        ASSERT_EQ(world_country_contains_point(x, y, c), world_country_contains_point(x, y, copy)) << code;
      }
    }
  }
}

TEST(WorldMapFrame, LinearLatitude) {
  // The outlines sit at their true latitude (the globe places them by the
  // same linear frame): France's largest ring centres near 46.5N, 2.5E.
  LonLat fr = map_point_to_lon_lat(map_ring_centroid(by_code("FR")));
  EXPECT_NEAR(fr.lat, 46.5, 2.0);
  EXPECT_NEAR(fr.lon, 2.5, 2.5);
  LonLat sg = map_point_to_lon_lat(map_ring_centroid(by_code("SG")));
  EXPECT_NEAR(sg.lat, 1.35, 0.5);
  EXPECT_NEAR(sg.lon, 103.8, 0.5);
  EXPECT_EQ(map_ring_centroid(WorldCountry{}), (MapPoint{0, 0}));
  auto unitized = world_rings_normalized(by_code("FR").rings);
  ASSERT_EQ(unitized.size(), by_code("FR").rings.size());
  EXPECT_FLOAT_EQ(unitized[0][0].x, by_code("FR").rings[0][0].x / kMapWidth);
  EXPECT_FLOAT_EQ(unitized[0][0].y, by_code("FR").rings[0][0].y / kMapHeight);
}

TEST(WorldMapHitTest, LabelsAndIndices) {
  MapPoint paris = unit(2.35, 48.85), berlin = unit(13.4, 52.5), atlantic = unit(-30, 40);
  std::vector<std::string> labels{"fr", "Germany"};
  std::vector<size_t> both{0, 1}, second{1}, beyond{0, 1, 7};
  EXPECT_EQ(world_hit_test_labels(paris.x, paris.y, labels, both), 0u);
  EXPECT_EQ(world_hit_test_labels(berlin.x, berlin.y, labels, both), 1u);
  EXPECT_EQ(world_hit_test_labels(atlantic.x, atlantic.y, labels, both), std::nullopt);
  EXPECT_EQ(world_hit_test_labels(paris.x, paris.y, labels, second), std::nullopt);
  EXPECT_EQ(world_hit_test_labels(berlin.x, berlin.y, labels, beyond), 1u);
  EXPECT_EQ(world_hit_test_labels(paris.x, paris.y, labels, {}), std::nullopt);
  // A later index with the same key replaces the earlier one.
  std::vector<std::string> twice{"FR", "france", "fr"};
  std::vector<size_t> order{2, 0};
  EXPECT_EQ(world_hit_test_labels(paris.x, paris.y, twice, order), 0u);
  // The name key is upper-cased in full, so "FRANCE" finds France by name.
  std::vector<std::string> by_name{"FRANCE"};
  std::vector<size_t> zero{0};
  EXPECT_EQ(world_hit_test_labels(paris.x, paris.y, by_name, zero), 0u);
}
