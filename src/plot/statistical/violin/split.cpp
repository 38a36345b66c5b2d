// Split style: categories paired two by two in display order, the first of
// a pair as the left half and the second as the right half of one band.
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_split(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical, ViolinLabels::Pairs);
  if (!page) return {};
  ChartCanvas& c = page->canvas;
  const size_t n = page->groups.size();
  const size_t pairs = (n + 1) / 2;
  const ViolinBands bands = violin_bands(c.plot_left, c.plot_width, pairs);
  const int32_t hw = bands.half(0.45);
  const auto densities = violin_densities_of(*page, o);
  for (size_t i = 0; i < n; ++i) {
    const ViolinGroupSummary& g = page->groups[i];
    violin_group_open(c, i);
    const ViolinDensity& d = densities[i];
    const auto rows = violin_hover_pairs(*page, g);
    violin_write_body(c, bands.centre(i / 2), hw, i % 2 == 0 ? ViolinSide::Left : ViolinSide::Right, d.curve,
                      d.max, palette_colour(o.palette, i), o.fill_opacity, o.stroke_width, static_cast<int32_t>(i),
                      g.name, rows, d.extent);
    violin_group_close(c);
  }
  const int32_t bottom = sat_sum(int64_t{c.plot_top} + c.plot_height);
  for (size_t j = 0; j < pairs; ++j) {
    const int32_t px = bands.centre(j);
    char buf[200];
    char* p = put_line_open(buf, px, c.plot_top, px, bottom);
    p = put_lit(p, "\" stroke=\"#cbd5e1\" stroke-width=\"0.6\" stroke-dasharray=\"3 3\"/>");
    c.out.append(buf, static_cast<size_t>(p - buf));
    violin_write_category_label(*page, j, px);
  }
  return violin_page_finish(*page, o, o.palette);
}

}  // namespace zq::plot
