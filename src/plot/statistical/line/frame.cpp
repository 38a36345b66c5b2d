/*
 * Turns line options into a drawn page frame and supplies the pieces that the styles share.
 * Options become a set of series, their values fold into a range, the range yields an axis, and
 * the axis and margins fix the plot area from which points are mapped to pixels. A page object
 * runs these steps in its constructor, hands out marks while a style draws, and ends with category
 * labels and the legend. Pixel sums go through saturating helpers, so extreme sizes clamp instead
 * of overflowing.
 */
#include "plot/statistical/line/frame.hpp"

#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/page_style.hpp"

#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/line/style.hpp"

namespace zq::plot {

// The entries are views of the records' names and values, so the records must outlive the result.
std::vector<LineSeries> line_series_of(std::span<const SeriesRecord> records) {
  std::vector<LineSeries> lines;
  lines.reserve(records.size());
  for (const SeriesRecord& r : records) lines.push_back({r.name, r.values});
  return lines;
}

// A single entry in `series` is enough for multi-series mode, and `labels` and `values` are then
// ignored. There the point count is that of `x_labels`: longer rows are cut and shorter ones read
// as 0. In the single mode the shorter list decides, so 5 labels and 3 values give 3 points.
LineSeriesSet line_series_set(const LineOptions& o) {
  LineSeriesSet set;
  if (!o.series.empty()) {
    set.multi = true;
    set.n = o.x_labels.size();
    set.labels = o.x_labels;
    set.lines = line_series_of(o.series);
  } else {
    set.n = std::min(o.labels.size(), o.values.size());
    set.labels = o.labels;
    set.lines.push_back({std::string_view(), o.values});
  }
  return set;
}

LineSeriesSet single_series_set(const LineOptions& o) {
  LineOptions single = o;
  single.series = {};
  return line_series_set(single);
}

ValueRangeFold LineSeriesSet::range() const {
  ValueRangeFold fold;
  for (const LineSeries& l : lines) fold.add(l.values);
  return fold;
}

std::vector<std::string_view> LineSeriesSet::names() const {
  std::vector<std::string_view> out;
  out.reserve(lines.size());
  for (const LineSeries& l : lines) out.push_back(l.name);
  return out;
}

// A `color_hex` of 0 counts as not given, so pure black cannot be asked for with that value.
uint32_t line_series_colour(const LineOptions& o, bool multi, size_t k) {
  return multi ? palette_colour(o.palette, k) : colour_or_default(o.color_hex);
}

// The range always holds 0, so its low end is exactly 0 unless some value is negative. Data from
// 12 to 28 thus proposes 0 to 28 in six steps of about 4.67, while data reaching down to -5
// proposes nothing.
ValueAxis line_value_axis(const ValueRangeFold& fold, TickLabelWriter label, double label_room) {
  const ValueRange r = fold.range();
  ValueAxisRequest q;
  q.data = fold.data();
  q.baseline = !narrow_far_from_zero(q.data);
  // Ticks from a negative minimum in sixths rarely meet 0: below 0 the
  // general axis, whose steps do.
  if (r.lo >= 0.0) q.proposal = {r.lo, r.span, 6, label};
  q.target_count = 6;
  q.label_room = label_room;
  return value_axis(q);
}

namespace {

// The frame's plot area, widened at the left where general tick texts need
// it (with room for the rotated axis title beside them).
void place_plot(LineFrame& f, int32_t right_margin) {
  // What the left side gains, the width below gives up, so the right edge stays put. At width 900
  // and right margin 216 the plot is 684 wide from 56 to 740; with the left at 80 it is 660 wide
  // and still ends at 740.
  if (!f.axis.kept)
    f.left = std::max(kLineLeft, sat_sum(int64_t{axis_margin_for(f.axis, 4)} + (f.y_label.empty() ? 0 : 20)));
  f.plot_width = sat_sum(int64_t{f.width} - right_margin - (f.left - kLineLeft));
  // The 94 px are the 42 above the plot and 52 below it for labels and axis title.
  f.plot_height = sat_sum(int64_t{f.height} - 94);
}

// A margin draws the whole plot that much inside its area.
void inset_plot(LineFrame& f, int32_t margin) {
  // Each side moves in by the inset, so the sizes lose it twice: an inset of 10 turns a width of
  // 684 into 664.
  f.inset = plot_inset(margin, f.plot_width, f.plot_height);
  f.left = sat_sum(int64_t{f.left} + f.inset);
  f.top = sat_sum(int64_t{f.top} + f.inset);
  f.plot_width = sat_sum(int64_t{f.plot_width} - 2 * int64_t{f.inset});
  f.plot_height = sat_sum(int64_t{f.plot_height} - 2 * int64_t{f.inset});
}

}  // namespace

// The order matters: the axis and the y title must be set before the plot is placed, as both can
// widen the left side, and the inset then shrinks the placed area.
LineFrame line_frame_of(const LineOptions& o, int32_t right_margin, const ValueRangeFold& fold, size_t reserve) {
  LineFrame f;
  f.title = o.title;
  f.width = o.width;
  f.height = o.height;
  // Tick texts end 4 px left of the plot, which leaves them 52 of the 56 px.
  f.axis = line_value_axis(fold, push_y_tick_label, kLineLeft - 4);
  f.gridlines = o.gridlines;
  f.x_label = o.x_label;
  f.y_label = o.y_label;
  f.reserve = reserve;
  place_plot(f, right_margin);
  inset_plot(f, o.view_margin);
  return f;
}

LineFrame series_chart_frame(std::string_view title, int32_t width, int32_t height, const ValueRangeFold& fold,
                             bool gridlines, std::string_view x_label, std::string_view y_label, int32_t margin) {
  LineFrame f;
  f.title = title;
  f.width = width;
  f.height = height;
  // Tick texts here have two fixed decimals, unlike those of the frame above.
  f.axis = line_value_axis(fold, push_fixed2, kLineLeft - 4);
  f.gridlines = gridlines;
  f.light_grid = true;
  f.x_label = x_label;
  f.y_label = y_label;
  place_plot(f, 216);
  inset_plot(f, margin);
  return f;
}

// The range is taken from the axis rather than from the data, so that marks and ticks share one
// scale. Needs n of at least 2, because the step divides by n - 1.
LineGeometry line_geometry(const LineFrame& f, size_t n) {
  const ValueRange r{f.axis.min, f.axis.max, f.axis.span};
  LineGeometry g(f.plot_width, f.plot_height, n, r, f.left);
  g.top = f.top;
  return g;
}

namespace {

// The ticks of a general axis as the lighter grid of the multi-line and
// area charts writes them (texts 3 px below their row).
void write_light_grid_ticks(ChartCanvas& c, const ValueAxis& axis, bool grid) {
  const int32_t right = sat_sum(int64_t{c.plot_left} + c.plot_width);
  const StrokeRole& light_grid = style_record().light_grid;
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    // Fraction 0 is the bottom row and 1 the top, the same mapping as for the points.
    const int32_t y = sat_sum(int64_t{c.plot_top} + sat_i32(c.plot_height * (1.0 - axis.ticks[i].fraction)));
    // The first tick gets its text but no gridline; where it sits at fraction 0, the x axis
    // already runs along that row.
    if (grid && i > 0) {
      c.out.append("<line");
      push_line_ends(c.out, c.plot_left, y, right, y);
      push_stroke(c.out, light_grid);
      c.out.append(" class=\"zq-gl\"/>");
    }
    svg_write_y_tick(c.out, sat_sum(int64_t{c.plot_left} - 4), sat_sum(int64_t{y} + 3), axis,
                     axis.ticks[i].value);
  }
}

}  // namespace

