// Range bars: one translucent bar from each period's high to its low.
#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_range(const CandlestickOptions& o) {
  return render_candlestick_with(o, 220, [](MarkWriter& w, const CandlestickSeries& s) {
    const int32_t half = s.body_width / 2;
    for (size_t i = 0; i < s.count; ++i) {
      const int32_t yh = s.y(s.high[i]), yl = s.y(s.low[i]);
      // Pixels grow downwards, so low minus high is the height; 64 bits keep the subtraction from
      // overflowing.
      const int64_t h = int64_t{yl} - yh;
      w.lit("<rect");
      candlestick_write_hover_attrs(w, s, i);
      char* p = w.begin(160);
      // Heights under 3, negative ones included, become 2 so that a flat period stays visible:
      // high at 100 and low at 101 give 2, not 1.
      p = put_rect_box(p, sat_sum(int64_t{s.cx(i)} - half), yh, s.body_width, h < 3 ? 2 : sat_sum(h));
      p = put_lit(p, " rx=\"3\" fill=\"#");
      p = put_hex6(p, s.up_color);
      p = put_lit(p, "\" fill-opacity=\"0.65\"/>");
      w.end(p);
    }
  });
}

}  // namespace zq::plot
