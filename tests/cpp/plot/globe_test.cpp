/*
 * Checks the globe plot in two forms: the text of the map declaration used by the HTML globe, and
 * what the native globe paints and reports for hits and labels. The declaration tests build small
 * maps, write them out and read the integers back. The painting tests fill a scene whose input
 * points at a recording painter, run globe_paint on it, then judge the recorded polygons by fill,
 * width and order. Expected polygon totals are taken from the built-in world map rather than
 * written down as numbers.
 */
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

// A coordinate of kW or kH comes out as 10000 in the declaration, so these must equal the extents
// the writer divides by, or the integers expected below shift.
constexpr float kW = 1009.6727f, kH = 665.96301f;

// Point i lies at i / 1000 of the map's width and is written as 10 * i, so a kept integer tells
// which point it came from: 2020 is point 202.
MapRing ring_of(size_t n) {
  MapRing r;
  for (size_t i = 0; i < n; ++i) r.push_back({kW * static_cast<float>(i) / 1000.0f, 0});
  return r;
}

// The rings of a declaration as lists of integers.
std::vector<std::vector<long>> rings_of(const std::string& decl) {
  std::vector<std::vector<long>> out;
  // Steps past the outer bracket. With rings present the next character is '[', while an empty map
  // has ']' there and the loop ends at once.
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
  // The step grows with the ring: 1 up to 30 points, 2 up to 80, 3 up to 200, then 5. A last point
  // that the step misses is added: 80 points give 0, 2, ..., 78 and then 79, which is 41, while
  // 201 points end on 200 by themselves and also give 41. Each point is two integers, hence the
  // factor 2 below.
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
  // Coordinates are scaled to 10000 per map side: kW / 2 gives 5000, kH / 4 gives 2500. Values
  // outside the map are kept, as -1000 shows, negative zero loses its sign, and 1e30 stops at the
  // limits of a 32-bit integer.
  EXPECT_EQ(plot::map::globe_map_declaration(map),
            "var MAP=[[10000,10000,5000,2500,-1000,0],[2147483647,-2147483648,0,0,0,0]];\n");
  EXPECT_EQ(plot::map::globe_map_declaration({}), "var MAP=[];\n");
}