// The canvas gets its size and plot area first, because the tick and zero line writers read them
// from it. SVG paints in document order, so the gridlines lie under the axes, and both lie under
// the marks a style appends later.
void line_frame_begin(ChartCanvas& c, const LineFrame& f) {
  c.width = f.width;
  c.height = f.height;
  c.plot_left = f.left;
  c.plot_top = f.top;
  c.plot_width = f.plot_width;
  c.plot_height = f.plot_height;
  canvas_begin(c, f.title, f.reserve);
  // Remembers where the root element starts, so that the axis facts can be added to it once it is
  // written.
  const size_t root = c.out.size();
  svg_open_with_plot_area(c.out, f.width, f.height, f.left, f.top, f.plot_width, f.plot_height);
  // For a kept axis the upper end is min + span, the same sum that the six tick intervals below
  // are written from.
  svg_add_value_axis(c.out, root,
                     {f.axis.min, f.axis.kept ? f.axis.min + f.axis.span : f.axis.max, f.stacked, f.legend});
  // Titles are centred on the plot, not on the picture: 56 + 684 / 2 = 398.
  const int32_t mid = sat_sum(int64_t{f.plot_width / 2} + f.left);
  svg_write_title(c.out, f.title, mid, 26, c.width);
  if (!f.filters.empty()) svg_write_glow_defs(c.out, f.filters);
  const ValueAxis& a = f.axis;
  if (a.kept) {
    // The family's own six intervals, written as it always wrote them.
    if (f.light_grid) svg_write_y_ticks_light_grid(c, 6, a.min, a.min + a.span, f.gridlines);
    else svg_write_y_ticks(c, 6, a.min, a.min + a.span, f.gridlines);
  } else if (f.light_grid) {
    write_light_grid_ticks(c, a, f.gridlines);
  } else {
    svg_write_y_ticks(c, a, f.gridlines);
  }
  svg_write_axes(c.out, f.left, f.top, f.plot_width, f.plot_height);
  svg_write_zero_line(c, a, false);
  svg_write_x_label(c.out, f.x_label, mid, sat_sum(int64_t{f.height} - 4));
  svg_write_y_label(c.out, f.y_label, 14, f.top, f.plot_height);
}

