// The chart options record `All`: the typed form of the one flat JSON object
// that every chart command receives (built from a call's keyword arguments).
//
// Every field but `title` is optional: absent until a member fills it, and
// absent again when the member's value is null (a yes/no option thus has
// three states). The families supply their own defaults.
//
// Reading (read_chart_options) is all or nothing. Keys match exactly; keys
// outside the record are skipped after a syntax check; a field given twice
// fails with "duplicate field `x`" (x, y, z named by their own name also when
// written x_values, y_values, z_values, and also when the first value was
// null); integer options take integers within range and numbers with an
// integral value (900.0, 9e2); lists refuse null elements except `images`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/commands/charts/options/annotation.hpp"

namespace zq::charts {

// Value kinds of the options fields and the type each is stored as.
enum class OptionKind : uint8_t {
  Text, Flag, Number, I32, U32, U8, Count, NumberList, TextList, OptTextList,
  U32List, I32List, NumberMatrix, TextCube, AnnotationList
};

template <OptionKind K> struct OptionType;
template <> struct OptionType<OptionKind::Text> { using type = std::string; };
template <> struct OptionType<OptionKind::Flag> { using type = bool; };
template <> struct OptionType<OptionKind::Number> { using type = double; };
template <> struct OptionType<OptionKind::I32> { using type = int32_t; };
template <> struct OptionType<OptionKind::U32> { using type = uint32_t; };
template <> struct OptionType<OptionKind::U8> { using type = uint8_t; };
template <> struct OptionType<OptionKind::Count> { using type = uint64_t; };
template <> struct OptionType<OptionKind::NumberList> { using type = std::vector<double>; };
template <> struct OptionType<OptionKind::TextList> { using type = std::vector<std::string>; };
template <> struct OptionType<OptionKind::OptTextList> { using type = std::vector<std::optional<std::string>>; };
template <> struct OptionType<OptionKind::U32List> { using type = std::vector<uint32_t>; };
template <> struct OptionType<OptionKind::I32List> { using type = std::vector<int32_t>; };
template <> struct OptionType<OptionKind::NumberMatrix> { using type = std::vector<std::vector<double>>; };
template <> struct OptionType<OptionKind::TextCube> { using type = std::vector<std::vector<std::vector<std::string>>>; };
template <> struct OptionType<OptionKind::AnnotationList> { using type = std::vector<Annotation>; };
template <OptionKind K> using Opt = std::optional<typename OptionType<K>::type>;

// The data group: X(field, key, alias or "", kind), in record order.
#define ZQ_CHART_DATA_FIELDS(X) \
  X(labels, "labels", "", TextList) \
  X(values, "values", "", NumberList) \
  X(x_values, "x", "x_values", NumberList) \
  X(y_values, "y", "y_values", NumberList) \
  X(z_values, "z", "z_values", NumberList) \
  X(x_labels, "x_labels", "", TextList) \
  X(series, "series", "", NumberMatrix) \
  X(matrix, "matrix", "", NumberMatrix) \
  X(parents, "parents", "", TextList) \
  X(categories, "categories", "", TextList) \
  X(open, "open", "", NumberList) \
  X(high, "high", "", NumberList) \
  X(low, "low", "", NumberList) \
  X(close, "close", "", NumberList) \
  X(sizes, "sizes", "", NumberList) \
  X(overlay, "overlay", "", NumberList) \
  X(left, "left", "", NumberList) \
  X(right, "right", "", NumberList) \
  X(start, "start", "", NumberList) \
  X(end, "end", "", NumberList) \
  X(size, "size", "", NumberList) \
  X(charts, "charts", "", TextList) \
  X(value, "value", "", Number) \
  X(lats, "lats", "", NumberList) \
  X(lons, "lons", "", NumberList) \
  X(axes, "axes", "", TextList) \
  X(words, "words", "", TextList) \
  X(frequencies, "frequencies", "", NumberList) \
  X(data, "data", "", NumberMatrix)

// The style group: X(field, kind), the key being the field's name.
#define ZQ_CHART_STYLE_FIELDS(X) \
  X(width, I32) \
  X(height, I32) \
  X(x_label, Text) \
  X(y_label, Text) \
  X(z_label, Text) \
  X(gridlines, Flag) \
  X(sort_order, Text) \
  X(hover_json, Text) \
  X(legend_position, Text) \
  X(palette, U32List) \
  X(background, Text) \
  X(bg_color, Text) \
  X(no_x_axis, Flag) \
  X(no_y_axis, Flag) \
  X(color_hex, U32) \
  X(orientation, Text) \
  X(orientation_option, U8) \
  X(show_text, Flag) \
  X(color_groups, TextList) \
  X(show_points, Flag) \
  X(show_regression, Flag) \
  X(regression_type, Text) \
  X(bins, I32) \
  X(show_counts, Flag) \
  X(overlay_color_hex, U32) \
  X(show_values, Flag) \
  X(color_low, U32) \
  X(color_mid, U32) \
  X(color_high, U32) \
  X(col_labels, TextList) \
  X(show_pct, Flag) \
  X(inner_radius_ratio, Number) \
  X(left_label, Text) \
  X(right_label, Text) \
  X(stacked, Flag) \
  X(series_names, TextList) \
  X(targets, NumberList) \
  X(max_vals, NumberList) \
  X(ranges, NumberList) \
  X(comparisons, NumberList) \
  X(comparison, Number) \
  X(color_values, NumberList) \
  X(color_labels, TextList) \
  X(filled, Flag) \
  X(fill_opacity, I32) \
  X(bandwidth, Number) \
  X(overlap, Number) \
  X(min_font, Number) \
  X(max_font, Number) \
  X(min_val, Number) \
  X(max_val, Number) \
  X(label, Text) \
  X(series_name_start, Text) \
  X(series_name_end, Text) \
  X(point_labels, TextList) \
  X(interval_ms, U32) \
  X(cols, Count) \
  X(gap, I32) \
  X(cell_height, I32) \
  X(eps, Number) \
  X(min_samples, Count) \
  X(k, Count) \
  X(max_iter, Count) \
  X(normalize, Flag) \
  X(images, OptTextList) \
  X(descriptions, TextCube) \
  X(variant, Text) \
  X(offset_groups, TextList) \
  X(widths, NumberList) \
  X(super_categories, TextList) \
  X(icon_size, I32) \
  X(max_icons_per_column, I32) \
  X(units_per_icon, Number) \
  X(unit_description, Text) \
  X(corner_radius, I32) \
  X(bar_gap, Number) \
  X(bargroup_gap, Number) \
  X(line_shape, Text) \
  X(step_shape, Text) \
  X(spline_tension, Number) \
  X(dash_pattern, Text) \
  X(stroke_width, Number) \
  X(marker_size, I32) \
  X(gap_threshold, Number) \
  X(spark_cols, Count) \
  X(spark_cell_w, I32) \
  X(spark_cell_h, I32) \
  X(stack_fill, Flag) \
  X(fill_opacity_f, Number) \
  X(min_size, Number) \
  X(max_size, Number) \
  X(point_size, Number) \
  X(symbol, Text) \
  X(symbols, TextList) \
  X(pull, NumberList) \
  X(subplot_titles, TextList) \
  X(subplot_cols, Count) \
  X(proportional, Flag) \
  X(min_label_frac, Number) \
  X(center_text, Text) \
  X(center_subtext, Text) \
  X(secondary_values, NumberList) \
  X(secondary_labels, TextList) \
  X(pattern, Text) \
  X(notch, Flag) \
  X(jitter, Number) \
  X(boxen_depth, Count) \
  X(violin_overlay, Flag) \
  X(fill_opacity_real, Number) \
  X(box_stroke_width, Number) \
  X(colorscale, Text) \
  X(colorbar_position, Text) \
  X(origin_lower, Flag) \
  X(show_box, Flag) \
  X(show_mean, Flag) \
  X(highlight_index, I32) \
  X(color_axis, I32) \
  X(category_indices, I32List) \
  X(annotations, AnnotationList) \
  X(shape, Text) \
  X(mask, I32List) \
  X(mask_width, I32) \
  X(mask_height, I32) \
  X(points_x, NumberList) \
  X(points_y, NumberList) \
  X(cluster_labels, TextList) \
  X(edges_i, I32List) \
  X(edges_j, I32List) \
  X(edges_w, NumberList) \
  X(theme, Text)

struct ChartDataFields {
#define ZQ_X(field, key, alias, kind) Opt<OptionKind::kind> field;
  ZQ_CHART_DATA_FIELDS(ZQ_X)
#undef ZQ_X
};

struct ChartStyleFields {
#define ZQ_X(field, kind) Opt<OptionKind::kind> field;
  ZQ_CHART_STYLE_FIELDS(ZQ_X)
#undef ZQ_X
};

// What Chart methods ask of a chart a builder made, for its family's renderer
// to draw when the page is drawn again (never read from an options text):
// the slots' order, bars laid across, the share of each slot left empty and
// the room taken from every side of the plot.
struct ChartView {
  std::string sort_order;         // "asc", "desc", "alpha", "alpha_desc"; empty: as the options say
  bool flipped = false;           // vertical bars laid across
  std::optional<double> bar_gap;  // 0 to 0.95; absent: as drawn
  int32_t margin = 0;             // px inside the plot's area on every side; 0: none
  bool operator==(const ChartView&) const = default;
};

struct All {
  std::string title;
  ChartDataFields data;
  ChartStyleFields style;
  ChartView view;
};

// The changes of a chart's view that a family's renderer draws from
// `All::view` under these options (bits: the order, bars laid across, the
// gap, the margin); a Chart method asks for the others through the page's
// script.
inline constexpr uint8_t kDrawsOrder = 1, kDrawsFlip = 2, kDrawsGap = 4, kDrawsMargin = 8;
using ViewDraws = uint8_t (*)(const All& options);
// The families whose renderers draw every change of the view, and those
// (plots of lines, areas and points) that draw only the margin: neither an
// order, nor bars laid across, nor a gap means anything to them.
inline uint8_t draws_whole_view(const All&) { return kDrawsOrder | kDrawsFlip | kDrawsGap | kDrawsMargin; }
inline uint8_t draws_margin_view(const All&) { return kDrawsMargin; }

inline constexpr size_t kChartDataFieldCount = 29;
inline constexpr size_t kChartStyleFieldCount = 130;

// Key matchers: the field a key names, or the field count when none
// (x_values and x both give the index of x; "title" is on neither list).
size_t chart_data_field_index(std::string_view key);
size_t chart_style_field_index(std::string_view key);
// A field's own name (x, y, z for the aliased fields).
std::string_view chart_data_field_name(size_t index);
std::string_view chart_style_field_name(size_t index);
// The kind of the field a key names (data or style), in one look-up; false
// for a key outside the record.
bool chart_field_kind(std::string_view key, OptionKind& kind);
// A field's kind (index below the field count).
OptionKind chart_data_field_kind(size_t index);
OptionKind chart_style_field_kind(size_t index);

// The outcome of a read: the record, or the reader's message. Conversion
// failures name the option, as in
//   "invalid type: null, expected f64 in option `values`".
struct ChartOptionsRead {
  All options;        // every option absent and an empty title on failure
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

ChartOptionsRead read_chart_options(std::string_view text);

// Where a command reports an unreadable options text. Commands called from
// C hosts or with JSON text pass none and draw with their defaults; the
// Python chart builders pass one and raise ValueError with the message.
// For families whose rule leaves missing numbers (None, NaN) out of their
// statistics and marks (histogram bins, box and violin groups); an infinity
// is refused at its place all the same.
inline bool leaves_missing_out(const All&) { return true; }

// The place of a missing number (a null) in a number option: element
// `index`, or element `column` of row `index` in a table of rows. `key` is
// the member's name as written.
struct MissingNumber {
  std::string key;
  size_t index = 0;
  std::optional<size_t> column;
};

struct OptionsDiagnostics {
  std::optional<std::string> error;
  // Python builders read a null inside a number list as a missing number
  // (NaN) and keep the first one's place, so that the family decides
  // whether it draws gaps or the builder names the place.
  bool nulls_as_missing = false;
  std::optional<MissingNumber> missing;
  // Why the command drew nothing, when it knows better than its family's
  // usual needs (one point for a line, two axes for a radar, ...).
  std::optional<std::string> nothing_to_draw;
};

// The options of a chart command: the record read from `text`, or on
// failure the record with every option absent (and the message in `diag`).
All chart_options_from_json(std::string_view text, OptionsDiagnostics* diag = nullptr);

}  // namespace zq::charts
