#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/map/_3d/globe_html.hpp"
#include "plot/map/_3d/globe_types.hpp"

using namespace zq;
using plot::map::MapPoint;
using plot::map::MapRing;
using plot::map::WorldCountry;

namespace {

constexpr float kW = 1009.6727f, kH = 665.96301f;

MapRing ring_of(size_t n) {
  MapRing r;
  for (size_t i = 0; i < n; ++i) r.push_back({kW * static_cast<float>(i) / 1000.0f, 0});
  return r;
}

// The rings of a declaration as lists of integers.
std::vector<std::vector<long>> rings_of(const std::string& decl) {
  std::vector<std::vector<long>> out;
  size_t i = decl.find('[') + 1;
  while (decl[i] == '[') {
    const size_t end = decl.find(']', i);
    std::vector<long> v;
    std::string body = decl.substr(i + 1, end - i - 1);
    size_t p = 0;
    while (p < body.size()) {
      size_t q = body.find(',', p);
      if (q == std::string::npos) q = body.size();
      v.push_back(std::stol(body.substr(p, q - p)));
      p = q + 1;
    }
    out.push_back(v);
    i = end + 1;
    if (decl[i] == ',') ++i;
  }
  return out;
}

}  // namespace

TEST(GlobeMap, DeclarationThinsByRingSizeAndKeepsLastPoints) {
  // Ring sizes at each step boundary; a two-point ring is not written.
  const std::vector<WorldCountry> map = {
      {"AA", "A", {ring_of(30), ring_of(31), {{0, 0}, {1, 1}}}},
      {"BB", "B", {ring_of(80), ring_of(81), ring_of(200), ring_of(201), ring_of(203)}},
  };
  const std::string decl = plot::map::globe_map_declaration(map);
  ASSERT_EQ(decl.rfind("var MAP=[[", 0), 0u);
  ASSERT_EQ(decl.substr(decl.size() - 3), "];\n");
  EXPECT_EQ(decl.find(' ', 4), std::string::npos);  // none after "var "
  const auto rings = rings_of(decl);
  const std::vector<size_t> kept = {30, 16, 41, 28, 68, 41, 42};  // points per ring, in order
  ASSERT_EQ(rings.size(), kept.size());
  for (size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(rings[k].size(), 2 * kept[k]) << k;
  // Ring of 203 points, step 5: 0, 5, ..., 200, then the last (202).
  const auto& last = rings.back();
  EXPECT_EQ(last[2 * 40], 2000);                 // point 200 at x = 0.2 of the map
  EXPECT_EQ(last[2 * 41], 2020);                 // point 202
  EXPECT_EQ(rings[1][2 * 15], 300);              // 31 points, step 2: the last is point 30
}

TEST(GlobeMap, UnitSquareIntegersRoundAndSaturate) {
  const std::vector<WorldCountry> map = {
      {"AA", "A", {{{kW, kH}, {kW / 2, kH / 4}, {-kW / 10, -0.0f}}}},
      {"BB", "B", {{{1e30f, -1e30f}, {0, 0}, {0, 0}}}},
  };
  EXPECT_EQ(plot::map::globe_map_declaration(map),
            "var MAP=[[10000,10000,5000,2500,-1000,0],[2147483647,-2147483648,0,0,0,0]];\n");
  EXPECT_EQ(plot::map::globe_map_declaration({}), "var MAP=[];\n");
}

TEST(GlobeMap, PositionsOnTheSphere) {
  const auto i0 = plot::map::globe_index_position(0), i1 = plot::map::globe_index_position(1);
  EXPECT_DOUBLE_EQ(i0.lon, -180.0);
  EXPECT_DOUBLE_EQ(i0.lat, -60.0);
  EXPECT_NEAR(i1.lon, -172.7, 1e-12);
  EXPECT_NEAR(i1.lat, -56.3, 1e-12);
  const auto big = plot::map::globe_index_position(100);  // 730 mod 360, 370 mod 120
  EXPECT_NEAR(big.lon, -170.0, 1e-9);
  EXPECT_NEAR(big.lat, -50.0, 1e-9);

  // The poles lie on world y; longitude 90 on world z.
  const auto pole = plot::map::globe_sphere_point({0, 90});
  EXPECT_NEAR(pole.x, 0, 1e-7);
  EXPECT_FLOAT_EQ(pole.y, 0.45f);
  const auto east = plot::map::globe_sphere_point({90, 0});
  EXPECT_NEAR(east.x, 0, 1e-7);
  EXPECT_FLOAT_EQ(east.z, 0.45f);
}
