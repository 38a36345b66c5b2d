/*
 * Works out the plot rectangle of the bar charts and writes the parts they share: ticks, axes,
 * captions, legend and stacked pieces. A BarFrame is filled first, then bar_frame_hold_ticks and
 * the caption fitting may shrink its rectangle, and bar_frame_begin copies the result to the
 * canvas and opens the page. Adjustments to the frame therefore have to come before
 * bar_frame_begin, as later ones don't reach the canvas. The caption and piece writers append to a
 * MarkWriter and take their positions from the caller.
 */
#include "plot/statistical/bar/frame.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/bar/bar_options.hpp"
#include "plot/statistical/bar/style.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

// Sets the texts and the page size; the plot rectangle and ticks keep BarFrame's defaults until
// the caller fills them.
BarFrame bar_frame_titled(std::string_view title, std::string_view x_label, std::string_view y_label, int32_t width,
                          int32_t height) {
  BarFrame f;
  f.title = title;
  f.x_label = x_label;
  f.y_label = y_label;
  f.width = width;
  f.height = height;
  return f;
}

// Each cut is the sum of the margins on both sides. With width 900 and width_cut 80 the plot is
// 820 wide from 56, which leaves 24 on the right. An inset of 10 then moves left to 66 and narrows
// the plot to 800.
BarFrame bar_frame_of(const BarOptions& o, int32_t width_cut, int32_t height_cut, double tick_max) {
  BarFrame f = bar_frame_titled(o.title, o.x_label, o.y_label, o.width, o.height);
  f.left = 56;
  f.top = 42;
  f.plot_width = px_add(o.width, -int64_t{width_cut});
  f.plot_height = px_add(o.height, -int64_t{height_cut});
  f.tick_max = tick_max;
  f.gridlines = o.gridlines;
  // Measured against the rectangle before it is shrunk, so it has to come ahead of the four lines
  // that apply it.
  f.inset = plot_inset(o.view_margin, f.plot_width, f.plot_height);
  f.left = px_add(f.left, f.inset);
  f.top = px_add(f.top, f.inset);
  f.plot_width = px_add(f.plot_width, -2 * int64_t{f.inset});
  f.plot_height = px_add(f.plot_height, -2 * int64_t{f.inset});
  return f;
}

// Undoes the inset on the canvas while the legend is written, so the legend stands where it would
// without a view margin. The rectangle is put back afterwards because later marks are placed by
// it.
void bar_frame_write_legend(ChartCanvas& c, const BarFrame& f, std::span<const SeriesRecord> series,
                            std::span<const uint32_t> palette, std::string_view position) {
  const int32_t left = c.plot_left, top = c.plot_top, width = c.plot_width, height = c.plot_height;
  c.plot_left = px_add(left, -int64_t{f.inset});
  c.plot_top = px_add(top, -int64_t{f.inset});
  c.plot_width = px_add(width, 2 * int64_t{f.inset});
  c.plot_height = px_add(height, 2 * int64_t{f.inset});
  svg_write_legend(c, series_name_views(series), palette, position);
  c.plot_left = left;
  c.plot_top = top;
  c.plot_width = width;
  c.plot_height = height;
}

// Turns the caller's tick range into a proposal of start, span, count and label writer: ticks from
// 0 to 50 are passed as start 0 and span 50. The baseline flag is set for bars of either
// orientation.
ValueAxis bar_value_axis(DataRange data, double tick_min, double tick_max, int32_t count, bool horizontal,
                         double label_room, double extent) {
  ValueAxisRequest q;
  q.data = data;
  q.baseline = true;
  q.proposal = {tick_min, tick_max - tick_min, count, horizontal ? push_x_tick_label : push_y_tick_label};
  q.target_count = 5;
  q.label_room = label_room;
  q.extent_px = extent;
  return value_axis(q);
}

// Widens the left margin until the tick labels fit, and by 20 more if there is a y label. It can't
// narrow the margin, and a kept axis leaves the frame alone. If 82 is needed where left is 56, the
// plot starts 26 further right and is 26 narrower, so its right edge stays put.
void bar_frame_hold_ticks(BarFrame& f, const ValueAxis& axis) {
  if (axis.kept) return;
  const int32_t need = sat_sum(int64_t{axis_margin_for(axis, 4)} + (f.y_label.empty() ? 0 : 20));
  if (need <= f.left) return;
  // Uses the old left edge, so it must run before left is overwritten.
  f.plot_width = px_add(f.plot_width, int64_t{f.left} - need);
  f.left = need;
}

