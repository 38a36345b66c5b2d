// Filled candles: a wick and a solid body in the candle's colour.
#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_basic(const CandlestickOptions& o) {
  return render_candlestick_with(o, 400, [](MarkWriter& w, const CandlestickSeries& s) {
    for_each_candle(s, nullptr, [&](const CandleBox& b, uint32_t colour, const CandleHover& hover) {
      write_wick_open(w, b, colour, &hover);
      w.lit("1.4\"/>");
      write_body_open(w, s, b, hover);
      w.lit(" rx=\"1\" fill=\"#").hex6(colour).lit("\"/>");
    });
  });
}

}  // namespace zq::plot
