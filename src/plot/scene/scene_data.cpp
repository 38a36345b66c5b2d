/*
 * Recovers a scene from the variables declared in a page's script. The script after the canvas
 * marker is parsed once, then each value is looked up by its variable name. Size, mode and the
 * three coordinate lists are required, and the rest fall back to defaults.
 */
#include "plot/scene/scene_data.hpp"

#include <algorithm>
#include <cmath>

#include "html/script_values.hpp"

namespace zq::plot::scene {

namespace {

constexpr std::string_view kSceneMarker = "<canvas id=\"c3d";
constexpr double kLargestSide = 20000.0;

}  // namespace

bool is_scene_page(std::string_view page) {
  return page.find("class=\"c3w\"") != std::string_view::npos && page.find(kSceneMarker) != std::string_view::npos;
}

std::optional<SceneData> read_scene(std::string_view page) {
  const std::string_view script = html::script_after(page, kSceneMarker);
  if (script.empty()) return std::nullopt;
  const html::ScriptValues v(script);
  const std::optional<double> w = v.number("W"), h = v.number("H"), m = v.number("M");
  // The range tests are negated so that NaN fails them, which also keeps the casts to int32_t
  // below defined.
  if (!w || !h || !m || !(*w >= 1 && *w <= kLargestSide) || !(*h >= 1 && *h <= kLargestSide)) return std::nullopt;
  SceneData d;
  d.width = static_cast<int32_t>(*w);
  d.height = static_cast<int32_t>(*h);
  // Clamping comes before the cast, since converting an out-of-range double to int is undefined:
  // 200 becomes 99, and an infinity or NaN becomes -1.
  d.mode = std::isfinite(*m) ? static_cast<int>(std::clamp(*m, -1.0, 99.0)) : -1;
  d.background = v.text("BG").value_or("#0e1117");
  std::optional<std::vector<double>> x = v.numbers("X"), y = v.numbers("Y"), z = v.numbers("Z");
  if (!x || !y || !z) return std::nullopt;
  // Lists of unequal length are cut to the shortest, so one index is valid in all three; the
  // colours keep their own length.
  const size_t n = std::min({x->size(), y->size(), z->size()});
  x->resize(n);
  y->resize(n);
  z->resize(n);
  d.x = std::move(*x);
  d.y = std::move(*y);
  d.z = std::move(*z);
  d.colours = v.numbers("C").value_or(std::vector<double>{});
  d.palette = v.texts("PAL").value_or(std::vector<std::string>{});
  d.labels = v.texts("CL").value_or(std::vector<std::string>{});
  d.x_name = v.text("xl").value_or("");
  d.y_name = v.text("yl").value_or("");
  d.z_name = v.text("zl").value_or("");
  d.title = v.text("ttl").value_or("");
  d.sizes = v.numbers("S");
  if (d.mode == kGlobe) d.map = v.number_lists("MAP").value_or(std::vector<std::vector<double>>{});
  return d;
}

}  // namespace zq::plot::scene
