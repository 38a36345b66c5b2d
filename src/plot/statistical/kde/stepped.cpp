// Stepped style: each density held flat to the next grid point, the
// staircase closed to the axis, filled and stroked by one path.
#include "plot/statistical/kde/common.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

// The curves come before the page is opened, because the axis is built from their maximum; the
// ymax handed back then scales every point.
std::string render_kde_stepped(const KdeOptions& o) {
  auto page = kde_page_prepare(o, 40);
  if (!page) return {};
  const auto curves = kde_curves_for_groups(page->groups, page->grid, o.bandwidth);
  const double ymax =
      kde_page_open(*page, o, kde_curves_max(curves), 94, kde_reserve(*page, page->grid.size(), 28, 16048), o.y_title);
  std::string& out = page->canvas.out;
  const double base = page->bottom;
  auto pair = [&](double x, double y) {
    push_fixed2(out, x);
    out.push_back(',');
    push_fixed2(out, y);
  };
  for (size_t i = 0; i < curves.size(); ++i) {
    const auto pts = kde_points_of(*page, curves[i], ymax);
    const uint32_t colour = kde_colour(o, i);
    kde_group_open(out, i);
    out.append("<path d=\"M");
    // The outline starts and ends on the axis row, so the fill reaches down to it; front() and
    // back() need at least one grid point.
    pair(pts.front().first, base);
    for (size_t k = 0; k < pts.size(); ++k) {
      // A point gives two vertices at its own height, and the riser is drawn by the next point's
      // first vertex. Points at x 10 and 20 give (10,y0), (20,y0), (20,y1), (20,y1): the last one
      // has no successor and repeats itself.
      const double next = k + 1 < pts.size() ? pts[k + 1].first : pts[k].first;
      out.append(" L");
      pair(pts[k].first, pts[k].second);
      out.append(" L");
      pair(next, pts[k].second);
    }
    out.append(" L");
    pair(pts.back().first, base);
    out.append(" Z\" fill=\"");
    push_colour(out, colour);
    out.append("\" fill-opacity=\"");
    push_fixed2(out, o.fill_alpha / 255.0);
    out.append("\" stroke=\"");
    push_colour(out, colour);
    out.append("\" stroke-width=\"1.6\" stroke-linejoin=\"miter\"/></g>");
  }
  return kde_page_finish(*page, o);
}

}  // namespace zq::plot
