/*
 * Builds the parts of a histogram page outside a style's own marks, and the text fragments its
 * bars are made of. A renderer bins the values with histogram_binned, lays out a ChartCanvas, then
 * calls histogram_open, writes ticks, axes, marks and edge labels, and ends with histogram_close.
 * These steps append to the same c.out, so call order is both document order and paint order. The
 * put_ functions work lower down: each writes at a raw pointer and returns the new end, so the
 * caller must already hold enough room.
 */
#include "plot/statistical/histogram/common.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "html/hover.hpp"
#include "html/page.hpp"
#include "plot/statistical/common/page_style.hpp"

namespace zq::plot {

// The margins come off in 64 bits before the result is narrowed, so extreme sizes cannot overflow
// on the way. A 900 by 480 chart with margins 56, 36, 20, 46 gets a plot of 824 by 398.
ChartCanvas histogram_canvas(const HistogramOptions& o, HistogramMargins m) {
  ChartCanvas c;
  c.width = o.width;
  c.height = o.height;
  c.plot_left = m.left;
  c.plot_top = m.top;
  c.plot_width = sat_sum(int64_t{o.width} - m.left - m.right);
  c.plot_height = sat_sum(int64_t{o.height} - m.top - m.bottom);
  return c;
}

void histogram_open(ChartCanvas& c, const HistogramOptions& o, size_t reserve) {
  canvas_begin(c, o.title, reserve);
  svg_open(c.out, c.width, c.height);
  // Centred on the plot, not on the canvas: 824 / 2 + 56 puts the title at x 468, while the canvas
  // middle is 450.
  svg_write_title(c.out, o.title, sat_sum(int64_t{c.plot_width / 2} + c.plot_left), 26, c.width);
}

void histogram_axes_and_titles(ChartCanvas& c, const HistogramOptions& o) {
  svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  svg_write_x_label(c.out, o.x_label, sat_sum(int64_t{c.plot_width / 2} + c.plot_left),
                    sat_sum(int64_t{c.height} - 4));
  svg_write_y_label(c.out, o.y_label, 14, c.plot_top, c.plot_height);
}

std::string histogram_close(ChartCanvas& c, std::string_view hover_json) { return canvas_finish(c, hover_json); }

std::string histogram_hover_json(const HistogramOptions& o) {
  if (o.hover_items.empty()) return "[]";
  return html::hover_items_to_json(o.hover_items);
}

// Unbinnable data and missing data both come back as nullopt, so a renderer needs a single test
// before it draws.
std::optional<HistogramBins> histogram_binned(const HistogramOptions& o) {
  if (o.values.empty()) return std::nullopt;
  HistogramBins bins = histogram_page_bins(o.values, o.bins);
  if (bins.empty()) return std::nullopt;
  return bins;
}

uint64_t histogram_largest_count(std::span<const uint64_t> counts) {
  uint64_t most = 0;
  for (uint64_t c : counts) most = std::max(most, c);
  return most;
}

// A negative gap counts as 0. A slot of 19.9 with gap 2 gives 19 - 2 = 17; a slot of 1.6 gives 1 -
// 2 = -1, raised to 1 so that crowded bins still show.
int32_t histogram_bar_width(double slot, int32_t gap) {
  const int32_t w = sat_sum(int64_t{sat_i32(slot)} - std::max(gap, 0));
  return w < 1 ? 1 : w;
}

int32_t histogram_count_i32(uint64_t count) {
  return count > uint64_t{std::numeric_limits<int32_t>::max()} ? std::numeric_limits<int32_t>::max()
                                                               : static_cast<int32_t>(count);
}

// top must be above zero, since an empty bin over a zero top would divide 0 by 0. An extent of 398
// with count 5 and top 10 gives 199.
int32_t histogram_bar_length(int32_t extent, double count, double top) { return sat_i32(extent * (count / top)); }

// Compares the written texts, not the numbers, so ends such as 1.001 and 1.004 count as alike:
// both read 1.00.
bool bin_ends_read_alike(double lo, double hi) {
  char a[32], b[32];
  const size_t na = static_cast<size_t>(put_fixed2(a, lo) - a), nb = static_cast<size_t>(put_fixed2(b, hi) - b);
  return std::string_view(a, na) == std::string_view(b, nb);
}

char* put_bin_end(char* p, double v, bool full) { return full ? put_data_value_other(p, v) : put_fixed2(p, v); }

char* put_bin_range(char* p, double lo, double hi) {
  // Decided once for the pair, so both ends are always written in the same form.
  const bool full = bin_ends_read_alike(lo, hi);
  p = put_bin_end(p, lo, full);
  p = put_lit(p, "\xE2\x80\x93");
  return put_bin_end(p, hi, full);
}

// Leaves the tag open after data-lbl, so the caller can add attributes before put_bin_bar_box
// closes it.
char* put_bin_rect_start(char* p, size_t i, double lo, double hi) {
  p = put_lit(p, "<rect data-idx=\"");
  p = put_u64(p, i);
  p = put_lit(p, "\" data-series=\"0\" data-lbl=\"");
  p = put_bin_range(p, lo, hi);
  return put_lit(p, "\"");
}

char* put_bin_bar_box(char* p, Orientation o, int32_t origin, int32_t length, int32_t across, int32_t thick,
                      uint32_t colour, std::string_view opacity) {
  // An SVG rect is placed by its top left corner, so the start along the count axis depends on the
  // orientation and is not simply the origin.
  p = put_rect_box(p, o, o.span_start(origin, {0, length}), across, length, thick);
  p = put_lit(p, " fill=\"#");
  p = put_hex6(p, colour);
  p = put_lit(p, "\" fill-opacity=\"");
  p = put_text(p, opacity);
  return put_lit(p, "\" rx=\"2\" stroke=\"#fff\" stroke-width=\"0.4\"/>");
}

char* put_count_text(char* p, const FontRole& font, int32_t x, int32_t y, bool anchor_end, uint64_t count) {
  p = put_lit(p, "<text x=\"");
  p = put_int(p, x);
  p = put_lit(p, "\" y=\"");
  p = put_int(p, y);
  // Both literals stop before the closing quote of text-anchor, which the next statement writes.
  p = anchor_end ? put_lit(p, "\" text-anchor=\"end") : put_lit(p, "\" text-anchor=\"middle");
  *p++ = '"';
  p = put_font(p, font);
  p = put_lit(p, " fill=\"#fff\">");
  p = put_int(p, histogram_count_i32(count));
  return put_lit(p, "</text>");
}

std::string histogram_opacity_text(uint8_t alpha) {
  std::string s;
  // Dividing by 255.0 keeps the fraction: alpha 128 gives 0.50.
  push_fixed2(s, alpha / 255.0);
  return s;
}

HistogramEdgeAxis histogram_edges_below(const ChartCanvas& c, std::span<const double> edges) {
  return histogram_edge_axis_below(edges, true, c.plot_left, c.plot_width, c.width);
}

void histogram_write_edge_ticks_below(MarkWriter& w, const ChartCanvas& c, const HistogramEdgeAxis& axis,
                                      std::span<const double> edges, const TextRole& role) {
  histogram_write_x_edge_ticks(w, axis, edges, c.plot_left, c.plot_width, c.width,
                               sat_sum(int64_t{c.plot_top} + c.plot_height + 14), role);
}

void histogram_write_edge_ticks_below(MarkWriter& w, const ChartCanvas& c, const HistogramEdgeAxis& axis,
                                      std::span<const double> edges) {
  histogram_write_edge_ticks_below(w, c, axis, edges, style_record().tick);
}

}  // namespace zq::plot
