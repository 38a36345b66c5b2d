/*
 * Shared groundwork of the parallel-coordinates styles: value ranges, axes, row marks, legends and
 * the page's start and end. parallel_axis_ranges comes first, since its ParallelRanges holds the
 * margins, scales and name layout that the coordinate methods and writers read. A style then opens
 * the page, writes axes and rows, adds a legend and finishes. Most writers exist for a plain
 * string and for a MarkWriter; the string forms open a writer of their own, so text buffered by
 * another writer on the same string has to be flushed before.
 */
#include "plot/statistical/parallel/common.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "html/page.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/parallel/style.hpp"

namespace zq::plot {

namespace {

// Writes "x,y" at p and returns the new end; the caller provides the room.
char* put_xy(char* p, const ParallelRanges& r, size_t j, double v) {
  p = put_fixed2(p, r.point_x(j));
  *p++ = ',';
  return put_fixed2(p, r.point_y(j, v));
}

}  // namespace

bool parallel_design_ends_hold(double lo, double hi, double room) {
  // Ends 0.2 apart or more: each one-decimal text reads back within 0.05
  // of its value, under half the span, and the two differ. Below 9999 they
  // have at most four digits before the point; the longest ("-9999.9")
  // takes 7 x 0.55 em at 8 px, under 31 px.
  return hi - lo >= 0.2 && std::fabs(lo) < 9999 && std::fabs(hi) < 9999 && room >= 31;
}

// Whole pixels for lines, ticks and texts, while point_x keeps the fraction for the data. Both
// divide by axis_count - 1 and rely on the two axes that parallel_axis_ranges insists on.
int32_t ParallelRanges::axis_x(size_t j) const {
  const double f = static_cast<double>(j) / static_cast<double>(axis_count - 1);
  return sat_sum(int64_t{sat_i32(f * plot_width)} + left);
}

double ParallelRanges::point_x(size_t j) const {
  return static_cast<double>(j) / static_cast<double>(axis_count - 1) * plot_width + left;
}

// The value's place on axis j, 0 at its minimum and 1 at its maximum. The other branch serves
// ranges whose difference overflows to infinity.
double ParallelRanges::share(size_t j, double v) const {
  const double span = maxs[j] - mins[j];
  return std::isfinite(span) ? (v - mins[j]) / span : scaled_fraction(v, mins[j], maxs[j]);  // near +-1.8e308
}

// SVG y grows downwards, so the share is taken off the bottom: a share of 0.25 on 392 px lies 98
// px above it.
double ParallelRanges::point_y(size_t j, double v) const {
  return static_cast<double>(axis_bottom()) - share(j, v) * plot_height;
}

// Collects each axis' range, chooses between the one-decimal ends and a general scale, then fits
// the names. Gives nullopt below two axes or without a row that has both values and a name. The
// order matters: a general scale moves the range, and slanted names shrink the plot at the very
// end.
std::optional<ParallelRanges> parallel_axis_ranges(const ParallelOptions& o) {
  const size_t n = o.axes.size();
  // A row without a name, or a name without a row, does not count.
  const size_t m = o.series.size() < o.series_names.size() ? o.series.size() : o.series_names.size();
  if (n < 2 || m == 0) return std::nullopt;
  ParallelRanges r;
  r.axis_count = n;
  r.row_count = m;
  // Opposite infinities let the first value set both ends. NaN fails both comparisons below and
  // leaves the range alone.
  r.mins.assign(n, std::numeric_limits<double>::infinity());
  r.maxs.assign(n, -std::numeric_limits<double>::infinity());
  for (size_t i = 0; i < m; ++i) {
    const std::vector<double>& row = o.series[i];
    const size_t k = r.drawn(row);
    // Counts the values really drawn, as rows may be shorter than the axis list;
    // parallel_begin_page sizes the page from it.
    r.point_count += k;
    for (size_t j = 0; j < k; ++j) {
      const double v = row[j];
      if (v < r.mins[j]) r.mins[j] = v;
      if (v > r.maxs[j]) r.maxs[j] = v;
    }
  }
  // Unsigned arithmetic, because the signed subtraction would overflow for a width near the lowest
  // int32_t.
  r.plot_width = static_cast<int32_t>(static_cast<uint32_t>(o.width) - 200u);
  r.plot_height = static_cast<int32_t>(static_cast<uint32_t>(o.height) - 88u);
  const double pitch = static_cast<double>(r.plot_width) / static_cast<double>(n - 1);
  for (size_t j = 0; j < n; ++j) {
    DataRange data;
    // Taken before the widening below, so that nice_value_axis can still see that an axis is flat.
    data.include(r.mins[j]);
    data.include(r.maxs[j]);
    // A flat axis gets a span of 1 to keep share() from dividing by 0: 5 to 5 becomes 5 to 6, with
    // the data at the bottom.
    if (std::fabs(r.maxs[j] - r.mins[j]) < 1e-9) r.maxs[j] = r.mins[j] + 1;
    if (data.empty()) continue;  // no value: the design's "inf" and "-inf"
    // Texts are centred on their axis, so the first has r.left on either side and neighbours share
    // one pitch. Pitch 90 and left 50 give min(90, 100) - 4 = 86 px.
    const double label_room = std::min(pitch, 2.0 * r.left) - 4;
    if (parallel_design_ends_hold(r.mins[j], r.maxs[j], label_room)) continue;
    // The scales come into being with the first axis that needs one. All start as kept, so the
    // axes that passed the test above still count as plain.
    if (r.scales.empty()) {
      r.scales.resize(n);
      for (ValueAxis& a : r.scales) a.kept = true;
    }
    ValueAxis& scale = r.scales[j];
    ValueAxisRequest q;
    q.data = {r.mins[j], r.maxs[j]};
    if (std::max(std::fabs(r.mins[j]), std::fabs(r.maxs[j])) < 1e4)
      q.proposal = {r.mins[j], r.maxs[j] - r.mins[j], 1, push_fixed1};
    q.font_size = 8;
    q.label_room = label_room;
    q.zero_tick = false;
    scale = value_axis(q);
    // The proposal held, so the data's own ends stay in place.
    if (scale.kept) continue;
    // The data themselves decide the general axis, a flat axis included.
    scale = nice_value_axis(data, false, 4, 8);
    // Points are placed by mins and maxs, so these take the ends of the new scale; otherwise the
    // rows would not agree with its ticks.
    r.mins[j] = scale.min;
    r.maxs[j] = scale.max;
  }
  // The names below the axes, 10 px text centred on each.
  LabelFitRequest q;
  q.placement = LabelPlacement::Below;
  q.pitch = pitch;
  q.font_size = 10;
  // Names may use up to 30% of the height, which is 144 px of 480.
  q.room = 0.3 * o.height;
  q.left_room = r.left;
  q.right_room = static_cast<double>(int64_t{o.width} - r.left - r.plot_width);
  r.names = fit_labels(o.axes, q);
  if (!r.names.kept) {
    // Fitted names keep a few pixels from the left edge: glyphs run wider
    // than the estimate now and then.
    q.left_room -= 6;
    r.names = fit_labels(o.axes, q);
  }
  // Used room of 50 px asks for a bottom margin of 24 + 50 + 4 = 78. Only the height changes, so
  // the pitch the names were fitted to stays valid, but no y coordinate may be computed before
  // this point.
  if (r.names.rotated) {
    // Slanted names hang below the minimum texts: the plot makes room.
    r.bottom = std::max(r.bottom, sat_i32(std::ceil(24 + r.names.used_room + 4)));
    r.plot_height = sat_sum(int64_t{o.height} - r.top - r.bottom);
  }
  return r;
}

// Pixel positions of the values [first, end) of a row; `end` must not exceed the row's size. An
// empty or reversed range returns early, which also keeps end - first from wrapping.
std::vector<ParallelPoint> parallel_row_points(const ParallelRanges& r, std::span<const double> row, size_t first,
                                               size_t end) {
  std::vector<ParallelPoint> out;
  if (end <= first) return out;
  out.reserve(end - first);
  for (size_t j = first; j < end; ++j) out.push_back({r.point_x(j), r.point_y(j, row[j])});
  return out;
}

void parallel_push_pair(std::string& out, const char* lead, double x, double y) {
  // One append per pair: curves write several pairs per segment.
  char buf[80];
  const size_t n = std::strlen(lead);
  // The buffer holds a lead of 16 bytes, two numbers of up to 24 and the space: 65 of 80. A longer
  // lead is appended by itself, and the call repeats with an empty one.
  if (n > 16) {
    out.append(lead, n);
    return parallel_push_pair(out, "", x, y);
  }
  std::memcpy(buf, lead, n);
  char* p = put_fixed2(buf + n, x);
  *p++ = ' ';
  p = put_fixed2(p, y);
  out.append(buf, static_cast<size_t>(p - buf));
}

// Starts the page with its buffer reserved. Below the chunk limit, 50 full rows over 5 axes with
// 50 names count as 250 + 50 + 50 + 5 = 355 items, each taken at bytes_per_point.
ChartCanvas parallel_begin_page(const ParallelOptions& o, const ParallelRanges& r, size_t bytes_per_point) {
  ChartCanvas page;
  // Sized from what is really drawn: the points, then a row's and a legend
  // entry's own elements, never rows x axes; then the head and tail. Rows
  // that go into chunks (every style writes at least axis count + 2 marks
  // a row) leave the axes and the frame to this buffer.
  const uint64_t items = canvas_rows_in_chunks(r.row_count, r.axis_count + 2)
                             ? r.axis_count
                             : r.point_count + r.row_count + o.series_names.size() + r.axis_count;
  canvas_begin(page, o.title, capped_reserve(static_cast<size_t>(items), bytes_per_point, 4096));
  return page;
}

// parallel_begin_page plus the opened svg element and the title, centred at half the width. Axes
// and rows go after it.
ChartCanvas parallel_write_header(const ParallelOptions& o, const ParallelRanges& r, size_t bytes_per_point) {
  ChartCanvas page = parallel_begin_page(o, r, bytes_per_point);
  svg_open(page.out, o.width, o.height);
  svg_write_title(page.out, o.title, o.width / 2, 26, o.width);
  return page;
}

namespace {

// `<text x=".." y=".." text-anchor="middle"` in the font given, then its fill and ">".
void text_at(MarkWriter& w, int32_t x, int64_t y, const FontRole& font, std::string_view fill) {
  // Font and fill too long for one element's room are written piece by piece, each piece asking
  // for its own space; the usual case below fills a single reservation. Both leave the element
  // open for its text and "</text>".
  if (font_room(font) + fill.size() > 512) {
    w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(sat_sum(y)).lit("\" text-anchor=\"middle\"");
    w.end(put_font(w.begin(font_room(font)), font));
    w.lit(" fill=\"").text(fill).lit("\">");
    return;
  }
  char* p = put_lit(w.begin(MarkWriter::kElementRoom), "<text x=\"");
  p = put_int(p, x);
  p = put_lit(p, "\" y=\"");
  p = put_int(p, sat_sum(y));
  p = put_font(put_lit(p, "\" text-anchor=\"middle\""), font);
  p = put_text(put_lit(p, " fill=\""), fill);
  w.end(put_lit(p, "\">"));
}

void write_axis_name(MarkWriter& w, const ParallelRanges& r, size_t j, std::string_view name,
                     std::string_view fill) {
  // `kept` means that the names fit as they are. Otherwise the layout may shorten, slant or drop
  // them, and a dropped name writes nothing.
  if (r.names.kept) {
    text_at(w, r.axis_x(j), r.name_y(), kParallelNameFont, fill);
    w.xml(name).lit("</text>");
    return;
  }
  if (!r.names.draws(j)) return;
  // The label writer spaces the style itself.
  char font[128];  // font_room: the stack and 80
  // put_font starts with a space, which the string built from font + 1 leaves out.
  const size_t font_size = static_cast<size_t>(put_font(font, kParallelNameFont) - font);
  std::string style(font + 1, font_size - 1);
  style.append(" fill=\"").append(fill).append("\"");
  write_fitted_label(w, r.names, j, name, {static_cast<double>(r.axis_x(j)), static_cast<double>(r.name_y())},
                     "middle", style);
}

// An end of the range in its one-decimal or general form, then "</text>".
void write_range_end(MarkWriter& w, const ParallelRanges& r, size_t j, bool top) {
  std::string text;
  parallel_push_range_end(text, r, j, top, push_fixed1);
  put_raw_text(w, text);
  w.lit("</text>");
}

// The name and the minimum go below the axis, the maximum 6 px above its top.
void write_axis_labels(MarkWriter& w, const ParallelRanges& r, size_t j, std::string_view name,
                       std::string_view name_fill, std::string_view range_fill) {
  const int32_t x = r.axis_x(j);
  write_axis_name(w, r, j, name, name_fill);
  text_at(w, x, r.min_label_y(), kParallelRangeFont, range_fill);
  write_range_end(w, r, j, false);
  text_at(w, x, int64_t{r.top} - 6, kParallelRangeFont, range_fill);
  write_range_end(w, r, j, true);
}

void write_axis_line(MarkWriter& w, const ParallelRanges& r, size_t j, std::string_view tail) {
  const int32_t x = r.axis_x(j);
  w.line_open(x, r.top, x, r.axis_bottom());
  put_raw_text(w, tail);
}

}  // namespace

// Everything after the last coordinate of an axis line, beginning with the quote that closes it.
// It is the same for all axes, so callers build it once and pass it along.
std::string parallel_axis_tail() {
  std::string tail = "\"";
  push_stroke(tail, style_record().axis);
  tail.append("/>");
  return tail;
}

// The ink for axis names, also used by the swatch legend in place of "#475569".
InkText parallel_name_ink() { return ink_text(page_ink({0xcbd5e1, 0x475569})); }

void parallel_write_axis_name(std::string& out, const ParallelRanges& r, size_t j, std::string_view name,
                              std::string_view fill) {
  MarkWriter w(out);
  write_axis_name(w, r, j, name, fill);
}

// `kept` formats the value on an axis with plain ends, so a caller can choose its own form. On a
// general axis the scale writes the label itself, in the form that suits its ticks.
void parallel_push_range_end(std::string& out, const ParallelRanges& r, size_t j, bool top,
                             void (*kept)(std::string&, double)) {
  const double v = top ? r.maxs[j] : r.mins[j];
  if (r.kept_scale(j)) kept(out, v);
  else r.scales[j].write_label(out, v);
}

void parallel_write_axis_labels(std::string& out, const ParallelRanges& r, size_t j, std::string_view name,
                                std::string_view name_fill, std::string_view range_fill) {
  MarkWriter w(out);
  write_axis_labels(w, r, j, name, name_fill, range_fill);
}

// Draws the full set for every axis: line, name, range ends and ticks.
void parallel_write_axes(std::string& out, const ParallelOptions& o, const ParallelRanges& r) {
  // Every axis' marks through one buffer.
  MarkWriter w(out);
  const int32_t b = r.axis_bottom();
  const std::string axis_tail = parallel_axis_tail();
  for (size_t j = 0; j < r.axis_count; ++j) {
    const int32_t x = r.axis_x(j);
    write_axis_line(w, r, j, axis_tail);
    write_axis_labels(w, r, j, o.axes[j], parallel_name_ink(), "#94a3b8");
    // The design's quarters, or the general axis' ticks.
    const bool kept = r.kept_scale(j);
    // Five ticks at 0, 0.25, 0.5, 0.75 and 1 on a plain axis; on 392 px they lie 0, 98, 196, 294
    // and 392 px above the bottom.
    const size_t ticks = kept ? 5 : r.scales[j].ticks.size();
    for (size_t k = 0; k < ticks; ++k) {
      const double f = kept ? static_cast<double>(k) * 0.25 : r.scales[j].ticks[k].fraction;
      const int32_t d = sat_i32(f * r.plot_height);
      const int32_t y = sat_sum(int64_t{b} - d);
      // A tick reaches 3 px to either side of its axis.
      char* p = put_line_open(w.begin(160), sat_sum(int64_t{x} - 3), y, sat_sum(int64_t{x} + 3), y);
      w.end(put_lit(p, "\" stroke=\"#94a3b8\" stroke-width=\"0.5\"/>"));
    }
  }
}

namespace {

void write_point_list(MarkWriter& w, const ParallelRanges& r, std::span<const double> row) {
  const size_t k = r.drawn(row);
  for (size_t j = 0; j < k; ++j) {
    // A space, two numbers of up to 24 bytes and a comma take 50 bytes; the rest is slack for the
    // number writers.
    char* p = w.begin(64);
    if (j) *p++ = ' ';
    w.end(put_xy(p, r, j, row[j]));
  }
}

}  // namespace

void parallel_write_point_list(std::string& out, const ParallelRanges& r, std::span<const double> row) {
  MarkWriter w(out);
  write_point_list(w, r, row);
}

// Leaves the tag open after its data attributes, so the caller adds geometry and stroke and closes
// it. The label is escaped because it stands inside an attribute.
void parallel_open_row_mark(std::string& out, std::string_view element, int32_t index, int32_t series,
                            std::string_view label) {
  out.push_back('<');
  out.append(element);
  out.append(" data-idx=\"");
  push_int(out, index);
  out.append("\" data-series=\"");
  push_int(out, series);
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, label);
  out.push_back('"');
}

