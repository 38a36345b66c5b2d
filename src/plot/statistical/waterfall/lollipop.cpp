// The lollipop waterfall: a thick stem between running totals with a head at
// the end total, heads joined by dashed level lines.
#include <algorithm>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/waterfall/common.hpp"

namespace zq::plot {

namespace {

int32_t slot_centre(const WaterfallLayout& l, size_t i) {
  const int64_t slot = l.slot_width;
  return sat_sum(slot * static_cast<int64_t>(std::min<size_t>(i, size_t{1} << 40)) + l.margin_left + slot / 2);
}

}  // namespace

std::string render_waterfall_lollipop(const WaterfallOptions& o) {
  return render_waterfall(o, 650, true, [&](std::string& out, const WaterfallLayout& l) {
    ValueTextRun run;
    for (size_t i = 0; i < l.count; ++i) {
      const WaterfallBar b = waterfall_bar(l, i);
      const int32_t cx = slot_centre(l, i);
      const uint32_t colour = l.colour(i);
      out.append("<line");
      waterfall_write_hover_attrs(out, l, i);
      push_line_ends(out, cx, b.y_start, cx, b.y_end);
      out.append(" stroke=\"");
      push_colour(out, colour);
      out.append("\" stroke-width=\"3\" stroke-linecap=\"round\"/><circle data-of=\"");
      push_u64(out, i);
      out.append("\" cx=\"");
      push_int(out, cx);
      out.append("\" cy=\"");
      push_int(out, b.y_end);
      out.append("\" r=\"6\" fill=\"");
      push_colour(out, colour);
      out.append("\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
      if (l.connects(i)) waterfall_write_connector(out, i, kUpright, b.y_end, cx, slot_centre(l, i + 1));
      waterfall_write_category_label(out, l, i, cx, l.label_row());
      if (o.show_text) waterfall_write_value_label(out, l, run, i, cx, sat_sum(int64_t{b.y} - 10), l.shown_value(i));
    }
  });
}

}  // namespace zq::plot
