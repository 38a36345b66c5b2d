// OHLC bars: a line from high to low, the open ticked to the left and the
// close to the right; only the line answers the pointer.
#include <algorithm>

#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

namespace {

void write_tick(MarkWriter& w, int32_t x1, int32_t x2, int32_t y, uint32_t colour) {
  char* p = w.begin(160);
  p = put_lit(p, "<line");
  p = put_line_ends(p, x1, y, x2, y);
  p = put_lit(p, " stroke=\"#");
  p = put_hex6(p, colour);
  p = put_lit(p, "\" stroke-width=\"1.6\"/>");
  w.end(p);
}

}  // namespace

std::string render_candlestick_ohlc(const CandlestickOptions& o) {
  return render_candlestick_with(o, 370, [](MarkWriter& w, const CandlestickSeries& s) {
    const int32_t tick = std::max(s.body_width / 2, 2);
    for_each_candle(s, nullptr, [&](const CandleBox& b, uint32_t colour, const CandleHover& hover) {
      write_wick_open(w, b, colour, &hover);
      w.lit("1.6\"/>");
      write_tick(w, sat_sum(int64_t{b.cx} - tick), b.cx, b.yo, colour);
      write_tick(w, b.cx, sat_sum(int64_t{b.cx} + tick), b.yc, colour);
    });
  });
}

}  // namespace zq::plot
