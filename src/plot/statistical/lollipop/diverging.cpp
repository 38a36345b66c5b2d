// Diverging lollipops: stems up or down from a dashed line at the mean,
// green at or above it and red below, the largest deviation 8 pixels short
// of half the plot.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/lollipop/common.hpp"

namespace zq::plot {

std::string lollipop_render_diverging(const LollipopOptions& o) {
  const auto items = lollipop_apply_sort(o);
  if (!items) return {};
  const ColumnLabels labels = fit_column_labels(o, *items, 64, 20);
  LollipopCanvas c = lollipop_open_svg(o, 64, 42, 20, labels.bottom, capped_reserve(items->count, 400, 0));
  const int32_t left = c.left, top = c.top, W = c.width, H = c.height;
  const size_t n = items->count;
  double sum = 0.0;
  for (double v : items->values) sum += v;
  // Equal values are their own mean (a sum of them need not divide back exactly).
  const double mean = items->min == items->max && !std::isnan(sum) ? items->min : sum / static_cast<double>(n);
  double dev = 0.0, largest = 0.0;
  std::vector<double> deviations(n);
  for (size_t i = 0; i < n; ++i) {
    const double e = std::fabs(deviations[i] = items->values[i] - mean);
    if (e > dev) dev = e;  // a NaN deviation is skipped
    largest = std::max(largest, std::fabs(items->values[i]));
  }
  // Deviations too small for the pixels: 1e-9 of the values at least (tiny
  // values still spread over the plot).
  const double s = dev >= 1e-9 || (dev > 0 && dev >= 1e-9 * largest) ? dev : 1.0;
  const ValueTextForm mean_form = value_text_form(std::array{mean});
  const ValueTextForm deviation_form = value_text_form(deviations);
  const int32_t cy = sat_sum(int64_t{top} + H / 2);
  const double reach = H * 0.5 - 8;
  const double band = static_cast<double>(W) / static_cast<double>(n);
  const int32_t right = sat_sum(int64_t{left} + W);
  svg_write_y_label(c.out, o.y_label, 12, top, H);
  svg_write_axes(c.out, left, top, W, H);
  {
    const TextLook mean_look(style_record().axis_title.font, kLollipopMeanInk);
    const TextLook value_look(kLollipopValueText);
    MarkWriter m(c.out);
    m.lit("<line x1=\"").i32(left).lit("\" y1=\"").i32(cy).lit("\" x2=\"").i32(right).lit("\" y2=\"").i32(cy);
    m.lit("\"");
    push_stroke(m.out(), style_record().zero_line);
    m.lit(" stroke-dasharray=\"4,3\"/>");
    m.lit("<text x=\"").i32(sat_sum(int64_t{right} - 4)).lit("\" y=\"").i32(sat_sum(int64_t{cy} - 6));
    m.lit("\" text-anchor=\"end\"");
    put_raw_text(m, mean_look.spaced());
    m.lit(">mean ");
    mean_form.write(m.out(), mean);
    m.lit("</text>");
    const int32_t label_y = sat_sum(int64_t{top} + H + 14);
    for (size_t i = 0; i < n; ++i) {
      const double e = deviations[i];
      const bool up = e >= 0;  // false for NaN
      const int32_t x = slot_centre(left, band, i);
      const int32_t tip = sat_sum(int64_t{cy} - sat_i32(e / s * reach));
      const uint32_t colour = up ? 0x10b981 : 0xef4444;
      lollipop_write_pin(m, *items, i, kUpright, x, cy, tip, "2\" opacity=\"0.85\"/>", 5, colour);
      if (o.show_values) {
        m.lit("<text x=\"").i32(x).lit("\" y=\"").i32(sat_sum(int64_t{tip} + (up ? -9 : 14)));
        m.lit("\" text-anchor=\"middle\"");
        put_raw_text(m, value_look.spaced());
        m.lit(">");
        if (up) m.lit("+");
        deviation_form.write(m.out(), e);
        m.lit("</text>");
      }
      if (labels.draws(i)) labels.write(m, i, items->labels[i], x, label_y);
    }
  }
  return lollipop_finish_page(std::move(c.out), o, *items);
}

}  // namespace zq::plot