// Assumes equal slots with each caption at its slot's middle: left 56, width 800 and four labels
// give slots of 200 and a first anchor at 156. The max keeps an empty list from dividing by zero.
LabelFit bar_frame_fit_captions(BarFrame& f, LabelList labels, double below) {
  const double slot = static_cast<double>(f.plot_width) / static_cast<double>(std::max<size_t>(labels.size(), 1));
  return bar_frame_fit_captions_at(f, labels, f.left + slot / 2, slot, below);
}

// Fits captions at the caller's own anchors and, if they come out rotated, shortens the plot to
// make room. The 16 is the drop from the plot to the captions; the x label takes 20, or 4 when
// there is none.
LabelFit bar_frame_fit_captions_at(BarFrame& f, LabelList labels, double first_anchor, double pitch, double below) {
  const double title_room = (f.x_label.empty() ? 4 : 20) + below;
  const double foot = static_cast<double>(int64_t{f.height} - f.top - f.plot_height);
  // Captions may use 45 percent of the page height, or the present foot if that is larger: with
  // height 480 and a foot of 58 the limit is 216 - 16 - 4 = 196.
  const LabelFit fit = fit_labels(labels, labels_below(labels.size(), first_anchor, pitch, f.width,
                                                      std::max(0.45 * f.height, foot) - 16 - title_room, 10));
  if (fit.rotated) {
    // Rounded up so that no part of a pixel is lost. A used room of 70 needs 90; with height 480
    // and top 42 the plot may be 348 high, and the min keeps a plot that is already shorter.
    const int32_t need = sat_i32(std::ceil(16 + fit.used_room + title_room));
    f.plot_height = std::min(f.plot_height, px_add(f.height, -(int64_t{f.top} + need)));
  }
  return fit;
}

// Follows the decision made earlier for the whole row: kept labels are written plainly, labels the
// fit dropped are skipped, and the rest are written as fitted. The index must be the label's place
// in the list that was fitted.
void write_fitted_caption(MarkWriter& w, const LabelFit& fit, size_t i, int32_t x, int32_t y, std::string_view label,
                          std::optional<size_t> slot) {
  if (fit.kept) {
    write_category_caption(w, x, y, label, slot);
    return;
  }
  if (!fit.draws(i)) return;
  const TextLook look(style_record().category.font, page_ink(kBarCaptionInk));
  const std::string style = slot ? bar_slot_style(*slot, look) : std::string(std::string_view(look));
  write_fitted_label(w, fit, i, label, {static_cast<double>(x), static_cast<double>(y)}, "middle", style);
}

// Writes the label whole if its estimated width fits, otherwise a shortened one with the full text
// in a title element, which browsers show on hover.
void write_caption_within(MarkWriter& w, int32_t x, int32_t y, std::string_view label, double max_width,
                          std::optional<size_t> slot, bool keep_end) {
  if (text_width_estimate(label, 10) <= max_width) {
    write_category_caption(w, x, y, label, slot);
    return;
  }
  w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" text-anchor=\"middle\"");
  if (slot) w.lit(" data-slot=\"").u64(*slot).lit("\"");
  put_raw_text(w, TextLook(style_record().category.font, page_ink(kBarCaptionInk)).spaced());
  w.lit(">");
  LabelFit cut;
  // The same size 10 as in the width estimate above; with another size the cut would not match the
  // test that led here.
  cut.font_size = 10;
  cut.keep_end = keep_end;
  w.xml(cut.shortened(label, max_width)).lit("<title>").xml(label).lit("</title></text>");
}

// Right-aligned, ending 6 pixels left of the plot. The baseline is 3 below the bar's centre, since
// SVG places text by its baseline. The full label is added as a title only when it was cut.
void write_lying_caption(MarkWriter& w, const TextLook& look, int32_t plot_left, int32_t cy, size_t i,
                         std::string_view label, double max_width) {
  const std::string shown = shorten_to_width(label, max_width, 10);
  w.lit("<text x=\"").i32(px_add(plot_left, -6)).lit("\" y=\"").i32(px_add(cy, 3));
  w.lit("\" text-anchor=\"end\" data-slot=\"").u64(i).lit("\"");
  put_raw_text(w, look.spaced());
  w.lit(">").xml(shown);
  if (shown != label) w.lit("<title>").xml(label).lit("</title>");
  w.lit("</text>");
}

// One view per series in the same order, with empty names kept, so an index into the result is
// also a series index. The views copy no text, so the names must outlive them.
std::vector<std::string_view> series_name_views(std::span<const SeriesRecord> series) {
  std::vector<std::string_view> names;
  names.reserve(series.size());
  for (const SeriesRecord& s : series) names.push_back(s.name);
  return names;
}

