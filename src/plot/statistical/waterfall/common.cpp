#include "plot/statistical/waterfall/common.hpp"

#include "plot/statistical/common/bar_layout_facts.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plot/statistical/common/compact_number.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/waterfall/style.hpp"

namespace zq::plot {

int32_t WaterfallLayout::row(double v) const {
  double g = (v - value_min) / value_span;
  if (!std::isfinite(g) && !std::isnan(v))
    g = std::isinf(v) ? (v > 0 ? 1.0 : 0.0) : scaled_fraction(v, value_min, value_max);
  const double f = 1.0 - g;
  return sat_sum(int64_t{margin_top} + sat_i32(static_cast<double>(plot_height) * f));
}

int32_t WaterfallLayout::bar_x(size_t i) const {
  const int64_t slot = slot_width;
  return sat_sum(slot * static_cast<int64_t>(std::min<size_t>(i, size_t{1} << 40)) + margin_left + slot / 2 -
                 bar_width / 2);
}

double WaterfallLayout::bar_left(size_t i) const {
  if (!fine) return bar_x(i);
  return margin_left + slot * static_cast<double>(i) + (slot - bar_span) / 2.0;
}

uint32_t WaterfallLayout::colour(size_t i) const {
  if (is_total[i]) return kWaterfallTotal;
  return ordered_values[i] >= 0.0 ? kWaterfallRise : kWaterfallFall;
}

namespace {

// Kept apart from the whole-pixel path, so that it stays as lean as it was.
[[gnu::noinline]] void place_across_fractional_slot(const WaterfallLayout& l, size_t i, WaterfallBar& b) {
  b.left = l.bar_left(i);
  b.centre = b.left + l.bar_span / 2.0;
  b.x = sat_i32(b.left);
  b.cx = sat_i32(std::round(b.centre));
}

}  // namespace

// Every step of every vertical style passes here: its rows are computed in place.
[[gnu::flatten]] WaterfallBar waterfall_bar(const WaterfallLayout& l, size_t i) {
  WaterfallBar b;
  b.y_start = l.row(l.starts[i]);
  b.y_end = l.row(l.ends[i]);
  b.y = std::min(b.y_start, b.y_end);
  b.raw_height = sat_sum(std::abs(int64_t{b.y_end} - b.y_start));
  b.height = b.raw_height >= 3 ? b.raw_height : 2;
  b.x = l.bar_x(i);
  b.cx = sat_sum(int64_t{b.x} + l.bar_width / 2);
  b.left = b.x;
  b.centre = b.cx;
  if (l.fine) [[unlikely]] place_across_fractional_slot(l, i, b);
  return b;
}

namespace {

// Whether the text holds `word` (lower case) in any ASCII letter case.
bool holds_any_case(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    size_t k = 0;
    for (; k < word.size(); ++k) {
      char c = text[at + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[k]) break;
    }
    if (k == word.size()) return true;
  }
  return false;
}

}  // namespace

bool waterfall_is_total_label(std::string_view label) {
  // ASCII lowering is enough: no other character lowers to a letter that
  // completes "total", "net" or "final".
  return holds_any_case(label, "total") || holds_any_case(label, "net") || holds_any_case(label, "final");
}

