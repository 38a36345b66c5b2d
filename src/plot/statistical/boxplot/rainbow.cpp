// Rainbow style: the basic boxes coloured along a seven-stop ramp from red
// (first category) to purple (last), wider outlines, larger outliers.
#include <algorithm>
#include <array>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/common/colour_ramp.hpp"

namespace zq::plot {

namespace {

// Stops one unit apart, so the fraction between two is exactly 6t - k.
constexpr std::array<RampStop, 7> kRainbowStops = {{{0, 0xEF4444}, {1, 0xF97316}, {2, 0xFACC15}, {3, 0x22C55E},
                                                    {4, 0x06B6D4}, {5, 0x6366F1}, {6, 0xA855F7}}};

uint32_t rainbow_colour(size_t i, size_t n) {
  const double t = n < 2 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1);
  return ramp_colour(kRainbowStops, std::min(t, 1.0) * 6, kRainbowStops[0].colour);
}

}  // namespace

std::string boxplot_render_rainbow(const BoxplotOptions& o) {
  if (o.labels.empty() || o.values.empty()) return {};
  const BoxCategories cats = boxplot_categories_of(o);
  const size_t n = cats.labels.size();
  const int32_t margin = box_right_margin(n);
  BoxFrame f = box_frame_begin(o, n, boxplot_value_range(cats.stats), margin);
  ChartCanvas& c = f.canvas;
  const int32_t hw = sat_i32(0.28 * f.slot);
  std::vector<uint32_t> colours(n);
  for (size_t i = 0; i < n; ++i)
    colours[i] = rainbow_colour(i, n);
  for (size_t i = 0; i < n; ++i) {
    const int32_t cx = box_slot_centre(f, i);
    const BoxStats& s = cats.stats[i];
    box_group_open(c, i);
    if (s.count > 0) {
      boxplot_write_shapes(c, cx, hw, s, colours[i], o.fill_opacity + 0.18, o.box_stroke_width + 0.4, o.notch,
                           cats.labels[i], i, f.axis_min, f.span);
      boxplot_write_outliers(c, cx, s, colours[i], 3.5, f.axis_min, f.span);
    }
    boxplot_write_category_label(c, cx, cats.labels[i]);
    box_group_close(c);
  }
  boxplot_write_legend_and_axis_titles(c, cats.labels, colours, o.x_label, o.y_label, margin);
  return canvas_finish(c, box_hover_json(o.hover_items, cats.source));
}

}  // namespace zq::plot