TEST(GlobeMap, PositionsOnTheSphere) {
  const auto i0 = plot::map::globe_index_position(0), i1 = plot::map::globe_index_position(1);
  EXPECT_DOUBLE_EQ(i0.lon, -180.0);
  EXPECT_DOUBLE_EQ(i0.lat, -60.0);
  // Each index moves 7.3 degrees in longitude and 3.7 in latitude from (-180, -60), so index 1
  // lies at -172.7 and -56.3.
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

// ---- The native globe -------------------------------------------------

#include "plot/default/_3d/camera.hpp"
#include "plot/default/_3d/frame.hpp"
#include "plot/map/_3d/globe.hpp"

namespace {

// Stands in for the screen. Polygons are stored in call order, which is the paint order the
// drawing test relies on; the other calls are just counted, which keeps the frame apart from the
// countries.
struct PolygonRecorder final : viewer::Painter {
  struct Polygon {
    size_t points;
    viewer::Rgba fill;
    float width;
    viewer::Rgba outline;
  };
  std::vector<Polygon> polygons;
  size_t other = 0;
  void circle_filled(viewer::Point, float, viewer::Rgba) override { ++other; }
  void line(viewer::Point, viewer::Point, float, viewer::Rgba) override { ++other; }
  void rect_filled(viewer::Point, viewer::Point, viewer::Rgba) override { ++other; }
  void rect_stroke(viewer::Point, viewer::Point, float, viewer::Rgba) override { ++other; }
  void text(viewer::Point, viewer::TextAnchor, std::string_view, float, viewer::Rgba) override { ++other; }
  void polygon(std::span<const viewer::Point> ring, std::span<const uint32_t>, viewer::Rgba fill, float width,
               viewer::Rgba outline) override {
    polygons.push_back({ring.size(), fill, width, outline});
  }
  size_t count(viewer::Rgba fill) const {
    size_t n = 0;
    for (const Polygon& p : polygons) n += p.fill == fill;
    return n;
  }
};

plot::Camera3d looking_from(plot::Vec3f eye) {
  return {{eye.x, eye.y, eye.z}, {0, 0, 0}, {0, 0, 1}, 0.7853982f, 1.0f, 0.001f, 1000.0f};
}

const plot::PlotRect kRect{0, 0, 400, 300};

struct GlobeScene {
  PolygonRecorder rec;
  plot::Camera3d cam;
  std::vector<std::string> labels;
  std::vector<double> values;
  std::vector<size_t> visible;
  // Holds the addresses of rec and cam in this same object, so a copied scene would still paint
  // into the recorder of the one it was copied from. Build each scene in place.
  plot::Plot3dPaintInput in;
  GlobeScene(plot::Camera3d c, std::vector<std::string> l, std::vector<double> v, std::vector<size_t> order)
      : cam(c), labels(std::move(l)), values(std::move(v)), visible(std::move(order)) {
    in.painter = &rec;
    in.values = values;
    in.visible = visible;
    in.labels = labels;
    in.camera = &cam;
    in.rect = kRect;
    // Sets the top of the colour scale: 10 draws red, 5 draws (127, 255, 0) and 0 draws blue in
    // the tests below.
    in.max_value = 10;
  }
};

// The code must name a country of the map, because the lookup result is dereferenced directly.
size_t rings_of_country(std::string_view code) { return plot::map::world_find_country(code)->rings.size(); }

constexpr viewer::Rgba kDark = plot::unpremultiply({26, 26, 46, 200});

}  // namespace

TEST(NativeGlobe, NamedCountriesTakeTheirValueColoursAndTheSelectionStandsOut) {
  // From afar every ring projects: one polygon per ring of the map.
  GlobeScene s(looking_from({3, 0, 0}), {"fr", "Germany"}, {10, 5}, {0, 1});
  plot::map::globe_paint(&s.in);
  size_t rings = 0;
  for (const auto& c : plot::map::WORLD_MAP()) rings += c.rings.size();
  ASSERT_EQ(s.rec.polygons.size(), rings);
  EXPECT_EQ(s.rec.other, 119u);  // the frame: lattice, axes, letters, tick labels
  EXPECT_EQ(s.rec.count({255, 0, 0, 255}), rings_of_country("FR"));
  EXPECT_EQ(s.rec.count({127, 255, 0, 255}), rings_of_country("DE"));
  EXPECT_EQ(s.rec.count(kDark), rings - rings_of_country("FR") - rings_of_country("DE"));
  for (const auto& p : s.rec.polygons) {
    if (p.fill == kDark) EXPECT_EQ(p.width, 0.3f);
    else EXPECT_EQ(p.width, 0.5f);
  }

  GlobeScene sel(looking_from({3, 0, 0}), {"fr", "Germany"}, {10, 5}, {0, 1});
  // The highlight is an index into the values, here Germany. The selection colour replaces the
  // value colour, so the count of the latter must drop to zero.
  sel.in.highlight = 1;
  plot::map::globe_paint(&sel.in);
  EXPECT_EQ(sel.rec.count({255, 220, 50, 255}), rings_of_country("DE"));
  EXPECT_EQ(sel.rec.count({127, 255, 0, 255}), 0u);
  for (const auto& p : sel.rec.polygons)
    if (p.fill == viewer::Rgba{255, 220, 50, 255}) {
      EXPECT_EQ(p.width, 1.5f);
      EXPECT_EQ(p.outline, (viewer::Rgba{255, 255, 255, 255}));
    }

  // A label that names no country colours nothing; no visible index leaves
  // every country dark.
  GlobeScene none(looking_from({3, 0, 0}), {"Atlantis"}, {10}, {});
  plot::map::globe_paint(&none.in);
  EXPECT_EQ(none.rec.count(kDark), rings);
}

TEST(NativeGlobe, RingsAreDrawnFarthestFromTheCameraFirst) {
  // Seen from below and in front of longitude -90: Ecuador (value 10, red)
  // faces the camera and Bangladesh (value 0, blue) lies behind the globe,
  // though Ecuador's world z is the lower of the two.
  GlobeScene s(looking_from({0.5f, -0.5f, -3}), {"EC", "BD"}, {10, 0}, {0, 1});
  plot::map::globe_paint(&s.in);
  // Comparing the last blue ring with the first red one demands that the whole far country is
  // painted before any part of the near one. Starting first_near at the size lets the assertion
  // detect that no red ring was found.
  size_t last_far = 0, first_near = s.rec.polygons.size();
  for (size_t k = 0; k < s.rec.polygons.size(); ++k) {
    if (s.rec.polygons[k].fill == viewer::Rgba{0, 0, 255, 255}) last_far = k;
    if (s.rec.polygons[k].fill == viewer::Rgba{255, 0, 0, 255}) first_near = std::min(first_near, k);
  }
  ASSERT_LT(first_near, s.rec.polygons.size());
  EXPECT_LT(last_far, first_near);
}

TEST(NativeGlobe, HitPointsAndLabelMarkers) {
  const plot::Camera3d cam = looking_from({-3, 0.2f, 0.3f});
  auto at = [&](plot::map::LonLat g) {
    return *plot::plot3d_project_to_screen(cam, kRect, plot::map::globe_sphere_point(g));
  };
  const std::vector<double> values = {1, 2, 3};
  // The order is deliberately not ascending: hits follow the visible list, yet each carries its
  // original index.
  const std::vector<size_t> visible = {2, 0};
  const auto hits = plot::map::globe_hit_points(values, 3, visible, cam, kRect);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].index, 2u);
  EXPECT_EQ(hits[1].index, 0u);
  EXPECT_FLOAT_EQ(hits[1].x, at({-180, -60}).x);
  EXPECT_FLOAT_EQ(hits[1].y, at({-180, -60}).y);

  // Canada's marker sits at the centre of its largest ring; a label naming
  // no country at its index position; indices past the labels get none.
  const std::vector<std::string> labels = {"Canada", "Atlantis"};
  const std::vector<size_t> order = {0, 1, 2};
  const auto markers = plot::map::globe_label_markers(values, 3, order, labels, cam, kRect);
  ASSERT_EQ(markers.size(), 2u);
  const auto canada = at(plot::map::globe_country_position(*plot::map::world_find_country("CA")));
  EXPECT_FLOAT_EQ(markers[0].x, canada.x);
  EXPECT_FLOAT_EQ(markers[0].y, canada.y);
  EXPECT_FLOAT_EQ(markers[1].x, at(plot::map::globe_index_position(1)).x);
  EXPECT_EQ(markers[1].index, 1u);

  EXPECT_TRUE(plot::map::globe_hit_points(values, 3, {}, cam, kRect).empty());
  EXPECT_TRUE(plot::map::globe_label_markers(values, 3, {}, labels, cam, kRect).empty());
}