std::optional<WaterfallLayout> waterfall_prepare(const WaterfallOptions& o, bool vertical) {
  const size_t n = std::min(o.labels.size(), o.values.size());
  if (n == 0) return std::nullopt;
  WaterfallLayout l;
  l.count = n;
  l.order = draw_order(n, o.values, o.labels, o.sort_order);
  l.ordered_labels.reserve(n);
  l.ordered_values.reserve(n);
  l.starts.reserve(n);
  l.ends.reserve(n);
  l.is_total.reserve(n);
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const size_t src = l.order.at(i);
    l.ordered_labels.push_back(o.labels[src]);
    l.ordered_values.push_back(o.values[src]);
    const bool total = waterfall_is_total_label(o.labels[src]);
    l.is_total.push_back(total);
    if (total) {
      l.starts.push_back(0.0);
    } else {
      l.starts.push_back(sum);
      sum += o.values[src];
    }
    l.ends.push_back(sum);
  }
  double lo = 0.0, hi = 1.0;
  for (double v : waterfall_collect_values(l.starts, l.ends)) {
    if (std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    l.data.include(v);
  }
  l.proposal_min = lo;
  l.proposal_span = hi - lo > 1e-12 ? hi - lo : 1e-12;
  for (size_t i = 0; i < n && l.compact_values; ++i) l.compact_values = compact_reads(l.shown_value(i));

  // The style's seven ticks while they read truly, else a general axis
  // with the margin its texts need. A horizontal style draws its own axis.
  if (vertical) {
    ValueAxisRequest q = waterfall_axis_request(l, 6);
    q.label_room = l.margin_left - 4;
    l.axis = value_axis(q);
    if (!l.axis.kept) l.margin_left = std::max(l.margin_left, axis_margin_for(l.axis, 4));
    l.value_min = l.axis.min;
    l.value_span = l.axis.span;
    l.value_max = l.axis.kept ? hi : l.axis.max;
  }

  // A margin draws the whole plot that much inside its area.
  const int32_t inset = plot_inset(o.margin, int64_t{o.width} - l.margin_left - l.margin_right,
                                   int64_t{o.height} - l.margin_top - l.margin_bottom);
  l.margin_left += inset;
  l.margin_top += inset;
  l.margin_bottom += inset;
  l.margin_right += inset;
  l.plot_width = sat_sum(int64_t{o.width} - l.margin_left - l.margin_right);
  l.plot_height = sat_sum(int64_t{o.height} - l.margin_top - l.margin_bottom);
  // A signed count: a negative plot width must give a negative slot, not a huge one.
  const int64_t items = static_cast<int64_t>(std::min<size_t>(n, size_t{1} << 40));
  l.slot_width = sat_sum(int64_t{l.plot_width} / items);
  if (gap_given(o.bar_gap)) l.bar_width = gap_thickness(o.bar_gap, l.slot_width);
  else l.bar_width = l.slot_width >= 11 ? l.slot_width - 6 : 4;
  l.slot = l.slot_width;
  l.bar_span = l.bar_width;
  if (l.slot_width < 1 && l.plot_width > 0) {
    l.fine = true;
    l.slot = static_cast<double>(l.plot_width) / static_cast<double>(items);
    l.bar_span = gap_given(o.bar_gap) ? (1.0 - o.bar_gap) * l.slot : l.slot;
  }

  // Category labels below the plot: the 10-byte cut while it fits, else
  // thinned, slanted or shortened, with the room they take below the plot.
  LabelFitRequest lq;
  lq.placement = LabelPlacement::Below;
  lq.pitch = l.slot;
  lq.font_size = 9;
  lq.byte_cut = 10;
  lq.room = 0.35 * o.height;
  lq.left_room = l.margin_left + (l.fine ? l.slot : l.slot_width) / 2.0;
  lq.right_room = static_cast<double>(o.width) - (lq.left_room + static_cast<double>(items - 1) * l.slot);
  if (vertical) l.fit = fit_labels(l.ordered_labels, lq);
  if (!l.fit.kept) {
    l.margin_bottom = std::max(l.margin_bottom, sat_i32(std::ceil(18 + l.fit.used_room)));
    l.plot_height = sat_sum(int64_t{o.height} - l.margin_top - l.margin_bottom);
  }
  l.zero_y = l.row(0.0);
  return l;
}

void push_waterfall_axis_value(std::string& out, double v) {
  const double a = std::fabs(v);
  if (a >= 1000000.0) {
    push_fixed2(out, v / 1000000.0);
    out.push_back('M');
  } else if (a >= 1000.0) {
    push_int(out, sat_i32(v));
  } else {
    push_fixed2(out, v);
  }
}

