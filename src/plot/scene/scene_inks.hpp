// The colours of a 3D scene's texts (title, tick values, axis names, legend
// names, the hint line and the auto-rotation mark), each reaching 3:1
// against what the scene paints behind it: the dark scene's glow, the
// page's own colour (read by the kit's one CSS colour reader), or white
// behind a transparent scene; the ticks and axis names also against that
// background tinted by the floor and the plane of zero they may lie on. A
// text keeps the scene's own colour where it reads; where it does not it
// is drawn opaque, and then darkened or lightened toward black or white,
// keeping its hue, until it reads.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zq::plot::scene {

struct SceneInk {
  uint32_t rgb = 0;
  double alpha = 1.0;
  // "#rrggbb", or "rgba(r,g,b,a)" while translucent.
  std::string css() const;
};

struct SceneInks {
  bool title_gradient = false;  // the dark scene's title gradient reads: drawn as it is
  SceneInk title;
  std::array<SceneInk, 3> ticks, names;  // x, y, z
  SceneInk legend, hint, spin;
};

// The colour behind the scene's texts on a page whose BG is `background`.
uint32_t scene_text_background(std::string_view background);

SceneInks scene_inks(std::string_view background);

// `ink` at `alpha` where it reaches `min_ratio` over every one of the
// backgrounds, else the least change that does: first more opaque, then
// mixed toward black or white (whichever reads better on the first).
SceneInk readable_ink(uint32_t ink, double alpha, std::span<const uint32_t> backgrounds, double min_ratio = 3.0);

}  // namespace zq::plot::scene
