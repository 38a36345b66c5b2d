/*
 * Draws the deluxe bar style as an SVG page. The layout comes from gradient_bars_of, the canvas is
 * opened with it, and the gradients and glow filter are written as definitions that the bars then
 * refer to by id. Ticks and grid lines go out before the bars and the axes after them, since SVG
 * paints in document order. Upright and lying bars share the layout and gradients but have their
 * own drawing loops.
 */
#include "plot/statistical/bar/deluxe.hpp"

#include <array>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/gradient_bars.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/page_style.hpp"

namespace zq::plot {

namespace {

constexpr std::array<uint32_t, 6> kDeluxePalette = {0x06b6d4, 0x6366f1, 0x8b5cf6, 0xf43f5e, 0xf59e0b, 0x10b981};

// Writes one gradient for each entry of gradients.colour, numbered by its index. A bar finds its
// gradient through gradients.of_bar, so bars can share an entry.
void write_defs(std::string& out, const BarGradients& gradients, bool horizontal) {
  out.append("<defs>");
  svg_write_glow_filter(out, GlowFilter{"dlxgf", "-30%", "-30%", "160%", "160%", "3"});
  for (size_t i = 0; i < gradients.colour.size(); ++i) {
    const uint32_t c = gradients.colour[i];
    const uint32_t light = mix_toward_white(c, 0.55);
    // Opacity rises with the colour from 0.9 through 0.95 to 1, so the far end of a bar is both
    // its lightest and its most solid part.
    const GradientStop stops[] = {{"0", c, "0.9"}, {"0.6", mix_colours(c, light, 0.6), "0.95"}, {"1", light, "1"}};
    // The direction follows the bar's growth, to the right when lying and upward when upright; the
    // id prefix must match the one given to open_gradient_bar.
    svg_write_linear_gradient(out, "dlxg", i, horizontal ? GradientDirection::Right : GradientDirection::Up, stops);
  }
  out.append("</defs>");
}

}  // namespace

std::string bar_render_deluxe(const BarOptions& o, char orientation) {
  const bool horizontal = orientation == 'h';
  const GradientBars g = gradient_bars_of(o, horizontal);
  // Leaves before the canvas is begun, so an empty chart gives an empty string and not a bare
  // page.
  if (g.n == 0) return {};
  ChartCanvas c;
  // The size to reserve grows with the bars: 10 bars ask for 18096 + 4000 = 22096 bytes.
  gradient_bars_begin(c, o, g, 18096 + 400 * g.n, horizontal);
  const BarGradients gradients = bar_gradients(o, g.n, kDeluxePalette);
  write_defs(c.out, gradients, horizontal);
  // The bars' glow, or the theme's light where the page stands in one.
  const std::string glow = " filter=\"url(#" + mark_filter_id("dlxgf", c.page_id) + ")\"/>";
  if (!horizontal) svg_write_y_ticks(c, g.axis, o.gridlines);
  {
    // The block ends the writer's life before gradient_bars_finish works on the same canvas.
    MarkWriter w(c.out);
    if (horizontal) {
      const StyleRecord& style = style_record();
      const TextLook tick_look(style.tick.font, page_ink(kDeluxeTickInk));
      for (const AxisTick& t : g.axis.ticks) {
        // The tick's share of the plot width, from the left edge: with left 100, width 400 and
        // fraction 0.25 the tick stands at 200.
        const int32_t xk = px_add(g.left, sat_i32(g.pw * t.fraction));
        if (o.gridlines) {
          w.line_open(xk, g.top, xk, g.base).lit("\" stroke=\"#1e293b\" stroke-width=\"1\" class=\"zq-gl\"/>");
        }
        w.lit("<text x=\"").i32(xk).lit("\" y=\"").i32(px_add(g.base, 14));
        w.lit("\" text-anchor=\"middle\"");
        put_raw_text(w, tick_look.spaced());
        w.lit(" class=\"zq-xt\">");
        // A kept axis labels the tick from its share of vmax, so vmax 40 at fraction 0.25 gives
        // the value 10; otherwise the axis writes its own tick value.
        if (g.axis.kept) w.fixed2(g.vmax * t.fraction);
        else g.axis.write_label(w.out(), t.value);
        w.lit("</text>");
      }
      for (size_t i = 0; i < g.n; ++i) {
        const GradientBar b = gradient_bar(g, i, o.values[i], kLying);
        open_gradient_bar(w, i, b.x, b.y, b.w, b.h, "dlxg", gradients.of_bar[i]);
        // The glow text ends with the closing of the tag, so it has to be the last thing written
        // for the rect.
        put_raw_text(w.lit(" rx=\"4\""), glow);
        write_label_beside_bar(w, g, i, b.centre, o.labels[i]);
      }
    } else {
      for (size_t i = 0; i < g.n; ++i) {
        const double v = o.values[i];
        const GradientBar b = gradient_bar(g, i, v, kUpright);
        open_gradient_bar(w, i, b.x, b.y, b.w, b.h, "dlxg", gradients.of_bar[i]);
        put_raw_text(w.lit(" rx=\"5\""), glow);
        // The top highlight where the bar has room to show it (not on a
        // bar of a pixel).
        if (b.thick >= 2) {
          // Written after its bar so that it lies on top, and opened with the same index to stay
          // tied to it.
          open_bar_follower(w, i).lit(" x=\"").i32(b.x).lit("\" y=\"").i32(b.y).lit("\" width=\"").i32(b.w);
          w.lit("\" height=\"3\" fill=\"#ffffff\" fill-opacity=\"0.25\" rx=\"2\"/>");
        }
        write_label_under_bar(w, g, i, b.centre, o.labels[i]);
        // The value's baseline is 12 pixels below the bar's top, so a bar shorter than 17 pixels
        // has no room for it and goes without.
        if (b.length >= 17 && o.show_values)
          write_value_in_bar(w, g, i, b.centre, px_add(b.y, 12), "fill=\"#ffffff\" fill-opacity=\"0.85\"", v);
      }
    }
    write_gradient_bar_axes(w, g, "#64748b", horizontal);
  }
  return gradient_bars_finish(c, o, g);
}

}  // namespace zq::plot
