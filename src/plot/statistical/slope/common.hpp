// The frame every slope renderer draws in: rows in drawing order, the value
// range, the two columns, their headers, side labels and endpoint dots.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/slope/style.hpp"
#include "plot/statistical/slope/options.hpp"

namespace zq::plot {

inline constexpr std::string_view kSlopeRise = "#10B981";
inline constexpr std::string_view kSlopeFall = "#F43F5E";

// The side labels of one column: where each row's label stands (NaN: left
// out, where the column cannot hold them all) and the number it reads.
struct SlopeSide {
  std::vector<double> y;
  std::vector<double> shown;
  std::vector<std::string> tails;  // " (number)" of each row, written when planned
};

// The labels beside both columns, planned before the rows are written: one
// number form for the chart, names cut to 14 bytes (a longer name ends in
// an ellipsis, its whole text in a title) and shortened further to the room
// beside the column, labels moved apart where they would cover each other.
struct SlopeLabels {
  SlopeSide left, right;
  ValueTextForm form;
  double room = 92;  // px from a column's label anchor to 2 px short of the picture's edge
  // Every label drawn fits the room with its name whole (cut to 14 bytes
  // with an ellipsis where longer): no label needs measuring when written.
  bool all_fit = false;
};

struct SlopeLayout {
  std::vector<std::string> labels;  // drawing order
  std::vector<double> left_values;
  std::vector<double> right_values;
  DrawOrder order;                  // the row drawn at i came from order.at(i)
  size_t count = 0;
  double min = 0.0;
  double span = 1e-12;
  bool flat = false;                // one value throughout: the rows stand mid-band
  int32_t top = 56;
  int32_t x_left = 100;
  int32_t x_right = 0;
  int32_t plot_height = 0;
  SlopeLabels side;

  // Pixel row of a value: the largest on top, the smallest at the bottom.
  int32_t y(double v) const;
  // Rise (or no change) green, fall (or NaN) red.
  std::string_view direction_colour(size_t i) const {
    return right_values[i] >= left_values[i] ? kSlopeRise : kSlopeFall;
  }
};

// Rows = min(labels, left, right) in the sort order (by left value); nothing without rows.
std::optional<SlopeLayout> slope_compute_layout(const SlopeOptions& o);
// Plans the side labels of rows whose ends stand at `left` and `right` and
// read those numbers; the columns move in from 100 px (up to 30% of the
// width) where the labels need the room.
void slope_plan_labels(const SlopeOptions& o, SlopeLayout& l, SlopeSide left, SlopeSide right);
// Each row's ends at its values.
void slope_plan_value_labels(const SlopeOptions& o, SlopeLayout& l);
// The side labels' rows as spread_labels places them; rows already at
// least `gap` apart inside [lo, hi] stay where they are without the full pass.
std::vector<double> slope_spread_labels(std::vector<double> wanted, double gap, double lo, double hi);
// One rank per value, 1 for the largest; ties keep their order, NaN ranks last.
std::vector<uint32_t> slope_value_ranks(std::span<const double> values);

void slope_begin_page(std::string& out, const SlopeOptions& o);
void slope_write_headers(std::string& out, const SlopeOptions& o, const SlopeLayout& l);

// `fill` is one of the family's colour texts, never caller text.
void slope_write_dot(std::string& out, int32_t x, int32_t y, std::string_view fill, double radius);
// Both dots of row i and, with show_text, both side labels as planned.
void slope_write_row_ends(std::string& out, const SlopeOptions& o, const SlopeLayout& l, size_t i, int32_t yl,
                          int32_t yr, std::string_view colour, double radius);
// `<tag data-idx="i" data-lbl="label"`: the opening of a row's hover mark.
void slope_open_row_mark(std::string& out, std::string_view tag, const SlopeLayout& l, size_t i);
// A straight connector of row i from the left column to the right one.
void slope_write_row_line(std::string& out, const SlopeLayout& l, size_t i, int32_t yl, int32_t yr,
                          std::string_view colour, std::string_view stroke_width, std::string_view opacity);
// "#rrggbb" of palette entry i (the default palette when empty).
std::string slope_palette_colour(const SlopeOptions& o, size_t i);

// Closes the SVG; the hover cards follow the drawing order.
std::string slope_finish_page(std::string svg, const SlopeOptions& o, const SlopeLayout& l);

// The frame: layout (empty text without rows), the side labels (`plan`
// places them), one reserve (per_row bytes a row, cut side labels included,
// plus the labels and 1024), the opening and, unless `headers` is false, the
// column axes and headers; then the rows.
template <class Plan, class Rows>
std::string render_slope(const SlopeOptions& o, size_t per_row, bool headers, Plan&& plan, Rows&& rows) {
  std::optional<SlopeLayout> l = slope_compute_layout(o);
  if (!l) return {};
  plan(*l);
  std::string out;
  out.reserve(capped_reserve(l->count, per_row, 1024) + total_bytes(l->labels));
  slope_begin_page(out, o);
  if (headers) slope_write_headers(out, o, *l);
  rows(out, *l);
  return slope_finish_page(std::move(out), o, *l);
}
template <class Rows>
std::string render_slope(const SlopeOptions& o, size_t per_row, bool headers, Rows&& rows) {
  return render_slope(o, per_row, headers, [&](SlopeLayout& l) { slope_plan_value_labels(o, l); }, rows);
}

}  // namespace zq::plot