void write_stack_piece(MarkWriter& w, size_t series, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t corner_radius, uint32_t colour) {
  open_series_rect(w, series).lit("x=\"").i32(x).lit("\" y=\"").i32(y);
  w.lit("\" width=\"").i32(width).lit("\" height=\"").i32(height);
  // Each literal closes the quote of the attribute before it, so the optional rx can be left out
  // without breaking the tag.
  if (corner_radius > 0) w.lit("\" rx=\"").i32(corner_radius);
  w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"0.5\"/>");
}

// Leaves the tag open after a trailing space: the caller goes on with the geometry and has to
// close it.
MarkWriter& open_piece_rect(MarkWriter& w, size_t series, const PieceFacts& f) {
  w.lit("<rect data-idx=\"");
  w.end(put_u64(w.begin(24), f.idx));
  w.lit("\" data-series=\"").i32(legend_series_index(series)).lit("\" data-slot=\"");
  w.end(put_u64(w.begin(24), f.slot));
  w.lit("\" data-v=\"");
  push_data_value(w.out(), f.value);
  // The dash as a character reference keeps the page ASCII (and the str
  // Python makes of it compact); its value is the same.
  w.lit("\" data-lbl=\"").xml(f.series_name).lit(" &#8212; ").xml(f.category).lit("\" ");
  // A negative stack means the piece belongs to none, and the attribute is left out.
  if (f.stack >= 0) w.lit("data-stack=\"").i32(sat_i32(static_cast<double>(f.stack))).lit("\" ");
  return w;
}

// Draws the same rect as the overload without facts, but with the piece's value, label and slot
// attached.
void write_stack_piece(MarkWriter& w, size_t series, const PieceFacts& facts, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t corner_radius, uint32_t colour) {
  open_piece_rect(w, series, facts).lit("x=\"").i32(x).lit("\" y=\"").i32(y);
  w.lit("\" width=\"").i32(width).lit("\" height=\"").i32(height);
  if (corner_radius > 0) w.lit("\" rx=\"").i32(corner_radius);
  w.lit("\" fill=\"#").hex6(colour).lit("\" stroke=\"#fff\" stroke-width=\"0.5\"/>");
}

// Writes the label at full length; callers that need it to fit use write_fitted_caption or
// write_caption_within.
void write_category_caption(MarkWriter& w, int32_t x, int32_t y, std::string_view label, std::optional<size_t> slot) {
  w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(y).lit("\" text-anchor=\"middle\"");
  if (slot) w.lit(" data-slot=\"").u64(*slot).lit("\"");
  put_raw_text(w, TextLook(style_record().category.font, page_ink(kBarCaptionInk)).spaced());
  w.lit(">");
  w.xml(label).lit("</text>");
}

// The rectangle goes onto the canvas first because the tick and zero line writers read it from
// there. Ticks and grid lines are written here, ahead of the caller's bars, and so lie beneath
// them.
void bar_frame_begin(ChartCanvas& c, const BarFrame& f, size_t reserve) {
  c.width = f.width;
  c.height = f.height;
  c.plot_left = f.left;
  c.plot_top = f.top;
  c.plot_width = f.plot_width;
  c.plot_height = f.plot_height;
  canvas_begin(c, f.title, reserve);
  svg_open_with_plot_area(c.out, f.width, f.height, f.left, f.top, f.plot_width, f.plot_height);
  const int32_t mid = px_add(f.left, f.plot_width / 2);
  svg_write_title(c.out, f.title, mid, 26, c.width);
  // A ValueAxis set on the frame takes precedence; without one, the ticks come from tick_count,
  // tick_min and tick_max.
  if (f.axis && f.value_axis_horizontal) svg_write_x_ticks(c, *f.axis, f.gridlines);
  else if (f.axis) svg_write_y_ticks(c, *f.axis, f.gridlines);
  else if (f.value_axis_horizontal) svg_write_x_ticks(c, f.tick_count, f.tick_min, f.tick_max, f.gridlines);
  else svg_write_y_ticks(c, f.tick_count, f.tick_min, f.tick_max, f.gridlines);
  svg_write_axes(c.out, f.left, f.top, f.plot_width, f.plot_height);
  // Needs the axis to find where zero falls, so a frame with plain ticks gets no zero line even if
  // it asks for one.
  if (f.axis && f.zero_line) svg_write_zero_line(c, *f.axis, f.value_axis_horizontal);
  svg_write_x_label(c.out, f.x_label, mid, px_add(f.height, -4));
  svg_write_y_label(c.out, f.y_label, 14, f.top, f.plot_height);
}

}  // namespace zq::plot
