// Gradient style: each area filled with a fade of the group's colour.
#include "plot/statistical/kde/common.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

// Uses the kernel curves without scaling them to area 1. The highest one proposes the y axis, and
// the value returned on opening scales the points.
std::string render_kde_gradient(const KdeOptions& o) {
  auto page = kde_page_prepare(o, 60);
  if (!page) return {};
  const auto curves = kde_curves_for_groups(page->groups, page->grid, o.bandwidth);
  const double ymax =
      kde_page_open(*page, o, kde_curves_max(curves), 94, kde_reserve(*page, page->grid.size(), 24, 18096), o.y_title);
  std::string& out = page->canvas.out;
  out.append("<defs>");
  // One gradient per curve, in the same colour as its line. The prefix and index must match the
  // url(#...) written for the area below, or the fill would refer to no gradient.
  for (size_t i = 0; i < curves.size(); ++i) svg_write_fade_gradient(out, "zq-kdeg-", i, kde_colour(o, i));
  out.append("</defs>");
  for (size_t i = 0; i < curves.size(); ++i) {
    const auto points = kde_points_of(*page, curves[i], ymax);
    kde_group_open(out, i);
    out.append("<path d=\"");
    push_area_path(out, points, page->bottom);
    out.append("\" fill=\"url(#zq-kdeg-");
    push_u64(out, i);
    out.append(")\"/><polyline points=\"");
    push_polyline_points(out, points);
    out.append("\" fill=\"none\" stroke=\"");
    push_colour(out, kde_colour(o, i));
    out.append("\" stroke-width=\"2\" stroke-linejoin=\"round\"/></g>");
  }
  return kde_page_finish(*page, o);
}

}  // namespace zq::plot