// The same text as the string form, written through the caller's buffer; a change to one belongs
// in the other too.
void parallel_open_row_mark(MarkWriter& w, std::string_view element, int32_t index, int32_t series,
                            std::string_view label) {
  char* p = w.begin(element.size() + 1);
  *p++ = '<';
  std::memcpy(p, element.data(), element.size());
  w.end(p + element.size());
  w.lit(" data-idx=\"").i32(index).lit("\" data-series=\"").i32(series).lit("\" data-lbl=\"").xml(label).lit("\"");
}

// Begins with a space and ends after a quote, so it can follow parallel_open_row_mark directly.
// Width and opacity go out with two decimals.
void parallel_put_stroke(std::string& out, uint32_t colour, double width, double opacity) {
  out.append(" fill=\"none\" stroke=\"");
  push_colour(out, colour);
  out.append("\" stroke-width=\"");
  push_fixed2(out, width);
  out.append("\" stroke-opacity=\"");
  push_fixed2(out, opacity);
  out.push_back('"');
}

void parallel_write_axis_line(std::string& out, const ParallelRanges& r, size_t j, std::string_view tail) {
  MarkWriter w(out);
  write_axis_line(w, r, j, tail);
}

namespace {

// A row's polyline around its points text, written by `points(w)`.
template <class Points>
void write_polyline(MarkWriter& w, uint32_t colour, double stroke_width, double stroke_opacity, int32_t index,
                    std::string_view label, int32_t series, Points&& points) {
  // parallel_open_row_mark and parallel_put_stroke, through the buffer.
  w.lit("<polyline data-idx=\"").i32(index).lit("\" data-series=\"").i32(series).lit("\" data-lbl=\"");
  w.xml(label).lit("\" fill=\"none\" stroke=\"#").hex6(colour).lit("\" stroke-width=\"").fixed2(stroke_width);
  w.lit("\" stroke-opacity=\"").fixed2(stroke_opacity).lit("\" stroke-linejoin=\"round\" points=\"");
  // The callback writes to this same writer, which is what puts its text between the quotes of
  // `points`.
  points(w);
  w.lit("\"/>");
}

// `count` circles of a row, the centre of circle j written by `centre(p, j)`
// (cx through cy's digits).
template <class Centre>
void write_markers(MarkWriter& w, size_t count, uint32_t colour, double radius, double fill_opacity, int32_t index,
                   int32_t series, Centre&& centre) {
  if (count == 0) return;
  // The part after cy is the same for every marker of the row.
  char tail_buf[128];
  // With numbers of up to 24 bytes this part takes at most 87 of the 128.
  char* t = put_lit(tail_buf, "\" r=\"");
  t = put_fixed2(t, radius);
  t = put_lit(t, "\" fill=\"#");
  t = put_hex6(t, colour);
  t = put_lit(t, "\" fill-opacity=\"");
  t = put_fixed2(t, fill_opacity);
  t = put_lit(t, "\"/>");
  const std::string_view tail(tail_buf, static_cast<size_t>(t - tail_buf));
  for (size_t j = 0; j < count; ++j) {
    // Up to cy's digits a marker needs at most 115 bytes: 45 of fixed text, two integers of 11 and
    // two numbers of 24. The tail is counted separately.
    char* p = w.begin(128 + tail.size());
    p = put_lit(p, "<circle data-idx=\"");
    p = put_int(p, index);
    p = put_lit(p, "\" data-series=\"");
    p = put_int(p, series);
    p = put_lit(p, "\" cx=\"");
    p = centre(p, j);
    std::memcpy(p, tail.data(), tail.size());
    w.end(p + tail.size());
  }
}

}  // namespace

