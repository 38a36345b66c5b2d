// Close line: the closes as one polyline with a white marker per candle.
#include <algorithm>

#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_line(const CandlestickOptions& o) {
  return render_candlestick_with(o, 220, [](MarkWriter& w, const CandlestickSeries& s) {
    w.lit("<polyline fill=\"none\" stroke=\"#").hex6(s.up_color);
    w.lit("\" stroke-width=\"2.2\" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"");
    write_close_points(w, s);
    w.lit("\"/>");
    // Half a body, but at least 2 pixels: a body of 3 would halve to 1 and becomes 2, one of 20
    // gives 10.
    const int32_t r = std::max(s.body_width / 2, 2);
    for (size_t i = 0; i < s.count; ++i) {
      write_close_marker_open(w, s, i);
      // The opener stops inside the r attribute, so the radius must come first. The pieces need at
      // most 53 bytes of the 80 requested.
      char* p = w.begin(80);
      p = put_int(p, r);
      p = put_lit(p, "\" fill=\"#fff\" stroke=\"#");
      p = put_hex6(p, s.up_color);
      p = put_lit(p, "\" stroke-width=\"1.6\"/>");
      w.end(p);
    }
  });
}

}  // namespace zq::plot