ValueAxisRequest waterfall_axis_request(const WaterfallLayout& l, int32_t count) {
  ValueAxisRequest q;
  q.data = l.data;
  q.baseline = true;
  // The style's ticks start at the zero line; below it they would step
  // past 0 without a tick there, so running totals under 0 get a general axis.
  if (l.proposal_min >= 0.0) q.proposal = {l.proposal_min, l.proposal_span, count, push_waterfall_axis_value};
  q.suffix_from_1e4 = true;
  return q;
}

void push_waterfall_value(std::string& out, const WaterfallLayout& l, double v) {
  if (l.compact_values) append_compact_magnitude(out, v);
  else push_axis_number(out, v);
}

bool ValueTextRun::fits(std::string_view text, int32_t x, int32_t y, double font_size) {
  const double half = text_width_estimate(text, font_size) / 2;
  return take({x - half, y - 0.75 * font_size, x + half, y + 0.25 * font_size});
}

bool ValueTextRun::take(const TextBox& b) {
  if (in_grid_) return taken_.take(b);
  if (!(b.left <= b.right && b.top <= b.bottom)) return false;
  for (size_t k = 0; k < kept_; ++k) {
    const TextBox& o = few_[k];
    if (b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom) return false;
  }
  if (kept_ < kFew) {
    few_[kept_++] = b;
    return true;
  }
  // The boxes kept stand apart, so the grid takes each of them again.
  for (const TextBox& o : few_) taken_.take(o);
  taken_.take(b);
  in_grid_ = true;
  return true;
}

void waterfall_write_svg_header(std::string& out, const WaterfallOptions& o, const WaterfallLayout* l) {
  const size_t root = out.size();
  svg_open(out, o.width, o.height);
  if (l) {
    svg_add_plot_area(out, root, l->margin_left, l->margin_top, l->plot_width, l->plot_height);
    svg_add_bar_layout(out, root, {false, BarLayoutMode::Steps, l->value_min, l->value_max});
  }
  svg_write_plain_title(out, o.width, o.title);
}

void waterfall_write_value_axis(std::string& out, const WaterfallValueAxis& a, bool gridlines) {
  const Orientation o = a.o;
  const StyleRecord& style = style_record();
  const TextLook tick(style.tick);
  for (size_t k = 0; k < a.axis.ticks.size(); ++k) {
    const AxisTick& t = a.axis.ticks[k];
    // Measured from the plot's edge nearest the page's origin: its left
    // edge lying, its top (the axis' max end) standing.
    const double from_edge = o.horizontal ? t.fraction : 1.0 - t.fraction;
    const int32_t at = sat_sum(int64_t{a.edge} + sat_i32(from_edge * a.extent));
    if (k >= 1 && gridlines) {
      out.append("<line");
      push_line_ends(out, o, at, a.across_start, at, a.across_end);
      push_stroke(out, kWaterfallGrid);
      out.append(" class=\"zq-gl\"/>");
    }
    // Texts centred under a lying axis, ending left of a standing one.
    out.append("<text x=\"");
    push_int(out, o.horizontal ? at : a.text_across);
    out.append("\" y=\"");
    push_int(out, o.horizontal ? a.text_across : sat_sum(int64_t{at} + 4));
    out.append(o.horizontal ? "\" text-anchor=\"middle\"" : "\" text-anchor=\"end\"");
    out.append(tick.spaced());
    out.append(o.horizontal ? " class=\"zq-xt\">" : " class=\"zq-yt\">");
    a.axis.write_label(out, t.value);
    out.append("</text>");
  }
  out.append("<line");
  push_line_ends(out, o, a.zero, a.across_start, a.zero, a.across_end);
  push_stroke(out, kWaterfallZeroLine);
  out.append(" class=\"zq-zl\"/><line");
  // The axis line along the plot's edge beside the texts: its left edge
  // standing, its bottom edge lying.
  const int32_t line_across = o.horizontal ? a.across_end : a.across_start;
  push_line_ends(out, o, a.edge, line_across, sat_sum(int64_t{a.edge} + sat_i32(a.extent)), line_across);
  push_stroke(out, style.axis);
  out.append(o.horizontal ? " class=\"zq-ax-x\"/>" : " class=\"zq-ax-y\"/>");
}

