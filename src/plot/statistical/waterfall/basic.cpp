// The basic waterfall: rounded bars between running totals, dashed
// connectors at each end level, value labels above bars taller than 10 px.
#include "plot/statistical/waterfall/common.hpp"

namespace zq::plot {

std::string render_waterfall_basic(const WaterfallOptions& o) {
  return render_waterfall(o, 220, true, [&](std::string& out, const WaterfallLayout& l) {
    for (size_t i = 0; i < l.count; ++i) {
      const WaterfallBar b = waterfall_bar(l, i);
      waterfall_write_bar(out, l, i, b, "0.9");
      if (l.connects(i))
        waterfall_write_connector(out, sat_sum(int64_t{b.x} + l.bar_width), b.y_end, l.bar_x(i + 1), b.y_end);
      waterfall_write_category_label(out, b.cx, l.label_row(), l.ordered_labels[i]);
      if (b.raw_height >= 11 && o.show_text)
        waterfall_write_value_label(out, b.cx, sat_sum(int64_t{b.y} - 3), l.shown_value(i));
    }
  });
}

}  // namespace zq::plot
