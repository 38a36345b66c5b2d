/*
 * Turns slope options into rows in drawing order, plans the labels beside the two columns, and
 * writes the SVG pieces the renderers share. The layout comes first; planning then fixes the label
 * rows, the number form and, with labels shown, the final column positions. Headers, dots and
 * lines read those positions, so planning has to precede all writing. From the layout on, a row
 * index means the drawn position, and the stored order leads back to the source row for the hover
 * cards. Several writers build short pieces in a stack buffer and append longer ones directly to
 * the output.
 */
#include "plot/statistical/slope/common.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/label_spread.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

namespace {

// The stack buffer in write_side_label relies on this limit: 14 bytes escape to 84 at most.
constexpr size_t kNameCut = 14;   // bytes of a name the labels show at most
constexpr double kFont = 9;       // the side labels' size
constexpr double kLinePitch = 10;  // side labels closer than this cover each other

// " (value)" as a side label ends.
void append_value_part(std::string& out, const ValueTextForm& form, double v) {
  out.append(" (");
  form.write(out, v);
  out.push_back(')');
}

// The widest a name may be drawn before the room beside its column counts.
double name_width(std::string_view name) { return cut_label_width(name, kNameCut, kFont); }

}  // namespace

// With top 56, a plot height of 400, min 0 and span 100, the value 75 gives 0.25 * 400 = 100 and
// lands on row 156.
int32_t SlopeLayout::y(double v) const {
  // Without this branch a lone value would give 1 - 0 and sit at the bottom of the band.
  if (flat && !std::isnan(v)) return sat_sum(int64_t{top} + plot_height / 2);
  return sat_sum(int64_t{top} + sat_i32((1.0 - (v - min) / span) * plot_height));
}

