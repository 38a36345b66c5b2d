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
  std::optional<UprightPage> page = box_upright_begin(o);
  if (!page) return {};
  BoxFrame& f = page->frame;
  const size_t n = page->cats.labels.size();
  const int32_t hw = sat_i32(0.28 * f.slot);
  std::vector<uint32_t> colours(n);  // by position after the sort; the legend shows the same
  for (size_t i = 0; i < n; ++i) colours[i] = rainbow_colour(i, n);
  box_for_each_slot(*page, colours, [&](const UprightSlot& s) {
    boxplot_write_shapes(f.canvas, s.cx, hw, s.stats, s.colour, o.fill_opacity + 0.18, o.box_stroke_width + 0.4,
                         o.notch, s.label, s.index, f.axis_min, f.axis_max, f.design_axis);
    boxplot_write_outliers(f.canvas, s.cx, s.stats, s.colour, 3.5, f.axis_min, f.axis_max);
  });
  return box_upright_finish(*page, o, colours, box_hover_json(o.hover_items, page->cats.source));
}

}  // namespace zq::plot
