// The histogram's style words and the dispatcher, which read the family's
// style table (descriptor.cpp).
#include "plot/statistical/histogram/options.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::plot {

HistogramStyle histogram_parse_variant(std::string_view keyword) { return kHistogramStyles.parse(keyword); }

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
  const HistogramStyles::Row* row = kHistogramStyles.find(histogram_choose_renderer(o));
  return row ? row->render(o) : histogram_render_deluxe(o);  // style indices above the table draw the deluxe bars
}

}  // namespace zq::plot