std::optional<SlopeLayout> slope_compute_layout(const SlopeOptions& o) {
  // The shortest list sets the row count, so no index below runs past any of the three.
  const size_t n = std::min({o.labels.size(), o.left_values.size(), o.right_values.size()});
  if (n == 0) return std::nullopt;
  SlopeLayout l;
  l.count = n;
  l.order = draw_order(n, o.left_values, o.labels, o.sort_order);
  l.labels.reserve(n);
  l.left_values.reserve(n);
  l.right_values.reserve(n);
  // Copies the rows in drawing order, so labels and values share the drawn index from here on.
  for (size_t i = 0; i < n; ++i) {
    const size_t src = l.order.at(i);
    l.labels.push_back(o.labels[src]);
    l.left_values.push_back(o.left_values[src]);
    l.right_values.push_back(o.right_values[src]);
  }
  double lo = INFINITY, hi = -INFINITY;
  for (double v : waterfall_collect_values(l.left_values, l.right_values)) {
    if (std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) lo = hi = 0.0;  // every value NaN
  l.min = lo;
  const double d = hi - lo;
  // A range of 1e-13 still spreads over the band; one value stands mid-band.
  l.span = d > 0 ? d : 1e-12;
  // Tested on the raw difference, because span has already been replaced by 1e-12 when the range
  // is zero.
  l.flat = d == 0;
  l.x_right = sat_sum(int64_t{o.width} - 100);
  // 86 is the 56 px top plus 30 px at the foot: a height of 500 gives a band of 414 px, from row
  // 56 to row 470.
  l.plot_height = sat_sum(int64_t{o.height} - 86);
  return l;
}

std::vector<uint32_t> slope_value_ranks(std::span<const double> values) {
  // Lists the indices from the largest value down; the loop inverts that list. Values 10, 30, 20
  // give indices 1, 2, 0 and so ranks 3, 1, 2.
  const std::vector<size_t> by_value = sort_order_permutation(values.size(), values, {}, "desc");
  std::vector<uint32_t> ranks(values.size());
  for (size_t j = 0; j < by_value.size(); ++j)
    ranks[by_value[j]] = static_cast<uint32_t>(std::min<size_t>(j + 1, UINT32_MAX));
  return ranks;
}

// With a gap of 10, rows at 60, 70 and 85 inside the range return unchanged, while 60 and 68 go to
// the full pass. The checks run on a sorted copy, so the result keeps the row order of the input.
std::vector<double> slope_spread_labels(std::vector<double> wanted, double gap, double lo, double hi) {
  // The rows in order, small pages on the stack; a NaN or an infinity fails
  // the range test below and takes the full pass.
  constexpr size_t kSmall = 64;
  const size_t n = wanted.size();
  // Written as !(gap > 0) so that a NaN gap also takes the full pass.
  if (n == 0 || n > kSmall || !(gap > 0)) return spread_labels(wanted, gap, lo, hi);
  double sorted[kSmall];
  std::copy(wanted.begin(), wanted.end(), sorted);
  std::sort(sorted, sorted + n);
  if (!(lo <= sorted[0] && sorted[n - 1] <= hi && std::isfinite(sorted[0]) && std::isfinite(sorted[n - 1])))
    return spread_labels(wanted, gap, lo, hi);
  // Both tests the full pass may make of neighbours: they touch (a + gap > b)
  // or stand too close to be drawn both at their marks (b - a < gap).
  for (size_t k = 1; k < n; ++k)
    if (!(sorted[k - 1] + gap <= sorted[k] && sorted[k] - sorted[k - 1] >= gap))
      return spread_labels(wanted, gap, lo, hi);
  return wanted;
}

// Fixes the number form first, since the label widths depend on it, then the label rows, then the
// widths and the column margin. Moving the columns sideways leaves the rows untouched, so the
// spreading need not be repeated.
void slope_plan_labels(const SlopeOptions& o, SlopeLayout& l, SlopeSide left, SlopeSide right) {
  SlopeLabels& s = l.side;
  // One form for both columns: two decimals while every number reads in them.
  s.form = value_text_form(left.shown);
  // The right column is asked only while the left one reads in two decimals; a left column that
  // needs another form settles it for both.
  if (s.form.fixed2) s.form = value_text_form(right.shown);
  // Without labels the columns keep their default places and the tails stay empty;
  // slope_write_row_ends returns before it would read them.
  if (o.show_text) {
    // Labels apart from each other, between the band's top and the picture's foot.
    const double lo = l.top, hi = static_cast<double>(int64_t{l.top} + l.plot_height) + 16;
    left.y = slope_spread_labels(std::move(left.y), kLinePitch, lo, hi);
    right.y = slope_spread_labels(std::move(right.y), kLinePitch, lo, hi);
    // The columns stand 100 px in, or further where the widest label drawn needs it.
    double needed = 0.0;
    // -1 marks a name not yet measured. A row whose label is left out on both sides is never
    // measured.
    std::vector<double> names(l.count, -1.0);  // measured once a row, for both columns
    for (SlopeSide* side : {&left, &right}) {
      side->tails.resize(l.count);
      for (size_t i = 0; i < l.count; ++i) {
        // A label the spreading left out gets no tail and must not widen the margin.
        if (std::isnan(side->y[i])) continue;
        std::string& tail = side->tails[i];
        append_value_part(tail, s.form, side->shown[i]);
        if (names[i] < 0) names[i] = name_width(l.labels[i]);
        needed = std::max(needed, names[i] + text_width_estimate(tail, kFont));
      }
    }
    int64_t margin = 100;
    // At width 900 the cap is 270. A needed width of 130 gives margin 140, columns at 140 and 760,
    // and room 132, so everything fits; 300 is held at 270 with room 262, so it doesn't. The inner
    // max keeps the upper bound at 100 or more, as clamp requires: at width 300 the 30% would be
    // only 90.
    if (needed + 10 > 100)
      margin = std::clamp<int64_t>(sat_i32(std::ceil(needed + 10)), 100, std::max(100, o.width * 3 / 10));
    l.x_left = sat_sum(margin);
    l.x_right = sat_sum(int64_t{o.width} - margin);
    // Labels are anchored 6 px outside their column, which with the 2 px at the edge makes the 8.
    s.room = static_cast<double>(margin) - 8;  // 2 px short of the edge
    s.all_fit = needed <= s.room;
  }
  s.left = std::move(left);
  s.right = std::move(right);
}

// The wanted rows come from whole pixels, so none is NaN at this point; only the spreading can
// leave a label out.
void slope_plan_value_labels(const SlopeOptions& o, SlopeLayout& l) {
  SlopeSide left, right;
  left.y.reserve(l.count);
  right.y.reserve(l.count);
  for (size_t i = 0; i < l.count; ++i) {
    left.y.push_back(l.y(l.left_values[i]));
    right.y.push_back(l.y(l.right_values[i]));
  }
  // Copied, not moved: the layout's own values are still needed, for instance by direction_colour.
  left.shown = l.left_values;
  right.shown = l.right_values;
  slope_plan_labels(o, l, std::move(left), std::move(right));
}

void slope_begin_page(std::string& out, const SlopeOptions& o) {
  svg_open(out, o.width, o.height);
  svg_write_plain_title(out, o.width, o.title);
}

namespace {

void write_axis(std::string& out, int32_t x, int32_t top, int32_t bottom) {
  out.append("<line");
  push_line_ends(out, x, top, x, bottom);
  out.append(" stroke=\"#cbd5e1\" stroke-width=\"1.2\" class=\"zq-ax-y\"/>");
}

void write_header(std::string& out, int32_t x, int32_t y, std::string_view text) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, y);
  out.append("\" text-anchor=\"middle\"");
  out.append(TextLook(kSlopeHeaderText).spaced());
  out.append(">");
  append_xml_escaped(out, text);
  out.append("</text>");
}

