#include "bindings/commands/charts/candlestick_command.hpp"

#include <algorithm>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "core/text/number_text.hpp"
#include "plot/statistical/candlestick/descriptor.hpp"
#include "plot/statistical/candlestick/options.hpp"

namespace zq::charts {

namespace {

// The four price lists: their own keys, or, when none is given, the four rows
// of `series` (a positional list of [open, high, low, close]).
void read_prices(const All& o, plot::CandlestickOptions& c) {
  const auto& d = o.data;
  if (!d.open && !d.high && !d.low && !d.close && d.series && d.series->size() == 4) {
    c.open = (*d.series)[0];
    c.high = (*d.series)[1];
    c.low = (*d.series)[2];
    c.close = (*d.series)[3];
    return;
  }
  c.open = view(d.open);
  c.high = view(d.high);
  c.low = view(d.low);
  c.close = view(d.close);
}

// A candle whose high lies below its low, or whose open or close lies
// outside them, would be drawn outside its own range (and the picture): it
// is refused, by its index.
void check_candles(const plot::CandlestickOptions& c) {
  const size_t n = std::min({c.open.size(), c.high.size(), c.low.size(), c.close.size()});
  auto refuse = [](size_t i, const char* what, double v, const char* where, const char* bound, double b) {
    report_command_error("candle " + std::to_string(i) + " has " + what + " " + text::plain_decimal(v) + " " + where +
                         " its " + bound + " " + text::plain_decimal(b));
  };
  for (size_t i = 0; i < n; ++i) {
    const double o = c.open[i], h = c.high[i], l = c.low[i], cl = c.close[i];
    if (h < l) return refuse(i, "high", h, "below", "low", l);
    if (o > h) return refuse(i, "open", o, "above", "high", h);
    if (o < l) return refuse(i, "open", o, "below", "low", l);
    if (cl > h) return refuse(i, "close", cl, "above", "high", h);
    if (cl < l) return refuse(i, "close", cl, "below", "low", l);
  }
}

}  // namespace

std::string candlestick_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> palette_storage;
  plot::CandlestickOptions c;
  c.title = o.title;
  c.x_label = text_or(s.x_label, "");
  c.y_label = text_or(s.y_label, "");
  c.sort_order = text_or(s.sort_order, "none");
  c.hover_items = cards;
  c.labels = view(o.data.labels);
  read_prices(o, c);
  check_candles(c);
  c.palette = palette_or_global(o, palette_storage);
  c.width = s.width.value_or(plot::kBuildCandlestick.size.width);
  c.height = s.height.value_or(plot::kBuildCandlestick.size.height);
  c.variant = plot::candlestick_parse_variant(text_or(s.variant, "basic"));
  c.gridlines = s.gridlines.value_or(false);
  return finish_chart_page(plot::candlestick_render_variant(c), o);
}

std::string build_candlestick_impl(std::string_view options_json) { return candlestick_page(read_command_options(options_json)); }

}  // namespace zq::charts