// Formats the points from the row on each call. A row stroked in several passes can use
// ParallelRowText instead, which formats them once.
void parallel_write_polylines(std::string& out, const ParallelRanges& r, std::span<const double> row, uint32_t colour,
                              double stroke_width, double stroke_opacity, int32_t index, std::string_view label,
                              int32_t series) {
  MarkWriter w(out);
  write_polyline(w, colour, stroke_width, stroke_opacity, index, label, series,
                 [&](MarkWriter& pw) { write_point_list(pw, r, row); });
}

// Formats the same coordinates as the polyline, so each circle sits exactly on its vertex.
void parallel_write_markers(std::string& out, const ParallelRanges& r, std::span<const double> row, uint32_t colour,
                            double radius, double fill_opacity, int32_t index, int32_t series) {
  MarkWriter w(out);
  write_markers(w, r.drawn(row), colour, radius, fill_opacity, index, series, [&](char* p, size_t j) {
    p = put_fixed2(p, r.point_x(j));
    p = put_lit(p, "\" cy=\"");
    return put_fixed2(p, r.point_y(j, row[j]));
  });
}

// Formats a row's points once and notes where each number lies, so polylines and markers can copy
// the digits. In "60.25,340.75 235.25,210.75" the first pair has x at 0 with length 5 and y at 6
// with length 6; the second has x at 13 and y at 20.
void ParallelRowText::build(const ParallelRanges& r, std::span<const double> row) {
  const size_t k = r.drawn(row);
  // A pair takes at most 2 x 24 + 2 bytes; the number writers may store a
  // few bytes past their end, which the slack covers.
  points.resize(k * 52 + 16);
  pairs.resize(k);
  char* const start = points.data();
  char* p = start;
  for (size_t j = 0; j < k; ++j) {
    if (j) *p++ = ' ';
    Pair& pair = pairs[j];
    // Offsets rather than pointers, so they remain valid if the string's storage moves.
    pair.x = static_cast<uint32_t>(p - start);
    p = put_fixed2(p, r.point_x(j));
    pair.x_len = static_cast<uint32_t>(p - start) - pair.x;
    *p++ = ',';
    pair.y = static_cast<uint32_t>(p - start);
    p = put_fixed2(p, r.point_y(j, row[j]));
    pair.y_len = static_cast<uint32_t>(p - start) - pair.y;
  }
  // Cuts off the unused estimate; the polyline writer copies `points` whole.
  points.resize(static_cast<size_t>(p - start));
}