// "name (value)": the name whole while it has at most 14 bytes and the
// label fits the room, else shortened with an ellipsis and whole in a title.
void write_side_label(std::string& out, const SlopeLabels& s, int32_t x, int32_t y, std::string_view anchor,
                      std::string_view label, std::string_view tail) {
  // The three limits bound the buffer: 84 bytes of escaped name, 8 of anchor, 96 of tail and 22
  // for two integers make 210 of 384, and the rest holds the fixed text and the font. Raising a
  // limit means counting again. The tail needs no escaping, as it is the number text built during
  // planning.
  if (s.all_fit && label.size() <= kNameCut && anchor.size() <= 8 && tail.size() <= 96) {
    // Planned to fit with its name whole: the widths measured then need no
    // second look (an escaped byte takes 6 at most).
    char buf[384];
    char* p = put_lit(buf, "<text x=\"");
    p = put_int(p, x);
    p = put_lit(p, "\" y=\"");
    // The y of SVG text is its baseline, so 4 px down roughly centres the 9 px label on its row.
    p = put_int(p, sat_sum(int64_t{y} + 4));
    p = put_lit(p, "\" text-anchor=\"");
    p = put_text(p, anchor);
    *p++ = '"';
    p = put_font(p, kSlopeSideText.font);
    p = put_lit(p, " fill=\"#");
    p = put_hex6(p, page_ink(kSlopeSideText.ink));
    p = put_lit(p, "\">");
    p = put_xml_escaped(p, label);
    p = put_text(p, tail);
    p = put_lit(p, "</text>");
    out.append(buf, static_cast<size_t>(p - buf));
    return;
  }
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{y} + 4));
  out.append("\" text-anchor=\"");
  out.append(anchor);
  out.append("\"");
  push_font(out, kSlopeSideText.font);
  out.append(" fill=\"");
  push_colour(out, page_ink(kSlopeSideText.ink));
  out.append("\">");
  // Reached with a fitting plan when the name exceeds 14 bytes or another text is too long for the
  // buffer.
  if (s.all_fit) {
    // Fits as planned: whole, or cut with an ellipsis.
    if (label.size() <= kNameCut) {
      append_xml_escaped(out, label);
      out.append(tail);
    } else {
      append_cut_label(out, label, kNameCut, tail);
    }
    out.append("</text>");
    return;
  }
  // The plan didn't fit as a whole, but this label still may, so it is measured alone: whole if it
  // fits, then cut at 14 bytes, then shortened to the pixels left.
  const double tail_width = text_width_estimate(tail, kFont);
  if (label.size() <= kNameCut && text_width_estimate(label, kFont) + tail_width <= s.room) {
    append_xml_escaped(out, label);
    out.append(tail);
  } else if (name_width(label) + tail_width <= s.room) {
    append_cut_label(out, label, kNameCut, tail);
  } else {
    // The number is kept complete and only the name gives way: a room of 92 px with a 50 px tail
    // leaves the name 42 px.
    const std::string shown = shorten_to_width(label, s.room - tail_width, kFont);
    append_xml_escaped(out, shown);
    out.append(tail);
    if (shown.size() != label.size()) {
      out.append("<title>");
      append_xml_escaped(out, label);
      out.append("</title>");
    }
  }
  out.append("</text>");
}

}  // namespace

// Needs the planned layout, because planning may still move both columns. The headers' baseline is
// 10 px above the band.
void slope_write_headers(std::string& out, const SlopeOptions& o, const SlopeLayout& l) {
  const int32_t bottom = sat_sum(int64_t{l.top} + l.plot_height);
  write_axis(out, l.x_left, l.top, bottom);
  write_axis(out, l.x_right, l.top, bottom);
  const int32_t y = sat_sum(int64_t{l.top} - 10);
  write_header(out, l.x_left, y, o.left_label);
  write_header(out, l.x_right, y, o.right_label);
}

