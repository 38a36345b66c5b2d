// The lollipop waterfall: a thick stem between running totals with a head at
// the end total, heads joined by dashed level lines.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/waterfall/common.hpp"

namespace zq::plot {

// Each item writes its stem, head, level line and texts in that order. SVG paints in document
// order, so a head covers the end of its own stem.
std::string render_waterfall_lollipop(const WaterfallOptions& o) {
  return render_waterfall(o, 650, true, [&](std::string& out, const WaterfallLayout& l) {
    // Lives outside the loop because the value labels of all items share it.
    ValueTextRun run;
    for (size_t i = 0; i < l.count; ++i) {
      const WaterfallBar b = waterfall_bar(l, i);
      const double cx = l.slot_middle(i);
      const uint32_t colour = l.colour(i);
      out.append("<line");
      waterfall_write_hover_attrs(out, l, i);
      // A fine layout keeps the stem's x as push_x writes it, the same way the head below is
      // placed; otherwise both ends are cut to one whole pixel.
      if (l.fine) {
        out.append(" x1=\"");
        l.push_x(out, cx);
        out.append("\" y1=\"");
        push_int(out, b.y_start);
        out.append("\" x2=\"");
        l.push_x(out, cx);
        out.append("\" y2=\"");
        push_int(out, b.y_end);
        out.push_back('"');
      } else {
        push_line_ends(out, sat_i32(cx), b.y_start, sat_i32(cx), b.y_end);
      }
      out.append(" stroke=\"");
      push_colour(out, colour);
      out.append("\" stroke-width=\"3\" stroke-linecap=\"round\"/><circle data-of=\"");
      push_u64(out, i);
      out.append("\" cx=\"");
      l.push_x(out, cx);
      out.append("\" cy=\"");
      push_int(out, b.y_end);
      out.append("\" r=\"6\" fill=\"");
      push_colour(out, colour);
      out.append("\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
      // Runs at the end total from this slot's middle to the next one's; a fine layout gets none.
      if (l.connects(i) && !l.fine)
        waterfall_write_connector(out, i, kUpright, b.y_end, sat_i32(cx), sat_i32(l.slot_middle(i + 1)));
      waterfall_write_category_label(out, l, i, cx, l.label_row());
      // A head centred on b.y reaches 6.75 px up (radius 6 plus half its outline), so a baseline
      // 10 px up clears it by about 3 px. No least height is asked for here, unlike in the stepped
      // style.
      if (o.show_text)
        waterfall_write_value_label(out, l, run, i, sat_i32(std::round(cx)), sat_sum(int64_t{b.y} - 10), l.shown_value(i));
    }
  });
}

}  // namespace zq::plot
