#include "plot/statistical/funnel/common.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/compact_number.hpp"
#include "plot/statistical/common/gradient_defs.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"
#include "plot/statistical/funnel/style.hpp"

namespace zq::plot {

int32_t FunnelLayout::top(size_t i) const {
  return sat_sum(pad_top + static_cast<int64_t>(i) * (int64_t{stage_height} + gap));
}

int32_t FunnelLayout::width_of(double fraction) const { return sat_i32(static_cast<double>(plot_width) * fraction); }

double FunnelLayout::ratio(size_t i) const {
  const double r = values[i] / max_value;
  return r > 0.0 ? r : 0.0;
}

std::optional<FunnelLayout> funnel_layout(const FunnelOptions& o) {
  const size_t n = std::min(o.labels.size(), o.values.size());
  if (n == 0) return std::nullopt;
  FunnelLayout l;
  l.order = draw_order(n, o.values, o.labels, o.sort_order);
  l.count = n;
  l.labels.reserve(n);
  l.values.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    l.labels.push_back(o.labels[l.order.at(i)]);
    l.values.push_back(o.values[l.order.at(i)]);
  }
  double m = 0.0;
  for (double v : l.values)
    if (v > m) m = v;
  l.max_value = m < 1e-12 ? 1e-12 : m;
  l.plot_width = sat_sum(int64_t{o.width} - 160);
  l.plot_height = sat_sum(int64_t{o.height} - 66);
  const int64_t stages = static_cast<int64_t>(std::min<size_t>(n, size_t{1} << 40));
  int64_t room = int64_t{o.height} - 66 - 3 * (stages - 1);
  if (room < stages) {
    // Stages so many that the gaps would leave them no height: they touch.
    l.gap = 0;
    room = int64_t{o.height} - 66;
  }
  // A canvas too short for its stages draws flat stages, never a negative height.
  l.stage_height = sat_sum(std::max<int64_t>(room / stages, 0));
  l.center_x = o.width / 2;
  // Rows closer than a label's line label every k-th stage.
  LabelFitRequest rows;
  rows.placement = LabelPlacement::Left;
  rows.pitch = static_cast<double>(int64_t{l.stage_height} + l.gap);
  rows.font_size = 11;
  l.text_every = fit_labels(l.labels, rows).every;
  for (size_t i = 0; i < n && l.compact_values; ++i) l.compact_values = compact_reads(l.values[i]);
  return l;
}

void funnel_open_svg(std::string& out, const FunnelOptions& o) {
  svg_open(out, o.width, o.height);
  svg_write_plain_title(out, o.width, o.title);
}

namespace {

// A text beside or on a stage: its anchor, font and fill, and whether it
// lets the pointer through to the stage.
struct StageText {
  std::string_view anchor;
  const FontRole& font;
  uint32_t fill;
  bool passive;
};

void open_text(std::string& out, int32_t x, int32_t y, const StageText& t) {
  out.append("<text x=\"");
  push_int(out, x);
  out.append("\" y=\"");
  push_int(out, sat_sum(int64_t{y} + 4));
  out.append("\" text-anchor=\"");
  out.append(t.anchor);
  out.push_back('"');
  push_font(out, t.font);
  out.append(" fill=\"");
  push_colour(out, t.fill);
  out.append(t.passive ? std::string_view("\" pointer-events=\"none\">") : std::string_view("\">"));
}

}  // namespace

namespace {

constexpr size_t kLabelCut = 18;

// A stage's name on the stage: the on-mark role's light ink, or its dark
// one on a pale stage, where white would not read.
StageText on_stage_text(bool on_pale) {
  const TextRole& on_mark = style_record().on_mark;
  return {"middle", on_mark.font, on_pale ? on_mark.ink.dark : on_mark.ink.light, true};
}

}  // namespace

void svg_write_stage_label(std::string& out, int32_t x, int32_t y, std::string_view label, bool on_pale) {
  open_text(out, x, y, on_stage_text(on_pale));
  append_cut_label(out, label, kLabelCut);
  out.append("</text>");
}

void svg_write_stage_share(std::string& out, int32_t x, int32_t y, double value, double reference) {
  const StyleRecord& style = style_record();
  open_text(out, x, y, {"end", style.value.font, page_ink(style.legend.ink), false});
  push_value_text(out, reference > 0.0 ? value / reference * 100.0 : 0.0);
  out.append("%</text>");
}

void svg_write_stage_value(std::string& out, int32_t x, int32_t y, double value, bool compact) {
  const StyleRecord& style = style_record();
  open_text(out, x, y, {"start", style.value.font, page_ink(style.legend.ink), false});
  if (compact) append_compact_number(out, value);
  else push_axis_number(out, value);
  out.append("</text>");
}

