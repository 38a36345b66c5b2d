// Outlined candles: a faint body fill under an outline; only the body answers
// the pointer.
#include "plot/statistical/candlestick/common.hpp"

namespace zq::plot {

std::string render_candlestick_outlined(const CandlestickOptions& o) {
  return render_candlestick_with(o, 230, [](MarkWriter& w, const CandlestickSeries& s) {
    for (size_t i = 0; i < s.count; ++i) {
      const CandleBox b = candle_box(s, i);
      const uint32_t colour = b.rising ? s.up_color : s.down_color;
      write_wick_open(w, s, i, b, colour, false);
      w.lit("1.2\"/>");
      write_body_open(w, s, i, b);
      w.lit(" rx=\"2\" fill=\"#").hex6(colour).lit("\" fill-opacity=\"0.18\" stroke=\"#").hex6(colour);
      w.lit("\" stroke-width=\"1.6\"/>");
    }
  });
}

}  // namespace zq::plot
