// Cleveland dot plot: one row per item, a stem from zero to the value along
// a dashed guide, the label left of the plot and the scale under it.
#include <algorithm>

#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/lollipop/common.hpp"

namespace zq::plot {

std::string lollipop_render_cleveland(const LollipopOptions& o) {
  const auto items = lollipop_apply_sort(o);
  if (!items) return {};
  LollipopCanvas c = lollipop_open_svg(o, 140, 42, 28, 44, capped_reserve(items->count, 560, 0));
  const int32_t left = c.left, top = c.top, W = c.width, H = c.height;
  const double lo = std::min(items->min, 0.0), hi = std::max(items->max, 0.0), span = std::max(hi - lo, 1.0);
  const double w = static_cast<double>(W);
  const int32_t zero_x = sat_sum(int64_t{left} + sat_i32(-lo / span * w));
  const double band = static_cast<double>(H) / static_cast<double>(items->count);
  const int32_t right = sat_sum(int64_t{left} + W), plot_bottom = sat_sum(int64_t{top} + H);
  if (o.gridlines)
    for (int k = 0; k <= 5; ++k) svg_write_vgrid_line(c.out, sat_sum(int64_t{left} + sat_i32(k * w / 5.0)), top, plot_bottom);
  svg_write_axes(c.out, left, top, W, H);
  {
    MarkWriter m(c.out);
    for (size_t i = 0; i < items->count; ++i) {
      const double v = items->values[i];
      const int32_t y = slot_centre(top, band, i);
      const int32_t vx = sat_sum(int64_t{left} + sat_i32((v - lo) / span * w));
      const int32_t text_y = sat_sum(int64_t{y} + 4);
      const uint32_t colour = lollipop_item_color(o, *items, i);
      m.lit("<line x1=\"").i32(left).lit("\" y1=\"").i32(y).lit("\" x2=\"").i32(right).lit("\" y2=\"").i32(y);
      m.lit("\" stroke=\"#e5e7eb\" stroke-width=\"0.8\" stroke-dasharray=\"2,3\"/>");
      lollipop_write_stem_open(m, *items, i, zero_x, y, vx, y, colour);
      m.lit("2\"/>");
      lollipop_write_head(m, *items, i, vx, y, 6, colour);
      m.lit("<text x=\"").i32(left - 8).lit("\" y=\"").i32(text_y);
      m.lit("\" text-anchor=\"end\" font-family=\"-apple-system,Arial,sans-serif\" font-size=\"11\" fill=\"#374151\">");
      m.xml(cut_to_bytes(items->labels[i], 18)).lit("</text>");
      if (o.show_values) {
        const bool ahead = v >= 0;  // false for NaN
        m.lit("<text x=\"").i32(sat_sum(int64_t{vx} + (ahead ? 9 : -9))).lit("\" y=\"").i32(text_y);
        if (ahead) m.lit("\" text-anchor=\"start\"");
        else m.lit("\" text-anchor=\"end\"");
        m.lit(" font-family=\"-apple-system,Arial,sans-serif\" font-size=\"10\" fill=\"#374151\">").fixed2(v);
        m.lit("</text>");
      }
    }
    const int32_t scale_y = sat_sum(int64_t{plot_bottom} + 14);
    for (int k = 0; k <= 5; ++k) {
      const double t = k / 5.0;
      m.lit("<text x=\"").i32(sat_sum(int64_t{left} + sat_i32(t * w))).lit("\" y=\"").i32(scale_y);
      m.lit("\" text-anchor=\"middle\" font-family=\"Arial,sans-serif\" font-size=\"10\" fill=\"#9ca3af\">");
      m.fixed2(t * span + lo).lit("</text>");
    }
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
