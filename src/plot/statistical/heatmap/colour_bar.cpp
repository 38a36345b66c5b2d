// The common renderer's legend: a strip of colour slices through the whole
// scale with its value labels, at the right (high values on top) or below
// the matrix (low values at the left).
#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/heatmap/layout.hpp"
#include "plot/statistical/heatmap/numbers.hpp"
#include "plot/statistical/heatmap/style.hpp"

namespace zq::plot {

namespace {

// One slice per pixel of the bar's length at most: a huge step count would
// only write slices that cover each other.
uint64_t slice_count(uint64_t bins, int32_t length) {
  if (bins == 0) return 64;
  const uint64_t room = static_cast<uint64_t>(std::max(length, 2));
  return std::min(std::max<uint64_t>(bins, 2), room);
}

struct BarEnds {
  double lo, hi;
  bool logarithmic;
  double lnlo, lnrange;
  // The value a label names at colour position t: the logarithmic scale's
  // own value under the log style, else linear between the ends.
  double at(double t) const {
    if (logarithmic) return std::exp(lnlo + t * lnrange) - 1.0;
    return lo + t * (hi - lo);
  }
};

BarEnds bar_ends(const HeatmapOptions& o, const HeatmapLayout& g) {
  if (o.diverging) {
    const double m = std::max(std::fabs(g.range.lo), std::fabs(g.range.hi));
    return {-m, m, false, 0.0, 0.0};
  }
  return {g.range.lo, g.range.hi, o.log_scale, g.lnlo, g.lnrange};
}

// The value that the bottom bar's label at colour position t (0, 0.5 or 1)
// names: the logarithmic scale's own value under the log style, else lo,
// the middle or hi.
double tick_value(const BarEnds& ends, double t) {
  if (ends.logarithmic) return ends.at(t);
  return t == 0.0 ? ends.lo : t == 1.0 ? ends.hi : (ends.lo + ends.hi) / 2.0;
}

void write_right_bar(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g, const HeatmapColours& colours) {
  const int32_t bh = std::max(g.ph, 20);
  const uint64_t n = slice_count(o.bins, bh);
  const double s = static_cast<double>(bh) / static_cast<double>(n);
  const int32_t x = sat_sum(int64_t{g.xr} + 14);
  const int32_t sh = sat_sum(int64_t{sat_i32(s)} + 1);
  for (uint64_t i = 0; i < n; ++i) {
    const double t = 1.0 - static_cast<double>(i) / static_cast<double>(n - 1);
    w.lit("<rect x=\"").i32(x).lit("\" y=\"").i32(sat_sum(int64_t{sat_i32(static_cast<double>(i) * s)} + kHeatmapTop))
        .lit("\" width=\"16\" height=\"").i32(sh).lit("\" fill=\"#").hex6(colours.colour(t)).lit("\" stroke=\"none\"/>");
  }
  w.lit("<rect x=\"").i32(x).lit("\" y=\"88\" width=\"16\" height=\"").i32(bh)
      .lit("\" fill=\"none\" stroke=\"#94a3b8\" stroke-width=\"0.6\"/>");
  const BarEnds ends = bar_ends(o, g);
  const HeatmapLook tick_look(kColourBarTick.font, kColourBarTick.ink.dark);
  auto write_tick = [&](int32_t ty, std::string_view text) {
    const int32_t y = sat_sum(int64_t{ty} + kHeatmapTop);
    w.line_open(sat_sum(int64_t{g.xr} + 30), y, sat_sum(int64_t{g.xr} + 34), y)
        .lit("\" stroke=\"#64748b\" stroke-width=\"0.8\"/>");
    w.lit("<text x=\"").i32(sat_sum(int64_t{g.xr} + 37)).lit("\" y=\"").i32(sat_sum(int64_t{ty} + 91))
        .lit("\" text-anchor=\"start\"");
    put_raw_text(w, tick_look.spaced());
    w.lit(">").text(text).lit("</text>");
  };
  // Five ticks at quarters of the bar, the highest value on top; one value
  // (a constant matrix) is named once, at the bottom where its colour is.
  const int first = ends.lo == ends.hi ? 4 : 0;
  std::vector<double> values;
  for (int k = first; k <= 4; ++k)
    values.push_back(ends.logarithmic ? ends.at(1.0 - k * 0.25) : ends.hi - k * 0.25 * (ends.hi - ends.lo));
  const std::vector<std::string> texts =
      heatmap_tick_texts(values, ends.lo, ends.hi, g.width - (g.xr + 39.0), 9, ends.logarithmic);
  for (int k = first; k <= 4; ++k) write_tick(sat_i32(k * 0.25 * bh), texts[static_cast<size_t>(k - first)]);
  if (o.log_scale) {
    w.lit("<text x=\"").i32(sat_sum(int64_t{g.xr} + 22)).lit("\" y=\"82\" text-anchor=\"middle\"");
    w.end(put_heatmap_look(w.begin(256), kHeatmapNoteFont, kHeatmapNoteInk));
    w.lit(">log</text>");
  }
}

void write_bottom_bar(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g,
                      const HeatmapColours& colours) {
  const uint64_t n = slice_count(o.bins, g.pw);
  const double s = static_cast<double>(g.pw) / static_cast<double>(n);
  const int32_t sw = sat_sum(int64_t{sat_i32(s)} + 1);
  const int32_t y = sat_sum(int64_t{g.height} - 44);
  for (uint64_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(n - 1);
    w.lit("<rect x=\"").i32(sat_i32(static_cast<double>(i) * s + kHeatmapLeft)).lit("\" y=\"").i32(y)
        .lit("\" width=\"").i32(sw).lit("\" height=\"12\" fill=\"#").hex6(colours.colour(t))
        .lit("\" stroke=\"none\"/>");
  }
  const BarEnds ends = bar_ends(o, g);
  const int32_t label_y = sat_sum(int64_t{g.height} - 22);
  const HeatmapLook label_look(kColourBarLabel.font, kColourBarLabel.ink.dark);
  auto write_label = [&](int32_t x, std::string_view text) {
    w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(label_y).lit("\" text-anchor=\"middle\"");
    put_raw_text(w, label_look.spaced());
    w.lit(" class=\"zq-xt\">").text(text).lit("</text>");
  };
  const int32_t xs[] = {kHeatmapLeft, sat_sum(int64_t{g.pw / 2} + kHeatmapLeft), g.xr};
  // Centred texts: the last one ends inside the picture, none reaches the next.
  const double room = std::min(2.0 * (g.width - g.xr) - 4.0, g.pw / 2.0 - 4.0);
  // Low, middle and high values; one value (a constant matrix) named once,
  // at the left where its colour is.
  const size_t count = ends.lo == ends.hi ? 1 : 3;
  std::vector<double> values;
  for (size_t k = 0; k < count; ++k) values.push_back(tick_value(ends, k * 0.5));
  const std::vector<std::string> texts = heatmap_tick_texts(values, ends.lo, ends.hi, room, 9, ends.logarithmic);
  for (size_t k = 0; k < count; ++k) write_label(xs[k], texts[k]);
  if (o.log_scale) {
    w.lit("<text x=\"").i32(g.xr).lit("\" y=\"").i32(sat_sum(int64_t{g.height} - 48)).lit("\" text-anchor=\"end\"");
    w.end(put_heatmap_look(w.begin(256), kHeatmapNoteFont, kHeatmapNoteInk));
    w.lit(">log scale</text>");
  }
}

}  // namespace

void heatmap_write_colour_bar(MarkWriter& w, const HeatmapOptions& o, const HeatmapLayout& g,
                              const HeatmapColours& colours) {
  if (g.bar_right) write_right_bar(w, o, g, colours);
  else write_bottom_bar(w, o, g, colours);
}

}  // namespace zq::plot
