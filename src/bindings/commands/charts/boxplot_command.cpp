/*
 * Draws box plots from samples given as flat values, as values keyed by categories, or as rows of
 * series. The samples are first brought to one form, a label list and a value list, borrowed from
 * the options where possible and built otherwise. The page function passes these on together with
 * the raw rows, then picks the finisher by whether the style lies down by itself.
 */
#include "bindings/commands/charts/boxplot_command.hpp"

#include <vector>

#include "bindings/commands/charts/command_options.hpp"
#include "bindings/commands/charts/finisher.hpp"
#include "bindings/commands/charts/keyed_samples.hpp"
#include "bindings/commands/charts/option_views.hpp"
#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/descriptor.hpp"
#include "plot/statistical/boxplot/variant.hpp"

namespace zq::charts {

// The views point either into `o` or into the result's own vectors, so `o` must outlive the
// result. A copy's views would still point at the vectors of the original.
BoxSamples box_samples_of(const All& o) {
  BoxSamples s;
  const auto labels = view(o.data.labels);
  const auto values = view(o.data.values);
  const auto rows = view(o.data.series);
  // Non-empty values win over the rows; with both empty this branch returns an empty value view.
  if (!values.empty() || rows.empty()) {
    s.value_view = values;
    // Samples keyed by `categories`: labels beside them name the groups to
    // draw, in their order.
    if (const auto categories = view(o.data.categories); !categories.empty() && !values.empty()) {
      s.label_view = categories;
      // When this yields false, the views stay on the categories and values as given.
      if (!labels.empty() && order_by_labels(categories, values, labels, s.labels, s.values)) {
        s.label_view = s.labels;
        s.value_view = s.values;
      }
      return s;
    }
    // Labels run parallel to the values, so three values get three equal labels and fall into one
    // category.
    if (labels.empty() && !values.empty()) {
      s.labels.assign(values.size(), std::string());
      s.label_view = s.labels;
    } else {
      s.label_view = labels;
    }
    return s;
  }
  const auto names = view(o.style.series_names);
  // The name is chosen row by row: with labels [A], series names [x, y] and three rows, the
  // categories are A, y and G3.
  flatten_sample_rows(
      rows,
      [&](size_t r) {
        return r < labels.size() ? labels[r] : r < names.size() ? names[r] : plot::default_group_names(r, r + 1).front();
      },
      s.labels, s.values, /*keep_empty_rows=*/true);  // an empty row is a category drawn by its label alone
  // Taken only after the vectors are filled, because growing them could move their storage.
  s.label_view = s.labels;
  s.value_view = s.values;
  return s;
}

std::string boxplot_page(const All& o) {
  const plot::PageStyleScope page_style(chosen_page_style(o));
  const auto& st = o.style;
  const std::vector<html::HoverItem> cards = hover_cards(o);
  std::vector<uint32_t> snapshot;
  // Kept until the page is rendered, since the options below only view it.
  const BoxSamples samples = box_samples_of(o);
  report_all_missing(samples.value_view, "a box plot", o.data.values ? "`values`" : "`series`");

  plot::BoxplotOptions b;
  b.title = o.title;
  b.x_label = text_or(st.x_label, "");
  b.y_label = text_or(st.y_label, "");
  b.sort_order = text_or(st.sort_order, "none");
  b.hover_items = cards;
  b.legend_position = text_or(st.legend_position, "right");
  b.labels = samples.label_view;
  b.values = samples.value_view;
  // These are the labels as given, which differ from `b.labels` when the samples came from
  // categories or rows.
  b.group_labels = view(o.data.labels);
  b.series = view(o.data.series);
  b.series_names = view(st.series_names);
  b.palette = palette_or_global(o, snapshot);
  b.jitter = st.jitter.value_or(0.35);
  b.boxen_depth = st.boxen_depth.value_or(4);
  b.fill_opacity = st.fill_opacity_real.value_or(0.28);
  b.box_stroke_width = st.box_stroke_width.value_or(1.6);
  b.width = st.width.value_or(plot::kBuildBoxplot.size.width);
  b.height = st.height.value_or(plot::kBuildBoxplot.size.height);
  b.style = plot::box_parse_variant(text_or(st.variant, "basic"));
  // Only the basic style is swapped for its horizontal form; other styles keep theirs and leave
  // the option to the finisher. It has to happen before the render, as both the renderer and the
  // choice of finisher read `b.style`.
  if (b.style == plot::BoxStyle::Basic && chart_options_is_horizontal(o)) b.style = plot::BoxStyle::Horizontal;
  b.gridlines = st.gridlines.value_or(false);
  b.notch = st.notch.value_or(false);
  b.show_points = st.show_points.value_or(false);
  b.violin_overlay = st.violin_overlay.value_or(false);

  std::string page = plot::boxplot_render_variant(b);
  // The horizontal style lies down by itself; turning it for the word again
  // would stand it back up.
  return b.style == plot::BoxStyle::Horizontal ? finish_chart_page_fixed_orientation(std::move(page), o)
                                               : finish_chart_page(std::move(page), o);
}

std::string build_boxplot_impl(std::string_view options_json) { return boxplot_page(read_command_options(options_json)); }

}  // namespace zq::charts
