/*
 * Builds two histogram pages from one options record: the general one, whose drawing follows the
 * variant and orientation, and one fixed to the overlay drawing. Both put their common fields in
 * through one helper and then add their own. The general page is drawn in a separate finishing
 * step, which also sets the page style; the overlay page sets its style, draws and finishes by
 * itself. The filled record views the options and cards, so these must outlive the drawing.
 */
#include "bindings/commands/charts/histogram_command.hpp"

#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/histogram/descriptor.hpp"
#include "plot/statistical/histogram/renderers.hpp"

namespace zq::charts {

namespace {

// What both commands take the same way; the record views `o` and `cards`.
void fill_shared(plot::HistogramOptions& r, const All& o, const std::vector<html::HoverItem>& cards,
                 plot::ChartSize size) {
  const auto& s = o.style;
  r.values = view(o.data.values);
  r.title = o.title;
  r.x_label = text_or(s.x_label, "");
  r.y_label = text_or(s.y_label, "");
  r.hover_items = cards;
  // Two names or none: a single one leaves both defaults in place.
  if (s.series_names && s.series_names->size() >= 2) {
    r.first_series_name = (*s.series_names)[0];
    r.second_series_name = (*s.series_names)[1];
  }
  r.bins = histogram_bins_option(o);
  r.overlay_colour = s.overlay_color_hex.value_or(0xF43F5E);
  r.gridlines = s.gridlines.value_or(false);
  r.width = s.width.value_or(size.width);
  r.height = s.height.value_or(size.height);
  r.sort_order = text_or(s.sort_order, "none");
}

}  // namespace

uint64_t histogram_bins_option(const All& o) {
  const int32_t bins = o.style.bins.value_or(0);
  // The test comes before the cast, as a negative count would turn into a huge unsigned one.
  return bins > 0 ? static_cast<uint64_t>(bins) : 0;
}

std::string histogram_finish(const plot::HistogramOptions& record, const All& options) {
  const plot::PageStyleScope page_style(chosen_page_style(options));
  // Asks the renderer choice rather than the orientation word, so the answer matches the drawing
  // made next.
  const bool lies_flat = plot::histogram_choose_renderer(record) == plot::HistogramStyle::Horizontal;
  std::string page = plot::histogram_render_variant(record);
  return lies_flat ? finish_chart_page_fixed_orientation(std::move(page), options)
                   : finish_chart_page(std::move(page), options);
}

std::string histogram_page(const All& o) {
  const auto& s = o.style;
  report_all_missing(view(o.data.values), "a histogram", "`values`");
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  const std::span<const uint32_t> palette = palette_or_global(o, snapshot);
  plot::HistogramOptions r;
  fill_shared(r, o, cards, plot::kBuildHistogram.size);
  // An empty overlay list is treated as none and leaves the field unset.
  if (o.data.overlay && !o.data.overlay->empty()) r.overlay_values = std::span<const double>(*o.data.overlay);
  r.group_labels = view(s.color_groups);
  r.palette = palette;
  r.style = plot::histogram_parse_variant(text_or(s.variant, "basic"));
  r.orientation = chart_options_is_horizontal(o) ? 'h' : 'v';
  // 0 counts as no colour here: the first palette colour steps in, and without a palette the
  // record's default stays.
  if (s.color_hex && *s.color_hex != 0) r.bar_colour = *s.color_hex;
  else if (!palette.empty()) r.bar_colour = palette[0];
  r.stroke_width = s.stroke_width.value_or(1.0);
  r.bar_gap = s.gap.value_or(2);
  r.theme = theme_style_id(o);
  r.show_counts = s.show_counts.value_or(false);
  return histogram_finish(r, o);
}

std::string histogram_overlay_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  report_all_missing(view(o.data.values), "a histogram", "`values`");
  const std::vector<html::HoverItem> cards = hover_cards(o);
  plot::HistogramOptions r;
  fill_shared(r, o, cards, plot::kBuildHistogramOverlay.size);
  r.overlay_values = view(o.data.overlay);  // present, empty when not given
  // Here a given 0 is kept as a colour, and no palette is consulted.
  r.bar_colour = o.style.color_hex.value_or(0x6366F1);
  // Set outright, so a `variant` word does not change this page's style.
  r.style = plot::HistogramStyle::Overlay;
  return finish_chart_page(plot::histogram_render_variant(r), o);
}

std::string build_histogram_impl(std::string_view options_json) {
  return histogram_page(read_command_options(options_json));
}
std::string build_histogram_overlay_impl(std::string_view options_json) {
  return histogram_overlay_page(read_command_options(options_json));
}

}  // namespace zq::charts
