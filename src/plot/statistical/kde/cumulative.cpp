// Cumulative style: each group's distribution function from 0 to 1, with a
// marker at half height over the first grid point at or past the median.
#include <algorithm>
#include <cmath>

#include "plot/statistical/kde/common.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

// Each density is first scaled to area 1 and then replaced by its running integral, so an ordinary
// curve ends at about 1, the top of the axis. An empty string means there was nothing to draw.
std::string render_kde_cumulative(const KdeOptions& o) {
  auto page = kde_page_prepare(o, 80);
  if (!page) return {};
  auto curves = kde_area_normalized_curves(page->groups, page->grid, o.bandwidth);
  for (auto& p : curves) p = kde_cumulative_trapezoid(p, page->grid);
  kde_page_open(*page, o, 1.0, 94, kde_reserve(*page, page->grid.size(), 18, 16048),
                o.y_title.empty() ? "Cumulative density (CDF)" : o.y_title);
  ChartCanvas& c = page->canvas;
  std::string& out = c.out;
  const PaddedRange& range = page->range;
  for (size_t i = 0; i < curves.size(); ++i) {
    const auto& cdf = curves[i];
    const size_t n = std::min(cdf.size(), page->grid.size());
    std::vector<ScreenPoint> pts;
    pts.reserve(n);
    for (size_t k = 0; k < n; ++k) {
      // NaN is tested first because min and max would pass it through here; it is drawn at 1.
      const double v = std::isnan(cdf[k]) ? 1.0 : std::max(std::min(cdf[k], 1.0), 0.0);
      pts.emplace_back(range.share(page->grid[k]) * c.plot_width + c.plot_left, page->bottom - v * c.plot_height);
    }
    // The middle index is the fallback when no value reaches 0.5, as with an all-zero curve: 80
    // points give index 40.
    size_t e = cdf.size() / 2;
    for (size_t k = 0; k < cdf.size(); ++k)
      if (cdf[k] >= 0.5) {
        e = k;
        break;
      }
    const uint32_t colour = kde_colour(o, i);
    kde_group_open(out, i);
    out.append("<polyline points=\"");
    push_polyline_points(out, pts);
    out.append("\" fill=\"none\" stroke=\"");
    push_colour(out, colour);
    out.append("\" stroke-width=\"2.4\" stroke-linejoin=\"round\"/><circle cx=\"");
    push_fixed2(out, c.plot_width * range.share(page->grid[e]) + c.plot_left);
    out.append("\" cy=\"");
    // The marker sits at exactly half height, while the curve at that grid point may already be
    // slightly above it.
    push_fixed2(out, c.plot_top + c.plot_height * 0.5);
    out.append("\" r=\"3.2\" fill=\"");
    push_colour(out, colour);
    out.append("\" stroke=\"#0b0b18\" stroke-width=\"1\"/></g>");
  }
  return kde_page_finish(*page, o);
}

}  // namespace zq::plot
