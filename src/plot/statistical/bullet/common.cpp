/*
 * Turns bullet options into rows in display order and writes the elements that the styles share.
 * The layout comes first: its lists all have n entries in the same order, so one index names the
 * same row in each. A row's scale is then made from that layout, and bars, marks and the zero line
 * take their positions from it. The writers append to one string, between the opening of the SVG
 * and the call that closes it and builds the page.
 */
#include "plot/statistical/bullet/common.hpp"

#include <algorithm>
#include <cmath>

#include "html/page.hpp"
#include "plot/statistical/bullet/style.hpp"
#include "plot/statistical/common/compact_number.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

namespace {

// Brings an optional list into display order, with 0 where it is too short. Given {5, 7} and the
// order {2, 0, 1}, the result is {0, 5, 7}.
std::vector<double> padded(std::span<const double> given, const std::vector<size_t>& order) {
  std::vector<double> out(order.size(), 0.0);
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] < given.size()) out[i] = given[order[i]];
  return out;
}

// max that passes over a NaN operand.
double max_known(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::max(a, b);
}

// Row labels longer than this many bytes are cut.
constexpr size_t kRowLabelBytes = 16;

}  // namespace

std::optional<BulletLayout> bullet_layout(const BulletOptions& o) {
  const size_t n = std::min(o.labels.size(), o.values.size());
  if (n == 0) return std::nullopt;
  // The order is settled once and applied to every list below; a list gathered without it would
  // attach its numbers to the wrong rows.
  const std::vector<size_t> order = sort_order_permutation(n, o.values, o.labels, o.sort_order);
  BulletLayout l;
  l.n = n;
  l.labels = gather_strings_by_index(order, o.labels);
  l.values = gather_f64_by_index(order, o.values);
  l.targets = padded(o.targets, order);
  l.max_vals = padded(o.max_vals, order);
  l.ranges = padded(o.ranges, order);
  l.comparisons = padded(o.comparisons, order);
  // The picture grows past the requested height to give about 50 px a row: 10 rows need at least
  // 560. The row count is capped before the product, and the sum is saturated to fit 32 bits.
  l.canvas_height = std::max(o.height, sat_sum(50 * static_cast<int64_t>(std::min<size_t>(n, 1u << 30)) + 60));
  l.top = o.title.empty() ? 20 : 46;
  // The division drops the remainder: 560 px with a title gives (560 - 46 - 20) / 10 = 49, and the
  // 4 px left over stay below the last row.
  l.pitch = static_cast<int32_t>((int64_t{l.canvas_height} - l.top - 20) / static_cast<int64_t>(n));
  l.left = 130;
  // The 160 px are the 130 for the row names and 30 at the right, so a width of 900 leaves a track
  // of 740.
  l.track_width = std::max(sat_sum(int64_t{o.width} - 160), 0);
  // The loop stops at the first value that does not read in the compact form, and that one value
  // switches the whole chart to the general form.
  for (size_t i = 0; i < n && l.compact_values; ++i) l.compact_values = compact_reads(l.values[i]);
  return l;
}

// A value of -10 and a target of 40 give a scale from -12 to 48. On a 600 px track zero then
// stands at 120, the value at 20 and the target at 520.
BulletScale bullet_row_scale(const BulletLayout& l, size_t i, int32_t width) {
  BulletScale s;
  s.hi = bullet_row_max(l, i);
  // NaN fails each comparison and counts as 0 here. An infinite low falls back to a scale from 0.
  const double low = std::min({0.0, l.values[i] < 0.0 ? l.values[i] : 0.0, l.targets[i] < 0.0 ? l.targets[i] : 0.0,
                               l.comparisons[i] < 0.0 ? l.comparisons[i] : 0.0});
  s.lo = std::isfinite(low) ? 1.2 * low : 0.0;
  s.width = width;
  return s;
}

void svg_write_bullet_zero_line(std::string& out, int32_t x, int32_t y1, int32_t y2) {
  out.append("<line");
  push_line_ends(out, x, y1, x, y2);
  out.append(" stroke=\"#6b7280\" stroke-width=\"1\"/>");
}

double bullet_row_max(const BulletLayout& l, size_t i) {
  // The row's own maximum holds even when the value exceeds it; the bar then ends at the track's
  // end.
  if (l.max_vals[i] > 0.0) return l.max_vals[i];
  const double m = max_known(max_known(l.values[i], l.targets[i]), l.comparisons[i]);
  const double scaled = 1.2 * m;
  // A value of 80 with a target of 100 gives 120. A lone 0.5 would give 0.6, is raised to 1, and
  // so fills half the track.
  return scaled >= 1.0 ? scaled : 1.0;  // a NaN product gives 1
}

