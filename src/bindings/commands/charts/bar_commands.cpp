#include "bindings/commands/charts/bar_commands.hpp"

#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/bar/descriptor.hpp"
#include "plot/statistical/bar/pictogram.hpp"
#include "plot/statistical/bar/series.hpp"
#include "plot/statistical/bar/variant.hpp"

namespace zq::charts {

namespace {

// `series` rows named by `series_names` (else "S{i+1}"); without rows, one
// record per series name over the flat values when there are labels.
std::vector<plot::SeriesRecord> series_of(const All& o) {
  const auto names = view(o.style.series_names);
  if (o.data.series) return plot::collect_label_value_records(*o.data.series, names, 0);
  const auto labels = view(o.data.labels);
  if (names.empty() || labels.empty()) return {};
  return plot::category_value_rows(names, labels.size(), view(o.data.values));
}

// As series_of, except that without names the flat values are cut into
// ceil(values / labels) unnamed rows.
std::vector<plot::SeriesRecord> series_rows_of(const All& o) {
  if (o.data.series || !view(o.style.series_names).empty()) return series_of(o);
  const size_t n = view(o.data.labels).size();
  const auto values = view(o.data.values);
  if (n == 0 || values.empty()) return {};
  const std::vector<std::string> unnamed((values.size() + n - 1) / n);
  return plot::category_value_rows(unnamed, n, values);
}

// The pictogram draws at most kPictogramMaxIcons icons: a Python caller
// hears why its page is empty.
void check_pictogram_size(const plot::BarOptions& b) {
  const uint64_t icons = plot::pictogram_icon_total(b);
  if (icons <= plot::kPictogramMaxIcons) return;
  report_command_error("pictogram needs " + std::to_string(icons) + " icons, more than " +
                       std::to_string(plot::kPictogramMaxIcons) + ": raise units_per_icon");
}

// The fields the three commands fill alike; the lists are views into `o`,
// `cards`, `palette` and `series`.
plot::BarOptions common_bar_options(const All& o, std::span<const html::HoverItem> cards,
                                    std::span<const uint32_t> palette, std::span<const plot::SeriesRecord> series,
                                    plot::ChartSize size) {
  const auto& s = o.style;
  plot::BarOptions b;
  b.title = o.title;
  b.x_label = text_or(s.x_label, "");
  b.y_label = text_or(s.y_label, "");
  b.sort_order = o.view.sort_order.empty() ? text_or(s.sort_order, "none") : std::string_view(o.view.sort_order);
  b.hover_items = cards;
  b.palette = palette;
  b.labels = view(o.data.labels);
  b.category_labels = b.labels;
  b.series = series;
  b.width = s.width.value_or(size.width);
  b.height = s.height.value_or(size.height);
  b.orientation = o.view.flipped || chart_options_is_horizontal(o) ? 'h' : 'v';
  b.gridlines = s.gridlines.value_or(false);
  b.view_gap = o.view.bar_gap.value_or(-1);
  b.view_margin = o.view.margin;
  b.view_order = o.view.sort_order;
  b.view_flipped = o.view.flipped;
  return b;
}

std::string series_command(const All& o, bool stacked) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  const std::vector<plot::SeriesRecord> series = series_rows_of(o);
  const plot::ChartSize size = stacked ? plot::kBuildStackedBar.size : plot::kBuildGroupedBar.size;
  plot::SeriesBarOptions b =
      plot::series_bar_options_of(common_bar_options(o, cards, palette_or_global(o, snapshot), series, size), stacked);
  b.show_values = o.style.show_values.value_or(false);  // no show_text fallback here
  return finish_chart_page_fixed_orientation(plot::bar_render_series(b), o);
}

}  // namespace

