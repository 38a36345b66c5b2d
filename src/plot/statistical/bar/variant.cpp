#include "plot/statistical/bar/variant.hpp"

#include <array>

#include "plot/default/bar.hpp"
#include "plot/statistical/bar/deluxe.hpp"
#include "plot/statistical/bar/grouped_stacked.hpp"
#include "plot/statistical/bar/marimekko.hpp"
#include "plot/statistical/bar/multicategory.hpp"
#include "plot/statistical/bar/pictogram.hpp"
#include "plot/statistical/bar/prism.hpp"
#include "plot/statistical/bar/relative.hpp"
#include "plot/statistical/bar/series.hpp"
#include "plot/statistical/common/word_table.hpp"

namespace zq::plot {

namespace {

constexpr std::array<WordEntry<BarStyle>, 29> kStyleWords = {{
    {"basic", BarStyle::Basic},
    {"h", BarStyle::Horizontal},
    {"hbar", BarStyle::Horizontal},
    {"horizontal", BarStyle::Horizontal},
    {"group", BarStyle::Grouped},
    {"grouped", BarStyle::Grouped},
    {"stack", BarStyle::Stacked},
    {"stacked", BarStyle::Stacked},
    {"rel", BarStyle::Relative},
    {"relative", BarStyle::Relative},
    {"groupstack", BarStyle::GroupedStacked},
    {"grouped_stacked", BarStyle::GroupedStacked},
    {"grouped-stacked", BarStyle::GroupedStacked},
    {"mekko", BarStyle::Marimekko},
    {"mosaic", BarStyle::Marimekko},
    {"marimekko", BarStyle::Marimekko},
    {"icon", BarStyle::Pictogram},
    {"pictogram", BarStyle::Pictogram},
    {"multi", BarStyle::Multicategory},
    {"hierarchical", BarStyle::Multicategory},
    {"multicategory", BarStyle::Multicategory},
    {"neon", BarStyle::Deluxe},
    {"dark", BarStyle::Deluxe},
    {"deluxe", BarStyle::Deluxe},
    {"premium", BarStyle::Deluxe},
    {"prism", BarStyle::Prism},
    {"glass", BarStyle::Prism},
    {"crystal", BarStyle::Prism},
    {"rainbow", BarStyle::Prism},
}};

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

BarStyle bar_parse_variant(std::string_view word) { return lookup_word(kStyleWords, word, BarStyle::Basic); }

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
  return s;
}

std::string bar_render_variant(const BarOptions& o) {
  if (o.theme == 1) return bar_render_deluxe(o, o.orientation);
  if (o.theme == 2) return bar_render_prism(o);
  switch (o.style) {
    case BarStyle::Basic: return bar_render_default(default_input(o, o.orientation));
    case BarStyle::Horizontal: return bar_render_default(default_input(o, 'h'));
    case BarStyle::Grouped: return bar_render_series(series_bar_options_of(o, false));
    case BarStyle::Stacked: return bar_render_series(series_bar_options_of(o, true));
    case BarStyle::Relative: return bar_render_relative(o);
    case BarStyle::GroupedStacked: return bar_render_grouped_stacked(o);
    case BarStyle::Marimekko: return bar_render_marimekko(o);
    case BarStyle::Pictogram: return bar_render_pictogram(o);
    case BarStyle::Multicategory: return bar_render_multicategory(o);
    case BarStyle::Deluxe: return bar_render_deluxe(o, 'v');
    case BarStyle::Prism: return bar_render_prism(o);
  }
  return {};
}

}  // namespace zq::plot
