// Histogram style: each group's histogram as density bars, and over all the
// bars each group's area-normalised curve.
#include <algorithm>

#include "plot/statistical/kde/common.hpp"
#include "plot/statistical/kde/renderers.hpp"

namespace zq::plot {

std::string render_kde_histogram(const KdeOptions& o) {
  auto page = kde_page_prepare(o, 60);
  if (!page) return {};
  const auto curves = kde_area_normalized_curves(page->groups, page->grid, o.bandwidth);
  // The default of 0 bins becomes 10. As the lower limit is above the minimum of 5 in
  // kde_histogram_density, each histogram has exactly this many densities, which the bar loop
  // relies on.
  const uint64_t bins = static_cast<uint64_t>(std::clamp<int64_t>(o.bins, 10, kKdeMaxBins));
  const double lo = page->range.lo, span = page->range.span, hi = page->range.hi;
  std::vector<KdeHistogram> hists;
  hists.reserve(page->groups.size());
  double ymax = kde_curves_max(curves);
  for (const auto& g : page->groups) {
    hists.push_back(kde_histogram_density(g.values, lo, hi, bins));
    // The axis has to cover both bars and curves, so the larger maximum wins.
    ymax = std::max(ymax, hists.back().max);
  }
  ymax = kde_page_open(*page, o, ymax, 94, kde_reserve(*page, page->grid.size() + bins, 28, 18096), o.y_title);
  ChartCanvas& c = page->canvas;
  // The width of one bin in pixels: a plot 824 wide with 10 bins gives 82.4. An infinite span
  // would turn the first formula into NaN, so the plot width is divided directly.
  const double bin_px = std::isfinite(span) ? c.plot_width * ((span / static_cast<double>(bins)) / span)
                                            : c.plot_width / static_cast<double>(bins);
  // Leaves a gap of 6 percent, at least 1 pixel: 82.4 becomes about 77.5. Where bins are 1 pixel
  // wide the gap would use up the bar, so 0.5 remains.
  const double bar_w = std::max(bin_px - std::max(0.06 * bin_px, 1.0), 0.5);
  // Bars of several groups share the same bins and overlap, so they are made more transparent.
  const char* opacity = page->groups.size() == 1 ? "0.45" : "0.32";
  const double ph = c.plot_height;
  {
    // The block ends the writer's life before the code below appends to the same string directly.
    MarkWriter w(c.out);
    for (size_t i = 0; i < hists.size(); ++i) {
      const uint32_t colour = kde_colour(o, i);
      w.lit("<g data-series=\"");
      w.end(put_u64(w.begin(24), i));
      w.lit("\">");
      for (uint64_t j = 0; j < bins; ++j) {
        // Height in pixels; the bar's y is the bottom minus this, as SVG y grows downwards.
        const double h = hists[i].densities[j] / ymax * ph;
        char* p = w.begin(200);
        p = put_lit(p, "<rect x=\"");
        p = put_fixed2(p, static_cast<double>(j) * bin_px + c.plot_left);
        p = put_lit(p, "\" y=\"");
        p = put_fixed2(p, page->bottom - h);
        p = put_lit(p, "\" width=\"");
        p = put_fixed2(p, bar_w);
        p = put_lit(p, "\" height=\"");
        p = put_fixed2(p, h);
        p = put_lit(p, "\" fill=\"#");
        p = put_hex6(p, colour);
        p = put_lit(p, "\" fill-opacity=\"");
        w.end(p);
        w.text(opacity);
        w.lit("\" rx=\"1\"/>");
      }
      w.lit("</g>");
    }
  }
  std::string& out = c.out;
  for (size_t i = 0; i < curves.size(); ++i) {
    // The curve carries its group's series, so the legend hides it with the bars.
    out.append("<polyline data-series=\"");
    push_u64(out, i);
    out.append("\" points=\"");
    push_polyline_points(out, kde_points_of(*page, curves[i], ymax));
    out.append("\" fill=\"none\" stroke=\"");
    push_colour(out, kde_colour(o, i));
    out.append("\" stroke-width=\"2.4\" stroke-linejoin=\"round\"/>");
  }
  return kde_page_finish(*page, o);
}

}  // namespace zq::plot
