// Heikin-Ashi candles: drawn from the smoothed prices on the raw price scale;
// the hover rows keep the raw prices.
#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_heikin(const CandlestickOptions& o) {
  return render_candlestick_with(o, 440, [](MarkWriter& w, const CandlestickSeries& s) {
    const HeikinAshiSeries ha = candlestick_heikin_ashi(s.open, s.high, s.low, s.close);
    for_each_candle(s, &ha, [&](const CandleBox& b, uint32_t colour, const CandleHover& hover) {
      write_wick_open(w, b, colour, &hover);
      w.lit("1.2\"/>");
      write_body_open(w, s, b, hover);
      w.lit(" rx=\"2\" fill=\"#").hex6(colour).lit("\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"1\"/>");
    });
  });
}

}  // namespace zq::plot
