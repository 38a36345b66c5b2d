// The options records of the bar family. Both are views: the command owns the
// texts and lists for the length of one render call.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "html/hover.hpp"
#include "plot/statistical/common/series.hpp"

namespace zq::plot {

// Style indices of `bar_parse_variant`.
enum class BarStyle : uint8_t {
  Basic = 0,
  Horizontal,
  Grouped,
  Stacked,
  Relative,
  GroupedStacked,
  Marimekko,
  Pictogram,
  Multicategory,
  Deluxe,
  Prism,
};

// What `build_bar` hands to the style dispatcher; each renderer reads its own fields.
struct BarOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::string_view legend_position = "right";
  // What a Chart method asks of the styles that draw it: the share of each
  // slot left empty (negative: as drawn) and the room taken from every side
  // of the plot.
  double view_gap = -1;
  int32_t view_margin = 0;
  // A Chart method's order of the slots, for the styles that draw no
  // `sort_order` of their own; empty: as given.
  std::string_view view_order;
  // Bars a Chart method laid across, for a style that draws its own
  // horizontal form.
  bool view_flipped = false;
  // The place each slot's category had as given, where the slots were
  // reordered for `view_order` (empty: as given): a category keeps its colour.
  std::span<const size_t> given_place;
  size_t colour_place(size_t slot) const { return slot < given_place.size() ? given_place[slot] : slot; }
  std::span<const html::HoverItem> hover_items;
  std::span<const uint32_t> palette;  // empty: each renderer's default palette
  std::span<const std::string> labels;
  std::span<const double> values;
  std::span<const std::string> color_groups;
  std::span<const std::string> category_labels;
  std::span<const SeriesRecord> series;
  std::span<const std::string> offset_groups;
  std::span<const double> widths;
  std::span<const std::string> super_categories;
  std::string_view unit_description;
  double units_per_icon = 1.0;
  double bar_gap = 0.2;
  double bargroup_gap = 0.1;
  int32_t width = 900;
  int32_t height = 480;
  uint32_t color_hex = 0;  // 0: no single colour
  int32_t icon_size = 24;
  int32_t max_icons_per_column = 10;
  int32_t corner_radius = 0;
  char orientation = 'v';  // 'h' or 'v'
  BarStyle style = BarStyle::Basic;
  uint8_t theme = 0;  // parse_theme_name's id
  bool gridlines = false;
  bool show_values = false;
};

// Grouped (side by side) or stacked (piled) bars of several series over one
// list of categories.
struct SeriesBarOptions {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  std::string_view sort_order = "none";
  std::span<const html::HoverItem> hover_items;
  std::span<const std::string> labels;
  std::span<const SeriesRecord> series;
  std::span<const uint32_t> palette;
  int32_t width = 1100;
  int32_t height = 480;
  uint32_t min_label_length = 16;  // shortest bar, in pixels, that gets a value label
  char orientation = 'v';          // 'h': categories down the left, bars to the right
  bool gridlines = false;
  bool stacked = false;
  bool show_values = false;
  // What a Chart method asks: the share of each slot left empty (negative:
  // as drawn) and the room taken from every side of the plot.
  double gap = -1;
  int32_t margin = 0;
};

}  // namespace zq::plot
