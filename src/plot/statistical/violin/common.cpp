/*
 * Builds violin plots as SVG text appended to one canvas string. A style calls violin_page_begin
 * first: it groups the values, settles axis and margins, and writes title, ticks and axes. Density
 * curves are then taken on that axis and turned into outlines, boxes, lines and dots, and
 * violin_page_finish adds legend, axis titles and hover data. The marks share the page's plot
 * rectangle and its lo, span and hi; changing these after the ticks are written would part the
 * marks from the ticks. SVG paints in writing order, so later marks cover earlier ones.
 */
#include "plot/statistical/violin/common.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "html/hover.hpp"
#include "ml/linalg/parallel.hpp"
#include "plot/default/common.hpp"
#include "plot/statistical/common/jitter.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

namespace {

// The sum is widened to 64 bits before it is narrowed again, here and in the other coordinates
// below, because overflow in int32_t is undefined.
int32_t plot_bottom(const ChartCanvas& c) { return sat_sum(int64_t{c.plot_top} + c.plot_height); }

// bottom - t(height * scale.share(v)).
int32_t row_of(const ChartCanvas& c, double v, ViolinScale scale) {
  // Rows grow downwards, so a larger value gets a smaller y: with the bottom at 446 and a height
  // of 400, a share of 0.25 lands on 346. The distance is made whole before the subtraction, as in
  // violin_push_outline, so boxes and outlines meet on the same pixel.
  return sat_sum(int64_t{plot_bottom(c)} - sat_i32(static_cast<double>(c.plot_height) * scale.share(v)));
}

void push_pairs(std::string& out, std::span<const HoverPair> pairs) {
  for (const HoverPair& pair : pairs) {
    out.append(" data-kv-");
    // The key becomes part of an attribute name and is written unescaped, so it must hold only
    // characters allowed there.
    out.append(pair.key);
    out.append("=\"");
    // The card prints the value form: two decimals where they read as the
    // value, else three significant digits (never 17 digits, never 0.00).
    push_value_text(out, pair.value);
    out.push_back('"');
  }
}

void push_point(std::string& out, bool first, int32_t x, int32_t y) {
  out.append(first ? "M " : " L ");
  push_int(out, x);
  out.push_back(' ');
  push_int(out, y);
}

// Scales a density to pixels, the peak reaching half_width: 0.2 of a peak of 0.5 at half width 50
// gives 20. max_density must be above 0.
int32_t offset_of(double d, double max_density, int32_t half_width) {
  return sat_i32(d / max_density * static_cast<double>(half_width));
}

void push_paint(std::string& out, uint32_t colour, double fill_opacity, double stroke_width) {
  out.append(" fill=\"#");
  append_hex6(out, colour);
  out.append("\" fill-opacity=\"");
  push_fixed2(out, fill_opacity);
  out.append("\" stroke=\"#");
  append_hex6(out, colour);
  out.append("\" stroke-width=\"");
  push_fixed2(out, stroke_width);
  // Closes the element, so further attributes have to be written before this call.
  out.append("\"/>");
}


}  // namespace

