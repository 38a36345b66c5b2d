// The flat map charts' renderers: the ramp, the fast SVG grids, the SVG
// writers' rings and reservation, the native painters and the ear clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include "html/page.hpp"
#include "plot/controller/paint_input.hpp"
#include "plot/map/bubble_map.hpp"
#include "plot/map/chart.hpp"
#include "plot/map/choropleth.hpp"
#include "plot/statistical/common/svg_text.hpp"

using namespace zq;
using namespace zq::plot::map;
using viewer::Point;
using viewer::Rgba;

namespace {

// Keeps what the map painters draw as polygons, texts and filled rectangles, and ignores circles,
// lines and rectangle outlines. The three lists are separate, so the order between a text and the
// polygons survives only through polys_before.
struct Recorder final : viewer::Painter {
  struct Poly {
    size_t points;
    // Holds the length of the index list, which is three per triangle, not the number of
    // triangles.
    size_t triangles;
    Rgba fill;
    float width;
    Rgba outline;
  };
  struct Text {
    Point at;
    viewer::TextAnchor anchor;
    std::string text;
    float size;
    // The number of polygons recorded when the text arrived; it equals the final polygon count
    // only if no polygon was drawn after the text.
    size_t polys_before;
  };
  std::vector<Poly> polys;
  std::vector<Text> texts;
  std::vector<Rgba> rects;
  void circle_filled(Point, float, Rgba) override {}
  void line(Point, Point, float, Rgba) override {}
  void rect_filled(Point, Point, Rgba f) override { rects.push_back(f); }
  void rect_stroke(Point, Point, float, Rgba) override {}
  void text(Point at, viewer::TextAnchor a, std::string_view t, float s, Rgba) override {
    texts.push_back({at, a, std::string(t), s, polys.size()});
  }
  void polygon(std::span<const Point> ring, std::span<const uint32_t> tri, Rgba fill, float w, Rgba o) override {
    polys.push_back({ring.size(), tri.size(), fill, w, o});
  }
};

// The lookup result is dereferenced unchecked, so pass only codes that the map holds.
size_t country_index(std::string_view code) { return *map_find_country_index(code); }

// The polygons a painter drew for one country (rings in map order).
std::vector<Recorder::Poly> polys_of(const Recorder& r, std::string_view code) {
  const auto& world = WORLD_MAP();
  size_t start = 0;
  size_t c = country_index(code);
  // Skips the rings of the countries before this one. With ring counts 3 and 2, the second country
  // owns polygons 3 and 4. This holds only while a painter issues exactly one polygon per ring,
  // which the blank map in ChoroplethStyles checks by count.
  for (size_t k = 0; k < c; ++k) start += world[k].rings.size();
  return {r.polys.begin() + static_cast<std::ptrdiff_t>(start),
          r.polys.begin() + static_cast<std::ptrdiff_t>(start + world[c].rings.size())};
}

// Both visible and hovered hold indices into labels and values; hovered is not a position within
// visible.
plot::ChartPaintInput paint_input(Recorder& r, const std::vector<std::string>& labels, const std::vector<double>& v,
                                  const std::vector<size_t>& visible, std::optional<size_t> hovered) {
  plot::ChartPaintInput in;
  in.painter = &r;
  in.labels = labels;
  in.values = v;
  in.visible = visible;
  in.highlight = hovered;
  // The area is 1000 by 500 and starts at (10, 20), so a painter that forgets the offset puts its
  // texts in the wrong place.
  in.rect = {10, 20, 1010, 520};
  // Fixed rather than taken from the values: 42 is the full end of the ramp and 21 its middle.
  in.max_value = 42;
  return in;
}

// Shoelace sum whose sign follows the winding, so callers that want the size take the absolute
// value. The index j trails i and starts at the last point, which closes the ring. The L shape
// below sums to 14 and gives 7.
double signed_area(const MapRing& r) {
  double s = 0;
  for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
    s += static_cast<double>(r[j].x) * r[i].y - static_cast<double>(r[i].x) * r[j].y;
  return s / 2;
}

// Each triangle adds its absolute area, so mixed windings cannot cancel out. With the right number
// of triangles, overlapping or outlying ones push the total above the area of the ring.
double triangles_area(const MapRing& r, const std::vector<uint32_t>& t) {
  double s = 0;
  for (size_t k = 0; k + 2 < t.size(); k += 3) {
    MapRing tri{r[t[k]], r[t[k + 1]], r[t[k + 2]]};
    s += std::fabs(signed_area(tri));
  }
  return s;
}

std::vector<std::string> circles(const std::string& svg) {
  std::vector<std::string> out;
  // Only whole numbers match, so a circle written with a fractional position or radius would be
  // missing from the list and break the size checks.
  std::regex re(R"re(<circle cx="(-?\d+)" cy="(-?\d+)" r="(-?\d+)" fill="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str());
  return out;
}

}  // namespace

