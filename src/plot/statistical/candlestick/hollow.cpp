// Hollow candles: rising bodies white inside an outline, falling ones solid.
#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_hollow(const CandlestickOptions& o) {
  return render_candlestick_with(o, 415, [](MarkWriter& w, const CandlestickSeries& s) {
    for_each_candle(s, nullptr, [&](const CandleBox& b, uint32_t colour, const CandleHover& hover) {
      write_wick_open(w, b, colour, &hover);
      w.lit("1.4\"/>");
      write_body_open(w, s, b, hover);
      if (b.rising) w.lit(" fill=\"#ffffff\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"1.5\"/>");
      else w.lit(" fill=\"#").hex6(colour).lit("\"/>");
    });
  });
}

}  // namespace zq::plot
