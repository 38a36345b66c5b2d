// What every lollipop renderer shares: the items in drawing order with their
// colour groups, the canvas opening, the hover attributes, heads and
// category labels, the item colours and the page.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/default/common.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/orientation.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/lollipop/style.hpp"
#include "plot/statistical/lollipop/options.hpp"

namespace zq::plot {

struct LollipopItems {
  std::vector<std::string_view> labels;  // drawing order, n entries each
  std::vector<double> values;
  std::vector<std::string_view> groups;  // empty when the colour groups do not apply
  // Position of each item's group among the distinct groups in order of first
  // appearance (n entries when groups apply), and those distinct names.
  std::vector<size_t> group_of;
  std::vector<std::string_view> group_names;
  DrawOrder order;  // the item drawn at i came from order.at(i)
  size_t count = 0;
  size_t first_index = 0;  // data-idx of item 0 (a later series starts past the earlier ones)
  double min = 0.0;  // NaN skipped: +inf / -inf when every value is NaN
  double max = 0.0;
  // Value texts and data-y: two decimals while every value reads in them.
  ValueTextForm form;
};

struct LollipopCanvas {
  std::string out;
  int32_t left = 0, top = 0, width = 0, height = 0;  // the plot area
};

// The px a Chart margin takes from every side of a plot inside the given
// margins (none where the plot would not keep a width and a height).
int32_t lollipop_inset(const LollipopOptions& o, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Items = min(labels, values) in the sort order; nothing without items.
std::optional<LollipopItems> lollipop_apply_sort(const LollipopOptions& o);
// The opening with the plot area inside the given margins (and a Chart
// margin inside those), and the title;
// `reserve` bytes (from capped_reserve) beyond the fixed 4096. The plot area
// is written for the page script, which refits a vertical value axis to the
// series left shown; a layout it does not fit leaves it out (`rescaled` false).
LollipopCanvas lollipop_open_svg(const LollipopOptions& o, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 size_t reserve, bool rescaled = true);
// ` data-idx="i" data-y="value" data-lbl="label"`.
void lollipop_write_hover_attrs(MarkWriter& w, const LollipopItems& items, size_t i);
// Item i's pin, standing or lying: its stem along the value axis from
// `from` to `to` at `across` (`<line{hover} x1.. stroke="#.." stroke-width="`
// then `stem_rest`, the width and the tag's end as the style writes them),
// and its head of radius r at `to` (`<circle{hover} cx cy r fill/>`).
void lollipop_write_pin(MarkWriter& w, const LollipopItems& items, size_t i, Orientation o, int32_t across,
                        int32_t from, int32_t to, std::string_view stem_rest, int32_t r, uint32_t colour);
// Px that slanted column labels hang below the family's baseline.
inline constexpr double kRotatedDrop = 4;

// The category labels under columns `band` px wide from `left`: every
// step-th item's (one in ceil(n / 14)), cut to 12 bytes while those fit side
// by side, else fitted by the kit (thinned further, slanted or shortened
// with an ellipsis and a title). `bottom` is the margin under the plot that
// holds them: 52, or more for slanted labels.
struct ColumnLabels {
  size_t step = 1;
  LabelFit fit;
  int32_t bottom = 52;
  TextLook look{kLollipopColumnText};  // made once a page
  bool draws(size_t i) const { return i % step == 0 && fit.draws(i / step); }
  // Item i's label centred under x, its baseline at y.
  void write(MarkWriter& w, size_t i, std::string_view label, int32_t x, int32_t y) const;
};
ColumnLabels fit_column_labels(const LollipopOptions& o, const LollipopItems& items, int32_t left, int32_t right);
// color_hex without a palette; else the palette by group, or by index.
uint32_t lollipop_item_color(const LollipopOptions& o, const LollipopItems& items, size_t i);
// "</svg>" and the page, its hover cards in drawing order.
std::string lollipop_finish_page(std::string svg, const LollipopOptions& o, const LollipopItems& items);
std::string lollipop_finish_page(std::string svg, const LollipopOptions& o, const DrawOrder& order, size_t count);

// One label every ceil(n / 14) items.
inline size_t lollipop_label_step(size_t n) { return n / 14 + (n % 14 != 0) + (n == 0); }

// The scale of the vertical styles: the family's `lo` to `lo + span` in
// fifths while those ticks tell the truth about the items, else the kit's
// general axis (zero included on a `baseline` axis), its texts ending 4 px
// left of a `left` px margin.
ValueAxis lollipop_scale(const LollipopItems& items, double lo, double span, bool baseline, int32_t left);
// The left margin that the scale's tick texts need (`left` while the ticks
// are the family's).
int32_t lollipop_left_margin(const ValueAxis& scale, int32_t left);

// The value axis of the vertical styles over the plot height: the optional
// gridlines, the y title at x 12 and the tick labels.
struct LollipopAxis {
  int32_t left, top, width, height;
  ValueAxis scale;
  int32_t bottom() const { return sat_sum(int64_t{top} + height); }
  int32_t y(double v) const;  // NaN on the bottom edge
};
void lollipop_write_value_axis(std::string& out, const LollipopOptions& o, const LollipopAxis& axis);

// The basic frame (basic and highlight styles): the canvas opened with
// margins 56, 42, 20, 52 (left and bottom wider where the tick texts or the
// labels need it), the scale from min(min, 0) to max(max, 0), at least one
// unit high, its value axis and the axis lines.
struct ColumnFrame {
  LollipopCanvas canvas;
  LollipopAxis axis;
  ColumnLabels labels;
  int32_t zero_y;
  double band;
  int32_t cx(size_t i) const;
};
ColumnFrame lollipop_column_frame(const LollipopOptions& o, const LollipopItems& items, size_t reserve);

// Left edge plus the truncated centre of slot i of width `band`.
inline int32_t slot_centre(int32_t start, double band, size_t i) {
  return sat_sum(int64_t{start} + sat_i32(static_cast<double>(i) * band + band / 2));
}

}  // namespace zq::plot
