// The pictures of the pages their scripts draw: canvas point pages and 3D
// scenes, read back from the page and drawn as SVG; and the composed
// pictures that hold them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "html/js_3d/page.hpp"
#include "html/page_inspection.hpp"
#include "html/script_values.hpp"
#include "html/svg_export.hpp"
#include "lib/grid_page.hpp"
#include "lib/notebook_frame.hpp"
#include "plot/default/canvas_picture.hpp"
#include "plot/default/canvas_values.hpp"
#include "plot/default/scatter.hpp"
#include "plot/scene/scene_camera.hpp"
#include "plot/scene/scene_picture.hpp"

using namespace zq;
namespace scene = zq::plot::scene;

namespace {

std::vector<double> spread(size_t n, double scale, double shift) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (std::sin(static_cast<double>(i) * 0.37 + shift) + 0.0001 * i) * scale;
  return v;
}

std::string scene_page(uint8_t mode, std::string_view title, std::vector<std::string> labels = {},
                       int32_t w = 900, int32_t h = 560) {
  const std::vector<double> x = spread(40, 3, 0), y = spread(40, 2, 1), z = spread(40, 5, 2);
  return html::js3d_build_page(mode, title, x, y, z, {"Width", "Depth", "Height"}, {}, labels, w, h, std::nullopt, "");
}

// The camera opens at the nearest distance of its ladder (2 x 1.05^k) at
// which the cube's corners fit the canvas below the title and above the
// hint line, and clear of the legend box where some distance is.
TEST(SceneCamera, OpensAtTheNearestDistanceThatShowsTheWholeCube) {
  struct Case {
    int32_t w, h;
    bool titled;
    size_t legend_rows;
  } cases[] = {{900, 560, true, 0}, {900, 560, false, 3}, {700, 560, true, 12}, {320, 200, true, 0}, {1400, 300, true, 2}};
  for (const Case& c : cases) {
    const double zoom = scene::opening_zoom(c.w, c.h, c.titled, c.legend_rows);
    const double top = c.titled ? 32 : 6, legend_bottom = c.legend_rows ? 22.0 * c.legend_rows + 46 : 0;
    auto fits = [&](double z, bool clear_of_legend) {
      const scene::Camera cam(c.w, c.h, scene::kOpeningYaw, scene::kOpeningPitch, z);
      double x0 = 1e18, x1 = -1e18, y0 = 1e18, y1 = -1e18;
      for (double cx : {-.5, .5})
        for (double cy : {-.5, .5})
          for (double cz : {-.5, .5}) {
            const auto p = cam.project(cx, cy, cz);
            if (!p) return false;
            x0 = std::min(x0, p->x), x1 = std::max(x1, p->x), y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
          }
      const bool inside = x0 >= 6 && x1 <= c.w - 6 && y0 >= top && y1 <= c.h - 18;
      return inside && (!clear_of_legend || !legend_bottom || x1 < c.w - 160 || y0 > legend_bottom);
    };
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " rows " << c.legend_rows << " zoom " << zoom);
    if (zoom >= 5) continue;  // nothing on the ladder fits (the smallest canvas)
    EXPECT_TRUE(fits(zoom, false));
    const double step = std::log(zoom / 2) / std::log(1.05);
    EXPECT_NEAR(step, std::round(step), 1e-6);
    // Any nearer rung leaves the cube (or the legend's clear space).
    for (double z = 2; z < zoom / 1.025; z *= 1.05) EXPECT_FALSE(fits(z, true)) << z;
  }
  EXPECT_EQ(scene::opening_zoom(40, 30, true, 0), 5.0);
}

TEST(ScenePicture, ReadsTheSceneTheBuilderWrote) {
  const std::string page = scene_page(1, "Bars <in> space", {"north", "south"}, 640, 480);
  ASSERT_TRUE(scene::is_scene_page(page));
  const std::optional<scene::SceneData> d = scene::read_scene(page);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->width, 640);
  EXPECT_EQ(d->height, 480);
  EXPECT_EQ(d->mode, 1);
  EXPECT_EQ(d->background, "#0e1117");
  EXPECT_EQ(d->x.size(), 40u);
  EXPECT_NEAR(d->z[3], spread(40, 5, 2)[3], 0.006);  // two decimals on the page
  EXPECT_EQ(d->labels, (std::vector<std::string>{"north", "south"}));
  EXPECT_EQ(d->title, "Bars <in> space");
  EXPECT_EQ(d->z_name, "Height");
  EXPECT_EQ(d->palette.size(), 10u);
  EXPECT_FALSE(scene::read_scene("<html><body><svg></svg></body></html>"));
}