namespace {

constexpr int32_t kLabelCut = 14;       // bytes of a category label
constexpr int32_t kPairLabelCut = 22;   // of a split pair's "a | b"
constexpr int32_t kBottomMargin = 56;   // under the plot: labels, the x title

// The design's value axis (the range extended by 8 %, at least 0.08, in
// five steps) while it tells the truth, else the general one over the data
// with 8 % of air. `label_room`: the widest tick text the layout holds,
// `extent_px` > 0 for texts side by side.
ValueAxis violin_value_axis(ViolinPage& page, double lo0, double hi0, TickLabelWriter label, double label_room,
                            double extent_px) {
  // Data from 10 to 20 gives a pad of 0.8 and a proposed axis from 9.2 to 20.8. Data all at 5
  // still gets 4.92 to 5.08, so the proposal has a height to draw on.
  const double pad = std::max(std::fabs(hi0 - lo0), 1.0) * 0.08;
  page.lo = lo0 - pad;
  const double hi = hi0 + pad;
  ValueAxisRequest q;
  q.data.include(lo0);
  q.data.include(hi0);
  q.data = with_air(q.data, 0.08);
  q.proposal = {page.lo, hi - page.lo, 5, label};
  q.target_count = 7;
  q.label_room = label_room;
  q.extent_px = extent_px;
  q.suffix_from_1e4 = true;
  ValueAxis axis = value_axis(q);
  // The choice reaches beyond the ticks: it sets lo, span and hi together, lets violin_page_begin
  // widen the left margin and marks the hover pairs as exact. The floor of 1e-9 on the span keeps
  // ViolinScale::share from dividing by zero.
  page.design_axis = axis.kept;
  if (!axis.kept) {
    page.lo = axis.min;
    page.span = std::max(axis.span, 1e-9);
    page.hi = axis.max;
  } else {
    page.span = std::max(hi - page.lo, 1e-9);
    page.hi = page.lo + page.span;
  }
  return axis;
}

}  // namespace

