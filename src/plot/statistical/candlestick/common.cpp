#include "plot/statistical/candlestick/common.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/candlestick/style.hpp"

namespace zq::plot {

int32_t CandlestickSeries::cx(size_t i) const {
  const double at = static_cast<double>(i) * slot_width + slot_width * 0.5;
  return sat_sum(int64_t{margin_left} + sat_i32(at));
}

int32_t CandlestickSeries::y(double price) const {
  // In halves where the span overflows (prices near +-1.8e308).
  const double f = std::isfinite(price_span) ? (price - price_min) / price_span
                                             : scaled_fraction(price, price_min, price_max);
  const double t = (1.0 - f) * static_cast<double>(plot_height);
  return sat_sum(int64_t{margin_top} + sat_i32(t));  // NaN gives 0: the top edge
}

namespace {

// 1000 and up as a whole number (saturating), anything lower in two decimals.
void push_price_label(std::string& out, double price) {
  if (price >= 1000.0) push_int(out, sat_i32(price));
  else push_fixed2(out, price);
}

}  // namespace

std::optional<CandlestickSeries> candlestick_prepare(const CandlestickOptions& o) {
  const size_t n = std::min({o.labels.size(), o.open.size(), o.high.size(), o.low.size(), o.close.size()});
  if (n == 0) return std::nullopt;
  CandlestickSeries s;
  s.count = n;
  s.order = draw_order(n, o.close, o.labels, o.sort_order);
  s.labels.resize(n);
  s.open.resize(n);
  s.high.resize(n);
  s.low.resize(n);
  s.close.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t k = s.order.at(i);  // a candle keeps its five values together
    s.labels[i] = o.labels[k];
    s.open[i] = o.open[k];
    s.high[i] = o.high[k];
    s.low[i] = o.low[k];
    s.close[i] = o.close[k];
  }
  DataRange prices;
  for (size_t i = 0; i < n; ++i) {
    prices.include(s.high[i]);
    prices.include(s.low[i]);
  }
  // Eight percent of air above and below, never across zero: prices of one
  // sign get no tick of the other.
  const DataRange padded = with_air(prices, 0.08);
  s.price_min = padded.lo;
  s.price_max = padded.hi;
  // The padded range itself, so a narrow series fills the plot; only a flat
  // (or unreadable) one gets a scale one price unit high.
  const double span = s.price_max - s.price_min;
  s.price_span = span > 0.0 ? span : 1.0;
  ValueAxisRequest q;
  q.data = prices;
  // Nine evenly spread levels of a range across zero step past 0 without
  // a level there: such prices get a general axis.
  if (!(s.price_min < 0.0 && s.price_max > 0.0)) q.proposal = {s.price_min, s.price_span, 8, push_price_label};
  q.label_room = s.margin_left - 6;
  q.suffix_from_1e4 = true;
  s.axis = value_axis(q);
  if (!s.axis.kept) {
    s.price_min = s.axis.min;
    s.price_span = s.axis.span;
    s.price_max = s.axis.max;
    s.margin_left = std::max(s.margin_left, axis_margin_for(s.axis, 6));
  }
  if (o.palette.size() >= 2) {
    s.up_color = o.palette[0];
    s.down_color = o.palette[1];
  }
  s.plot_width = sat_sum(int64_t{o.width} - s.margin_left - s.margin_right);
  s.plot_height = sat_sum(int64_t{o.height} - 90);
  s.slot_width = static_cast<double>(s.plot_width) / static_cast<double>(n);
  s.body_width = sat_i32(std::clamp(0.6 * s.slot_width, 3.0, 20.0));
  return s;
}

