#include "plot/statistical/bar/prism.hpp"

#include <array>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/gradient_bars.hpp"
#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/gradient_defs.hpp"

namespace zq::plot {

namespace {

constexpr std::array<uint32_t, 8> kPrismPalette = {0xf43f5e, 0xfb923c, 0xfacc15, 0x34d399,
                                                   0x38bdf8, 0x818cf8, 0xc084fc, 0xf472b6};

void write_defs(std::string& out, const BarGradients& gradients, bool horizontal) {
  out.append("<defs>");
  svg_write_glow_filter(out, GlowFilter{"prsmf", "-20%", "-20%", "140%", "140%", "2"});
  for (size_t i = 0; i < gradients.colour.size(); ++i) {
    const uint32_t c = gradients.colour[i];
    const uint32_t top = mix_toward_white(c, 0.7);
    const GradientStop bar[] = {{"0", c, "1"}, {"0.5", mix_toward_white(c, 0.35), "0.95"}, {"1", top, "1"}};
    // Along the bar to its end, and across it from its lit edge.
    svg_write_linear_gradient(out, "prsmg", i, horizontal ? GradientDirection::Right : GradientDirection::Up, bar);
    const GradientStop facet[] = {{"0", 0xffffff, "0.35"}, {"0.4", top, "0.5"}, {"1", 0xffffff, "0.0"}};
    svg_write_linear_gradient(out, "prsmfacet", i, horizontal ? GradientDirection::Down : GradientDirection::Right,
                              facet);
  }
  out.append("</defs>");
}

// The bars lying, each as the standing one is drawn turned: its facet
// across it, the edge lines at its end, the glint along its lit edge, its
// value inside its middle and its label left of the plot.
void write_lying_bars(MarkWriter& w, const BarOptions& o, const GradientBars& g, const BarGradients& gradients) {
  for (size_t i = 0; i < g.n; ++i) {
    const double v = o.values[i];
    const GradientBar b = gradient_bar(g, i, v, kLying);
    const int32_t d = sat_i32(0.18 * b.thick);
    const int32_t hw = sat_i32(0.28 * b.thick);
    const size_t k = gradients.of_bar[i];
    open_gradient_bar(w, i, b.x, b.y, b.w, b.h, "prsmg", k);
    w.lit(" rx=\"3\"/>");
    if (b.thick >= 2) {
      open_bar_follower(w, i).lit(" x=\"").i32(b.x).lit("\" y=\"").i32(b.y).lit("\" width=\"").i32(b.w);
      w.lit("\" height=\"").i32(b.h).lit("\" fill=\"url(#prsmfacet");
      w.end(put_u64(w.begin(24), k));
      w.lit(")\" rx=\"3\"/>");
    }
    if (b.length > 10 && d > 0) {
      const int32_t end = px_add(b.x, b.w), x2 = px_add(end, -int64_t{d});
      const int32_t bottom = px_add(b.y, b.thick);
      w.line_open(end, px_add(b.y, d), x2, b.y)
          .lit("\" stroke=\"#ffffff\" stroke-width=\"0.7\" stroke-opacity=\"0.4\" data-of=\"").u64(i).lit("\"/>");
      w.line_open(end, px_add(bottom, -int64_t{d}), x2, bottom)
          .lit("\" stroke=\"#ffffff\" stroke-width=\"0.7\" stroke-opacity=\"0.25\" data-of=\"").u64(i).lit("\"/>");
    }
    if (hw > 0) {
      open_bar_follower(w, i).lit(" x=\"").i32(b.x).lit("\" y=\"").i32(b.y).lit("\" width=\"").i32(b.w);
      w.lit("\" height=\"").i32(hw).lit("\" fill=\"#ffffff\" fill-opacity=\"0.08\" rx=\"3\" filter=\"url(#prsmf)\"/>");
    }
    write_label_beside_bar(w, g, i, b.centre, o.labels[i]);
    if (b.length >= 34 && o.show_values)
      write_value_in_bar(w, g, i, px_add(b.x, b.w / 2), px_add(b.centre, 3), "font-weight=\"600\" fill=\"#1e293b\"", v);
  }
}

}  // namespace

std::string bar_render_prism(const BarOptions& o) {
  // Laid across when a Chart flip asks for it.
  const bool horizontal = o.view_flipped;
  const GradientBars g = gradient_bars_of(o, horizontal);
  if (g.n == 0) return {};
  ChartCanvas c;
  gradient_bars_begin(c, o, g, 18096 + 400 * g.n, horizontal);
  const BarGradients gradients = bar_gradients(o, g.n, kPrismPalette);
  write_defs(c.out, gradients, horizontal);
  if (horizontal) {
    svg_write_x_ticks(c, g.axis, o.gridlines);
    {
      MarkWriter w(c.out);
      write_lying_bars(w, o, g, gradients);
      write_gradient_bar_axes(w, g, "#cbd5e1", true);
    }
    return gradient_bars_finish(c, o, g);
  }
  svg_write_y_ticks(c, g.axis, o.gridlines);
  {
    MarkWriter w(c.out);
    for (size_t i = 0; i < g.n; ++i) {
      const double v = o.values[i];
      const GradientBar b = gradient_bar(g, i, v, kUpright);
      const int32_t d = sat_i32(0.18 * b.thick);
      const int32_t hw = sat_i32(0.28 * b.thick);
      const size_t k = gradients.of_bar[i];
      auto box = [&](int32_t width) {
        w.lit(" x=\"").i32(b.x).lit("\" y=\"").i32(b.y).lit("\" width=\"").i32(width).lit("\" height=\"").i32(b.h);
      };
      open_gradient_bar(w, i, b.x, b.y, b.w, b.h, "prsmg", k);
      w.lit(" rx=\"3\"/>");
      // The facet, the edge lines and the glint are drawn where they show:
      // on a bar of a pixel they have no room, and a page of many thin bars
      // would carry them for nothing.
      if (b.thick >= 2) {
        open_bar_follower(w, i);
        box(b.w);
        w.lit("\" fill=\"url(#prsmfacet");
        w.end(put_u64(w.begin(24), k));
        w.lit(")\" rx=\"3\"/>");
      }
      if (b.length > 10 && d > 0) {
        const int32_t y2 = px_add(b.y, d);
        w.line_open(px_add(b.x, d), b.y, b.x, y2)
            .lit("\" stroke=\"#ffffff\" stroke-width=\"0.7\" stroke-opacity=\"0.4\" data-of=\"").u64(i).lit("\"/>");
        const int32_t right = px_add(b.x, b.thick);
        w.line_open(px_add(right, -int64_t{d}), b.y, right, y2)
            .lit("\" stroke=\"#ffffff\" stroke-width=\"0.7\" stroke-opacity=\"0.25\" data-of=\"").u64(i).lit("\"/>");
      }
      if (hw > 0) {
        open_bar_follower(w, i);
        box(hw);
        w.lit("\" fill=\"#ffffff\" fill-opacity=\"0.08\" rx=\"3\" filter=\"url(#prsmf)\"/>");
      }
      write_label_under_bar(w, g, i, b.centre, o.labels[i]);
      if (b.length >= 17 && o.show_values)
        write_value_in_bar(w, g, i, b.centre, px_add(b.y, 14), "font-weight=\"600\" fill=\"#1e293b\"", v);
    }
    write_gradient_bar_axes(w, g, "#cbd5e1");
  }
  return gradient_bars_finish(c, o, g);
}

}  // namespace zq::plot
