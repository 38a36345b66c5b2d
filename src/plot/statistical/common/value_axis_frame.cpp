/*
 * Lays out and writes the frame of a chart with a horizontal value axis, plus the row labels to
 * its left. The caller builds the axis first, because the frame reads it through a pointer that
 * must not be null, then draws rows on the returned canvas, which carries the plot rectangle.
 * Labels are fitted once as a set, and each row is then written from that shared fit.
 */
#include "plot/statistical/common/value_axis_frame.hpp"

#include <algorithm>

#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

ValueAxis value_axis_frame_axis(DataRange data, bool baseline, double min, double max, int32_t width) {
  ValueAxisRequest q;
  q.data = data;
  q.baseline = baseline && !narrow_far_from_zero(data);
  q.proposal = {min, max - min, 6, push_x_tick_label};
  q.suffix_from_1e4 = true;
  // Centred texts at the axis' ends have half their width beside the plot.
  q.label_room = 2.0 * std::min(kValueAxisFrameLeft, kValueAxisFrameRight);
  // A chart 100 px wide has a plot width of -52, so the axis is given 0.
  q.extent_px = std::max(value_axis_frame_plot_width(width), 0);
  return value_axis(q);
}

ChartCanvas begin_value_axis_frame(const ValueAxisFrame& f) {
  ChartCanvas c;
  canvas_begin(c, f.title, capped_reserve(f.rows, f.row_bytes, 16048) + f.text_bytes);
  c.width = f.width;
  c.height = f.height;
  c.plot_left = sat_sum(int64_t{kValueAxisFrameLeft} + f.inset);
  c.plot_top = sat_sum(int64_t{kValueAxisFrameTop} + f.inset);
  // The inset comes off both sides: width 640 with inset 10 gives 640 - 152 - 20 = 468, starting
  // at x 142 and centred at 376.
  c.plot_width = sat_sum(int64_t{value_axis_frame_plot_width(f.width)} - 2 * int64_t{f.inset});
  c.plot_height = sat_sum(int64_t{value_axis_frame_plot_height(f.height)} - 2 * int64_t{f.inset});
  svg_open_with_plot_area(c.out, c.width, c.height, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  const int32_t centre = sat_sum(int64_t{c.plot_left} + c.plot_width / 2);
  svg_write_title(c.out, f.title, centre, 26, c.width);
  svg_write_x_ticks(c, *f.axis, f.gridlines);
  // Drawn after the ticks, so the axis lines lie on top of them.
  svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  svg_write_x_label(c.out, f.x_label, centre, sat_sum(int64_t{f.height} - 4));
  svg_write_y_label(c.out, f.y_label, 14, c.plot_top, c.plot_height);
  return c;
}

LabelFit fit_category_labels(std::span<const std::string> labels, double pitch, size_t cut, double room) {
  LabelFitRequest q;
  q.placement = LabelPlacement::Left;
  q.pitch = pitch;
  q.font_size = 10;
  q.byte_cut = cut;
  q.room = room;
  return fit_labels(labels, q);
}

TextLook category_label_style() { return TextLook(style_record().category); }

// Index i must be the label's position in the list that was fitted. With the plot at x 132 and y
// 60, the text ends at 126 on baseline 63.
void svg_write_category_label(ChartCanvas& c, const LabelFit& fit, size_t i, int32_t y, std::string_view label) {
  if (!fit.draws(i)) return;
  MarkWriter w(c.out);
  const LabelAnchor at{static_cast<double>(sat_sum(int64_t{c.plot_left} - 6)),
                       static_cast<double>(sat_sum(int64_t{y} + 3))};
  write_fitted_label(w, fit, i, label, at, "end", category_label_style());
}

}  // namespace zq::plot
