// The frame every axis-drawing bar style starts with: page head, SVG root
// with its plot area, title, value ticks, axes and axis titles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/series.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

struct BarFrame {
  std::string_view title;
  std::string_view x_label;
  std::string_view y_label;
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  int32_t tick_count = 6;
  double tick_min = 0.0;
  double tick_max = 1.0;
  bool gridlines = false;
  bool value_axis_horizontal = false;  // ticks along the x axis instead of the y axis
  // When set, the ticks of this axis (a kept one writes the tick_count
  // ticks' bytes) and, for a general axis across 0, the zero line.
  const ValueAxis* axis = nullptr;
  bool zero_line = true;  // false: the style draws its own
  int32_t inset = 0;      // px a Chart margin took from every side of the plot
};

// The value axis of a bar style: its own `count` ticks from `tick_min` to
// `tick_max` (y or x tick texts) while they tell the truth about `data`,
// else the general axis over the data and 0. `label_room` is the widest
// tick text the layout holds; `extent` the axis length in pixels when the
// texts stand side by side (a horizontal value axis).
ValueAxis bar_value_axis(DataRange data, double tick_min, double tick_max, int32_t count, bool horizontal,
                         double label_room, double extent = 0.0);

// Widens the left margin (narrowing the plot) where the texts of a general
// value axis on the left need more than the frame's 4 px gap gives them.
void bar_frame_hold_ticks(BarFrame& frame, const ValueAxis& axis);

// The category captions (font 10) centred under equal slots across the
// plot, as drawn at the foot + 16: kept while the whole texts fit, else
// thinned, shortened or slanted, in which case the plot's foot rises to
// make room for them and for `below` px under them above the x title.
LabelFit bar_frame_fit_captions(BarFrame& frame, LabelList labels, double below = 0.0);
// The same for captions centred at anchors `pitch` px apart at least, the
// first at `first_anchor` (columns of unequal widths: their narrowest gap).
LabelFit bar_frame_fit_captions_at(BarFrame& frame, LabelList labels, double first_anchor, double pitch,
                                   double below = 0.0);

// write_category_caption as the fit draws caption i (the same bytes when kept),
// tied to its slot when one is given.
void write_fitted_caption(MarkWriter& w, const LabelFit& fit, size_t i, int32_t x, int32_t y, std::string_view label,
                          std::optional<size_t> slot = {});

// write_category_caption, the label shortened with an ellipsis (its whole
// text in a <title>) when it is wider than `max_width`: its start kept, or
// its end where that is what tells the captions apart
// (cut_within_own_widths).
void write_caption_within(MarkWriter& w, int32_t x, int32_t y, std::string_view label, double max_width,
                          std::optional<size_t> slot = {}, bool keep_end = false);

// The caption of category i on a chart laid across: ending 6 px left of the
// plot at `plot_left`, on the line through its slot's middle `cy`, shortened
// to `max_width` (its whole text in a <title>) and tied to its slot.
void write_lying_caption(MarkWriter& w, const TextLook& look, int32_t plot_left, int32_t cy, size_t i,
                         std::string_view label, double max_width);

struct BarOptions;

// A frame with its texts and picture size; the caller sets the plot area.
BarFrame bar_frame_titled(std::string_view title, std::string_view x_label, std::string_view y_label, int32_t width,
                          int32_t height);

// The frame of the styles drawn on `options` at left 56, top 42: the plot is
// `width_cut` narrower and `height_cut` lower than the picture, and drawn
// the options' view margin inside that on every side.
BarFrame bar_frame_of(const BarOptions& options, int32_t width_cut, int32_t height_cut, double tick_max);

// The series' legend at `position` beside the plot as the frame drew it
// before a margin (the legend keeps its place when the plot draws in).
void bar_frame_write_legend(ChartCanvas& canvas, const BarFrame& frame, std::span<const SeriesRecord> series,
                            std::span<const uint32_t> palette, std::string_view position);

// Takes the page id, reserves `reserve` bytes and writes the frame: title at
// (left + plot width / 2, 26), x title at (the same x, height - 4), y title at
// x 14 over the plot height.
void bar_frame_begin(ChartCanvas& canvas, const BarFrame& frame, size_t reserve);

// The series names, for the legend.
std::vector<std::string_view> series_name_views(std::span<const SeriesRecord> series);

// "<rect data-series="{s}" ": the opening of a mark that the legend entry
// of series s toggles.
inline MarkWriter& open_series_rect(MarkWriter& w, size_t s) {
  return w.lit("<rect data-series=\"").i32(legend_series_index(s)).lit("\" ");
}

// "<rect data-series x y width height[ rx] fill stroke="#fff"
// stroke-width="0.5"/>", the rx only for a positive corner radius: the piece
// of series s in a stacked bar.
void write_stack_piece(MarkWriter& w, size_t series, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t corner_radius, uint32_t colour);

// What a piece tells its card and the re-layout: its own index, its slot,
// its value and its name ("series — category").
struct PieceFacts {
  size_t idx = 0;
  size_t slot = 0;
  double value = 0.0;
  std::string_view series_name;
  std::string_view category;
  int64_t stack = -1;  // its stack within the slot (grouped stacks), or none
};
// "<rect data-idx data-series data-slot data-v data-lbl " then what
// write_stack_piece writes after its data-series.
void write_stack_piece(MarkWriter& w, size_t series, const PieceFacts& facts, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t corner_radius, uint32_t colour);
// The opening "<rect data-idx data-series data-slot data-v data-lbl " alone.
MarkWriter& open_piece_rect(MarkWriter& w, size_t series, const PieceFacts& facts);

// The caption under a category: centred at (x, y), the label escaped whole,
// tied to its slot when one is given.
void write_category_caption(MarkWriter& w, int32_t x, int32_t y, std::string_view label,
                            std::optional<size_t> slot = {});

// Plain pixel arithmetic in 64 bits, clamped to the 32-bit range.
inline int32_t px_add(int32_t a, int64_t b) { return sat_sum(int64_t{a} + b); }

}  // namespace zq::plot
