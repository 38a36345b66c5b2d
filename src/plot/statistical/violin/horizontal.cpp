// Horizontal style: the violins lying in bands from top to bottom over a
// value axis along the bottom, each with an IQR bar and a median dot.
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_horizontal(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Horizontal);
  if (!page) return {};
  ChartCanvas& c = page->canvas;
  const ViolinBands bands = violin_bands(kViolinPlotTop, c.plot_height, page->groups.size());
  const int32_t hw = bands.half(0.42);
  const int32_t q = sat_i32(0.25 * hw);
  const auto densities = violin_densities_of(*page, o);
  for (size_t i = 0; i < page->groups.size(); ++i) {
    const ViolinGroupSummary& g = page->groups[i];
    const uint32_t colour = palette_colour(o.palette, i);
    const int32_t cy = bands.centre(i);
    const int32_t bar_y = sat_sum(int64_t{cy} - q);
    violin_group_open(c, i);
    const ViolinDensity& d = densities[i];
    // The upright styles' body, lying; its card rows are the median dot's.
    violin_write_body(c, cy, hw, ViolinSide::Both, d.curve, d.max, colour, o.fill_opacity, o.stroke_width,
                      static_cast<int32_t>(i), g.name, {}, d.extent, kLying);
    char buf[160];
    char* p = put_line_open(buf, violin_value_x(*page, g.q1), bar_y, violin_value_x(*page, g.q3), bar_y);
    p = put_lit(p, "\" stroke=\"#1a202c\" stroke-width=\"6\" stroke-linecap=\"round\" stroke-opacity=\"0.85\"/>");
    c.out.append(buf, static_cast<size_t>(p - buf));
    c.out.append("<circle cx=\"");
    push_int(c.out, violin_value_x(*page, g.median));
    c.out.append("\" cy=\"");
    push_int(c.out, bar_y);
    c.out.append("\" r=\"2.4\" fill=\"#fff\" data-kv-Median=\"");
    violin_push_value(c.out, *page, g.median);
    c.out.append("\" data-lbl=\"");
    append_xml_escaped(c.out, g.name);
    c.out.append("\"/>");
    violin_write_category_label_horizontal(*page, i, cy);
    violin_group_close(c);
  }
  return violin_page_finish(*page, o, o.palette);
}

}  // namespace zq::plot
