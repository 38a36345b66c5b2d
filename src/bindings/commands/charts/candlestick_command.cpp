#include "bindings/commands/charts/candlestick_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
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

}  // namespace

std::string candlestick_page(const All& o) {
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
  c.palette = palette_or_global(o, palette_storage);
  c.width = s.width.value_or(1100);
  c.height = s.height.value_or(500);
  c.variant = plot::candlestick_parse_variant(text_or(s.variant, "basic"));
  c.gridlines = s.gridlines.value_or(false);
  return finish_chart_page(plot::candlestick_render_variant(c), o);
}

std::string build_candlestick_impl(std::string_view options_json) { return candlestick_page(read_command_options(options_json)); }

}  // namespace zq::charts
