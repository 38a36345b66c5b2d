/*
 * Builds the globe page by joining the 3D scene's frame script, the country outlines as a script
 * array, and the page builder shared by the 3D charts. The outlines are the same for every chart,
 * so their text is made once and appended to each page's own script.
 */
#include "plot/map/_3d/globe_html.hpp"

#include <charconv>

#include "html/js_3d/page.hpp"
#include "plot/map/_3d/globe_types.hpp"
#include "plot/scene/scene_frame.hpp"

namespace zq::plot::map {

namespace {

constexpr uint8_t kGlobeMode = 15;

// A unit-square coordinate × 10000 in 32-bit floats, to the nearest
// integer (halves away from zero, saturated, NaN as 0).
void append_unit(std::string& out, float unit) {
  char buf[16];
  // The product is taken in 32-bit floats before widening; 0.25 is written as 2500. Sixteen bytes
  // hold the longest 32-bit integer, "-2147483648".
  const int32_t v = html::js3d_colour_index(static_cast<double>(unit * 10000.0f));
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

std::string globe_map_declaration(std::span<const WorldCountry> countries) {
  std::string out = "var MAP=[";
  bool first_ring = true;
  for (const WorldCountry& c : countries) {
    for (const MapRing& ring : world_rings_normalized(c.rings)) {
      const size_t n = ring.size();
      if (n < 3) continue;
      // Looks at rings written, not rings seen, so a skipped short ring leaves no stray comma.
      if (!first_ring) out.push_back(',');
      first_ring = false;
      out.push_back('[');
      for (size_t j = 0; j < n; ++j) {
        // Point 0 is kept for every ring size, so testing j is enough to place the commas between
        // points.
        if (!globe_keeps_point(j, n)) continue;
        if (j) out.push_back(',');
        append_unit(out, ring[j].x);
        out.push_back(',');
        append_unit(out, ring[j].y);
      }
      out.push_back(']');
    }
  }
  out.append("];\n");
  return out;
}

const std::string& globe_world_map_declaration() {
  static const std::string declaration = globe_map_declaration(WORLD_MAP());
  return declaration;
}

std::string globe_build_html(std::string_view title, std::span<const double> lons, std::span<const double> lats,
                             std::span<const double> values, const std::array<std::string_view, 3>& axis_names,
                             std::span<const double> color_indices, std::span<const std::string> labels,
                             int32_t width, int32_t height, std::optional<std::string_view> background) {
  // One empty list is enough to give no page.
  if (lons.empty() || lats.empty() || values.empty()) return {};
  const std::string script =
      plot::scene::scene_frame_script(kGlobeMode, lons, lats, values, html::js3d_background_text(background))
          .append(globe_world_map_declaration());
  return html::js3d_build_page(kGlobeMode, title, lons, lats, values, axis_names, color_indices, labels, width,
                               height, background, script);
}

}  // namespace zq::plot::map