namespace {

constexpr size_t kDateBytes = 10;

// About twelve dates: every date up to 23 candles, else every (n / 12)th. Past
// 60 candles the step also keeps the widest date clear of its neighbours.
size_t date_label_step(const CandlestickSeries& s) {
  size_t step = std::max<size_t>(s.count / 12, 1);
  if (s.count <= 60) return step;
  if (!(s.slot_width > 0.0)) return step;
  // Only the dates drawn need room: widen the step until the widest of them
  // keeps 6 px from the next (the step only grows, so this ends).
  for (;;) {
    double widest = 0.0;
    for (size_t i = 0; i < s.count; i += step)
      widest = std::max(widest, cut_label_width(s.labels[i], kDateBytes, 8));
    const double room = (widest + 6.0) / s.slot_width;
    if (!(room < static_cast<double>(s.count))) return s.count;  // one date: the first
    const auto needed = static_cast<size_t>(std::ceil(room));
    if (needed <= step) return step;
    step = needed;
  }
}

// Dates that the family's cut would make read alike (the hours of one day):
// fitted on their one line, fewer of them where whole ones need the room,
// so that each tells its candle from its neighbours'.
void write_fitted_dates(std::string& out, const CandlestickOptions& o, const CandlestickSeries& s,
                        const std::vector<size_t>& drawn, const std::vector<std::string>& dates, int32_t date_y) {
  LabelFitRequest q;
  q.pitch = drawn.size() > 1 ? static_cast<double>(drawn[1] - drawn[0]) * s.slot_width : s.slot_width;
  q.font_size = 8;
  q.byte_cut = kDateBytes;
  q.room = 0.0;  // one line under the axis: never slanted
  q.left_room = s.cx(drawn.front());
  q.right_room = static_cast<double>(int64_t{o.width} - s.cx(drawn.back()));
  q.edge_anchoring = true;
  const LabelFit fit = fit_labels(dates, q);
  const TextLook look(kCandleDateText);
  char style[sizeof(TextLook) + 24];
  // Classed as x ticks.
  const char* style_end = put_lit(put_text(style, look), " class=\"zq-xt\"");
  const std::string_view date_style(style, static_cast<size_t>(style_end - style));
  MarkWriter w(out);
  for (size_t k = 0; k < drawn.size(); ++k) {
    if (!fit.draws(k)) continue;
    const int32_t x = s.cx(drawn[k]);
    const std::string_view anchor = centred_anchor(x, fit.shown(k, dates[k]), 8, o.width);
    write_fitted_label(w, fit, k, dates[k], {static_cast<double>(x), static_cast<double>(date_y)}, anchor, date_style);
  }
}

}  // namespace

void candlestick_write_axes(std::string& out, const CandlestickOptions& o, const CandlestickSeries& s) {
  const int32_t left = s.margin_left, top = s.margin_top, pw = s.plot_width, ph = s.plot_height;
  const int32_t mid_x = sat_sum(int64_t{left} + pw / 2);
  svg_open(out, o.width, o.height);
  svg_write_title(out, o.title, mid_x, 26, o.width);
  const TextLook tick_look(kCandleTickText);
  for (size_t k = 0; k < s.axis.ticks.size(); ++k) {
    const AxisTick& t = s.axis.ticks[k];
    const int32_t yk = sat_sum(int64_t{top} + sat_i32((1.0 - t.fraction) * static_cast<double>(ph)));
    if (k >= 1 && o.gridlines) {
      out.append("<line class=\"zq-gl\" x1=\"");
      push_int(out, left);
      out.append("\" y1=\"");
      push_int(out, yk);
      out.append("\" x2=\"");
      push_int(out, sat_sum(int64_t{left} + pw));
      out.append("\" y2=\"");
      push_int(out, yk);
      out.append("\" stroke=\"#e5e7eb\" stroke-width=\"0.5\"/>");
    }
    out.append("<text class=\"zq-yt\" x=\"");
    push_int(out, left - 6);
    out.append("\" y=\"");
    push_int(out, sat_sum(int64_t{yk} + 3));
    out.append("\" text-anchor=\"end\"").append(tick_look.spaced()).append(">");
    s.axis.write_label(out, t.value);
    out.append("</text>");
  }
  svg_write_axes(out, left, top, pw, ph);
  svg_write_x_label(out, o.x_label, mid_x, sat_sum(int64_t{top} + ph + 42));
  svg_write_y_label(out, o.y_label, 14, top, ph);
  const size_t step = date_label_step(s);
  const int32_t date_y = sat_sum(int64_t{top} + ph + 14);
  std::vector<size_t> drawn;
  std::vector<std::string> dates;
  for (size_t i = 0; i < s.count; i += step) {
    drawn.push_back(i);
    dates.emplace_back(s.labels[i]);
  }
  if (!cut_keeps_labels_apart(dates, kDateBytes)) {
    write_fitted_dates(out, o, s, drawn, dates, date_y);
    return;
  }
  const TextLook date_look(kCandleDateText);
  for (size_t i = 0; i < s.count; i += step) {
    // A longer timestamp is drawn as its date and "…", whole in a <title>.
    const std::string_view label = s.labels[i];
    const std::string cut = label.size() > kDateBytes ? cut_with_ellipsis(label, kDateBytes) : std::string();
    const std::string_view date = cut.empty() ? label : std::string_view(cut);
    const int32_t x = s.cx(i);
    out.append("<text x=\"");
    push_int(out, x);
    out.append("\" y=\"");
    push_int(out, date_y);
    out.append("\" text-anchor=\"");
    out.append(centred_anchor(x, date, 8, o.width));  // the last date stays inside the picture
    out.append("\"").append(date_look.spaced()).append(" class=\"zq-xt\">");
    append_cut_label(out, label, kDateBytes);
    out.append("</text>");
  }
}