// Copies the finished points text, so another pass over the row costs no number formatting.
void parallel_write_polylines(MarkWriter& w, const ParallelRowText& text, uint32_t colour, double stroke_width,
                              double stroke_opacity, int32_t index, std::string_view label, int32_t series) {
  write_polyline(w, colour, stroke_width, stroke_opacity, index, label, series,
                 [&](MarkWriter& pw) { pw.text(text.points); });
}

// One circle per recorded pair, its digits copied out of the points text. `text` has to be built
// from the row being drawn.
void parallel_write_markers(MarkWriter& w, const ParallelRowText& text, uint32_t colour, double radius,
                            double fill_opacity, int32_t index, int32_t series) {
  write_markers(w, text.pairs.size(), colour, radius, fill_opacity, index, series, [&](char* p, size_t j) {
    const ParallelRowText::Pair& pair = text.pairs[j];
    std::memcpy(p, text.points.data() + pair.x, pair.x_len);
    p = put_lit(p + pair.x_len, "\" cy=\"");
    std::memcpy(p, text.points.data() + pair.y, pair.y_len);
    return p + pair.y_len;
  });
}

namespace {

// Swatch legend entries [begin, end).
void write_swatch_items(std::string& out, const ParallelOptions& o, const ParallelRanges& r,
                        const SwatchLegendStyle& style, size_t begin, size_t end) {
  const int64_t x = int64_t{o.width} - r.right;
  const FontRole& font = style_record().legend.font;
  for (size_t k = begin; k < end; ++k) {
    // Rows are 20 px apart from r.top + 4, the spacing parallel_legend_fit counts with.
    const int64_t y = int64_t{r.top} + 4 + 20 * static_cast<int64_t>(k);
    out.append("<rect x=\"");
    push_int(out, sat_sum(x + 14));
    out.append("\" y=\"");
    push_int(out, sat_sum(y));
    out.append(style.rect_tail);
    append_hex6(out, parallel_colour(o, k));
    out.append(style.rect_end);
    out.append("<text x=\"");
    push_int(out, sat_sum(x + 30));
    out.append("\" y=\"");
    push_int(out, sat_sum(y + style.text_dy));
    const InkText name_ink = parallel_name_ink();
    // The default grey stands for the page's name ink; any other fill is used as given. name_ink
    // has to outlive this view, so it is a local of the same pass.
    const std::string_view fill = style.text_fill == "#475569" ? std::string_view(name_ink) : style.text_fill;
    out.push_back('"');
    push_font(out, font);
    out.append(" fill=\"").append(fill).append("\">");
    append_xml_escaped(out, o.series_names[k]);
    out.append("</text>");
  }
}

}  // namespace