void waterfall_write_value_axis(std::string& out, const WaterfallOptions& o, const WaterfallLayout& l) {
  waterfall_write_value_axis(out,
                             {kUpright, l.axis, l.margin_top, static_cast<double>(l.plot_height), l.zero_y,
                              l.margin_left, sat_sum(int64_t{l.margin_left} + l.plot_width),
                              sat_sum(int64_t{l.margin_left} - 4)},
                             o.gridlines);
}

char* put_waterfall_bar_open(char* p, const WaterfallLayout& l, size_t i) {
  p = put_lit(p, "<rect data-idx=\"");
  p = put_u64(p, i);
  p = put_lit(p, "\" data-slot=\"");
  p = put_u64(p, i);
  p = l.is_total[i] ? put_lit(p, "\" data-total=\"1\" data-v=\"") : put_lit(p, "\" data-v=\"");
  p = put_data_value(p, l.ordered_values[i]);
  p = put_lit(p, "\" data-y=\"");
  p = put_data_value(p, l.shown_value(i));
  p = put_lit(p, "\" data-lbl=\"");
  p = put_xml_escaped(p, l.ordered_labels[i]);
  *p++ = '"';
  return p;
}

void waterfall_write_hover_attrs(std::string& out, const WaterfallLayout& l, size_t i) {
  out.append(" data-idx=\"");
  push_u64(out, i);
  out.append("\" data-slot=\"");
  push_u64(out, i);
  out.append(l.is_total[i] ? "\" data-total=\"1\" data-v=\"" : "\" data-v=\"");
  push_data_value(out, l.ordered_values[i]);
  out.append("\" data-y=\"");
  // A total's card shows the amount its bar and label show.
  push_data_value(out, l.shown_value(i));
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, l.ordered_labels[i]);
  out.push_back('"');
}