// All labels are fitted together first, then each is left out, written by the shared writer when
// kept or rotated, or shortened here to its own width. `xs` needs one entry per label.
void write_point_label_row(MarkWriter& w, LabelList labels, std::span<const int32_t> xs, double pitch, int32_t y,
                           int32_t width, const CategoryLabelStyle& style, int32_t room_bottom) {
  const double fs = style.font_size;
  LabelFitRequest q;
  q.placement = LabelPlacement::Below;
  q.pitch = pitch;
  q.font_size = fs;
  q.byte_cut = style.cut_bytes;
  // Measured from one font size above the baseline down to the room's end: baseline 442, end 478
  // and size 9 give 45. A baseline far below the end gives 0, not a negative room.
  q.room = std::max(0.0, static_cast<double>(int64_t{room_bottom} - y) + fs);
  // The family anchors the first and last labels inward (centred_anchor):
  // the picture's edges are no reason to refit.
  const LabelFit fit = fit_labels(labels, q);
  // Without the leading space: the attributes follow one already written.
  std::string attrs;
  push_font(attrs, kLineCategory.font);
  attrs.erase(0, 1);
  attrs.append(" font-size=\"");
  push_int(attrs, style.font_size);
  attrs.append("\" fill=\"");
  push_colour(attrs, page_ink(kLineCategory.ink));
  attrs.push_back('"');
  if (style.with_class) attrs.append(" class=\"zq-xt\"");
  std::string shown;
  for (size_t j = 0; j < labels.size(); ++j) {
    if (!fit.draws(j)) continue;
    const std::string_view label = labels[j];
    const LabelAnchor at{static_cast<double>(xs[j]), static_cast<double>(y)};
    if (fit.kept || fit.rotated) {
      // Judged by the text after the byte cut, since that shorter text is what has to clear the
      // picture's edge.
      const std::string_view anchor =
          fit.rotated ? "end" : centred_anchor(xs[j], cut_with_ellipsis(label, style.cut_bytes), fs, width);
      write_fitted_label(w, fit, j, label, at, anchor, attrs);
      continue;
    }
    // Level texts within their slot. An end label that cannot stay centred
    // is anchored at its point and takes only the inner half of its slot.
    double limit = fit.width_limit(j);
    const double edge = j == 0 ? xs[j] : static_cast<double>(int64_t{width} - xs[j]);
    // With a limit of 60, an end label 20 px from the edge gets 40, which still fits centred; at
    // 10 px it gets 30, half the slot, instead of 20.
    if ((j == 0 || j + 1 == labels.size()) && 2 * edge < limit) limit = std::max(2 * edge, limit / 2);
    shown = fit.shortened(label, limit);
    w.lit("<text x=\"").i32(xs[j]).lit("\" y=\"").i32(y).lit("\" text-anchor=\"");
    w.text(centred_anchor(xs[j], shown, fs, width)).lit("\" ").text(attrs).lit(">");
    write_shown_text(w, shown);
    // A shortened label keeps its full text as a tooltip.
    if (shown != label) w.lit("<title>").xml(label).lit("</title>");
    w.lit("</text>");
  }
}

void write_category_labels(MarkWriter& w, std::span<const std::string> labels, size_t n, const LineGeometry& g,
                           int32_t width, const CategoryLabelStyle& style, int32_t room_bottom) {
  // The step follows the point count, not the label count: 30 points give a step of 3 and labels
  // at 0, 3, up to 27. Missing labels just end the row early.
  const size_t step = style.thinned ? thinning_step(n, 12) : 1;
  const size_t count = std::min(n, labels.size());
  std::vector<size_t> at;
  std::vector<int32_t> xs;
  at.reserve(count / step + 1);
  xs.reserve(count / step + 1);
  for (size_t i = 0; i < count; i += step) {
    at.push_back(i);
    xs.push_back(g.x(i));
  }
  if (at.empty()) return;
  // Neighbouring labels lie `step` points apart, so their pitch is that many point steps.
  write_point_label_row(w, LabelList{labels, at}, xs, static_cast<double>(step) * g.step,
                        sat_sum(int64_t{g.bottom()} + 14), width, style, room_bottom);
}