// How many 20 px rows fit with the last one at least 12 px above the lower edge. Height 480 and
// top 40 leave 424 px, so 21 + 1 = 22 entries, the last at y 464. A plot too low for one entry
// gives 0.
size_t parallel_legend_fit(const ParallelOptions& o, const ParallelRanges& r, size_t entries) {
  const int64_t room = int64_t{o.height} - 12 - (int64_t{r.top} + 4);
  if (room < 0) return 0;
  return std::min<size_t>(entries, static_cast<size_t>(room / 20) + 1);
}

void parallel_write_series_legend(ChartCanvas& page, const ParallelOptions& o, const ParallelRanges& r) {
  const int32_t x = sat_sum(int64_t{o.width} - r.right + 14);
  // Never more than the number of names, so indexing by k below stays in range.
  const size_t count = parallel_legend_fit(o, r, o.series_names.size());
  // The names as drawn, told apart and within the room before the edge.
  const std::vector<std::string> shown = legend_names_apart(
      o.series_names.first(std::min(count, o.series_names.size())), 20,
      static_cast<double>(int64_t{o.width} - x - 16));
  // Entries depend on k alone, so ranges of them can be written into separate strings. The
  // shortened names are made beforehand, because telling them apart takes the whole list.
  canvas_write_row_ranges(page, count, 3, 240, [&](std::string& out, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      const int32_t y = sat_sum(int64_t{r.top} + 4 + 20 * static_cast<int64_t>(k));
      svg_write_legend_entry(out, parallel_index(k), o.series_names[k], shown[k], parallel_colour(o, k), x, y);
    }
  });
}

// The legend for styles with their own swatch shape; names are written in full here, not shortened
// as in the series legend.
void parallel_write_swatch_legend(ChartCanvas& page, const ParallelOptions& o, const ParallelRanges& r,
                                  const SwatchLegendStyle& style) {
  canvas_write_row_ranges(page, parallel_legend_fit(o, r, o.series_names.size()), 2, 240,
                          [&](std::string& out, size_t begin, size_t end) {
    write_swatch_items(out, o, r, style, begin, end);
  });
}

// Closes the page and hands over the hover items as JSON; it comes last, after the legend.
html::PageText parallel_finish_page(ChartCanvas& page, const ParallelOptions& o) {
  return canvas_finish_text(page, html::hover_items_to_json(o.hover_items));
}

}  // namespace zq::plot