// Every mode draws a picture of the canvas' size with its title and legend;
// the cube's modes their axis names; the marks' shapes all inside.
TEST(ScenePicture, DrawsEveryModeInsideItsCanvas) {
  for (uint8_t mode = 0; mode <= 16; ++mode) {
    SCOPED_TRACE(static_cast<int>(mode));
    const std::string svg = scene::scene_page_picture(scene_page(mode, "Scene & title", {"first", "second"}));
    ASSERT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"560\""));
    EXPECT_TRUE(svg.ends_with("</svg>"));
    EXPECT_NE(svg.find(">Scene &amp; title<"), std::string::npos);
    EXPECT_EQ(svg.find(">second</text>") != std::string::npos, mode != 9);  // the heatmap has no legend
    const bool cube = mode != 7 && mode != 12 && mode != 13 && mode != 15;
    // The candles' prices (named by the x name) rise on the vertical axis.
    EXPECT_EQ(svg.find(mode == 10 ? ">Width</text>" : ">Height</text>") != std::string::npos, cube);
    // Circle centres, and the first point of every path, lie on the canvas.
    static const std::regex kAt("<circle cx=\"(-?[0-9.]+)\" cy=\"(-?[0-9.]+)\"|<path d=\"M(-?[0-9.]+) (-?[0-9.]+)");
    size_t marks = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), kAt), end; it != end; ++it) {
      const double x = std::stod((*it)[1].matched ? (*it)[1].str() : (*it)[3].str());
      const double y = std::stod((*it)[2].matched ? (*it)[2].str() : (*it)[4].str());
      EXPECT_TRUE(x >= 0 && x <= 900 && y >= 0 && y <= 560) << it->str();
      ++marks;
    }
    EXPECT_GT(marks, 2u);
  }
}

