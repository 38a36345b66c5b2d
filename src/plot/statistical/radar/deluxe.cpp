// The deluxe radar: its own palette and frame colours, every series an area
// with a fading radial gradient and a solid outline under a soft glow, and a
// glowing dot on every vertex.
#include <array>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/radar/common.hpp"
#include "plot/statistical/radar/renderers.hpp"

namespace zq::plot {

namespace {

// Legend, gradients and outlines each receive this palette separately, so they must all be given
// the same one or the legend would show colours the areas don't have.
constexpr std::array<uint32_t, 8> kDeluxePalette = {0x22D3EE, 0xA78BFA, 0x34D399, 0xF472B6,
                                                    0xFBBF24, 0x60A5FA, 0xFB7185, 0x4ADE80};
// The first field is the id that the url(#...) texts below spell out again; rename both together
// or the reference finds no filter.
constexpr GlowFilter kDotGlow = {"dlxradf", "-50%", "-50%", "200%", "200%", "4"};
constexpr GlowFilter kAreaGlow = {"dlxradg", "-60%", "-60%", "220%", "220%", "3"};

// Finishes the circle that radar_draw_series_polygons' vertices call for: put_radar_circle_start
// stops inside the open r attribute, so the 4 written first is the radius. The 128 bytes asked for
// must hold the whole element, since the put_ calls write through a bare pointer.
void write_glowing_dots(MarkWriter& w, std::span<const RadarPoint> points, uint32_t colour) {
  for (const RadarPoint& q : points) {
    char* p = put_radar_circle_start(w.begin(128), q);
    p = put_lit(p, "4\" fill=\"#");
    p = put_hex6(p, colour);
    w.end(put_lit(p, "\" filter=\"url(#dlxradf)\"/>"));
  }
}

}  // namespace

std::string render_radar_deluxe(const RadarOptions& o) {
  RadarPageSpec spec;
  spec.fill_middle = 0.5;  // the gradient's stops
  spec.fill_edge = 0.06;
  spec.fixed_bytes = 8192;
  spec.frame = &kRadarDeluxeFrame;
  spec.legend_palette = kDeluxePalette;
  spec.defs = [&](MarkWriter& w, const RadarGeometry& g) {
    std::string& out = w.out();
    out.append("<defs>");
    svg_write_glow_filter(out, kDotGlow);
    svg_write_glow_filter(out, kAreaGlow);
    for (size_t k = 0; k < g.series_count; ++k) {
      const uint32_t c = radar_colour(o, k, kDeluxePalette);
      // These opacities repeat fill_middle and fill_edge, from which the page works out the paint
      // behind ring values, so change them in step.
      const GradientStop stops[] = {{"0", c, "0.5"}, {"1", c, "0.06"}};
      svg_write_radial_gradient(out, "dlxradrg", k, stops);
    }
    out.append("</defs>");
  };
  spec.series = [&](MarkWriter& w, const RadarGeometry& g) {
    radar_draw_series_polygons(
        w, o, g, kDeluxePalette, {},
        [](MarkWriter& m, size_t k, uint32_t c) {
          // Same prefix and series index as in the defs, so series 2 picks the third gradient
          // written there.
          m.lit(" fill=\"url(#dlxradrg").i32(sat_sum(static_cast<int64_t>(k))).lit(")\" stroke=\"#").hex6(c);
          m.lit("\" stroke-width=\"2\" stroke-linejoin=\"round\" filter=\"url(#dlxradg)\"/>");
        },
        write_glowing_dots);
  };
  return radar_page(o, spec);
}

}  // namespace zq::plot
