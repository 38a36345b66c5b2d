// The native 3D painters' own share of a frame: painting (projection, depth
// order, painter calls) and hit points, with a painter that only counts, so
// GUI tessellation and rasterisation stay out. Run by bench/bench_viewer.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "plot/default/_3d/painters_3d.hpp"
#include "support/best_of.hpp"

namespace {

// Each override only adds one, so the measured time is the painters' own work and not that of
// drawing.
struct Counter final : zq::viewer::Painter {
  size_t calls = 0;
  void circle_filled(zq::viewer::Point, float, zq::viewer::Rgba) override { ++calls; }
  void circle_stroke(zq::viewer::Point, float, float, zq::viewer::Rgba) override { ++calls; }
  void line(zq::viewer::Point, zq::viewer::Point, float, zq::viewer::Rgba) override { ++calls; }
  void rect_filled(zq::viewer::Point, zq::viewer::Point, zq::viewer::Rgba) override { ++calls; }
  void rect_stroke(zq::viewer::Point, zq::viewer::Point, float, zq::viewer::Rgba) override { ++calls; }
  void text(zq::viewer::Point, zq::viewer::TextAnchor, std::string_view, float, zq::viewer::Rgba) override { ++calls; }
};

}  // namespace

// GoogleTest skips tests with the DISABLED_ prefix unless disabled tests are asked for, which
// keeps the timing out of ordinary runs.
TEST(DISABLED_Native3dBench, PaintersAlone) {
  using namespace zq::plot;
  // The window's opening view on its 800 x 600 area.
  float cp = std::cos(0.785f);
  // The eye lies at distance 1 from the origin, with yaw and pitch both 0.785 radians.
  Camera3d cam{{cp * std::cos(0.785f), cp * std::sin(0.785f), std::sin(0.785f)}, {0, 0, 0}, {0, 0, 1},
               0.7853982f, 800.0f / 600.0f, 0.001f, 1000.0f};
  const PlotRect rect{0, 0, 800, 600};
  const std::vector<zq::viewer::Rgba> palette{{31, 119, 180, 255}, {255, 127, 14, 255}};
  struct Kind {
    const char* name;
    Plot3dPaintFn paint;
    Plot3dHitFn hits;
  };
  const Kind kinds[] = {{"line", line3d_paint, line3d_hit_points},
                        {"scatter", scatter3d_paint, scatter3d_hit_points},
                        {"bar", bar3d_paint, bar3d_hit_points}};
  for (size_t n : {size_t{10000}, size_t{100000}}) {
    // The fixed seed is set anew for each size, so repeated runs time the same values.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(1, 100);
    std::vector<double> values(n);
    for (double& v : values) v = u(rng);
    // Lists every element in its own order, so nothing is filtered out.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    for (const Kind& k : kinds) {
      Counter counter;
      Plot3dPaintInput in;
      in.painter = &counter;
      in.palette = palette;
      in.values = values;
      in.visible = order;
      in.camera = &cam;
      in.rect = rect;
      // Matches the upper end of the random range, so no value is cut off at the top.
      in.max_value = 100;
      // The counter runs on through all five repetitions, so the printed call count is divided by
      // 5; the two numbers must change together.
      double paint = zq::test::best_of(5, [&] { k.paint(&in); });
      size_t hit_count = 0;
      // Keeping the size gives the result a use and supplies the count that is printed.
      double hits = zq::test::best_of(5, [&] { hit_count = k.hits(values, 100, order, cam, rect).size(); });
      std::printf("native3d_bench kind=%s n=%zu paint_s=%.9f hits_s=%.9f calls=%zu hits=%zu\n", k.name, n, paint,
                  hits, counter.calls / 5, hit_count);
    }
  }
}
