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

// One bar and its shine, the lying one written as the standing one with its
// coordinates transposed: the gradient body, the facet over it, the two edge
// lines in from its end (the top of a standing bar, the right of a lying
// one) and the glint along its lit edge. The facet, the edge lines and the
// glint are drawn where they show: on a bar of a pixel they have no room,
// and a page of many thin bars would carry them for nothing.
void write_prism_bar(MarkWriter& w, size_t i, const GradientBar& b, size_t k, Orientation o) {
  const bool lying = o.horizontal;
  const int32_t d = sat_i32(0.18 * b.thick);
  const int32_t hw = sat_i32(0.28 * b.thick);
  open_gradient_bar(w, i, b.x, b.y, b.w, b.h, "prsmg", k);
  w.lit(" rx=\"3\"/>");
  if (b.thick >= 2) {
    open_bar_follower(w, i).lit(" x=\"").i32(b.x).lit("\" y=\"").i32(b.y).lit("\" width=\"").i32(b.w);
    w.lit("\" height=\"").i32(b.h).lit("\" fill=\"url(#prsmfacet");
    w.end(put_u64(w.begin(24), k));
    w.lit(")\" rx=\"3\"/>");
  }
  if (b.length > 10 && d > 0) {
    // Along the bar from its end inwards; across it from its near edge.
    const int32_t end = lying ? px_add(b.x, b.w) : b.y;
    const int32_t inward = lying ? px_add(end, -int64_t{d}) : px_add(end, d);
    const int32_t near = lying ? b.y : b.x;
    const int32_t far = px_add(near, b.thick);
    auto line = [&](int32_t across1, int32_t along1, int32_t across2, int32_t along2) -> MarkWriter& {
      return lying ? w.line_open(along1, across1, along2, across2) : w.line_open(across1, along1, across2, along2);
    };
    line(px_add(near, d), end, near, inward)
        .lit("\" stroke=\"#ffffff\" stroke-width=\"0.7\" stroke-opacity=\"0.4\" data-of=\"").u64(i).lit("\"/>");
    line(px_add(far, -int64_t{d}), end, far, inward)
        .lit("\" stroke=\"#ffffff\" stroke-width=\"0.7\" stroke-opacity=\"0.25\" data-of=\"").u64(i).lit("\"/>");
  }
  if (hw > 0) {
    open_bar_follower(w, i).lit(" x=\"").i32(b.x).lit("\" y=\"").i32(b.y).lit("\" width=\"").i32(lying ? b.w : hw);
    w.lit("\" height=\"").i32(lying ? hw : b.h);
    w.lit("\" fill=\"#ffffff\" fill-opacity=\"0.08\" rx=\"3\" filter=\"url(#prsmf)\"/>");
  }
}

// The bars lying: each its label left of the plot and its value inside its
// middle.
void write_lying_bars(MarkWriter& w, const BarOptions& o, const GradientBars& g, const BarGradients& gradients) {
  for (size_t i = 0; i < g.n; ++i) {
    const double v = o.values[i];
    const GradientBar b = gradient_bar(g, i, v, kLying);
    write_prism_bar(w, i, b, gradients.of_bar[i], kLying);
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
      write_prism_bar(w, i, b, gradients.of_bar[i], kUpright);
      write_label_under_bar(w, g, i, b.centre, o.labels[i]);
      if (b.length >= 17 && o.show_values)
        write_value_in_bar(w, g, i, b.centre, px_add(b.y, 14), "font-weight=\"600\" fill=\"#1e293b\"", v);
    }
    write_gradient_bar_axes(w, g, "#cbd5e1");
  }
  return gradient_bars_finish(c, o, g);
}

}  // namespace zq::plot