LineStylePage::LineStylePage(const LineOptions& o, const LineSeriesSet& lines, const ValueRangeFold& fold,
                             int32_t multi_margin, size_t bytes_per_point, std::span<const GlowFilter> filters,
                             bool stacked)
    : options(o),
      set(lines),
      frame(line_frame_of(o, lines.multi ? multi_margin : 56, fold,
                          line_reserve(lines.n, bytes_per_point + 12, 16048))),
      geometry(line_geometry(frame, lines.n)) {
  // These must be set before the frame is written, which reads all three. The geometry was built
  // from the frame, so the plot area must not change from here on.
  frame.filters = filters;
  frame.stacked = stacked;
  frame.legend = lines.multi;
  line_frame_begin(canvas, frame);
  push_fixed2(width_text, o.stroke_width);
  // Indexes below this belong to the points: two series of 6 points use 0 to 11, and the first
  // line mark gets 12.
  next_idx = lines.lines.size() * lines.n;
}

// Each call uses up a card index, so call it once per element written. The values are cut to the
// points drawn, and the name stays empty for a single line, which makes open_line_mark leave out
// the index and title.
LineMark LineStylePage::mark(size_t k, std::span<const double> values) {
  return {legend_series_index(k), next_idx++, set.multi ? set.lines[k].name : std::string_view{},
          values.first(std::min(values.size(), set.n))};
}

MarkWriter& open_line_mark(MarkWriter& w, std::string_view tag, const LineMark& m) {
  w.lit("<").text(tag).lit(" data-series=\"").u64(m.series).lit("\"");
  if (!m.name.empty()) w.lit(" data-idx=\"").u64(m.idx).lit("\" data-lbl=\"").xml(m.name).lit("\"");
  if (!m.values.empty()) {
    w.lit(" data-pts=\"");
    for (size_t i = 0; i < m.values.size(); ++i) {
      if (i) w.lit(",");
      // A gap still takes its place in the list, so the i-th entry stays point i: "5,NaN,7".
      if (std::isfinite(m.values[i])) w.end(put_data_value(w.begin(kDataValueRoom), m.values[i]));
      else w.lit("NaN");
    }
    w.lit("\"");
  }
  return w.lit(" ");
}

MarkWriter& open_point_mark(MarkWriter& w, size_t series, size_t idx, double value, std::string_view name,
                            std::string_view label, int32_t cx, int32_t cy) {
  w.lit("<circle data-series=\"").u64(series).lit("\" data-idx=\"").u64(idx).lit("\" data-y=\"");
  w.end(put_data_value(w.begin(kDataValueRoom), value));
  w.lit("\" data-lbl=\"");
  if (!name.empty()) {
    w.xml(name);
    if (!label.empty()) w.lit(" \xE2\x80\x94 ");
  }
  w.xml(label).lit("\" cx=\"").i32(cx).lit("\" cy=\"").i32(cy).lit("\" ");
  return w;
}

std::string LineStylePage::finish(MarkWriter& w, std::span<const uint32_t> legend_palette, CategoryLabelStyle labels) {
  // Labels may reach to 2 px above the picture's bottom, or 16 px when an x title takes that
  // strip.
  write_category_labels(w, set.labels, set.n, geometry, frame.width, labels,
                        sat_sum(int64_t{frame.height} - (frame.x_label.empty() ? 2 : 16)));
  // The legend is appended straight to the canvas text, so what the writer still holds has to get
  // there first.
  w.flush();
  if (set.multi) {
    // The legend keeps its place beside the plot as drawn before a margin.
    const int64_t m = frame.inset;
    ChartCanvas& c = canvas;
    const int32_t left = c.plot_left, top = c.plot_top, width = c.plot_width, height = c.plot_height;
    // Undoes the inset for the legend only: with an inset of 10, left 66 and width 664 become 56
    // and 684 again.
    c.plot_left = sat_sum(left - m);
    c.plot_top = sat_sum(top - m);
    c.plot_width = sat_sum(width + 2 * m);
    c.plot_height = sat_sum(height + 2 * m);
    svg_write_legend(c, set.names(), legend_palette, options.legend_position);
    // The drawn plot area goes back before the canvas is handed on to canvas_finish.
    c.plot_left = left;
    c.plot_top = top;
    c.plot_width = width;
    c.plot_height = height;
  }
  return canvas_finish(canvas, "[]");
}

}  // namespace zq::plot
