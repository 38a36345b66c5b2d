/*
 * Turns one BarOptions record into a finished page by picking a renderer and, where that renderer
 * takes another record, copying the fields across first. The dispatcher settles the category
 * order, then looks at the theme, and only then at the style table, whose parse also serves the
 * word lookup. The wrappers at the end hold no drawing code: each fixes one choice, such as
 * stacking or orientation, and passes the record on.
 */
#include "plot/statistical/bar/variant.hpp"

#include "plot/default/bar.hpp"
#include "plot/statistical/bar/deluxe.hpp"
#include "plot/statistical/bar/prism.hpp"
#include "plot/statistical/bar/series.hpp"
#include "plot/statistical/bar/slot_order.hpp"

namespace zq::plot {

namespace {

// Orientation is an argument so that the horizontal style can force 'h' whatever the record says.
plot::BarInput default_input(const BarOptions& o, char orientation) {
  BarInput in;
  in.title = o.title;
  in.labels = o.labels;
  in.values = o.values;
  in.width = o.width;
  in.height = o.height;
  in.hover_items = o.hover_items;
  in.orientation = orientation;
  in.color_groups = o.color_groups;
  in.show_text = o.show_values;
  in.x_label = o.x_label;
  in.y_label = o.y_label;
  in.palette = o.palette;
  in.color_hex = o.color_hex;
  in.gridlines = o.gridlines;
  in.sort_order = o.sort_order;
  in.gap = o.view_gap;
  in.margin = o.view_margin;
  return in;
}

}  // namespace

BarStyle bar_parse_variant(std::string_view word) { return kBarStyles.parse(word); }

// The category names come from `category_labels`, not from `labels`, which the default bars use.
SeriesBarOptions series_bar_options_of(const BarOptions& o, bool stacked) {
  SeriesBarOptions s;
  s.title = o.title;
  s.x_label = o.x_label;
  s.y_label = o.y_label;
  s.sort_order = o.sort_order;
  s.hover_items = o.hover_items;
  s.labels = o.category_labels;
  s.series = o.series;
  s.palette = o.palette;
  s.width = o.width;
  s.height = o.height;
  s.min_label_length = 16;
  s.orientation = o.orientation;
  s.gridlines = o.gridlines;
  s.stacked = stacked;
  s.show_values = o.show_values;
  s.gap = o.view_gap;
  s.margin = o.view_margin;
  return s;
}

std::string bar_render_variant(const BarOptions& o) {
  // The styles below Relative sort themselves by `sort_order`; the others
  // are handed their categories in the order asked.
  const bool sorts_itself = o.theme == 0 && o.style < BarStyle::Relative;
  // `in_order` holds views into `sorted`, so `sorted` must live until the inner call returns.
  // Clearing `view_order` ends the recursion after one step.
  if (!o.view_order.empty() && !sorts_itself) {
    const SlotOrderedBars sorted(o, o.view_order);
    BarOptions in_order = sorted.options();
    in_order.view_order = {};
    return bar_render_variant(in_order);
  }
  if (o.theme == 1) return bar_render_deluxe(o, o.orientation);
  if (o.theme == 2) return bar_render_prism(o);
  return kBarStyles.render(o.style, o);
}

std::string bar_render_basic(const BarOptions& o) { return bar_render_default(default_input(o, o.orientation)); }
std::string bar_render_horizontal(const BarOptions& o) { return bar_render_default(default_input(o, 'h')); }
std::string bar_render_grouped(const BarOptions& o) { return bar_render_series(series_bar_options_of(o, false)); }
std::string bar_render_stacked(const BarOptions& o) { return bar_render_series(series_bar_options_of(o, true)); }
// Reads `view_flipped`, while theme 1 in the dispatcher passes the record's own orientation.
std::string bar_render_deluxe_vertical(const BarOptions& o) { return bar_render_deluxe(o, o.view_flipped ? 'h' : 'v'); }

}  // namespace zq::plot
