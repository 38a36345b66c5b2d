// What every candlestick renderer shares: the candles in drawing order with
// their price scale and geometry, the frame around them, the hover attributes
// of one candle, the page, and the Heikin-Ashi transform.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/candlestick/options.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

struct CandlestickSeries {
  std::vector<std::string_view> labels;  // drawing order, n entries each
  std::vector<double> open, high, low, close;
  DrawOrder order;                       // the candle drawn at i came from order.at(i)
  size_t count = 0;                      // at least 1
  double price_min = 0.0;
  double price_max = 0.0;
  double price_span = 1.0;               // above 0
  double slot_width = 0.0;
  int32_t margin_left = 68, margin_top = 38, margin_bottom = 52, margin_right = 20;
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  int32_t body_width = 3;                // 3 to 20
  uint32_t up_color = 0x22c55e;
  uint32_t down_color = 0xef4444;
  // The price axis: the style's nine levels over the padded range while they
  // read truly, else a general one (price_min and price_span follow it).
  ValueAxis axis;

  int32_t cx(size_t i) const;            // centre of candle i
  int32_t y(double price) const;         // NaN lands on the top edge
  int32_t bottom() const { return sat_sum(int64_t{margin_top} + plot_height); }
};

// Candles = the shortest of labels, open, high, low and close, in the sort
// order by close; nothing without a candle.
std::optional<CandlestickSeries> candlestick_prepare(const CandlestickOptions& o);
// Opening, title, gridlines, nine price labels, axes, axis titles, dates.
void candlestick_write_axes(std::string& out, const CandlestickOptions& o, const CandlestickSeries& s);
// ` data-idx=".." data-lbl=".." data-kv-Open=".." ... data-kv-Close=".."` of
// candle i, formatted once and put on each element of the candle that
// answers the pointer.
class CandleHover {
 public:
  void set(const CandlestickSeries& s, size_t i);
  void put(MarkWriter& w) const;

 private:
  char buf_[1024];
  std::string long_;  // for a label too long for the buffer
  const char* data_ = buf_;
  size_t len_ = 0;
};
void candlestick_write_hover_attrs(MarkWriter& w, const CandlestickSeries& s, size_t i);
// "</svg>" and the page, its hover cards in drawing order.
std::string candlestick_finish_page(std::string svg, const CandlestickOptions& o, const CandlestickSeries& s);

// The steps every renderer repeats: prepare ("" without a candle), reserve
// n × per_candle + 4096 bytes, the frame, the candles, the page.
template <class Candles>
std::string render_candlestick_with(const CandlestickOptions& o, size_t per_candle, Candles&& candles) {
  std::optional<CandlestickSeries> s = candlestick_prepare(o);
  if (!s) return {};
  std::string out;
  out.reserve(capped_reserve(s->count, per_candle, 4096));
  candlestick_write_axes(out, o, *s);
  {
    MarkWriter w(out);
    candles(w, *s);
  }
  return candlestick_finish_page(std::move(out), o, *s);
}

// A wick from high to low and a body between open and close, as pixels.
struct CandleBox {
  int32_t cx, yh, yl, yo, yc;
  int32_t body_left, body_top, body_height;  // height at least 1
  bool rising;                               // open <= close (false with a NaN)
};
CandleBox candle_box(const CandlestickSeries& s, size_t i, double open, double high, double low, double close);
inline CandleBox candle_box(const CandlestickSeries& s, size_t i) {
  return candle_box(s, i, s.open[i], s.high[i], s.low[i], s.close[i]);
}

// `<line{hover} x1=.. y1=.. x2=.. y2=.. stroke="#.." stroke-width="` of a wick
// from high to low (the caller writes the width and the tag's end).
void write_wick_open(MarkWriter& w, const CandleBox& b, uint32_t colour, const CandleHover* hover);
// `<rect{hover} x=.. y=.. width=.. height=..` of a body (the caller goes on).
void write_body_open(MarkWriter& w, const CandlestickSeries& s, const CandleBox& b, const CandleHover& hover);
// `<circle{hover} cx=".." cy=".." r="` of the marker on candle i's close.
void write_close_marker_open(MarkWriter& w, const CandlestickSeries& s, size_t i);
// "{x},{y}".
void write_point(MarkWriter& w, int32_t x, int32_t y);
// "{x},{y}" of every close in order, one blank between two points.
void write_close_points(MarkWriter& w, const CandlestickSeries& s);

struct HeikinAshiSeries {
  std::vector<double> open, high, low, close;
};

// Each candle in drawing order as draw(box, colour, hover): its box from the
// drawn prices (`drawn`, else the series' own), its colour by the drawn open
// and close, its hover text from the series.
template <class Draw>
void for_each_candle(const CandlestickSeries& s, const HeikinAshiSeries* drawn, Draw&& draw) {
  CandleHover hover;
  for (size_t i = 0; i < s.count; ++i) {
    hover.set(s, i);
    const CandleBox b = drawn ? candle_box(s, i, drawn->open[i], drawn->high[i], drawn->low[i], drawn->close[i])
                              : candle_box(s, i);
    draw(b, b.rising ? s.up_color : s.down_color, hover);
  }
}
// One pass; n is the shortest of the four lists, so no list is read past its end.
HeikinAshiSeries candlestick_heikin_ashi(std::span<const double> open, std::span<const double> high,
                                         std::span<const double> low, std::span<const double> close);

}  // namespace zq::plot