// The legend holds what fits the canvas and counts the rest.
TEST(ScenePicture, LongLegendsEndInACount) {
  std::vector<std::string> labels;
  for (int i = 0; i < 40; ++i) labels.push_back("Point " + std::to_string(i + 1));
  const std::string svg = scene::scene_page_picture(scene_page(0, "T", labels, 900, 300));
  EXPECT_NE(svg.find(">Point 10</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">Point 12</text>"), std::string::npos);
  EXPECT_NE(svg.find("+30 more"), std::string::npos) << svg.substr(svg.size() - 600);
}

std::string canvas_page(size_t n, bool grouped) {
  static std::vector<double> x, y;
  static std::vector<std::string> groups;
  x = spread(n, 10, 0);
  y = spread(n, 1e-6, 3);
  groups.clear();
  for (size_t i = 0; i < n; ++i) groups.push_back(i % 3 ? "odd rows" : "every third");
  plot::CanvasScatterInput in;
  in.title = "Canvas <points>";
  in.x_values = x;
  in.y_values = y;
  if (grouped) in.color_groups = groups;
  in.x_label = "across";
  in.y_label = "up";
  in.gridlines = true;
  return plot::scatter_render_canvas(in);
}

// The squares the page script fills: (pL + x, pT + y) 2 x 2 for every point,
// placed from the value its card reads.
std::set<std::pair<int, int>> page_pixels(const std::string& page, size_t group) {
  const html::ScriptValues v(html::script_after(page, "<canvas id=\"zqcv"));
  plot::canvas::AxisCode ax, ay;
  EXPECT_TRUE(plot::canvas::read_axis_code(*v.numbers("AX"), ax) && plot::canvas::read_axis_code(*v.numbers("AY"), ay));
  const std::string bytes = *charts::base64_decode((*v.texts("GD"))[group]);
  const auto count = static_cast<size_t>((*v.numbers("GK"))[group]);
  const int left = static_cast<int>(*v.number("pL")), top = static_cast<int>(*v.number("pT"));
  const plot::canvas::Placement at(*v.number("minX"), *v.number("rX"), *v.number("minY"), *v.number("rY"),
                                   static_cast<int32_t>(*v.number("pW")), static_cast<int32_t>(*v.number("pH")));
  const std::vector<double> values = plot::canvas::unpack_points(ax, ay, bytes, count);
  std::set<std::pair<int, int>> out;
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    const int px = at.px(values[i]), py = at.py(values[i + 1]);
    for (int dx = 0; dx < 2; ++dx)
      for (int dy = 0; dy < 2; ++dy) out.insert({left + px + dx, top + py + dy});
  }
  return out;
}

// The pixels a run path covers: each "h w" a stroke 2 px wide centred on y.
std::set<std::pair<int, int>> run_pixels(const std::string& d) {
  std::set<std::pair<int, int>> out;
  static const std::regex kStep("([Mm])(-?[0-9]+) (-?[0-9]+)h([0-9]+)");
  int x = 0, y = 0;
  for (std::sregex_iterator it(d.begin(), d.end(), kStep), end; it != end; ++it) {
    const int dx = std::stoi((*it)[2]), dy = std::stoi((*it)[3]), w = std::stoi((*it)[4]);
    x = (*it)[1] == "M" ? dx : x + dx;
    y = (*it)[1] == "M" ? dy : y + dy;
    for (int k = 0; k < w; ++k) {
      out.insert({x + k, y - 1});
      out.insert({x + k, y});
    }
    x += w;
  }
  return out;
}

TEST(CanvasPicture, CoversExactlyThePixelsThePageFills) {
  const std::string page = canvas_page(5000, true);
  ASSERT_TRUE(plot::is_canvas_point_page(page));
  const std::string svg = plot::canvas_page_picture(page);
  ASSERT_FALSE(svg.empty());
  static const std::regex kRuns("<path fill=\"none\" stroke=\"(#[0-9a-f]{6})\" stroke-width=\"2\" d=\"([^\"]*)\"/>");
  std::vector<std::string> paths;
  for (std::sregex_iterator it(svg.begin(), svg.end(), kRuns), end; it != end; ++it) paths.push_back((*it)[2]);
  ASSERT_EQ(paths.size(), 2u);
  for (size_t g = 0; g < 2; ++g) EXPECT_EQ(run_pixels(paths[g]), page_pixels(page, g)) << g;
  // Title, axis titles, general ticks of values near 1e-6, the count, the legend.
  for (const char* text : {">Canvas &lt;points&gt;<", ">across</text>", ">up</text>", ">n=5000</text>",
                           ">every third</text>", ">odd rows</text>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_NE(svg.find("e-6</text>"), std::string::npos);
  EXPECT_NE(svg.find("class=\"zq-gl\""), std::string::npos);
  // Far smaller than the page that carries the same points.
  EXPECT_LT(svg.size(), page.size());
}

TEST(CanvasPicture, SingleColourScatterHasNoLegend) {
  const std::string svg = plot::canvas_page_picture(canvas_page(4000, false));
  EXPECT_EQ(svg.find("<rect x="), std::string::npos);  // no swatch
  EXPECT_EQ(plot::canvas_page_picture("<html><body><canvas></canvas></body></html>"), "");
}

// A grid's picture draws its script-drawn cells and says where it cannot;
// its export still refuses them.
TEST(ComposedPicture, DrawsScriptCellsAndMarksTheRest) {
  const std::string scene = scene_page(0, "Cell in space"), canvas = canvas_page(4000, false);
  const std::string text = "<!DOCTYPE html><html><head></head><body><p>Only words</p></body></html>";
  const std::string_view pages[] = {scene, canvas, text};
  lib::GridLayout layout;
  layout.cols = 2;
  const std::string grid = lib::grid_page_text(pages, layout);
  const std::string svg = lib::notebook_static_picture(grid).svg;
  EXPECT_NE(svg.find(">Cell in space<"), std::string::npos);
  EXPECT_NE(svg.find(">Canvas &lt;points&gt;<"), std::string::npos);
  EXPECT_NE(svg.find(">Not drawn in this picture<"), std::string::npos);
  EXPECT_NE(html::standalone_svg(grid).refusal.find("grid cell 0: a 3D chart"), std::string::npos);
  // Without a drawer the cells a script draws are not drawn either.
  EXPECT_EQ(html::static_picture(grid).svg.find(">Cell in space<"), std::string::npos);
}

}  // namespace
