// The stepped waterfall: columns filling their whole slot, so the running
// total reads as a staircase; no connectors.
#include <algorithm>
#include <cmath>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/waterfall/common.hpp"

namespace zq::plot {

std::string render_waterfall_stepped(const WaterfallOptions& o) {
  return render_waterfall(o, 440, true, [&](std::string& out, const WaterfallLayout& l) {
    // Columns fill their slot, unless a gap is asked for between them.
    const bool gapped = gap_given(o.bar_gap);
    const int32_t w = gapped ? l.bar_width : l.slot_width >= 3 ? l.slot_width : 2;
    std::string width;
    push_int(width, w);
    ValueTextRun run;
    for (size_t i = 0; i < l.count; ++i) {
      const WaterfallBar b = waterfall_bar(l, i);
      const int32_t x =
          gapped ? l.bar_x(i)
                 : sat_sum(int64_t{l.slot_width} * static_cast<int64_t>(std::min<size_t>(i, size_t{1} << 40)) +
                           l.margin_left);
      // Columns narrower than a pixel stand at their own x, unrounded; a
      // white edge between them would cover them.
      const double left = l.fine ? (gapped ? l.bar_left(i) : l.margin_left + l.slot * static_cast<double>(i)) : x;
      const double span = l.fine ? (gapped ? l.bar_span : l.slot) : w;
      const int32_t whole_cx = sat_sum(int64_t{x} + w / 2);
      const double cx = l.fine ? left + span / 2.0 : whole_cx;
      out.append("<rect");
      waterfall_write_hover_attrs(out, l, i);
      out.append(" x=\"");
      if (l.fine) push_fixed2(out, left);
      else push_int(out, x);
      out.append("\" y=\"");
      push_int(out, b.y);
      out.append("\" width=\"");
      if (l.fine) push_fixed2(out, span);
      else out.append(width);
      out.append("\" height=\"");
      push_int(out, b.height);
      out.append("\" fill=\"");
      push_colour(out, l.colour(i));
      if (l.fine) out.append("\" opacity=\"0.92\"/>");
      else out.append("\" stroke=\"#fff\" stroke-width=\"1\" opacity=\"0.92\"/>");
      waterfall_write_category_label(out, l, i, cx, l.label_row());
      if (b.raw_height >= 11 && o.show_text)
        waterfall_write_value_label(out, l, run, i, l.fine ? sat_i32(std::round(cx)) : whole_cx, sat_sum(int64_t{b.y} - 3),
                                    l.shown_value(i));
    }
  });
}

}  // namespace zq::plot
