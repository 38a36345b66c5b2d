// Outline style: unfilled 2.4-pixel lines with round joins and caps.
#include "plot/statistical/kde/common.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

// Draws the kernel curves as they are, without scaling them to area 1, so groups keep their own
// areas.
std::string render_kde_outline(const KdeOptions& o) {
  // The minimum of 40 matters only when grid_points is lower; the default of 80 stays.
  auto page = kde_page_prepare(o, 40);
  if (!page) return {};
  const auto curves = kde_curves_for_groups(page->groups, page->grid, o.bandwidth);
  // Points are scaled by the returned axis top, which can differ from the curves' maximum.
  const double ymax =
      kde_page_open(*page, o, kde_curves_max(curves), 94, kde_reserve(*page, page->grid.size(), 18, 16048), o.y_title);
  std::string& out = page->canvas.out;
  for (size_t i = 0; i < curves.size(); ++i) {
    kde_group_open(out, i);
    out.append("<polyline points=\"");
    push_polyline_points(out, kde_points_of(*page, curves[i], ymax));
    out.append("\" fill=\"none\" stroke=\"");
    push_colour(out, kde_colour(o, i));
    out.append("\" stroke-width=\"2.4\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/></g>");
  }
  return kde_page_finish(*page, o);
}

}  // namespace zq::plot