// The steps depend on each other. An upright page needs its tick texts before the left margin,
// then the bands, the label fit and last the height; a lying page needs the height and label fit
// before the left margin, and the width before its ticks. Only then is the canvas begun, so an
// early return has written nothing.
std::optional<ViolinPage> violin_page_begin(const ViolinOptions& o, ViolinAxis axis, ViolinLabels kind) {
  std::vector<ViolinGroupSummary> grouped = violin_group_by_category(o.labels, o.values);
  if (grouped.empty()) return std::nullopt;
  OrderedViolinGroups ordered = violin_group_summary(std::move(grouped), o.sort_order);
  ViolinPage page;
  page.axis = axis;
  page.groups = std::move(ordered.groups);
  page.source = std::move(ordered.source);
  const size_t n = page.groups.size();

  double lo0 = std::numeric_limits<double>::infinity();
  double hi0 = -std::numeric_limits<double>::infinity();
  for (const auto& g : page.groups) {
    if (g.min < lo0) lo0 = g.min;
    if (g.max > hi0) hi0 = g.max;
  }
  // Without a finite range the axis falls back to 0 to 1, so the frame can still be drawn.
  if (!std::isfinite(lo0) || !std::isfinite(hi0)) {
    lo0 = 0.0;
    hi0 = 1.0;
  }

  // The labels as drawn: one per group, or one per pair of groups.
  const bool pairs = kind == ViolinLabels::Pairs;
  // Rounds up, so an odd last group keeps a slot of its own: five groups make three slots, the
  // third labelled with one name.
  const size_t slots = pairs ? (n + 1) / 2 : n;
  page.labels.reserve(slots);
  for (size_t j = 0; j < slots; ++j) {
    if (!pairs) {
      page.labels.push_back(page.groups[j].name);
      continue;
    }
    std::string label = page.groups[2 * j].name;
    if (2 * j + 1 < n) {
      label.append(" | ");
      label.append(page.groups[2 * j + 1].name);
    }
    page.labels.push_back(std::move(label));
  }

  ChartCanvas& c = page.canvas;
  // Two or more groups get a right margin wide enough for the legend column.
  // violin_write_legend_and_titles tests the same count and draws no legend in a margin of 30 or
  // less.
  page.margin = n >= 2 ? 130 : 20;
  c.width = o.width;
  c.height = o.height;
  c.plot_top = kViolinPlotTop;
  const double title_room = o.x_title.empty() ? 4 : 20;
  LabelFitRequest lq;
  lq.font_size = 10;
  lq.byte_cut = pairs ? kPairLabelCut : kLabelCut;
  ValueAxis ticks;
  if (axis == ViolinAxis::Vertical) {
    // Must run before plot_left is set, because it decides page.design_axis and the tick texts
    // that axis_margin_for measures.
    ticks = violin_value_axis(page, lo0, hi0, push_y_tick_label, kViolinPlotLeft - 4, 0.0);
    // General tick texts wider than the design's margin widen it.
    c.plot_left = page.design_axis ? kViolinPlotLeft
                                   : std::max(kViolinPlotLeft, sat_sum(int64_t{axis_margin_for(ticks, 4)} +
                                                                       (o.y_title.empty() ? 0 : 20)));
    // An 800 px picture with two groups on the design's axis leaves 800 - 62 - 130 = 608 px, hence
    // bands of 304 px.
    c.plot_width = sat_sum(int64_t{o.width} - c.plot_left - page.margin);
    const double band = static_cast<double>(c.plot_width) / static_cast<double>(slots);
    lq.placement = LabelPlacement::Below;
    lq.pitch = band;
    lq.room = std::max(0.45 * o.height - 12 - title_room, kBottomMargin - 12 - title_room);
    // The outer labels may reach past the plot to the picture's edges. With the 304 px bands
    // above, the first is centred at 214 and the last at 518, which leaves 214 px on the left and
    // 282 px on the right.
    lq.left_room = c.plot_left + 0.5 * band;
    lq.right_room = o.width - (c.plot_left + (static_cast<double>(slots) - 0.5) * band);
    page.label_fit = fit_labels(page.labels, lq);
    int32_t bottom = kBottomMargin;
    // Labels that did not fit the standard layout push the plot's bottom up: 70 px of label text
    // with an x title needs 12 + 70 + 20 = 102 px instead of 56. The height is set afterwards for
    // this reason.
    if (!page.label_fit.kept)
      bottom = std::max(bottom, sat_i32(std::ceil(12 + page.label_fit.used_room + title_room)));
    c.plot_height = sat_sum(int64_t{o.height} - kViolinPlotTop - bottom);
  } else {
    c.plot_height = sat_sum(int64_t{o.height} - kViolinPlotTop - kBottomMargin);
    // Labels end 6 px left of the plot while they fit there; longer ones
    // may take up to a third of the picture.
    lq.placement = LabelPlacement::Left;
    lq.pitch = static_cast<double>(c.plot_height) / static_cast<double>(slots);
    lq.room = kViolinPlotLeft - 6;
    page.label_fit = fit_labels(page.labels, lq);
    c.plot_left = kViolinPlotLeft;
    if (!page.label_fit.kept) {
      // The second fit replaces the first one entirely, so the labels are drawn for the room they
      // finally get. A 900 px picture offers 294 px, but plot_left grows only by what the fit
      // used.
      lq.room = std::max(static_cast<double>(kViolinPlotLeft - 6), o.width / 3.0 - 6);
      page.label_fit = fit_labels(page.labels, lq);
      c.plot_left = std::max(c.plot_left, sat_sum(int64_t{sat_i32(std::ceil(page.label_fit.used_room))} + 10));
    }
    c.plot_width = sat_sum(int64_t{o.width} - c.plot_left - page.margin);
    // Texts centred under the ends: half of the first left of the plot,
    // half of the last in the right margin.
    ticks = violin_value_axis(page, lo0, hi0, push_x_tick_label, 2.0 * std::min(c.plot_left, page.margin),
                              c.plot_width);
  }
  // The geometry is final here. Ticks and axes come before the marks, so the violins are painted
  // over the grid lines.
  canvas_begin(c, o.title, capped_reserve(n, 700, 18096));
  svg_open(c.out, c.width, c.height);
  svg_write_title(c.out, o.title, sat_sum(int64_t{c.plot_left} + c.plot_width / 2), 26, c.width);
  if (axis == ViolinAxis::Vertical) svg_write_y_ticks(c, ticks, o.gridlines);
  else svg_write_x_ticks(c, ticks, o.gridlines);
  svg_write_axes(c.out, c.plot_left, c.plot_top, c.plot_width, c.plot_height);
  return page;
}

