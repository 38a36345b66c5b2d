// Outlined candles: a faint body fill under an outline; only the body answers
// the pointer.
#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_outlined(const CandlestickOptions& o) {
  return render_candlestick_with(o, 335, [](MarkWriter& w, const CandlestickSeries& s) {
    for_each_candle(s, nullptr, [&](const CandleBox& b, uint32_t colour, const CandleHover& hover) {
      write_wick_open(w, b, colour, nullptr);
      w.lit("1.2\"/>");
      write_body_open(w, s, b, hover);
      w.lit(" rx=\"2\" fill=\"#").hex6(colour).lit("\" fill-opacity=\"0.18\" stroke=\"#").hex6(colour);
      w.lit("\" stroke-width=\"1.6\"/>");
    });
  });
}

}  // namespace zq::plot