namespace {

// Room for the attributes of a label of n bytes (6 bytes a character escaped,
// four prices in the cards' value form, at most 24 bytes each, the index and
// the stores past the end).
constexpr size_t hover_room(size_t n) { return 6 * n + 120 + 4 * kDataValueRoom; }

char* put_candle_hover(char* p, const CandlestickSeries& s, size_t i) {
  p = put_lit(p, " data-idx=\"");
  p = put_u64(p, i);
  p = put_lit(p, "\" data-lbl=\"");
  p = put_xml_escaped(p, s.labels[i]);
  p = put_lit(p, "\" data-kv-Open=\"");
  p = put_value_text(p, s.open[i]);
  p = put_lit(p, "\" data-kv-High=\"");
  p = put_value_text(p, s.high[i]);
  p = put_lit(p, "\" data-kv-Low=\"");
  p = put_value_text(p, s.low[i]);
  p = put_lit(p, "\" data-kv-Close=\"");
  p = put_value_text(p, s.close[i]);
  *p++ = '"';
  return p;
}

}  // namespace

void CandleHover::set(const CandlestickSeries& s, size_t i) {
  const size_t room = hover_room(s.labels[i].size());
  char* base = buf_;
  if (room > sizeof buf_) {
    long_.resize(room);
    base = long_.data();
  }
  data_ = base;
  len_ = static_cast<size_t>(put_candle_hover(base, s, i) - base);
}

void CandleHover::put(MarkWriter& w) const {
  if (len_ > MarkWriter::kElementRoom) {
    w.text(std::string_view(data_, len_));
    return;
  }
  char* p = w.begin(len_);
  std::memcpy(p, data_, len_);
  w.end(p + len_);
}

void candlestick_write_hover_attrs(MarkWriter& w, const CandlestickSeries& s, size_t i) {
  CandleHover h;
  h.set(s, i);
  h.put(w);
}

std::string candlestick_finish_page(std::string svg, const CandlestickOptions& o, const CandlestickSeries& s) {
  return svg_close_and_wrap_page(std::move(svg), o.title, hover_json_in_order(o.hover_items, s.order, s.count));
}

CandleBox candle_box(const CandlestickSeries& s, size_t i, double open, double high, double low, double close) {
  CandleBox b;
  b.cx = s.cx(i);
  b.yh = s.y(high);
  b.yl = s.y(low);
  b.yo = s.y(open);
  b.yc = s.y(close);
  b.body_left = sat_sum(int64_t{b.cx} - s.body_width / 2);
  b.body_top = std::min(b.yo, b.yc);
  const int64_t h = std::abs(int64_t{b.yo} - b.yc);
  b.body_height = sat_sum(std::max<int64_t>(h, 1));
  b.rising = open <= close;
  return b;
}

void write_wick_open(MarkWriter& w, const CandleBox& b, uint32_t colour, const CandleHover* hover) {
  w.lit("<line");
  if (hover) hover->put(w);
  char* p = w.begin(160);
  p = put_line_ends(p, b.cx, b.yh, b.cx, b.yl);
  p = put_lit(p, " stroke=\"#");
  p = put_hex6(p, colour);
  p = put_lit(p, "\" stroke-width=\"");
  w.end(p);
}

void write_body_open(MarkWriter& w, const CandlestickSeries& s, const CandleBox& b, const CandleHover& hover) {
  w.lit("<rect");
  hover.put(w);
  char* p = w.begin(160);
  w.end(put_rect_box(p, b.body_left, b.body_top, s.body_width, b.body_height));
}

void write_close_marker_open(MarkWriter& w, const CandlestickSeries& s, size_t i) {
  w.lit("<circle");
  candlestick_write_hover_attrs(w, s, i);
  char* p = w.begin(80);
  p = put_circle_centre(p, s.cx(i), s.y(s.close[i]));
  w.end(p);
}

void write_point(MarkWriter& w, int32_t x, int32_t y) {
  char* p = w.begin(64);
  p = put_int(p, x);
  *p++ = ',';
  p = put_int(p, y);
  w.end(p);
}

void write_close_points(MarkWriter& w, const CandlestickSeries& s) {
  for (size_t i = 0; i < s.count; ++i) {
    if (i > 0) w.lit(" ");
    write_point(w, s.cx(i), s.y(s.close[i]));
  }
}

HeikinAshiSeries candlestick_heikin_ashi(std::span<const double> open, std::span<const double> high,
                                         std::span<const double> low, std::span<const double> close) {
  const size_t n = std::min({open.size(), high.size(), low.size(), close.size()});
  HeikinAshiSeries ha;
  ha.open.resize(n);
  ha.high.resize(n);
  ha.low.resize(n);
  ha.close.resize(n);
  for (size_t i = 0; i < n; ++i) {
    ha.close[i] = (((open[i] + high[i]) + low[i]) + close[i]) * 0.25;
    ha.open[i] = i == 0 ? (open[0] + close[0]) * 0.5 : (ha.open[i - 1] + ha.close[i - 1]) * 0.5;
    ha.high[i] = std::fmax(std::fmax(high[i], ha.open[i]), ha.close[i]);
    ha.low[i] = std::fmin(std::fmin(low[i], ha.open[i]), ha.close[i]);
  }
  return ha;
}

}  // namespace zq::plot