// The buffer takes only numbers and fixed text; the fill has no length limit here, so it is
// appended directly.
void slope_write_dot(std::string& out, int32_t x, int32_t y, std::string_view fill, double radius) {
  char buf[96];
  char* p = put_lit(buf, "<circle");
  p = put_circle_centre(p, x, y);
  p = put_fixed2(p, radius);
  p = put_lit(p, "\" fill=\"");
  out.append(buf, static_cast<size_t>(p - buf));
  out.append(fill);
  out.append("\"/>");
}

// The dots stand at yl and yr, the labels at their planned rows, which may differ once labels were
// spread. With show_text on, planning must have filled both sides for every row.
void slope_write_row_ends(std::string& out, const SlopeOptions& o, const SlopeLayout& l, size_t i, int32_t yl,
                          int32_t yr, std::string_view colour, double radius) {
  slope_write_dot(out, l.x_left, yl, colour, radius);
  slope_write_dot(out, l.x_right, yr, colour, radius);
  if (!o.show_text) return;
  const SlopeLabels& s = l.side;
  // A label left out by planning is skipped, while its dot stays.
  if (!std::isnan(s.left.y[i]))
    write_side_label(out, s, sat_sum(int64_t{l.x_left} - 6), sat_i32(s.left.y[i]), "end", l.labels[i],
                     s.left.tails[i]);
  if (!std::isnan(s.right.y[i]))
    write_side_label(out, s, sat_sum(int64_t{l.x_right} + 6), sat_i32(s.right.y[i]), "start", l.labels[i],
                     s.right.tails[i]);
}

// Leaves the element open, so the caller must add its own attributes and close it. The index is
// the drawn position, the same order slope_finish_page gives the hover cards.
void slope_open_row_mark(std::string& out, std::string_view tag, const SlopeLayout& l, size_t i) {
  const std::string_view label = l.labels[i];
  // At these limits the text takes 16 bytes of tag, 20 digits, 384 of escaped label and 25 of
  // fixed text: 445 of the 448. Raising either limit needs a larger buffer.
  if (tag.size() <= 16 && label.size() <= 64) {
    char buf[448];
    char* p = buf;
    *p++ = '<';
    p = put_text(p, tag);
    p = put_lit(p, " data-idx=\"");
    p = put_u64(p, i);
    p = put_lit(p, "\" data-lbl=\"");
    p = put_xml_escaped(p, label);
    *p++ = '"';
    out.append(buf, static_cast<size_t>(p - buf));
    return;
  }
  out.push_back('<');
  out.append(tag);
  out.append(" data-idx=\"");
  push_u64(out, i);
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, label);
  out.push_back('"');
}

void slope_write_row_line(std::string& out, const SlopeLayout& l, size_t i, int32_t yl, int32_t yr,
                          std::string_view colour, std::string_view stroke_width, std::string_view opacity) {
  slope_open_row_mark(out, "line", l, i);
  const size_t texts = colour.size() + stroke_width.size() + opacity.size();
  // At most 96 bytes of caller text leave 192 for the four coordinates and the fixed attributes;
  // longer texts take the direct path, which writes the same markup.
  if (texts <= 96) {
    char buf[288];
    char* p = put_line_ends(buf, l.x_left, yl, l.x_right, yr);
    p = put_lit(p, " stroke=\"");
    p = put_text(p, colour);
    p = put_lit(p, "\" stroke-width=\"");
    p = put_text(p, stroke_width);
    p = put_lit(p, "\" stroke-linecap=\"round\" opacity=\"");
    p = put_text(p, opacity);
    p = put_lit(p, "\"/>");
    out.append(buf, static_cast<size_t>(p - buf));
    return;
  }
  push_line_ends(out, l.x_left, yl, l.x_right, yr);
  out.append(" stroke=\"");
  out.append(colour);
  out.append("\" stroke-width=\"");
  out.append(stroke_width);
  out.append("\" stroke-linecap=\"round\" opacity=\"");
  out.append(opacity);
  out.append("\"/>");
}

std::string slope_palette_colour(const SlopeOptions& o, size_t i) {
  std::string c;
  // The mask drops bits above the six hex digits of the colour. Here i is the drawn row, so
  // colours follow the drawing order.
  push_colour(c, palette_colour(o.palette, i) & 0xFFFFFF);
  return c;
}

// Passing the layout's order keeps each hover card matched to the data-idx of its row, even after
// sorting.
std::string slope_finish_page(std::string svg, const SlopeOptions& o, const SlopeLayout& l) {
  return svg_close_and_wrap_page(std::move(svg), o.title, hover_json_in_order(o.hover_items, l.order, l.count));
}

}  // namespace zq::plot
