// The data a 3D page declares for its scene script (html/js_3d/page.cpp
// writes them), read back: the canvas size, the mode, the background, the
// points and their colour indices, the palette, the labels, the axis names
// and the title, and what some modes add (bubble sizes, the globe's map).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::plot::scene {

// The modes of the scene script.
enum Mode : int {
  kScatter = 0, kBar = 1, kLine = 2, kRadar = 3, kLollipop = 4, kKde = 5, kRidgeline = 6, kPie = 7,
  kViolin = 8, kHeatmap = 9, kCandlestick = 10, kDumbbell = 11, kFunnel = 12, kSunburst = 13,
  kStackedBar = 14, kGlobe = 15, kBubble = 16,
};

struct SceneData {
  int32_t width = 0, height = 0;
  int mode = kScatter;
  std::string background;  // the page's BG: a CSS colour or "transparent"
  std::vector<double> x, y, z;  // as long as each other
  std::vector<double> colours;  // colour indices; used only when one per point
  std::vector<std::string> palette;
  std::vector<std::string> labels;
  std::string x_name, y_name, z_name, title;
  std::optional<std::vector<double>> sizes;   // S: bubble sizes in 0 ... 1
  std::vector<std::vector<double>> map;       // MAP: the globe's rings, x y pairs x 10000
};

// Whether the page is a 3D scene page.
bool is_scene_page(std::string_view page);

// The scene of a 3D page; none when the page is not one or its data cannot
// be read.
std::optional<SceneData> read_scene(std::string_view page);

}  // namespace zq::plot::scene