// Takes the page after its last mark. The names are gathered in display order, so legend entry i
// goes with group i and colour i.
std::string violin_page_finish(ViolinPage& page, const ViolinOptions& o, std::span<const uint32_t> colours) {
  std::vector<std::string> names;
  names.reserve(page.groups.size());
  for (const auto& g : page.groups) names.push_back(g.name);
  // Beside an x axis the column ends above the ticks' row.
  const ChartCanvas& c = page.canvas;
  const int32_t legend_bottom =
      page.axis == ViolinAxis::Horizontal ? sat_sum(int64_t{c.plot_top} + c.plot_height + 4) : c.height;
  violin_write_legend_and_titles(page.canvas, names, colours, o.x_title, o.y_title, page.margin, legend_bottom);
  // A card given for a category moves with its violin under the sort.
  DrawOrder order;
  // page.source tells which category, counted by first appearance, stands at each place: {2, 0, 1}
  // means the third one is drawn first. The permutation is set only when the sort moved something.
  for (size_t i = 0; i < page.source.size(); ++i)
    if (page.source[i] != i) order.identity = false;
  if (!order.identity) order.perm = page.source;
  return canvas_finish(page.canvas, hover_json_in_order(o.hover_items, order, page.groups.size()));
}

int32_t ViolinBands::centre(size_t i) const {
  // Multiplies by the exact band width instead of adding up rounded ones, so errors do not pile up
  // towards the last band. Start 62, band 304 and i = 1 give 62 + 456 = 518.
  return sat_sum(int64_t{start} + sat_i32(static_cast<double>(i) * band + 0.5 * band));
}

ViolinBands violin_bands(int32_t start, int32_t extent, size_t count) {
  // count must be above 0; a page from violin_page_begin has at least one group.
  return {start, static_cast<double>(extent) / static_cast<double>(count)};
}

int32_t violin_value_y(const ViolinPage& page, double v) { return row_of(page.canvas, v, page.scale()); }

int32_t violin_value_x(const ViolinPage& page, double v) {
  const ChartCanvas& c = page.canvas;
  return sat_sum(int64_t{c.plot_left} +
                 sat_i32(static_cast<double>(c.plot_width) * page.scale().share(v)));
}

double ViolinExtent::at(size_t k, size_t n) const {
  // Needs n of at least 2, as n - 1 is the divisor. For a window from 0.4 to 0.6, point 1 of 5
  // lies at 0.4 + 0.2 * 0.25 = 0.45.
  const double f = static_cast<double>(k) / static_cast<double>(n - 1);
  return whole() ? f : from + (to - from) * f;
}

