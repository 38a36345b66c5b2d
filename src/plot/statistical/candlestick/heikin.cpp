// Heikin-Ashi candles: drawn from the smoothed prices on the raw price scale;
// the hover rows keep the raw prices.
#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_heikin(const CandlestickOptions& o) {
  return render_candlestick_with(o, 220, [](MarkWriter& w, const CandlestickSeries& s) {
    const HeikinAshiSeries ha = candlestick_heikin_ashi(s.open, s.high, s.low, s.close);
    CandleHover hover;
    for (size_t i = 0; i < s.count; ++i) {
      hover.set(s, i);
      const CandleBox b = candle_box(s, i, ha.open[i], ha.high[i], ha.low[i], ha.close[i]);
      const uint32_t colour = b.rising ? s.up_color : s.down_color;
      write_wick_open(w, b, colour, &hover);
      w.lit("1.2\"/>");
      write_body_open(w, s, b, hover);
      w.lit(" rx=\"2\" fill=\"#").hex6(colour).lit("\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"1\"/>");
    }
  });
}

}  // namespace zq::plot
