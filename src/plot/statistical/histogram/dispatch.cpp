#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

HistogramStyle histogram_choose_renderer(const HistogramOptions& o) {
  if (o.theme == 1) return HistogramStyle::Deluxe;
  const bool basic = o.style == HistogramStyle::Basic;
  if (o.style == HistogramStyle::Horizontal) return HistogramStyle::Horizontal;
  // A basic chart with a second sample keeps its overlay drawing also when
  // horizontal: the horizontal drawing has one series and would drop it.
  if (basic && o.overlay_values) return HistogramStyle::Overlay;
  if (basic && o.orientation == 'h') return HistogramStyle::Horizontal;
  return o.style;
}

std::string histogram_render_variant(const HistogramOptions& o) {
  switch (histogram_choose_renderer(o)) {
    case HistogramStyle::Basic: return histogram_render_basic(o);
    case HistogramStyle::Horizontal: return histogram_render_horizontal(o);
    case HistogramStyle::Normalized: return histogram_render_normalized(o);
    case HistogramStyle::Cumulative: return histogram_render_cumulative(o);
    case HistogramStyle::Stacked: return histogram_render_stacked(o);
    case HistogramStyle::Overlay: return histogram_render_overlay(o);
    case HistogramStyle::Step: return histogram_render_step(o);
    case HistogramStyle::Deluxe: return histogram_render_deluxe(o);
  }
  return histogram_render_deluxe(o);  // style indices above the table draw the deluxe bars
}

}  // namespace zq::plot
