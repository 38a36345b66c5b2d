#include "plot/statistical/bar/relative.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/statistical/bar/frame.hpp"
#include "plot/statistical/bar/series.hpp"
#include "plot/statistical/bar/variant.hpp"
#include "plot/statistical/common/bar_layout_facts.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/view_geometry.hpp"

namespace zq::plot {

std::string bar_render_relative(const BarOptions& o) {
  const size_t C = o.category_labels.size();
  const size_t S = o.series.size();
  if (C == 0 || S == 0) return {};
  if (o.view_flipped) {
    // Laid across, relative bars are the stacked bars' horizontal form:
    // each series' piece piled from the zero line, positive ones one way
    // and negative ones the other, in the slots' order as given.
    SeriesBarOptions across = series_bar_options_of(o, true);
    across.orientation = 'h';
    across.sort_order = "none";
    return bar_render_series(across);
  }
  auto value = [&](const SeriesRecord& s, size_t j) { return j < s.values.size() ? s.values[j] : 0.0; };
  // What the stacks reach: their sums, and 0; the style's scale takes
  // at least 0 to 1.
  double ymax = 1.0, ymin = 0.0;
  DataRange reach;
  reach.include(0.0);
  for (size_t j = 0; j < C; ++j) {
    double pos = 0.0, neg = 0.0;
    for (const SeriesRecord& s : o.series) {
      const double v = value(s, j);
      if (!std::isfinite(v)) continue;
      if (v >= 0) pos += v;
      else neg += v;
    }
    ymax = std::max(ymax, pos);
    ymin = std::min(ymin, neg);
    reach.include(pos);
    reach.include(neg);
  }

  BarFrame f = bar_frame_of(o, 216, 94, ymax);
  f.tick_min = ymin;
  // The style's sixths from its lowest to its highest sum while they tell
  // the truth, else the general axis over the sums.
  const ValueAxis axis = bar_value_axis(reach, ymin, ymax, 6, false, f.left - 4);
  bar_frame_hold_ticks(f, axis);
  const LabelFit fit = bar_frame_fit_captions(f, LabelList{o.category_labels, {}});
  f.axis = &axis;
  f.zero_line = false;
  ChartCanvas c;
  bar_frame_begin(c, f, C * S * 280 + 18096);
  // Stacked pieces from the zero line, and their legend at once.
  svg_add_bar_layout(c.out, c.out.find("<svg"),
                     {false, BarLayoutMode::Stack, axis.kept ? ymin : axis.min, axis.kept ? ymax : axis.max, true});

  const double top_value = axis.kept ? ymax : axis.min + axis.span;
  const double span = axis.kept ? ymax - ymin : axis.span;
  const double ph = f.plot_height;
  auto offset = [&](double u) { return sat_i32((top_value - u) / span * ph); };
  const double slot = static_cast<double>(f.plot_width) / static_cast<double>(C);
  // A Chart gap sets the bars' share of their slot, else the style's own.
  const int32_t w = gap_given(o.view_gap) ? gap_thickness(o.view_gap, slot) : sat_i32((1.0 - o.bar_gap) * slot);
  const int32_t right = px_add(f.left, f.plot_width);
  const int32_t zero_y = px_add(f.top, offset(0.0));
  {
  MarkWriter mw(c.out);
  mw.line_open(f.left, zero_y, right, zero_y);
  mw.lit("\"");
  push_stroke(mw.out(), style_record().zero_line);
  mw.lit(" class=\"zq-zl\"/>");
  const int32_t label_y = px_add(f.top, int64_t{f.plot_height} + 16);
  for (size_t j = 0; j < C; ++j) {
    const int32_t cx = px_add(f.left, sat_i32(static_cast<double>(j) * slot + 0.5 * slot));
    const int32_t x = px_add(cx, -(w / 2));
    double P = 0.0, N = 0.0;
    for (size_t s = 0; s < S; ++s) {
      const double v = value(o.series[s], j);
      if (!std::isfinite(v)) continue;
      double lower, upper;
      if (v >= 0) {
        lower = P;
        upper = P + v;
        P = upper;
      } else {
        upper = N;
        lower = N + v;
        N = lower;
      }
      const int32_t top_off = offset(upper);
      const int32_t h = std::max(sat_sum(int64_t{offset(lower)} - top_off), 1);
      const PieceFacts facts{j * S + s, j, v, o.series[s].name, o.category_labels[j]};
      write_stack_piece(mw, s, facts, x, px_add(f.top, top_off), w, h, o.corner_radius, palette_colour(o.palette, s));
    }
    write_fitted_caption(mw, fit, j, cx, label_y, o.category_labels[j], j);
  }
  }
  bar_frame_write_legend(c, f, o.series, o.palette, o.legend_position);
  return canvas_finish(c, "[]");
}

}  // namespace zq::plot
