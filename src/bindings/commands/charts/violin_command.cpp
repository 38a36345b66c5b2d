/*
 * Builds a violin page from samples grouped by key. The options are read into a record, the
 * samples are laid out as parallel key and value lists and checked for being all missing, and the
 * chosen style is rendered. Orientation is settled in two places, here and in the finisher, so the
 * style decides which finisher runs.
 */
#include "bindings/commands/charts/violin_command.hpp"

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/keyed_samples.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/violin/descriptor.hpp"
#include "plot/statistical/violin/variant.hpp"

namespace zq::charts {

std::string violin_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& st = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  const KeyedSamples samples = keyed_samples_of(o);
  // The report names the option the samples came from: `values` when present, else `series`.
  report_all_missing(samples.value_view, "a violin", o.data.values ? "`values`" : "`series`");

  plot::ViolinOptions v;
  v.title = o.title;
  v.x_title = text_or(st.x_label, "");
  v.y_title = text_or(st.y_label, "");
  v.sort_order = text_or(st.sort_order, "none");
  v.hover_items = cards;
  v.labels = samples.key_view;
  v.values = samples.value_view;
  v.palette = palette_or_global(o, snapshot);
  v.bandwidth = st.bandwidth.value_or(1.0);
  v.fill_opacity = st.fill_opacity_real.value_or(0.55);
  v.stroke_width = st.box_stroke_width.value_or(1.4);
  v.jitter = st.jitter.value_or(0.35);
  v.width = st.width.value_or(plot::kBuildViolin.size.width);
  v.height = st.height.value_or(plot::kBuildViolin.size.height);
  v.gridlines = st.gridlines.value_or(false);
  v.style = plot::violin_parse_variant(text_or(st.variant, "box"));
  // The first four styles lie down for a horizontal orientation word; the
  // others are drawn upright and turned by the finisher.
  if (static_cast<uint8_t>(v.style) < 4 && chart_options_is_horizontal(o)) v.style = plot::ViolinStyle::Horizontal;

  std::string page = plot::violin_render_variant(v);
  // A horizontal page already lies down, whether through the variant or the switch above, so it
  // takes the finisher that leaves orientation alone.
  return v.style == plot::ViolinStyle::Horizontal ? finish_chart_page_fixed_orientation(std::move(page), o)
                                                  : finish_chart_page(std::move(page), o);
}

std::string build_violin_impl(std::string_view options_json) { return violin_page(read_command_options(options_json)); }

}  // namespace zq::charts