TEST(MapRamp, SamplePoints) {
  // The colour follows v / m held to 0..1: -5 gives the blue end and 90 of 40 the red end. A
  // maximum below 1 counts as 1, so 0.5 of 0.8 has the colour of one half, not of 0.625. A NaN
  // value is coloured like 0, and a NaN maximum gives red for 1, as a maximum of 1 would.
  const struct {
    double v, m;
    Rgb want;
  } cases[] = {{0, 40, {0, 0, 255}},    {-5, 40, {0, 0, 255}},   {10, 40, {0, 127, 127}}, {20, 40, {127, 255, 0}},
               {30, 40, {255, 127, 0}}, {40, 40, {255, 0, 0}},   {90, 40, {255, 0, 0}},   {0.5, 0.8, {127, 255, 0}},
               {NAN, 40, {0, 0, 255}},  {1, NAN, {255, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(map_value_color(c.v, c.m), c.want) << c.v << " / " << c.m;
}

TEST(MapFastSvg, ChoroplethGrid) {
  // The radius is 4 + 8 * v / max with a maximum of 20, so a value of 10 gives 8. Cells are 1440 /
  // 20 = 72 wide, and index 44 = 2 * 20 + 4 lands at x = 4 * 72 = 288, y = 2 * 72 = 144.
  std::vector<double> v(45, 10.0);
  v[0] = -50;   // below zero counts as 0: r = 4, never below
  v[1] = 20;    // the maximum: r = 12
  v[2] = 40;    // twice the maximum is not clamped: r = 20
  v[3] = NAN;
  std::string out;
  choropleth_render_fast_svg(out, v, {}, 40, 1440, 720, 20, false);
  auto c = circles(out);
  ASSERT_EQ(c.size(), 45u);
  EXPECT_EQ(c[0], "0 0 4 rgb(0,0,255)");
  EXPECT_EQ(c[1], "72 0 12 rgb(255,0,0)");
  EXPECT_EQ(c[2], "144 0 20 rgb(255,0,0)");
  EXPECT_EQ(c[3], "216 0 4 rgb(0,0,255)");
  EXPECT_EQ(c[44], "288 144 8 rgb(127,255,0)");
  EXPECT_NE(out.find("class=\"interactive-point\" data-idx=\"44\"/>"), std::string::npos);
  std::string none;
  // Without values nothing at all is written, and the maximum of 0 does no harm.
  choropleth_render_fast_svg(none, {}, {}, 40, 1440, 720, 0, false);
  EXPECT_EQ(none, "");
}

TEST(MapFastSvg, BubbleGrid) {
  // The radius is 3 + 18 * sqrt(v / max), so 25 of 100 gives 3 + 18 * 0.5 = 12. The share is held
  // to 0..1 here, unlike in the choropleth grid, where the radius grows past the maximum.
  std::vector<double> v(25, 0.0);
  v[0] = 100;    // the maximum: r = 21
  v[1] = 25;     // a quarter: r = 12
  v[2] = -4;     // r = 3
  v[3] = 900;    // clamped: r = 21
  // Ten colours for 25 circles make the palette wrap: index 24 takes entry 24 mod 10 = 4.
  std::vector<std::string> palette{"#a", "#b", "#c", "#d", "#e", "#f", "#g", "#h", "#i", "#j"};
  std::string out;
  bubble_map_render_fast_svg(out, v, palette, 40, 1000, 500, 100, false);
  auto c = circles(out);
  ASSERT_EQ(c.size(), 25u);
  EXPECT_EQ(c[0], "0 0 21 #a");
  EXPECT_EQ(c[1], "50 0 12 #b");
  EXPECT_EQ(c[2], "100 0 3 #c");
  EXPECT_EQ(c[3], "150 0 21 #d");
  EXPECT_EQ(c[24], "200 50 3 #e");  // column 4, row 1, palette entry 4
  std::string none;
  // An empty palette gives no output even though there are 25 values, since there is no colour to
  // pick.
  bubble_map_render_fast_svg(none, v, {}, 40, 1000, 500, 100, false);
  EXPECT_EQ(none, "");
}

TEST(MapSvg, RingsAndReservation) {
  std::vector<std::string> labels{"FR"};
  std::vector<double> values{1};
  std::string svg = choropleth_write_svg(values, labels, 1009, 666);
  const WorldCountry& fr = WORLD_MAP()[country_index("FR")];
  // The first French ring, written point by point at the drawing size.
  std::string d = "M";
  // The same float scaling and one-decimal writer as the expected output needs, because the path
  // is compared as text and a different rounding of one coordinate would fail.
  for (size_t i = 0; i < fr.rings[0].size(); ++i) {
    if (i) d += " L";
    plot::push_fixed1(d, fr.rings[0][i].x / kMapWidth * 1009.0f);
    d += ",";
    plot::push_fixed1(d, fr.rings[0][i].y / kMapHeight * 666.0f);
  }
  d += " Z";
  EXPECT_NE(svg.find("<path d=\"" + d + "\" fill=\"#1a1a2e\" stroke=\"#2a2a4a\" stroke-width=\"0.3\"/>"),
            std::string::npos);
  // The same ring is written a second time in the value's colour, over the neutral base. The
  // single value is its own maximum, hence full red.
  EXPECT_NE(svg.find("<path d=\"" + d + "\" fill=\"rgb(255,0,0)\" fill-opacity=\"0.85\""), std::string::npos);

  // The page holds the SVG alone as it stands: its cards are found by
  // data-idx, and no data-index is left.
  for (bool bubbles : {false, true}) {
    // Atlantis names no country and draws nothing, while the lower-case code is found. "de" must
    // still carry data-idx 2, its place in the label list, and not 1, its place among the
    // countries found.
    std::vector<std::string> some{"FR", "Atlantis", "de"};
    std::vector<double> vals{3, 1, 2};
    std::string alone = bubbles ? bubble_map_write_svg(vals, some, 800, 400) : choropleth_write_svg(vals, some, 800, 400);
    std::string page = bubbles ? bubble_map_render("T", some, vals, 800, 400, {})
                               : choropleth_render("T", some, vals, 800, 400, {});
    EXPECT_NE(alone.find("data-idx=\"2\""), std::string::npos);
    EXPECT_NE(page.find(alone), std::string::npos);
    EXPECT_EQ(page.find("data-index="), std::string::npos);
  }

  // Room is reserved for what the labels really draw, not per label: a
  // million labels that name nothing cost the base layer only.
  std::vector<std::string> nothing(1000000, "Atlantis");
  std::vector<double> ones(1000000, 1.0);
  std::string base = choropleth_write_svg({}, {}, 0, 0);
  EXPECT_EQ(base, "");
  std::string empty_map = choropleth_write_svg(ones, nothing, 1200, 600);
  // Reserving even one byte per label would leave about a million bytes unused, far over the 4096
  // allowed.
  EXPECT_LT(empty_map.capacity(), empty_map.size() + 4096);
  std::string bubbles = bubble_map_write_svg(ones, nothing, 1200, 600);
  EXPECT_LT(bubbles.capacity(), bubbles.size() + 4096);
}

TEST(MapPainters, ChoroplethStyles) {
  std::vector<std::string> labels{"fr", "Germany", "Atlantis"};
  std::vector<double> values{42, 21, 5};
  std::vector<size_t> all{0, 1, 2}, none;
  // Total number of rings in the map, which is the number of polygons expected from a full base
  // layer.
  const size_t countries_rings = [] {
    size_t n = 0;
    for (const auto& c : WORLD_MAP()) n += c.rings.size();
    return n;
  }();

  Recorder blank;
  auto in = paint_input(blank, labels, values, none, std::nullopt);
  choropleth_paint_native(&in);
  ASSERT_EQ(blank.rects.size(), 1u);
  EXPECT_EQ(blank.rects[0], (Rgba{15, 15, 30, 255}));
  ASSERT_EQ(blank.polys.size(), countries_rings);
  for (const auto& p : blank.polys) {
    EXPECT_EQ(p.fill, (Rgba{26, 26, 46, 255}));
    EXPECT_FLOAT_EQ(p.width, 0.4f);
    // A simple ring of n points splits into n - 2 triangles of three indices each, so 5 points
    // give 9.
    EXPECT_EQ(p.triangles, (p.points - 2) * 3);
  }
  EXPECT_TRUE(blank.texts.empty());

  Recorder r;
  in = paint_input(r, labels, values, all, 0);
  choropleth_paint_native(&in);
  // 42 is the maximum and would be red on the ramp; the hover colour replaces it on each ring of
  // the country.
  for (const auto& p : polys_of(r, "FR")) EXPECT_EQ(p.fill, (Rgba{255, 220, 50, 255}));
  for (const auto& p : polys_of(r, "DE")) {
    // 21 of 42 is one half, the same colour as 20 of 40 in the ramp test.
    EXPECT_EQ(p.fill, (Rgba{127, 255, 0, 255}));
    EXPECT_EQ(p.outline, (Rgba{255, 255, 255, 60}));
  }
  ASSERT_EQ(r.texts.size(), 1u);
  // The label was given as "fr"; the text shows the country's name instead.
  EXPECT_EQ(r.texts[0].text, "France: 42");
  EXPECT_EQ(r.texts[0].polys_before, r.polys.size());  // on top of every country
  EXPECT_EQ(r.texts[0].anchor, viewer::TextAnchor::CenterBottom);
  MapPoint c = map_ring_centroid(WORLD_MAP()[country_index("FR")]);
  // The ring centroid is in map units and is scaled into the 1000 by 500 area; the text then sits
  // 12 above it.
  EXPECT_FLOAT_EQ(r.texts[0].at.x, 10 + c.x / kMapWidth * 1000);
  EXPECT_FLOAT_EQ(r.texts[0].at.y, 20 + c.y / kMapHeight * 500 - 12);

  // Hovered but not shown: no highlight, no text.
  Recorder hidden;
  // Element 0 is hovered but only element 1 is listed, so France must look like a country without
  // data.
  std::vector<size_t> only_de{1};
  in = paint_input(hidden, labels, values, only_de, 0);
  choropleth_paint_native(&in);
  for (const auto& p : polys_of(hidden, "FR")) EXPECT_EQ(p.fill, (Rgba{26, 26, 46, 255}));
  EXPECT_TRUE(hidden.texts.empty());
}

TEST(MapPainters, BubbleCodesAndHoverText) {
  std::vector<std::string> labels{"DE", "Atlantis", "France"};
  std::vector<double> values{1, 2, 3};
  std::vector<size_t> all{0, 1, 2};
  Recorder r;
  auto in = paint_input(r, labels, values, all, 2);
  bubble_map_paint_native(&in);
  EXPECT_EQ(r.rects[0], (Rgba{13, 17, 23, 255}));
  for (const auto& p : polys_of(r, "DE")) {
    EXPECT_EQ(p.fill, (Rgba{0x63, 0x66, 0xf1, 180}));
    EXPECT_EQ(p.outline, (Rgba{0x63, 0x66, 0xf1, 255}));
  }
  for (const auto& p : polys_of(r, "FR")) EXPECT_EQ(p.fill, (Rgba{255, 220, 50, 255}));
  // No label names Italy, so it keeps the base colour.
  for (const auto& p : polys_of(r, "IT")) EXPECT_EQ(p.fill, (Rgba{21, 27, 35, 255}));
  ASSERT_EQ(r.texts.size(), 3u);  // DE; FR then its name line
  EXPECT_EQ(r.texts[0].text, "DE");
  EXPECT_EQ(r.texts[0].anchor, viewer::TextAnchor::Center);
  EXPECT_EQ(r.texts[1].text, "FR");
  EXPECT_EQ(r.texts[2].text, "France (FR)");
  EXPECT_EQ(r.texts[0].polys_before, r.polys.size());
  EXPECT_EQ(r.texts[2].anchor, viewer::TextAnchor::CenterBottom);
  // The name line stands 14 above the code, so the two texts of the hovered country do not share a
  // place.
  EXPECT_FLOAT_EQ(r.texts[2].at.y, r.texts[1].at.y - 14);
  EXPECT_FLOAT_EQ(r.texts[2].size, 12.0f);
}

TEST(MapTriangles, ConcaveRingsAndTheWholeMap) {
  // An L and a comb: every triangle inside, areas adding up.
  const MapRing shapes[] = {
      {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},
      {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
  };
  // The expected areas are 7 for the L and 11 for the comb (a 5 by 1 bar and three teeth of 2).
  // Six points give 12 indices and twelve points give 30.
  for (const MapRing& ring : shapes) {
    // Both windings must work, since reversing the points changes which corners look convex.
    for (bool reversed : {false, true}) {
      MapRing r = ring;
      if (reversed) std::reverse(r.begin(), r.end());
      auto t = map_triangulate_ring(r);
      ASSERT_EQ(t.size(), (r.size() - 2) * 3);
      EXPECT_NEAR(triangles_area(r, t), std::fabs(signed_area(r)), 1e-9);
    }
  }
  // Two points enclose nothing, so the result is empty rather than a wrapped-around size.
  EXPECT_TRUE(map_triangulate_ring(MapRing{{0, 0}, {1, 1}}).empty());
  // The embedded rings fill their own area.
  double rings = 0, filled = 0;
  const auto& tris = map_ring_triangles();
  for (size_t c = 0; c < WORLD_MAP().size(); ++c) {
    for (size_t k = 0; k < WORLD_MAP()[c].rings.size(); ++k) {
      const MapRing& r = WORLD_MAP()[c].rings[k];
      // The triangle lists run parallel to the map, by country and then by ring, and the count
      // must be exact for each ring.
      ASSERT_EQ(tris[c][k].size(), (r.size() - 2) * 3);
      rings += std::fabs(signed_area(r));
      filled += triangles_area(r, tris[c][k]);
    }
  }
  // The area is compared as a sum over the whole map with 1 % of slack, so a tiny deviation in one
  // ring does not fail the test.
  EXPECT_NEAR(filled / rings, 1.0, 0.01);
}

TEST(MapSvg, ThreadsShareTheLayerCache) {
  // More sizes than the cache keeps, from several threads at once: every
  // call writes what a lone call writes.
  std::vector<std::string> labels{"FR", "JP"};
  std::vector<double> values{1, 2};
  const int sizes[][2] = {{300, 150}, {400, 200}, {500, 250}, {600, 300}, {700, 350}, {800, 400}};
  std::vector<std::string> want;
  // The reference strings are made on one thread before the others start; afterwards they are only
  // read and need no lock.
  for (const auto& s : sizes) want.push_back(choropleth_write_svg(values, labels, s[0], s[1]));
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 6; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs. The other
    // captures are references to locals that live past the joins.
    threads.emplace_back([&, t] {
      for (int k = 0; k < 12; ++k) {
        // Each thread starts one size further on, so different sizes compete for the cache, and 12
        // steps visit each of the 6 sizes twice. The 6 must match the length of sizes.
        size_t i = static_cast<size_t>((t + k) % 6);
        if (choropleth_write_svg(values, labels, sizes[i][0], sizes[i][1]) != want[i]) ++mismatches;
      }
    });
  }
  // All threads must have ended before the count is read and before the locals they refer to go
  // away.
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches.load(), 0);
}
