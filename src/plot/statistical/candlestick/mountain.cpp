// Mountain: the closes over a gradient-filled area down to the plot's bottom
// edge, with a small dot per candle.
#include <array>

#include "plot/statistical/candlestick/common.hpp"
#include "plot/statistical/common/gradient_defs.hpp"

namespace zq::plot {

std::string render_candlestick_mountain(const CandlestickOptions& o) {
  return render_candlestick_with(o, 195, [](MarkWriter& w, const CandlestickSeries& s) {
    const int32_t base = s.bottom();
    const std::array<GradientStop, 2> stops{{{"0%", s.up_color, "0.55"}, {"100%", s.up_color, "0.05"}}};
    // The gradient helper appends to a string and not to the mark writer, hence the detour through
    // the underlying output.
    std::string& out = w.out();
    out.append("<defs>");
    svg_write_linear_gradient(out, "zq-cm-grad", GradientDirection::Down, stops);
    out.append("</defs>");
    w.lit("<polygon fill=\"url(#zq-cm-grad)\" stroke=\"none\" points=\"");
    // The outline drops to the base under the first candle, follows the closes and returns to the
    // base under the last; SVG closes the polygon itself. A single candle gives no area, only its
    // dot. The index count - 1 relies on a prepared series holding at least one candle.
    write_point(w, s.cx(0), base);
    w.lit(" ");
    write_close_points(w, s);
    w.lit(" ");
    write_point(w, s.cx(s.count - 1), base);
    // The closes are written again as an open line, because a stroke on the polygon would also
    // trace its sides and base.
    w.lit("\"/><polyline fill=\"none\" stroke=\"#").hex6(s.up_color);
    w.lit("\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"");
    write_close_points(w, s);
    w.lit("\"/>");
    for (size_t i = 0; i < s.count; ++i) {
      write_close_marker_open(w, s, i);
      char* p = w.begin(80);
      p = put_lit(p, "2\" fill=\"#");
      p = put_hex6(p, s.up_color);
      p = put_lit(p, "\"/>");
      w.end(p);
    }
  });
}

}  // namespace zq::plot
