/*
 * Renders a scatter chart as one SVG string, or passes the input on to the canvas page when there
 * are too many points. Control runs straight down: data bounds, group ids, axes and margins, then
 * the marks, the fitted curve and the legend. The y axis has to come before the x axis, because
 * its labels set the left margin and the margins set the x axis's room and length. The group ids
 * tie the page together: points, palette and legend rows use the same number for the same group.
 */
#include "plot/default/scatter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "plot/default/common.hpp"
#include "plot/default/style.hpp"
#include "plot/statistical/common/cut_label.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/view_geometry.hpp"
#include "plot/statistical/common/text_contrast.hpp"

namespace zq::plot {

namespace {

// Starts inverted, so the first comparable value sets both ends. Empty or all-NaN data leaves it
// inverted, and hi - lo is then minus infinity.
struct Bounds {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
};

Bounds bounds_of(std::span<const double> v) {
  Bounds b;
  for (double x : v) {
    if (x < b.lo) b.lo = x;  // NaN compares false both ways
    if (x > b.hi) b.hi = x;
  }
  return b;
}

}  // namespace

std::string scatter_render_default(const ScatterInput& in) {
  const size_t n = std::min(in.x_values.size(), in.y_values.size());
  if (n == 0) return {};
  // A hand-over by field. The spans stay borrowed, so no data is copied here, and a new option
  // meant to work on both pages must also be added to this list. The margin is not passed on.
  if (n > kScatterSvgLimit) {
    CanvasScatterInput c;
    c.title = in.title;
    c.x_values = in.x_values;
    c.y_values = in.y_values;
    c.color_groups = in.color_groups;
    c.palette = in.palette;
    c.x_label = in.x_label;
    c.y_label = in.y_label;
    c.color_hex = in.color_hex;
    c.width = in.width;
    c.height = in.height;
    c.gridlines = in.gridlines;
    c.show_regression = in.show_regression;
    c.regression_type = in.regression_type;
    return scatter_render_canvas(c);
  }
  const Bounds bx = bounds_of(in.x_values), by = bounds_of(in.y_values);
  // The floor of 1 keeps constant data from giving a zero span: the values 3, 3 propose an axis
  // from 3 to 4. An inverted Bounds ends up with span 1 in the same way.
  const double x_span = std::max(bx.hi - bx.lo, 1.0);
  const double y_span = std::max(by.hi - by.lo, 1.0);
  double size_min = 0.0, size_span = 1.0;
  if (!in.sizes.empty()) {
    const Bounds bs = bounds_of(in.sizes);
    size_min = bs.lo;
    const double d = bs.hi - bs.lo;
    // The NaN test is needed because std::max(NaN, 1.0) returns NaN. The difference is NaN when,
    // for example, every size is plus infinity.
    size_span = std::isnan(d) ? 1.0 : std::max(d, 1.0);
  }
  const bool grouped = !in.color_groups.empty();
  std::vector<std::string_view> group_names;
  std::vector<int32_t> group_of;  // per point below min(n, group entries)
  // Ids are given in order of first appearance: groups b, a, b give names {b, a} and ids 0, 1, 0.
  // The views point into in.color_groups, which outlives them. Points past the end of color_groups
  // get no id.
  if (grouped) {
    const size_t k = std::min(n, in.color_groups.size());
    group_of.resize(k);
    std::unordered_map<std::string_view, int32_t> index;
    for (size_t i = 0; i < k; ++i) {
      auto [it, added] = index.try_emplace(in.color_groups[i], static_cast<int32_t>(group_names.size()));
      if (added) group_names.push_back(in.color_groups[i]);
      group_of[i] = it->second;
    }
  }
  const size_t m = in.palette.empty() ? kDefaultPalette.size() : in.palette.size();
  // A 32-bit remainder where both fit: the 64-bit divide takes tens of
  // cycles, paid once a mark.
  auto palette_at = [&](size_t i) {
    // The OR of the two numbers has a high bit set if either one does, so a single comparison
    // shows that both fit in 32 bits.
    const size_t k = (i | m) <= UINT32_MAX ? static_cast<uint32_t>(i) % static_cast<uint32_t>(m) : i % m;
    return palette_colour(in.palette, k);
  };

  const int32_t W = in.width, H = in.height;
  const int32_t legend_room = grouped ? 180 : 20;
  // Each axis keeps its minimum-plus-span ticks while they tell the truth.
  auto axis_of = [&](std::span<const double> v, const Bounds& b, double span, double room, double extent) {
    ValueAxisRequest q;
    q.data = finite_range(v);
    q.proposal = {b.lo, span, 5, push_fixed2};
    q.label_room = room;
    q.extent_px = extent;
    return value_axis(q);
  };
  // Measured first, with no extent yet, because the left margin depends on whether these ticks are
  // kept and on how wide their labels are.
  const ValueAxis ay = axis_of(in.y_values, by, y_span, 50, 0);
  // Kept ticks use the fixed margin of 56; other labels may widen it but not narrow it.
  int32_t L = ay.kept ? 56 : std::max(56, axis_margin_for(ay, 4));
  // A margin draws the whole plot that much inside its area; the legend
  // keeps its place beside the area.
  const int32_t inset = plot_inset(in.margin, int64_t{W} - L - legend_room, int64_t{H} - 84);
  L += inset;
  const int32_t right_margin = legend_room + inset, top = 36 + inset;
  // The frame closes exactly: L + pw is R, and top + ph is B. At 900 x 540 with no groups, kept y
  // ticks and no inset, L is 56, pw 824, R 880, top 36, ph 456 and B 492. The 84 is the 36 above
  // plus the 48 below, so these must change together.
  const int32_t pw = sat_sum(int64_t{W} - L - right_margin);
  // Needs the final margins and pw. With L 56 and a right margin of 20 the label room is 40, twice
  // the narrower side.
  const ValueAxis ax = axis_of(in.x_values, bx, x_span, 2.0 * std::min(L, right_margin), pw);
  const bool both_kept = ax.kept && ay.kept;
  const int32_t ph = sat_sum(int64_t{H} - 84 - 2 * int64_t{inset});
  const int32_t R = sat_sum(int64_t{W} - right_margin);
  const int32_t B = sat_sum(int64_t{H} - 48 - int64_t{inset});
  auto data_value = [](MarkWriter& w, double v, bool kept) {
    if (kept) w.fixed2(v);
    else w.end(put_data_value(w.begin(kDataValueRoom), v));
  };

  ChartCanvas c;
  canvas_begin(c, in.title, n * 120 + 18000);
  {
    // The writer lives in this block alone, so it is gone before canvas_finish takes the page.
    MarkWriter w(c.out);
    w.lit("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"").i32(W).lit("\" height=\"").i32(H);
    // data-zq carries the plot rectangle as left, top, width, height, such as 56,36,824,456, and
    // must agree with the coordinates used for the marks.
    w.lit("\" viewBox=\"0 0 ").i32(W).lit(" ").i32(H).lit("\" data-zq=\"").i32(L).lit(",").i32(top).lit(",").i32(pw).lit(",");
    w.i32(ph).lit("\">");
    w.lit("<defs><style>.zq{fill-opacity:.75;stroke:#fff;stroke-width:1}</style></defs>");
    w.lit("<rect class=\"zq-bg\" width=\"100%\" height=\"100%\"/>");
    const StyleRecord& style = kDefaultChartsStyle;
    if (!in.title.empty()) {
      w.lit("<text x=\"").i32(W / 2).lit("\" y=\"22\" text-anchor=\"middle\"");
      put_raw_text(w, TextLook(style.title).spaced());
      w.lit(">");
      append_fitted_title(w.out(), in.title, W / 2, W, style.title.font.size);
      w.lit("</text>");
    }
    const int32_t xtick_y = sat_sum(int64_t{B} + 14);
    // The ticks in the frame's look, the page's record.
    const TextLook tick_look(style_record().tick);
    auto y_tick = [&](size_t i) {
      const AxisTick& t = ay.ticks[i];
      // SVG y grows downwards, so the fraction is flipped: with top 36 and ph 456, fraction 0.25
      // lands at 36 + 342 = 378, and fraction 0 lands on B.
      const int32_t y = sat_sum(int64_t{top} + sat_i32((1.0 - t.fraction) * ph));
      if (in.gridlines && i > 0) {
        w.lit("<line x1=\"").i32(L).lit("\" y1=\"").i32(y).lit("\" x2=\"").i32(R).lit("\" y2=\"").i32(y);
        w.lit("\"");
        push_stroke(w.out(), style.grid);
        w.lit(" class=\"zq-gl\"/>");
      }
      w.lit("<text x=\"").i32(sat_sum(int64_t{L} - 4)).lit("\" y=\"").i32(sat_sum(int64_t{y} + 3));
      w.lit("\" text-anchor=\"end\"");
      put_raw_text(w, tick_look.spaced());
      w.lit(" class=\"zq-yt\">");
      ay.write_label(w.out(), t.value);
      w.lit("</text>");
    };
    auto x_tick = [&](size_t i) {
      const AxisTick& t = ax.ticks[i];
      const int32_t x = sat_sum(int64_t{L} + sat_i32(t.fraction * pw));
      w.lit("<text x=\"").i32(x).lit("\" y=\"").i32(xtick_y).lit("\" text-anchor=\"");
      w.text(ax.kept ? std::string_view("middle") : centred_anchor(x, ax.label(t.value), 9, W));
      w.lit("\"");
      put_raw_text(w, tick_look.spaced());
      w.lit(" class=\"zq-xt\">");
      ax.write_label(w.out(), t.value);
      w.lit("</text>");
    };
    // This loop indexes the x ticks by the y tick count, so two kept axes must have equally many
    // ticks; both proposals ask with the same 5. Otherwise the counts may differ and each axis
    // gets its own loop.
    if (both_kept) {
      // The family's order: y and x labels in turn.
      for (size_t i = 0; i < ay.ticks.size(); ++i) {
        y_tick(i);
        x_tick(i);
      }
    } else {
      for (size_t i = 0; i < ay.ticks.size(); ++i) y_tick(i);
      for (size_t i = 0; i < ax.ticks.size(); ++i) x_tick(i);
    }
    write_axes_and_titles(w, L, B, R, pw, ph, H, in.x_label, in.y_label, top);
    const double sx = pw / ax.span, sy = ph / ay.span;
    // (v - min) * extent / span, in halves where the span overflows (+-1.8e308).
    auto along = [](const ValueAxis& a, double v, double scale, double extent) {
      // With an infinite span the scale is 0 and v - min may itself overflow, and infinity times 0
      // is NaN, hence the detour through fraction. In the plain case, min 2, span 8 and pw 824 put
      // the value 4 at 2 * 103 = 206 px.
      return std::isfinite(a.span) ? (v - a.min) * scale : a.fraction(v) * extent;
    };
    const TextLook name_look(kPointName);
    for (size_t i = 0; i < n; ++i) {
      const double x = in.x_values[i], y = in.y_values[i];
      const int32_t cx = sat_sum(int64_t{L} + sat_i32(along(ax, x, sx, pw)));
      const int32_t cy = sat_sum(int64_t{B} - sat_i32(along(ay, y, sy, ph)));
      const bool has_group = i < group_of.size();
      // A group wins over the single colour. With neither, the point's own index picks the colour,
      // so neighbouring points differ.
      const uint32_t colour = has_group            ? palette_at(static_cast<size_t>(group_of[i]))
                              : in.color_hex != 0 ? in.color_hex
                                                  : palette_at(i);
      // Radii run from 3 to 21 when the sizes spread by at least 1: sizes 10, 20, 30 give 3, 12,
      // 21. A narrower spread stays below 21, since the divisor is at least 1. Points without a
      // size entry get 5.
      const int32_t radius =
          i < in.sizes.size() ? sat_i32((in.sizes[i] - size_min) / size_span * 18.0 + 3.0) : 5;
      const bool has_label = i < in.labels.size() && !in.labels[i].empty();
      // Each literal first closes the quote of the attribute before it, so optional attributes can
      // be left out without breaking the tag. Whatever is put before end must fit in the 160
      // characters asked for here.
      char* p = w.begin(160);
      p = put_lit(p, "<circle data-idx=\"");
      p = put_u64(p, i);
      if (has_group) {
        p = put_lit(p, "\" data-series=\"");
        p = put_int(p, group_of[i]);
      }
      p = put_lit(p, "\" data-x=\"");
      if (both_kept) {
        p = put_kept_data_value(p, x);
        p = put_lit(p, "\" data-y=\"");
        p = put_kept_data_value(p, y);
        w.end(p);
      } else {
        // The open chunk is ended first, because data_value begins one of its own on the same
        // writer.
        w.end(p);
        data_value(w, x, ax.kept);
        w.lit("\" data-y=\"");
        data_value(w, y, ay.kept);
      }
      // The label has no length limit and needs escaping, so it goes through the writer between
      // the two fixed-size chunks.
      if (has_label) w.lit("\" data-lbl=\"").xml(in.labels[i]);
      p = w.begin(160);
      p = put_lit(p, "\" cx=\"");
      p = put_int(p, cx);
      p = put_lit(p, "\" cy=\"");
      p = put_int(p, cy);
      p = put_lit(p, "\" r=\"");
      p = put_int(p, radius);
      p = put_lit(p, "\" fill=\"#");
      p = put_hex6(p, colour);
      p = put_lit(p, "\" class=\"zq\"/>");
      w.end(p);
      if (in.show_text && has_label) {
        // Sits 3 px above the circle's top: cy 200 with radius 5 gives 192.
        w.lit("<text x=\"").i32(cx).lit("\" y=\"").i32(sat_sum(int64_t{cy} - radius - 3));
        w.lit("\" text-anchor=\"middle\"");
        put_raw_text(w, name_look.spaced());
        w.lit(">");
        write_cut_label(w, in.labels[i], 14);
        w.lit("</text>");
      }
    }
    if (in.show_regression) {
      // Sampled over the axis range, not the data range, so the curve spans the plot's width.
      // Without a fit the chart is drawn without a curve.
      const auto curve = scatter_fit_regression(in.x_values, in.y_values, in.regression_type, ax.min,
                                                ax.min + ax.span, ay.min, ay.span, pw, ph);
      if (curve) {
        // The fit places its curve at the plot corner (56, 36).
        const int64_t shift = int64_t{L} - 56, drop = int64_t{top} - 36;
        w.lit("<polyline points=\"");
        for (size_t k = 0; k < curve->size(); ++k) {
          // Holds one point: a space, a comma and two 32-bit integers of up to 11 characters, 24
          // in all.
          char* q = w.begin(56);
          if (k) *q++ = ' ';
          q = put_int(q, sat_sum((*curve)[k].first + shift));
          *q++ = ',';
          q = put_int(q, sat_sum((*curve)[k].second + drop));
          w.end(q);
        }
        w.lit("\" fill=\"none\" stroke=\"#ef4444\" stroke-width=\"2\" stroke-dasharray=\"8,4\" opacity=\"0.85\"/>");
      }
    }
    if (!group_names.empty()) {
      // Row g stands for group id g, so palette_at(g) and data-series match that group's circles.
      // When not all rows fit, at.shown is below the count and svg_write_legend_more handles the
      // rest.
      LegendLayoutRequest lq;
      lq.count = group_names.size();
      lq.x = sat_sum(int64_t{W} - legend_room + 12);
      lq.y = 44;
      lq.row_pitch = 22;
      lq.entry_width = legend_entry_width(group_names, 20, 11, 17);
      lq.right = W;
      lq.bottom = H;
      const LegendLayout at = legend_layout(lq);
      const TextLook legend_look(style.legend);
      for (size_t g = 0; g < at.shown; ++g) {
        const int64_t gx = at.x(g), gy = at.y(g);
        w.lit("<g data-legend=\"1\" data-series=\"").i32(static_cast<int32_t>(g)).lit("\"><circle cx=\"");
        w.i32(sat_sum(gx + 6)).lit("\" cy=\"").i32(sat_sum(gy + 6)).lit("\" r=\"6\" fill=\"#");
        w.hex6(palette_at(g)).lit("\"/><text x=\"").i32(sat_sum(gx + 17)).lit("\" y=\"").i32(sat_sum(gy + 11));
        w.lit("\"");
        put_raw_text(w, legend_look.spaced());
        w.lit(">");
        write_cut_label(w, group_names[g], 20);
        w.lit("</text></g>");
      }
      svg_write_legend_more(w.out(), at, group_names, 11, 11);
    }
  }
  c.carded_marks = n;  // a circle a point, the only marks with cards
  return canvas_finish(c, html::hover_items_to_json(in.hover_items));
}

}  // namespace zq::plot