void waterfall_write_value_label(std::string& out, const WaterfallLayout& l, ValueTextRun& run, size_t i, int32_t x,
                                 int32_t y, double value) {
  std::string text;
  push_waterfall_value(text, l, value);
  if (!run.fits(text, x, y)) return;
  out.append("<text data-of=\"");
  push_u64(out, i);
  out.append(l.is_total[i] ? "\" data-total=\"1\" x=\"" : "\" x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, y);
  out.append("\" text-anchor=\"middle\"");
  out.append(TextLook(kWaterfallValueFont, page_ink(style_record().legend.ink)).spaced());
  out.append(" pointer-events=\"none\">");
  out.append(text);
  out.append("</text>");
}

void waterfall_write_category_label(std::string& out, const WaterfallLayout& l, size_t i, double x, int32_t y) {
  if (!l.fit.draws(i)) return;
  MarkWriter w(out);
  write_fitted_label(w, l.fit, i, l.ordered_labels[i], {x, static_cast<double>(y)}, "middle",
                     bar_slot_style(i, TextLook(style_record().tick.font, page_ink(kWaterfallCaptionInk))));
}

void waterfall_write_connector(std::string& out, size_t i, Orientation o, int32_t level, int32_t from, int32_t to) {
  // Items packed tighter than a pixel apart leave a connector no length (or
  // one running back over the bars): it would draw nothing true, and every
  // re-layout of the page would move it.
  if (to <= from) return;
  char buf[224];
  char* p = put_lit(buf, "<line data-of=\"");
  p = put_u64(p, i);
  p = put_lit(p, "\" data-link=\"1\"");
  p = put_line_ends(p, o, level, from, level, to);
  p = put_lit(p, " stroke=\"#cbd5e1\" stroke-width=\"0.8\" stroke-dasharray=\"2,2\"/>");
  out.append(buf, static_cast<size_t>(p - buf));
}

namespace {

// One bar: its card's attributes, the box `put_box` writes (space-led), its
// fill, its corners rounded or square, and its opacity. A bar whose label and
// opacity fit the buffer is written in one go, any other a piece at a time
// to the same bytes.
template <class PutBox>
void write_waterfall_rect(std::string& out, const WaterfallLayout& l, size_t i, bool rounded, std::string_view opacity,
                          PutBox&& put_box) {
  if (l.ordered_labels[i].size() <= kWaterfallBarLabelRoom && opacity.size() <= 16) {
    char buf[kWaterfallBarRoom];
    char* p = put_waterfall_bar_open(buf, l, i);
    p = put_box(p);
    p = put_hex6(put_lit(p, " fill=\"#"), l.colour(i));
    p = rounded ? put_lit(p, "\" rx=\"2\" opacity=\"") : put_lit(p, "\" opacity=\"");
    std::memcpy(p, opacity.data(), opacity.size());
    p = put_lit(p + opacity.size(), "\"/>");
    out.append(buf, static_cast<size_t>(p - buf));
    return;
  }
  out.append("<rect");
  waterfall_write_hover_attrs(out, l, i);
  // Room for the widest box: two two-decimal numbers and two whole ones.
  char box[160];
  out.append(box, static_cast<size_t>(put_box(box) - box));
  out.append(" fill=\"");
  push_colour(out, l.colour(i));
  out.append(rounded ? "\" rx=\"2\" opacity=\"" : "\" opacity=\"");
  out.append(opacity);
  out.append("\"/>");
}

}  // namespace

void waterfall_write_bar(std::string& out, const WaterfallLayout& l, size_t i, Orientation o, int32_t along,
                         int32_t across, int32_t along_size, int32_t across_size, std::string_view opacity) {
  write_waterfall_rect(out, l, i, true, opacity,
                       [&](char* p) { return put_rect_box(p, o, along, across, along_size, across_size); });
}

void waterfall_write_bar(std::string& out, const WaterfallLayout& l, size_t i, const WaterfallBar& b,
                         std::string_view opacity) {
  if (!l.fine) {
    waterfall_write_bar(out, l, i, kUpright, b.y, b.x, b.height, l.bar_width, opacity);
    return;
  }
  // A bar narrower than a pixel at its own place: unrounded, its corners square.
  write_waterfall_rect(out, l, i, false, opacity, [&](char* p) {
    p = put_fixed2(put_lit(p, " x=\""), b.left);
    p = put_int(put_lit(p, "\" y=\""), b.y);
    p = put_fixed2(put_lit(p, "\" width=\""), l.bar_span);
    return put_lit(put_int(put_lit(p, "\" height=\""), b.height), "\"");
  });
}

void waterfall_write_bar_tail(std::string& out, const WaterfallOptions& o, const WaterfallLayout& l, size_t i,
                              const WaterfallBar& b, int32_t lift, ValueTextRun& run) {
  // Bars that fill fractional slots leave no room for a connector.
  if (l.connects(i) && !l.fine)
    waterfall_write_connector(out, i, kUpright, b.y_end, sat_sum(int64_t{b.x} + l.bar_width), l.bar_x(i + 1));
  waterfall_write_category_label(out, l, i, b.centre, l.label_row());
  if (b.raw_height >= 11 && o.show_text)
    waterfall_write_value_label(out, l, run, i, b.cx, sat_sum(int64_t{b.y} - lift), l.shown_value(i));
}

std::string waterfall_finish_page(std::string svg, const WaterfallOptions& o, const WaterfallLayout& l) {
  return svg_close_and_wrap_page(std::move(svg), o.title, hover_json_in_order(o.hover_items, l.order, l.count));
}

}  // namespace zq::plot
