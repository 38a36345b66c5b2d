// Rug style: the basic curves over a lower plot, and under the axis one
// band of sample ticks per group in the group's colour.
#include <cmath>

#include "plot/statistical/kde/common.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

namespace {

void write_rug(KdePage& page, const KdeOptions& o) {
  ChartCanvas& c = page.canvas;
  const int64_t n = static_cast<int64_t>(page.groups.size());
  const int64_t step = 12 / n;
  const int64_t top = int64_t{page.bottom} + 6;
  MarkWriter w(c.out);
  for (size_t g = 0; g < page.groups.size(); ++g) {
    // Bands too thin for a tick (five groups and more) give every group the
    // whole band, so no tick has length 0 or below.
    const int32_t y1 = sat_sum(step - 2 > 0 ? top + static_cast<int64_t>(g) * step : top);
    const int32_t y2 = sat_sum(step - 2 > 0 ? int64_t{y1} + step - 2 : top + 10);
    w.lit("<g data-series=\"");
    w.end(put_u64(w.begin(24), g));
    w.lit("\" stroke=\"#").hex6(kde_colour(o, g)).lit("\" stroke-width=\"1\" stroke-opacity=\"0.55\">");
    const auto& values = page.groups[g].values;
    const size_t stride = values.size() <= 200 ? 1 : values.size() / 200;
    for (size_t k = 0; k < values.size(); k += stride) {
      const double v = values[k];
      if (!std::isfinite(v)) continue;
      const double x = c.plot_width * page.range.share(v) + c.plot_left;
      char* p = w.begin(128);
      p = put_lit(p, "<line x1=\"");
      p = put_fixed2(p, x);
      p = put_lit(p, "\" y1=\"");
      p = put_int(p, y1);
      p = put_lit(p, "\" x2=\"");
      p = put_fixed2(p, x);
      p = put_lit(p, "\" y2=\"");
      p = put_int(p, y2);
      p = put_lit(p, "\"/>");
      w.end(p);
    }
    w.lit("</g>");
  }
}

}  // namespace

std::string render_kde_rug(const KdeOptions& o) {
  auto page = kde_page_prepare(o, 40);
  if (!page) return {};
  const auto curves = kde_curves_for_groups(page->groups, page->grid, o.bandwidth);
  const double ymax =
      kde_page_open(*page, o, kde_curves_max(curves), 112, kde_reserve(*page, page->grid.size(), 22, 18096), o.y_title);
  kde_write_curve_groups(*page, o, curves, ymax, o.fill_alpha / 255.0 * 0.6, o.filled);
  write_rug(*page, o);
  return kde_page_finish(*page, o);
}

}  // namespace zq::plot