void bullet_open_svg(std::string& out, const BulletOptions& o, const BulletLayout& l) {
  // The layout's height is used rather than the requested one, since many rows may have made the
  // picture taller.
  svg_open(out, o.width, l.canvas_height);
  svg_write_plain_title(out, o.width, o.title);
}

void svg_write_row_label(std::string& out, const BulletLayout& l, size_t i, int32_t y, int32_t h) {
  // A row writes a few short elements: each goes out in one piece from the
  // stack rather than in a dozen appends.
  char buf[128 + 6 * kRowLabelBytes];
  char* p = put_lit(buf, "<text x=\"");
  p = put_int(p, l.left - 6);
  p = put_lit(p, "\" y=\"");
  p = put_int(p, sat_sum(int64_t{y} + h / 2 + 4));
  p = put_lit(p, "\" text-anchor=\"end\"");
  p = put_font(p, kBulletRowNameFont);
  p = put_lit(p, " fill=\"#");
  p = put_hex6(p, page_ink(style_record().legend.ink));
  p = put_lit(p, "\">");
  const std::string_view label = l.labels[i];
  if (label.size() <= kRowLabelBytes) {
    // Whole (nothing to cut): escaped straight into the piece.
    p = put_xml_escaped(p, label);
    p = put_lit(p, "</text>");
    out.append(buf, static_cast<size_t>(p - buf));
    return;
  }
  out.append(buf, static_cast<size_t>(p - buf));
  // The piece so far has to be appended before the cut label, which goes straight to the string.
  append_cut_label(out, label, kRowLabelBytes);
  out.append("</text>");
}

void svg_write_small_value(std::string& out, const BulletLayout& l, double v, int32_t x, int32_t y) {
  char buf[128];
  char* p = put_lit(buf, "<text x=\"");
  p = put_int(p, x);
  p = put_lit(p, "\" y=\"");
  p = put_int(p, y);
  // The value stands on the band, not on the page: its ink stays.
  p = put_lit(p, "\"");
  p = put_font(p, kBulletBandValueFont);
  p = put_lit(p, " fill=\"#");
  p = put_hex6(p, style_record().value.ink.dark);
  p = put_lit(p, "\">");
  out.append(buf, static_cast<size_t>(p - buf));
  if (l.compact_values) append_compact_magnitude(out, v);
  else push_axis_number(out, v);
  out.append("</text>");
}

void svg_write_target_line(std::string& out, int32_t x, int32_t y1, int32_t y2, std::string_view stroke,
                           std::string_view stroke_width, std::string_view extra) {
  char buf[128];
  char* p = put_lit(buf, "<line");
  p = put_line_ends(p, x, y1, x, y2);
  p = put_lit(p, " stroke=\"");
  // The stroke, its width and the extra text have lengths set by the caller, so they bypass the
  // fixed buffer. They are written unescaped, and the extra text must bring its own leading space.
  out.append(buf, static_cast<size_t>(p - buf));
  out.append(stroke);
  out.append("\" stroke-width=\"");
  out.append(stroke_width);
  out.push_back('"');
  out.append(extra);
  out.append("/>");
}

void append_bullet_data_attrs(std::string& out, const BulletLayout& l, size_t i) {
  char buf[32 + kDataValueRoom];
  char* p = put_lit(buf, "data-idx=\"");
  p = put_u64(p, i);
  p = put_lit(p, "\" data-y=\"");
  p = put_data_value(p, l.values[i]);
  p = put_lit(p, "\" data-lbl=\"");
  out.append(buf, static_cast<size_t>(p - buf));
  // The label's length has no bound here, so it is escaped into the string and not into the
  // buffer.
  append_xml_escaped(out, l.labels[i]);
  out.push_back('"');
}

void svg_write_data_rect(std::string& out, const BulletLayout& l, size_t i, int32_t x, int32_t y, int32_t w,
                         int32_t h, uint32_t colour, int32_t rx, float opacity) {
  out.append("<rect ");
  append_bullet_data_attrs(out, l, i);
  char buf[192];
  // The minimum width leaves a sliver to see and point at even for a value of 0.
  char* p = put_rect_box(buf, x, y, w >= 3 ? w : 2, h);
  p = put_lit(p, " fill=\"#");
  p = put_hex6(p, colour);
  p = put_lit(p, "\" rx=\"");
  p = put_int(p, rx);
  p = put_lit(p, "\" opacity=\"");
  p = put_fixed2(p, opacity);
  p = put_lit(p, "\"/>");
  out.append(buf, static_cast<size_t>(p - buf));
}

std::string bullet_finish_page(std::string svg, const BulletOptions& o) {
  // The string is moved along so that a long page is not copied just to be closed.
  return svg_close_and_wrap_page(std::move(svg), o.title, o.hover_items);
}

}  // namespace zq::plot
