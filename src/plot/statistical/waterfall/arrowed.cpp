// The arrowed waterfall: basic bars with a triangle showing each step's
// direction, up from the top of a rise, down from the bottom otherwise.
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/waterfall/common.hpp"

namespace zq::plot {

namespace {

void put_point(std::string& out, const WaterfallLayout& l, double x, int64_t y) {
  l.push_x(out, x);
  out.push_back(',');
  push_int(out, sat_sum(y));
}

}  // namespace

std::string render_waterfall_arrowed(const WaterfallOptions& o) {
  return render_waterfall(o, 590, true, [&](std::string& out, const WaterfallLayout& l) {
    // An arrow as wide as its bar where bars are narrower than a pixel.
    const double a = l.fine ? l.bar_span / 2.0 : l.bar_width / 2 >= 5 ? l.bar_width / 2 : 4;
    ValueTextRun run;
    for (size_t i = 0; i < l.count; ++i) {
      const WaterfallBar b = waterfall_bar(l, i);
      waterfall_write_bar(out, l, i, b, "0.88");
      const bool up = !l.is_total[i] && l.ordered_values[i] >= 0.0;
      const int64_t base = up ? b.y : int64_t{b.y} + b.height;
      const int64_t tip = up ? base - 8 : base + 8;
      out.append("<polygon data-of=\"");
      push_u64(out, i);
      out.append("\" points=\"");
      const double cx = l.fine ? b.centre : b.cx;
      put_point(out, l, cx, tip);
      out.push_back(' ');
      put_point(out, l, cx - a, base);
      out.push_back(' ');
      put_point(out, l, cx + a, base);
      out.append("\" fill=\"");
      push_colour(out, l.colour(i));
      out.append("\"/>");
      waterfall_write_bar_tail(out, o, l, i, b, 14, run);
    }
  });
}

}  // namespace zq::plot
