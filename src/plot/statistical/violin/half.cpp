// Half style: the right half of each violin grown from a spine left of the
// band centre, with a dark median line and a dashed mean line.
#include "plot/statistical/violin/common.hpp"
#include "plot/statistical/violin/renderers.hpp"

namespace zq::plot {

std::string violin_render_half(const ViolinOptions& o) {
  auto page = violin_page_begin(o, ViolinAxis::Vertical);
  if (!page) return {};
  ChartCanvas& c = page->canvas;
  const int32_t hw = violin_bands(c.plot_left, c.plot_width, page->groups.size()).half(0.55);
  const int32_t median_len = sat_i32(0.7 * hw);
  const int32_t mean_len = sat_i32(0.5 * hw);
  const int32_t label_offset = sat_i32(0.35 * hw);
  violin_for_each_slot(*page, o, o.palette, [&](const ViolinSlot& s) {
    const ViolinGroupSummary& g = s.group;
    const int32_t sx = sat_sum(int64_t{s.cx} - hw / 2);
    const auto pairs = violin_hover_pairs(*page, g);
    violin_write_body(c, sx, hw, ViolinSide::Right, s.density.curve, s.density.max, s.colour, o.fill_opacity,
                      o.stroke_width, static_cast<int32_t>(s.index), g.name, pairs, s.density.extent);
    {
      // Checked pieces: at a huge canvas each coordinate takes up to 11 bytes.
      MarkWriter w(c.out);
      const int32_t ym = violin_value_y(*page, g.median);
      w.line_open(sx, ym, sat_sum(int64_t{sx} + median_len), ym).lit("\" stroke=\"#1a202c\" stroke-width=\"2\"/>");
      const int32_t ya = violin_value_y(*page, g.mean);
      w.line_open(sx, ya, sat_sum(int64_t{sx} + mean_len), ya).lit("\" stroke=\"#").hex6(s.colour);
      w.lit("\" stroke-width=\"1.4\" stroke-dasharray=\"5 3\" stroke-opacity=\"0.85\"/>");
    }
    violin_write_category_label(*page, s.index, sat_sum(int64_t{sx} + label_offset));
  });
  return violin_page_finish(*page, o, o.palette);
}

}  // namespace zq::plot