uint8_t draws_bar_style_view(const All& o) {
  if (theme_style_id(o) == 0) {
    switch (plot::bar_parse_variant(text_or(o.style.variant, "basic"))) {
      case plot::BarStyle::Basic:
      case plot::BarStyle::Horizontal: return draws_bar_view(o);
      case plot::BarStyle::Grouped:
      case plot::BarStyle::Stacked: return draws_series_view(o);
      default: break;
    }
  }
  // The other styles: the order through their slots; bars laid across
  // where the style has a horizontal form of its own (every style but the
  // basic ones, which draw their own orientation: relative bars lie as
  // stacked bars do).
  const plot::BarStyle style = plot::bar_parse_variant(text_or(o.style.variant, "basic"));
  const bool gradient_theme = theme_style_id(o) == 1 || theme_style_id(o) == 2;
  const bool own_horizontal = gradient_theme || style == plot::BarStyle::Deluxe || style == plot::BarStyle::Prism ||
                              style == plot::BarStyle::Relative || style == plot::BarStyle::Pictogram ||
                              style == plot::BarStyle::Marimekko || style == plot::BarStyle::Multicategory ||
                              style == plot::BarStyle::GroupedStacked;
  uint8_t drawn = own_horizontal && !chart_options_is_horizontal(o) ? kDrawsOrder | kDrawsFlip : kDrawsOrder;
  // The gap and the margin where the style's frame and slots, or its
  // gradient bars, take them (a margin brings its gap, so the two come
  // together).
  const bool framed = style == plot::BarStyle::Relative || style == plot::BarStyle::GroupedStacked ||
                      style == plot::BarStyle::Marimekko || style == plot::BarStyle::Multicategory;
  const bool gradient = theme_style_id(o) == 1 || theme_style_id(o) == 2 || style == plot::BarStyle::Deluxe ||
                        style == plot::BarStyle::Prism;
  if (framed || gradient) drawn |= kDrawsGap | kDrawsMargin;
  // Pictogram icons keep their size: a margin moves them in, a gap has
  // nothing to narrow (the icons stay as drawn).
  if (style == plot::BarStyle::Pictogram) drawn |= kDrawsMargin | kDrawsGap;
  return drawn;
}

std::string bar_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& s = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  const std::vector<plot::SeriesRecord> series = series_of(o);
  plot::BarOptions b = common_bar_options(o, cards, palette_or_global(o, snapshot), series, plot::kBuildBar.size);
  b.legend_position = text_or(s.legend_position, "right");
  b.values = view(o.data.values);
  b.color_groups = view(s.color_groups);
  b.offset_groups = view(s.offset_groups);
  b.widths = view(s.widths);
  b.super_categories = view(s.super_categories);
  b.unit_description = text_or(s.unit_description, "");
  b.units_per_icon = s.units_per_icon.value_or(1.0);
  b.bar_gap = s.bar_gap.value_or(0.2);
  b.bargroup_gap = s.bargroup_gap.value_or(0.1);
  b.color_hex = s.color_hex.value_or(0);
  b.icon_size = s.icon_size.value_or(24);
  b.max_icons_per_column = s.max_icons_per_column.value_or(10);
  b.corner_radius = s.corner_radius.value_or(0);
  b.style = plot::bar_parse_variant(text_or(s.variant, "basic"));
  b.theme = theme_style_id(o);
  b.show_values = s.show_values ? *s.show_values : s.show_text.value_or(false);
  if (b.theme != 1 && b.theme != 2 && b.style == plot::BarStyle::Pictogram) check_pictogram_size(b);

  std::string page = plot::bar_render_variant(b);
  // The styles below Relative draw their horizontal form themselves, and so
  // does the deluxe renderer under its theme: turning the page again would
  // stand the bars back up.
  const bool draws_own_orientation = b.style < plot::BarStyle::Relative ||
                                     (b.theme == 1 && b.orientation == 'h') || b.view_flipped;
  return draws_own_orientation ? finish_chart_page_fixed_orientation(std::move(page), o)
                               : finish_chart_page(std::move(page), o);
}

std::string grouped_bar_page(const All& o) { return series_command(o, false); }
std::string stacked_bar_page(const All& o) { return series_command(o, true); }
std::string build_grouped_bar_impl(std::string_view options_json) {
  return grouped_bar_page(read_command_options(options_json));
}
std::string build_stacked_bar_impl(std::string_view options_json) {
  return stacked_bar_page(read_command_options(options_json));
}

std::string build_bar_impl(std::string_view options_json) { return bar_page(read_command_options(options_json)); }

}  // namespace zq::charts
