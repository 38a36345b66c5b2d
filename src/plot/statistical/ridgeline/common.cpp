/*
 * Draws a ridgeline plot as SVG text and wraps it in a page. A style passes a record of settings
 * and callbacks to one driver, which computes the layout and then writes the frame, optional
 * definitions, ridges, legend and axis titles. The steps append to one string and read one layout,
 * so call order is paint order and later elements cover earlier ones. Pixel sums are widened to 64
 * bits and narrowed by sat_sum, so extreme sizes do not overflow int32_t.
 */
#include "plot/statistical/ridgeline/common.hpp"

#include <algorithm>
#include <cmath>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_close.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_extent.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/ridgeline/style.hpp"

namespace zq::plot {

void ridgeline_write_x_ticks(std::string& out, const RidgelineDensities& g, int32_t width, std::string_view grid,
                             std::string_view text_attrs) {
  const int32_t label_y = sat_sum(int64_t{g.plot_bottom} + 14);
  const ValueAxis& axis = g.x_axis;
  std::string label;
  for (const AxisTick& t : axis.ticks) {
    // With left 130 and a plot 400 px wide, a tick at fraction 0.25 lands at x = 230; its gridline
    // and its text share that x.
    const int32_t x = sat_sum(int64_t{g.left} + sat_i32(t.fraction * g.plot_width));
    if (!grid.empty()) {
      out.append("<line");
      push_line_ends(out, x, g.top, x, g.plot_bottom);
      out.append(grid);
    }
    label.clear();
    axis.write_label(label, t.value);
    // The general axis' end texts stay inside the picture.
    out.append("<text x=\"");
    push_int(out, x);
    out.append("\" y=\"");
    push_int(out, label_y);
    out.append("\" text-anchor=\"");
    // Only the general axis in a picture of positive width asks centred_anchor; a kept axis, or a
    // width of 0 or less, takes the middle anchor.
    out.append(axis.kept || width <= 0 ? std::string_view("middle") : centred_anchor(x, label, 10, width));
    out.append("\" ");
    out.append(text_attrs);
    out.push_back('>');
    out.append(label);
    out.append("</text>");
  }
}

// Leaves the svg element open for the ridges and titles that follow; ridgeline_render closes it at
// the end. A style that sets its own frame replaces this whole call and must open the svg itself.
void ridgeline_draw_axes(std::string& out, const RidgelineOptions& o, const RidgelineDensities& g) {
  svg_open(out, o.width, o.height);
  svg_write_title(out, o.title, o.width / 2, 24, o.width);
  const int32_t right = sat_sum(int64_t{g.left} + g.plot_width);
  out.append("<line");
  push_line_ends(out, g.left, g.plot_bottom, right, g.plot_bottom);
  const StyleRecord& style = style_record();
  push_stroke(out, style.axis);
  out.append(" class=\"zq-ax-x\"/>");
  std::string tick_attrs(TextLook(kRidgelineTickFont, page_ink(style.tick.ink)));
  tick_attrs.append(" class=\"zq-xt\"");
  ridgeline_write_x_ticks(out, g, o.width,
                          o.gridlines ? " stroke=\"#e2e8f0\" stroke-width=\"0.5\" class=\"zq-gl\"/>" : "", tick_attrs);
}

std::vector<ScreenPoint> ridgeline_points(const RidgelineDensities& d, std::span<const double> curve,
                                          int32_t baseline) {
  // The shorter of grid and curve sets the count, so neither is read past its end. Each density is
  // divided by the peak of the whole plot, which keeps ridges comparable: with ridge_height 60 and
  // baseline 200, half the peak gives y = 170. The layout keeps max_density above zero, so the
  // division holds even for flat curves.
  const size_t n = std::min(d.grid.size(), curve.size());
  std::vector<ScreenPoint> pts;
  pts.reserve(n);
  const double b = baseline, w = d.plot_width, h = d.ridge_height;
  for (size_t k = 0; k < n; ++k)
    pts.emplace_back(d.left + w * ridgeline_share(d, d.grid[k]), b - h * (curve[k] / d.max_density));
  return pts;
}

void ridgeline_fill_paths(std::string& out, std::span<const ScreenPoint> points, double baseline) {
  out.append("<path d=\"");
  push_area_path(out, points, baseline);
  out.push_back('"');
}

void ridgeline_draw_curves(std::string& out, std::span<const ScreenPoint> points, uint32_t colour,
                           double stroke_width) {
  out.append("<polyline points=\"");
  push_polyline_points(out, points);
  out.append("\" fill=\"none\" stroke=\"");
  push_colour(out, colour);
  out.append("\" stroke-width=\"");
  push_fixed2(out, stroke_width);
  out.append("\" stroke-linejoin=\"round\"/>");
}

void ridgeline_draw_labels_in(std::string& out, const RidgelineDensities& g, size_t i, int32_t b,
                              const RidgeLabelInk& ink) {
  out.append("<line");
  push_line_ends(out, sat_sum(int64_t{g.left} - 4), b, sat_sum(int64_t{g.left} + g.plot_width), b);
  out.append(" stroke=\"").append(ink.rule).append("\" stroke-width=\"").append(ink.rule_width);
  out.append("\"/>");
  // The rule is already written at this point, so a ridge whose label was thinned out still has
  // its baseline.
  if (i >= g.labels.size() || !g.label_fit.draws(i)) return;
  // The plain ink is the legend's dark form of a white page: on another
  // page, the form that reads there.
  const TextPair& legend = style_record().legend.ink;
  const InkText plain = ink_text(legend.dark), on_page = ink_text(page_ink(legend));
  std::string style;
  push_font(style, kRidgeNameFont);
  style.append(" fill=\"");
  // The swap goes by the colour's text: only an ink equal to the legend's dark form changes with
  // the page, and a style's own colour, such as the deluxe one, passes through.
  style.append(ink.text == std::string_view(plain) ? std::string_view(on_page) : ink.text);
  style.push_back('"');
  MarkWriter w(out);
  // The text ends 8 px left of the plot, the same 8 that fit_row_labels subtracts for its room, so
  // change both together. Vertically, baseline 200 and row_step 41 give 200 - 20 + 4 = 184.
  write_fitted_label(w, g.label_fit, i, g.labels[i],
                     {static_cast<double>(sat_sum(int64_t{g.left} - 8)),
                      static_cast<double>(sat_sum(int64_t{b} - g.row_step / 2 + 4))},
                     "end", std::string_view(style).substr(1));
}

void ridgeline_draw_labels(std::string& out, const RidgelineDensities& g, size_t i, int32_t b) {
  ridgeline_draw_labels_in(out, g, i, b, RidgeLabelInk{});
}

void ridgeline_draw_titles(std::string& out, const RidgelineOptions& o, const RidgelineDensities& d,
                           bool show_legend) {
  // The threshold matches lay_out_rows, which widens the right margin from 20 to 130 px at two
  // categories; the column starts 8 px into that margin.
  if (show_legend && d.labels.size() >= 2) {
    // The column ends above the x ticks' row.
    const std::vector<std::string_view> names(d.labels.begin(), d.labels.end());
    svg_write_legend_column(out, names, o.palette, sat_sum(int64_t{d.left} + d.plot_width + 8),
                            sat_sum(int64_t{d.top} + 10), 22, 12, o.width, sat_sum(int64_t{d.plot_bottom} + 4));
  }
  svg_write_x_label(out, o.x_label, sat_sum(int64_t{d.left} + d.plot_width / 2), sat_sum(int64_t{o.height} - 4));
  svg_write_y_label(out, o.y_label, 14, d.top, d.plot_height);
}

uint32_t ridgeline_colour(const RidgelineOptions& o, size_t i) { return palette_colour(o.palette, i); }

namespace {

void ridgeline_group_open(std::string& out, size_t i) {
  out.append("<g data-series=\"");
  push_u64(out, i);
  out.append("\">");
}

size_t ridgeline_reserve(const RidgelineDensities& d, size_t per_point, size_t fixed) {
  size_t cells;
  // A product too large for size_t is replaced by a huge count, so a wrapped, far too small number
  // never reaches capped_reserve.
  if (__builtin_mul_overflow(d.labels.size(), d.grid.size(), &cells)) cells = SIZE_MAX / 2;
  return capped_reserve(cells, per_point, fixed);
}

void draw_ridges(std::string& out, const RidgelineOptions& o, const RidgelineDensities& d, const RidgeStyle& st) {
  // Counting down paints ridge 0 last. A lower ridge can rise into the row above, and the upper
  // ridge's underlay and fill then cover it. The test before the decrement ends the unsigned loop
  // at 0 and skips it with no labels.
  for (size_t i = d.labels.size(); i-- > 0;) {
    const uint32_t colour = st.colour ? st.colour(d, i) : ridgeline_colour(o, i);
    const int32_t b = ridgeline_baseline(d, i);
    const auto points = ridgeline_points(d, d.densities[i], b);
    ridgeline_group_open(out, i);
    if (!st.underlay.empty()) {
      ridgeline_fill_paths(out, points, b);
      out.append(" fill=\"").append(st.underlay).append("\"/>");
    }
    if (st.filled) {
      ridgeline_fill_paths(out, points, b);
      // The path tag is still open here: fill_paint must write attributes only, because the
      // closing of the tag follows for both branches.
      if (st.fill_paint) {
        st.fill_paint(out, d, i, b);
      } else {
        out.append(" fill=\"");
        push_colour(out, colour);
        out.append("\" fill-opacity=\"");
        push_fixed2(out, st.fill_opacity);
        out.push_back('"');
      }
      out.append("/>");
    }
    if (st.under_outline) st.under_outline(out, d, i, b);
    ridgeline_draw_curves(out, points, colour, st.stroke_width);
    if (st.over_outline) st.over_outline(out, d, i, b);
    ridgeline_draw_labels_in(out, d, i, b, st.ink);
    out.append("</g>");
  }
}

}  // namespace

std::string ridgeline_render(const RidgelineOptions& o, const RidgeStyle& st) {
  const auto d = ridgeline_group_densities(o, st.overlap);
  // No layout means no finite data to plot; the caller gets an empty string rather than an empty
  // page.
  if (!d) return {};
  size_t extra;
  if (__builtin_mul_overflow(d->labels.size(), st.per_ridge, &extra)) extra = SIZE_MAX / 4;
  std::string out;
  // The per-ridge share is capped at 2^26 bytes, so the overflow value above cannot ask for an
  // absurd allocation. These sizes are only estimates, and the string still grows when they fall
  // short.
  out.reserve(ridgeline_reserve(*d, st.per_point, st.fixed) + std::min<size_t>(extra, size_t{1} << 26));
  if (st.frame) st.frame(out, *d);
  else ridgeline_draw_axes(out, o, *d);
  if (st.defs) st.defs(out, *d);
  draw_ridges(out, o, *d, st);
  ridgeline_draw_titles(out, o, *d, st.legend);
  return svg_close_and_wrap_page(std::move(out), o.title,
                                 o.hover_items);
}

// The lower bound keeps a fill visible at alpha 0, which gives 0.05; an alpha of 51 gives 0.2.
double ridgeline_fill_opacity(const RidgelineOptions& o) { return std::clamp(o.fill_alpha / 255.0, 0.05, 1.0); }

double ridgeline_x_of(const RidgelineDensities& d, double value) {
  return ridgeline_share(d, value) * d.plot_width + d.left;
}

double ridgeline_share(const RidgelineDensities& d, double value) {
  const double from_min = value - d.x_min;
  // With x_min 1 and x_span 8, value 3 gives 0.25. Values outside the range are not clamped. Ends
  // near -1e308 and 1e308 make the difference infinite, and that case takes the scaled form below.
  if (std::isfinite(from_min) && std::isfinite(d.x_span)) return from_min / d.x_span;
  return scaled_fraction(value, d.x_min, d.x_max);  // in halves near +-1.8e308
}

RidgeHeight ridgeline_curve_y_at(const RidgelineDensities& d, std::span<const double> curve, double x,
                                 int32_t baseline) {
  double density = 0.0;
  const size_t n = curve.size();
  if (n == 0) {
    density = 0.0;
  } else if (x <= d.x_min) {
    density = curve[0];
  } else if (x >= d.x_max) {
    // The index comes from the share alone, so the curve must be sampled evenly from x_min to
    // x_max, as the layout's grid is. Five points and a share of 0.4 give h = 1.6, so k = 1, f =
    // 0.6 and a density of 0.4 * curve[1] + 0.6 * curve[2]. The clamps on k and k2 keep rounding
    // at the right end inside the curve.
    density = curve[n - 1];
  } else if (const double h = ridgeline_share(d, x) * static_cast<double>(n - 1); h >= 0.0) {
    // NaN fails the test above and stays at 0 rather than reaching the cast.
    const double whole = std::floor(h);
    const size_t k = std::min(static_cast<size_t>(whole), n - 1);
    const size_t k2 = std::min(k + 1, n - 1);
    const double f = h - whole;
    density = (1.0 - f) * curve[k] + f * curve[k2];
  }
  // Uses the same scaling as ridgeline_points, so marks placed with this result sit on the drawn
  // outline. An empty curve gives height 0 and y at the baseline.
  const double height = static_cast<double>(d.ridge_height) * (density / d.max_density);
  return {static_cast<double>(baseline) - height, height};
}

}  // namespace zq::plot
