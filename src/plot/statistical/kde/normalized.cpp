// Normalized style: every curve divided by its own area over the drawn range.
#include "plot/statistical/kde/common.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

std::string render_kde_normalized(const KdeOptions& o) {
  auto page = kde_page_prepare(o, 60);
  if (!page) return {};
  const auto curves = kde_area_normalized_curves(page->groups, page->grid, o.bandwidth);
  const double ymax =
      kde_page_open(*page, o, kde_curves_max(curves), 94, kde_reserve(*page, page->grid.size(), 24, 16048),
                o.y_title.empty() ? "Density (PDF)" : o.y_title);
  kde_write_curve_groups(*page, o, curves, ymax, o.fill_alpha / 255.0, o.filled);
  return kde_page_finish(*page, o);
}

}  // namespace zq::plot