namespace {

// Bold text is drawn about 15 % wider than the shared estimate; 4 px are kept clear a side.
double stage_label_width(std::string_view label) { return 1.15 * text_width_estimate(label, 11) + 8; }
// At least stage_label_width: no character counts more than one em, none has fewer than one byte.
double stage_label_width_bound(std::string_view label) { return 1.15 * (11.0 * static_cast<double>(label.size())) + 8; }

constexpr int32_t kLabelLine = 13;

// The label shortened with an ellipsis to `room` px (the whole text in a <title>).
void write_shortened_label(std::string& out, int64_t x, int32_t y, const StageText& style,
                           std::string_view label, double room) {
  open_text(out, sat_sum(x), y, style);
  const std::string shown = shorten_to_width(label, (room - 8) / 1.15, 11);
  append_xml_escaped(out, shown);
  if (shown != label) {
    out.append("<title>");
    append_xml_escaped(out, label);
    out.append("</title>");
  }
  out.append("</text>");
}

// Whether a label centred on line y of stage i reads better dark: weighed
// against the stage as drawn over the page, at the top, middle and foot of
// its letters where the stage fades.
bool stage_label_on_pale(const FunnelOptions& o, const FunnelLayout& l, size_t i, int32_t y, StageSeeThrough fill) {
  const uint32_t colour = stage_colour(o, i);
  const TextPair& ink = style_record().on_mark.ink;
  const uint32_t light_ink = ink.light, dark_ink = ink.dark;
  if (fill.top == fill.bottom) {
    // Remembered for the inks of the page being drawn.
    thread_local TextPair remembered = ink;
    thread_local MarkTextColour stage_text(light_ink, dark_ink);
    if (remembered.light != light_ink || remembered.dark != dark_ink) {
      remembered = ink;
      stage_text = MarkTextColour(light_ink, dark_ink);
    }
    return stage_text.on(mix_colours(colour, page_background(), fill.top)) != light_ink;
  }
  // Bold 11 px letters on baseline y + 4: caps reach 8 px above it, descenders 2 below.
  const double top = l.top(i), height = std::max(l.stage_height, 1);
  double worst_light = 21.0, worst_dark = 21.0;
  for (const double at : {y - 4.0, y + 1.0, y + 6.0}) {
    const double f = std::clamp((at - top) / height, 0.0, 1.0);
    const uint32_t behind = mix_colours(colour, page_background(), fill.top + (fill.bottom - fill.top) * f);
    worst_light = std::min(worst_light, contrast_ratio(light_ink, behind));
    worst_dark = std::min(worst_dark, contrast_ratio(dark_ink, behind));
  }
  return worst_light < kMarkTextContrast && worst_dark > worst_light;
}

}  // namespace

void write_stage_texts(std::string& out, const FunnelOptions& o, const FunnelLayout& l, size_t i, int32_t y,
                       StageSpan span, bool with_label, size_t row, StageSeeThrough fill) {
  if (!o.show_text) return;
  if ((row == SIZE_MAX ? i : row) % l.text_every != 0) return;
  if (with_label) {
    const bool on_pale = stage_label_on_pale(o, l, i, y, fill);
    const StageText on_stage = on_stage_text(on_pale);
    const StyleRecord& style = style_record();
    const StageText by_stage = {"start", style.on_mark.font, page_ink(style.legend.ink), true};
    // A label on a stage thinner than its line lies on the stage and the
    // page both: the page's dark ink, as far darkened as reads on both.
    const uint32_t thin_behind[] = {stage_colour(o, i), mix_colours(stage_colour(o, i), page_background(), fill.top),
                                    mix_colours(stage_colour(o, i), page_background(), fill.bottom),
                                    page_background()};
    const StageText on_thin = {"middle", style.on_mark.font, data_ink_over(by_stage.fill, thin_behind), true};
    const std::string label = cut_with_ellipsis(l.labels[i], kLabelCut);
    const bool thin = l.stage_height < kLabelLine;
    const auto across = static_cast<double>(2 * std::min(l.center_x - span.left, span.right - l.center_x));
    const double room = thin ? 0.0 : across;
    const int64_t outside = std::max<int64_t>(span.right, l.center_x) + 6;
    const auto beside = static_cast<double>(int64_t{o.width} + 8 - l.pad_right - outside);  // up to the value text
    const double need = stage_label_width_bound(label) <= room ? 0.0 : stage_label_width(label);
    if (need <= room) {
      svg_write_stage_label(out, l.center_x, y, l.labels[i], on_pale);
    } else if (need <= beside) {
      open_text(out, sat_sum(outside), y, by_stage);
      append_cut_label(out, l.labels[i], kLabelCut);
      out.append("</text>");
    } else if (beside > across) {
      write_shortened_label(out, outside, y, by_stage, l.labels[i], beside);
    } else {
      write_shortened_label(out, l.center_x, y, thin ? on_thin : on_stage, l.labels[i], across);
    }
  }
  svg_write_stage_share(out, l.pad_left - 8, y, l.values[i], l.max_value);
  svg_write_stage_value(out, sat_sum(int64_t{o.width} + 8 - l.pad_right), y, l.values[i], l.compact_values);
}

void open_stage_path(std::string& out, const FunnelLayout& l, size_t i, size_t idx) {
  out.append("<path data-idx=\"");
  push_u64(out, idx);
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, l.labels[i]);
  out.append("\" d=\"");
}

void put_point(std::string& out, const char* lead, int64_t x, int64_t y) {
  out.append(lead);
  push_int(out, sat_sum(x));
  out.push_back(' ');
  push_int(out, sat_sum(y));
}

void close_stage_path(std::string& out, uint32_t colour, const char* opacity) {
  out.append("\" fill=\"");
  push_colour(out, colour);
  out.append("\" opacity=\"");
  out.append(opacity);
  out.append("\"/>");
}

uint32_t stage_colour(const FunnelOptions& o, size_t i) { return palette_colour(o.palette, i); }

std::string funnel_finish_page(std::string svg, const FunnelOptions& o, const FunnelLayout& l) {
  return svg_close_and_wrap_page(std::move(svg), o.title, hover_json_in_order(o.hover_items, l.order, l.count));
}

void write_joined_trapezoid(std::string& out, const FunnelLayout& l, size_t i) {
  const int64_t c = l.center_x, y = l.top(i), yb = int64_t{y} + l.stage_height;
  const int32_t t = l.width_of(i == 0 ? 1.0 : l.ratio(i - 1)), w = l.width_of(l.ratio(i));
  put_point(out, "M ", c - t / 2, y);
  put_point(out, " L ", c + t / 2, y);
  put_point(out, " L ", c + w / 2, yb);
  put_point(out, " L ", c - w / 2, yb);
  out.append(" Z");
}

}  // namespace zq::plot