namespace {

constexpr double kSpotReach = 12.0;  // px beyond the samples, and a side at most

// Gives 0 for an empty curve and passes over NaN, which fails the comparison.
double curve_peak(std::span<const double> curve) {
  double m = 0.0;
  for (double v : curve)
    if (v > m) m = v;
  return m;
}

// What the density of a group is drawn over: the page's canvas and axis.
struct DensityFrame {
  // Borrowed from the page, so a frame must not outlive it. lo and span are held separately
  // because violin_density_of may pass them in scaled units.
  const ChartCanvas& canvas;
  ViolinAxis axis;
  double lo;
  double span;
};

// The small bell of a group the page's grid cannot draw (see ViolinDensity).

void draw_as_spot(ViolinDensity& d, const DensityFrame& page, const ViolinGroupSummary& g, uint64_t steps, double h) {
  const ChartCanvas& c = page.canvas;
  const double pixels = static_cast<double>(page.axis == ViolinAxis::Vertical ? c.plot_height : c.plot_width);
  if (!(pixels > 0.0)) return;
  // Turns the reach from pixels into axis units: 12 px on a 400 px axis spanning 10 is 0.3. On an
  // axis shorter than 48 px a quarter of its length is used instead, so window and margins still
  // fit.
  const double reach = std::min(kSpotReach, pixels / 4) * page.span / pixels;
  const double lo = g.min - reach, hi = g.max + reach;
  // A round bell, 2.5 bandwidths to the window's ends, where it is under a
  // pixel wide; a spread that the grid missed keeps its own bandwidth when wider.
  const double bell = g.min < g.max ? std::max(h, reach / 2.5) : reach / 2.5;
  std::vector<double> curve = violin_kde_curve(lo, hi - lo, steps, bell, g.sorted_values);
  const double peak = curve_peak(curve);
  // Returning here leaves the curve from the page's grid in place. Curve, peak and extent are
  // replaced together below, since a curve with another window's extent would be drawn in the
  // wrong place.
  if (!(peak >= 1e-12) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  d.curve = std::move(curve);
  d.max = peak;
  // As fractions of the axis: a lone value of 5 with reach 0.3 on an axis from 0 to 10 covers 0.47
  // to 0.53.
  d.extent = {(lo - page.lo) / page.span, (hi - page.lo) / page.span, kSpotReach};
}

ViolinDensity density_in(const DensityFrame& page, const ViolinGroupSummary& g, const ViolinOptions& o) {
  ViolinDensity d;
  const double h = violin_bandwidth_silverman(g.sorted_values, o.bandwidth);
  d.curve = violin_kde_curve(page.lo, page.span, o.kde_steps, h, g.sorted_values);
  const double m = curve_peak(d.curve);
  // Keeps the divisor in offset_of above 0 even for a curve that is zero throughout.
  d.max = m < 1e-12 ? 1e-12 : m;
  // Comes last because draw_as_spot may give up, and the curve already stored is then the
  // fallback. The negated comparison also holds when min or max is NaN.
  if (!(g.min < g.max) || m < 1e-12) draw_as_spot(d, page, g, o.kde_steps, h);
  return d;
}

}  // namespace

ViolinDensity violin_density_of(const ViolinPage& page, const ViolinGroupSummary& g, const ViolinOptions& o) {
  const double magnitude = std::max(std::fabs(page.lo), std::fabs(page.hi));
  // An axis whose ends are both 0 takes the ordinary path too, since there is no magnitude to
  // scale by.
  if (!(magnitude > 1e150 || (magnitude > 0.0 && magnitude < 1e-150)))
    return density_in({page.canvas, page.axis, page.lo, page.span}, g, o);
  // Values near +-1.8e308 (or near 1e-300): the sums of squares behind the
  // bandwidth and the density grid overflow (or vanish), so the density is
  // taken in units of a power of two near the axis' magnitude; the
  // curve's shape and its extent along the axis are the same.
  const double unit = std::ldexp(1.0, std::ilogb(magnitude));
  ViolinGroupSummary scaled = g;
  for (double& v : scaled.values) v /= unit;
  for (double& v : scaled.sorted_values) v /= unit;
  for (double* v : {&scaled.q1, &scaled.median, &scaled.q3, &scaled.mean, &scaled.min, &scaled.max}) *v /= unit;
  ViolinOptions in_units = o;
  // The bandwidth is in units of the values and has to shrink or grow with them.
  in_units.bandwidth = o.bandwidth / unit;
  const double lo = page.lo / unit;
  // The span is taken after the division, because page.span may already be infinite. Nothing is
  // scaled back: the extent is a fraction of the axis and the curve is read only relative to its
  // peak.
  return density_in({page.canvas, page.axis, lo, page.hi / unit - lo}, scaled, in_units);
}

std::vector<ViolinDensity> violin_densities_of(const ViolinPage& page, const ViolinOptions& o) {
  std::vector<ViolinDensity> out(page.groups.size());
  // Each call writes only its own, already allocated element and just reads page and options, so
  // the order in which groups finish does not matter.
  ml::linalg::for_each_index(page.groups.size(), [&](size_t i) { out[i] = violin_density_of(page, page.groups[i], o); });
  return out;
}

std::array<HoverPair, 5> violin_hover_pairs(const ViolinPage& page, const ViolinGroupSummary& g) {
  const bool exact = !page.design_axis;
  // The keys are string literals, so the views in the returned array stay valid.
  return {{{"Median", g.median, exact}, {"Q1", g.q1, exact}, {"Q3", g.q3, exact}, {"Mean", g.mean, exact},
           {"N", static_cast<double>(g.count), exact}}};
}

void violin_push_value(std::string& out, const ViolinPage& /*page*/, double v) { push_value_text(out, v); }

// With centre 100 and half width 20, the peak lies at 120 on the way out and at 80 on the way
// back. For a one-sided body the other pass runs along the centre line itself, which gives the
// straight edge where two halves meet.
void violin_push_outline(std::string& out, const ChartCanvas& c, int32_t centre, int32_t w, ViolinSide side,
                         std::span<const double> density, double max_density, ViolinExtent extent, Orientation o) {
  w = extent.half_width(w);
  const size_t n = density.size();
  const int32_t origin = o.horizontal ? c.plot_left : plot_bottom(c);
  const double length = static_cast<double>(o.horizontal ? c.plot_width : c.plot_height);
  auto along = [&](size_t k) { return o.along_at(origin, sat_i32(length * extent.at(k, n))); };
  auto point = [&](bool first, int32_t a, int32_t across) { push_point(out, first, o.x(a, across), o.y(a, across)); };
  for (size_t k = 0; k < n; ++k) {
    const int32_t d = side == ViolinSide::Left ? 0 : offset_of(density[k], max_density, w);
    point(k == 0, along(k), sat_sum(int64_t{centre} + d));
  }
  // Tests k before lowering it, so the unsigned index runs from n - 1 down to 0 and an empty curve
  // gives no step.
  for (size_t k = n; k-- > 0;) {
    const int32_t d = side == ViolinSide::Right ? 0 : offset_of(density[k], max_density, w);
    point(false, along(k), sat_sum(int64_t{centre} - d));
  }
  out.append(" Z");
}

void violin_write_body_open(ChartCanvas& c, int32_t centre, int32_t w, ViolinSide side,
                            std::span<const double> density, double max_density, int32_t index,
                            std::string_view label, std::span<const HoverPair> pairs, ViolinExtent extent,
                            Orientation o) {
  // Does not check the curve: callers other than violin_write_body must see to it that the density
  // is not empty and the maximum is above 0. The label is escaped because it is free text inside
  // an attribute.
  std::string& out = c.out;
  out.append("<path data-idx=\"");
  push_int(out, index);
  out.append("\" data-lbl=\"");
  append_xml_escaped(out, label);
  out.push_back('"');
  push_pairs(out, pairs);
  out.append(" d=\"");
  violin_push_outline(out, c, centre, w, side, density, max_density, extent, o);
  out.push_back('"');
}

void violin_write_body(ChartCanvas& c, int32_t centre, int32_t w, ViolinSide side, std::span<const double> density,
                       double max_density, uint32_t colour, double fill_opacity, double stroke_width, int32_t index,
                       std::string_view label, std::span<const HoverPair> pairs, ViolinExtent extent,
                       Orientation o) {
  // Leaves out the whole element, not just its path. The negated test also stops a NaN maximum.
  if (density.empty() || !(max_density > 0.0)) return;
  violin_write_body_open(c, centre, w, side, density, max_density, index, label, pairs, extent, o);
  push_paint(c.out, colour, fill_opacity, stroke_width);
}

void violin_write_inner_box(ChartCanvas& c, int32_t cx, int32_t w, const ViolinGroupSummary& g, ViolinScale scale) {
  std::string& out = c.out;
  // Half the box's width: 18 % of the body's half width but at least 3 px, so 50 gives 9 and a 12
  // px bell gives 3.
  const int32_t b = sat_i32(std::max(0.18 * w, 3.0));
  const int32_t y1 = row_of(c, g.q1, scale);
  const int32_t y3 = row_of(c, g.q3, scale);
  const int32_t top = std::min(y1, y3);
  // Quartiles that fall on the same row still show as a box 2 px high.
  const int32_t height = std::max<int32_t>(sat_sum(int64_t{std::max(y1, y3)} - top), 2);
  out.append("<rect x=\"");
  push_int(out, sat_sum(int64_t{cx} - b));
  out.append("\" y=\"");
  push_int(out, top);
  out.append("\" width=\"");
  push_int(out, sat_sum(2 * int64_t{b}));
  out.append("\" height=\"");
  push_int(out, height);
  out.append("\" fill=\"#1a202c\" fill-opacity=\"0.85\" rx=\"2\"/>");
  // The put_ writers get no buffer size, so buf has to hold the longest line: four coordinates of
  // up to 11 characters and the fixed text. Enlarge it when adding attributes.
  char buf[160];
  char* p = put_line_open(buf, cx, row_of(c, g.min, scale), cx, row_of(c, g.max, scale));
  p = put_lit(p, "\" stroke=\"#1a202c\" stroke-width=\"1\" stroke-opacity=\"0.55\"/>");
  out.append(buf, static_cast<size_t>(p - buf));
  out.append("<circle cx=\"");
  push_int(out, cx);
  out.append("\" cy=\"");
  push_int(out, row_of(c, g.median, scale));
  out.append("\" r=\"2.6\" fill=\"#fff\"/>");
}

void violin_write_quartile_lines(ChartCanvas& c, int32_t cx, int32_t w, const ViolinGroupSummary& g, ViolinScale scale, uint32_t colour) {
  struct Row {
    double v;
    std::string_view width, opacity;
  };
  // The median is drawn twice as thick and fully opaque to stand out from the quartiles. Widths
  // and opacities are ready-made text and go straight into the output.
  const Row rows[] = {{g.q1, "1.20", "0.70"}, {g.median, "2.40", "1.00"}, {g.q3, "1.20", "0.70"}};
  for (const Row& r : rows) {
    const int32_t y = row_of(c, r.v, scale);
    char buf[160];
    char* p = put_line_open(buf, sat_sum(int64_t{cx} - w), y, sat_sum(int64_t{cx} + w), y);
    p = put_lit(p, "\" stroke=\"#");
    p = put_hex6(p, colour);
    p = put_lit(p, "\" stroke-width=\"");
    c.out.append(buf, static_cast<size_t>(p - buf));
    c.out.append(r.width);
    c.out.append("\" stroke-opacity=\"");
    c.out.append(r.opacity);
    c.out.append("\" stroke-dasharray=\"4 3\"/>");
  }
}

void violin_write_mean_marker(ChartCanvas& c, int32_t cx, int32_t w, const ViolinGroupSummary& g, ViolinScale scale) {
  // Only the dashed line stands at the mean; the circle below is placed at the median, so the gap
  // between them shows how skewed the group is.
  const int32_t ym = row_of(c, g.mean, scale);
  char buf[160];
  char* p = put_line_open(buf, sat_sum(int64_t{cx} - w), ym, sat_sum(int64_t{cx} + w), ym);
  p = put_lit(p, "\" stroke=\"#facc15\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>");
  c.out.append(buf, static_cast<size_t>(p - buf));
  c.out.append("<circle cx=\"");
  push_int(c.out, cx);
  c.out.append("\" cy=\"");
  push_int(c.out, row_of(c, g.median, scale));
  c.out.append("\" r=\"3\" fill=\"#fff\" stroke=\"#1a202c\" stroke-width=\"1\"/>");
}

void violin_write_jittered_points(ChartCanvas& c, int32_t cx, int32_t w, const ViolinGroupSummary& g, ViolinScale scale,
                                  uint32_t colour, double jitter_fraction, uint64_t& state) {
  // NaN means no jitter, and other fractions are held within 0 to 1, so dots cannot leave the
  // strip set by the next line. Half width 40 and a fraction of 0.5 give 11 px to each side.
  const double f = std::isnan(jitter_fraction) ? 0.0 : std::min(std::max(jitter_fraction, 0.0), 1.0);
  const double m = f * std::max(0.55 * w, 2.0);
  const int32_t bottom = plot_bottom(c);
  const double ph = static_cast<double>(c.plot_height);
  MarkWriter mw(c.out);
  for (double v : g.values) {
    // Steps the caller's state once per sample, even when the jitter is 0, so the dots of later
    // groups do not depend on the fraction. A unit of 0.75 gives u = 0.25 and half of m to the
    // right.
    const double u = jitter_unit(state) - 0.5;
    char* p = mw.begin(128);
    p = put_lit(p, "<circle cx=\"");
    p = put_int(p, sat_sum(int64_t{cx} + sat_i32((u + u) * m)));
    p = put_lit(p, "\" cy=\"");
    // The same arithmetic as row_of, with bottom and height read once before the loop; keep the
    // two alike or the dots leave their violin.
    p = put_int(p, sat_sum(int64_t{bottom} - sat_i32(ph * scale.share(v))));
    p = put_lit(p, "\" r=\"1.8\" fill=\"#");
    p = put_hex6(p, colour);
    p = put_lit(p, "\" fill-opacity=\"0.6\"/>");
    mw.end(p);
  }
}

namespace {

void write_label(ViolinPage& page, size_t i, int32_t x, int32_t y, std::string_view anchor) {
  // Pages labelled in pairs hold fewer labels than groups, so i may lie past the end. The fit may
  // also leave a label out.
  if (i >= page.labels.size() || !page.label_fit.draws(i)) return;
  MarkWriter w(page.canvas.out);
  write_fitted_label(w, page.label_fit, i, page.labels[i], {static_cast<double>(x), static_cast<double>(y)}, anchor,
                     page.label_look);
}

}  // namespace

void violin_write_category_label(ViolinPage& page, size_t i, int32_t cx) {
  write_label(page, i, cx, sat_sum(int64_t{plot_bottom(page.canvas)} + 16), "middle");
}

void violin_write_category_label_horizontal(ViolinPage& page, size_t i, int32_t cy) {
  // The 6 px gap matches the room that violin_page_begin gave the labels. The 4 px lower the
  // baseline so that the text looks centred on its row.
  write_label(page, i, sat_sum(int64_t{page.canvas.plot_left} - 6), sat_sum(int64_t{cy} + 4), "end");
}

void violin_write_legend_and_titles(ChartCanvas& c, std::span<const std::string> names,
                                    std::span<const uint32_t> colours, std::string_view x_title,
                                    std::string_view y_title, int32_t right_margin, int32_t legend_bottom) {
  if (names.size() >= 2 && right_margin > 30) {
    const std::vector<std::string_view> views(names.begin(), names.end());
    // Starts 12 px into the right margin: at width 800 and margin 130 that is x = 682. The views
    // point into names, which outlives this call.
    svg_write_legend_column(c.out, views, colours, sat_sum(int64_t{c.width} - right_margin + 12), c.plot_top, 22, 14,
                            c.width, legend_bottom);
  }
  svg_write_x_label(c.out, x_title, sat_sum(int64_t{c.plot_left} + c.plot_width / 2), sat_sum(int64_t{c.height} - 4));
  svg_write_y_label(c.out, y_title, 14, c.plot_top, c.plot_height);
}

// Pair each call with violin_group_close, or the following marks end up nested in this group.
void violin_group_open(ChartCanvas& c, size_t i) {
  c.out.append("<g data-series=\"");
  push_u64(c.out, i);
  c.out.append("\">");
}

}  // namespace zq::plot
