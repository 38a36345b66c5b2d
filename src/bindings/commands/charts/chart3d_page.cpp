/*
 * Builds the final page for a 3D chart: it settles the background, makes the scene script, has the
 * page builder combine them with the points, and passes the result to the light finisher.
 */
#include "bindings/commands/charts/chart3d_page.hpp"

#include <optional>

#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "html/escape.hpp"
#include "html/js_3d/page.hpp"
#include "plot/scene/scene_frame.hpp"

namespace zq::charts {

std::string chart3d_options_page(const All& o, uint8_t mode, std::span<const double> x, std::span<const double> y,
                                 std::span<const double> z, const std::array<std::string_view, 3>& axes,
                                 std::span<const double> colours, std::span<const std::string> labels,
                                 plot::ChartSize size, std::string_view extra_script) {
  std::optional<std::string_view> bg = chosen_background(o);
  // Must come before the script and the page, because both use the background.
  if (bg && !html::css_value_is_safe(*bg)) bg.reset();
  const auto& s = o.style;
  const std::string script =
      plot::scene::scene_frame_script(mode, x, y, z, html::js3d_background_text(bg)).append(extra_script);
  // Width and height fall back separately, so options may set just one.
  std::string page = html::js3d_build_page(mode, o.title, x, y, z, axes, colours, labels,
                                           s.width.value_or(size.width), s.height.value_or(size.height), bg, script);
  // An empty page skips the finisher, so callers still get empty text when there is nothing to
  // draw.
  if (page.empty()) return page;
  return finish_chart_page_light(std::move(page), o);
}

// Returns views, so the options must outlive the captions.
std::array<std::string_view, 3> chart3d_captions(const All& o) {
  return {text_or(o.style.x_label, ""), text_or(o.style.y_label, ""), text_or(o.style.z_label, "Z")};
}

}  // namespace zq::charts
