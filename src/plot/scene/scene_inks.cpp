#include "plot/scene/scene_inks.hpp"

#include "core/text/digit_writers.hpp"
#include "core/text/number_text.hpp"
#include "plot/scene/scene_marks.hpp"
#include "plot/statistical/common/css_colour.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot::scene {

namespace {

// The lightest colour of the dark scene's glow (its centre): the light
// texts read there, so they read on all of it.
constexpr uint32_t kDarkGlowLightest = 0x131c2e;
// The floor's glow, its grid and the plane of zero tint what lies under
// the ticks and axis names by this much at most: the dark scene's toward
// its indigo, a light scene's toward black.
constexpr uint32_t kFloorIndigo = 0x6366f1;
constexpr double kDarkFloorTint = 0.15, kLightFloorTint = 0.1;
constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000;
// Steps along the way from the scene's colour to fully opaque, and on to
// black or white.
constexpr int kSteps = 64;

// The scene's own colours of its texts: the axis colours, the dark scene's
// quiet and the light scene's grey ticks, the hint line and the auto mark.
constexpr uint32_t kAxis[3] = {0xf472b6, 0x22d3ee, 0xfbbf24};
constexpr uint32_t kLightTick = 0x9ca3af, kDarkTitle = 0x1a202c;
constexpr uint32_t kDarkLegend = 0xe2e8f0, kLightLegend = 0x374151;
constexpr uint32_t kDarkHint = 0x64748b, kSpin = 0x6366f1;
constexpr uint32_t kTitleStops[] = {0x818cf8, 0xe2e8f0, 0x38bdf8};
// The legend box behind the legend's names.
constexpr uint32_t kDarkLegendBox = 0x0e121e, kLightLegendBox = 0xf9fafb;
constexpr double kDarkLegendBoxAlpha = 0.88, kLightLegendBoxAlpha = 0.94;

}  // namespace

std::string SceneInk::css() const {
  std::string out;
  if (alpha >= 1.0) {
    text::push_colour(out, rgb);
    return out;
  }
  out.append("rgba(");
  text::push_u64(out, rgb >> 16 & 0xff);
  out.push_back(',');
  text::push_u64(out, rgb >> 8 & 0xff);
  out.push_back(',');
  text::push_u64(out, rgb & 0xff);
  out.push_back(',');
  text::append_shortest_number(out, alpha);
  out.push_back(')');
  return out;
}

uint32_t scene_text_background(std::string_view background) {
  if (background == "transparent") return kWhite;
  if (dark_background(background)) return kDarkGlowLightest;
  return css_colour(background).value_or(kWhite);
}

namespace {

// Whether `ink` at `alpha` reaches `min_ratio` on each background.
bool reads_on(uint32_t ink, double alpha, std::span<const uint32_t> backgrounds, double min_ratio) {
  for (uint32_t b : backgrounds)
    if (contrast_ratio(mix_colours(b, ink, alpha), b) < min_ratio) return false;
  return true;
}

}  // namespace

SceneInk readable_ink(uint32_t ink, double alpha, std::span<const uint32_t> backgrounds, double min_ratio) {
  if (backgrounds.empty() || reads_on(ink, alpha, backgrounds, min_ratio)) return {ink, alpha};
  const uint32_t first = backgrounds[0];
  const uint32_t extreme = contrast_ratio(kWhite, first) >= contrast_ratio(kBlack, first) ? kWhite : kBlack;
  for (int k = 1; k <= kSteps; ++k) {
    const double a = alpha + (1.0 - alpha) * k / kSteps;
    if (reads_on(ink, a, backgrounds, min_ratio)) return {ink, a};
  }
  for (int k = 1; k <= kSteps; ++k) {
    const uint32_t c = mix_colours(ink, extreme, static_cast<double>(k) / kSteps);
    if (reads_on(c, 1.0, backgrounds, min_ratio)) return {c, 1.0};
  }
  return {extreme, 1.0};
}

SceneInks scene_inks(std::string_view background) {
  const bool dark = dark_background(background);
  const uint32_t behind = scene_text_background(background);
  const uint32_t plain[] = {behind};
  const uint32_t floor[] = {behind, dark && background != "transparent" ? mix_colours(behind, kFloorIndigo, kDarkFloorTint)
                                                                          : mix_colours(behind, kBlack, kLightFloorTint)};
  SceneInks s;
  s.title_gradient = dark;
  for (uint32_t stop : kTitleStops) s.title_gradient = s.title_gradient && contrast_ratio(stop, behind) >= 3.0;
  const uint32_t title = dark ? kTitleStops[1] : kDarkTitle;
  s.title = contrast_ratio(title, behind) >= 3.0 ? SceneInk{title} : SceneInk{kTitleText.on(behind)};
  for (int k = 0; k < 3; ++k) {
    s.ticks[k] = dark ? readable_ink(kAxis[k], 0.55, floor) : readable_ink(kLightTick, 1.0, floor);
    s.names[k] = readable_ink(kAxis[k], 1.0, floor);
  }
  const uint32_t box = dark ? mix_colours(behind, kDarkLegendBox, kDarkLegendBoxAlpha)
                            : mix_colours(behind, kLightLegendBox, kLightLegendBoxAlpha);
  const uint32_t on_box[] = {box};
  s.legend = readable_ink(dark ? kDarkLegend : kLightLegend, 1.0, on_box);
  s.hint = dark ? readable_ink(kDarkHint, 0.4, plain) : readable_ink(kBlack, 0.18, plain);
  s.spin = readable_ink(kSpin, 0.55, plain);
  return s;
}

}  // namespace zq::plot::scene
