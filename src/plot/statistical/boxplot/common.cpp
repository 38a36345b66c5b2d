/*
 * Holds the steps the box renderers share, from raw samples to a finished page. Samples are
 * grouped by label, summarised and put in order; the summaries give the value range, the range
 * gives the axis, and the axis and labels fix the margins of the frame. Renderers then turn values
 * into pixels through that frame, so it must be complete before a mark is placed. The later
 * helpers keep cards in step with reordered marks, evaluate density curves and cut a flat value
 * list into series.
 */
#include "plot/statistical/boxplot/common.hpp"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "ml/linalg/parallel.hpp"
#include "plot/default/common.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/sort_order.hpp"
#include "plot/statistical/common/value_text.hpp"

namespace zq::plot {

// Categories keep the order of their first appearance, and entries past the shorter list are
// ignored. Labels a, b, a with values 1, 2, 3 give the groups {1, 3} and {2}.
LabelGroups boxplot_group_by_label(std::span<const std::string> labels, std::span<const double> values) {
  LabelGroups out;
  const size_t m = std::min(labels.size(), values.size());
  std::unordered_map<std::string_view, size_t> index;
  size_t last = 0;  // labels usually come in runs: try the previous category first
  for (size_t i = 0; i < m; ++i) {
    const std::string& label = labels[i];
    size_t k;
    if (!out.labels.empty() && out.labels[last] == label) {
      k = last;
    } else if (auto it = index.find(label); it != index.end()) {
      k = it->second;
    } else {
      k = out.labels.size();
      out.labels.push_back(label);
      out.groups.emplace_back();
      // The key must not view the copy in `out.labels`: when that vector grows, its strings move
      // and views of short ones would dangle.
      index.emplace(labels[i], k);  // views into the caller's list, which outlives the map
    }
    out.groups[k].push_back(values[i]);
    last = k;
  }
  return out;
}

// The result is sized up front and each index writes its own element, so the parallel calls need
// no lock.
std::vector<BoxStats> boxplot_stats_per_group(std::span<const std::vector<double>> groups) {
  std::vector<BoxStats> out(groups.size());
  ml::linalg::for_each_index(groups.size(), [&](size_t i) { out[i] = boxplot_stats(groups[i]); });
  return out;
}

// After this, `source[i]` is the original index of the category drawn at i, and labels, samples
// and statistics share that order. The permutation is taken before the moves because it reads the
// labels, and it must name no index twice, since a second visit would find a moved-from entry.
BoxCategories boxplot_order_categories(std::vector<std::string> labels, std::vector<std::vector<double>> groups,
                                       std::vector<BoxStats> stats, std::string_view sort_order) {
  const size_t n = std::min({labels.size(), groups.size(), stats.size()});
  std::vector<double> medians(n);
  for (size_t i = 0; i < n; ++i) medians[i] = stats[i].median;
  BoxCategories out;
  out.source = sort_order_permutation(n, medians, std::span<const std::string>(labels).first(n), sort_order);
  out.labels.reserve(n);
  out.samples.reserve(n);
  out.stats.reserve(n);
  // The inputs are ours: move each entry into place instead of copying.
  for (size_t i : out.source) {
    out.labels.push_back(std::move(labels[i]));
    out.samples.push_back(std::move(groups[i]));
    out.stats.push_back(std::move(stats[i]));
  }
  return out;
}

// The statistics must be computed before the groups are moved into the ordering step.
BoxCategories boxplot_categories_of(const BoxplotOptions& o) {
  LabelGroups g = boxplot_group_by_label(o.labels, o.values);
  std::vector<BoxStats> stats = boxplot_stats_per_group(g.groups);
  return boxplot_order_categories(std::move(g.labels), std::move(g.groups), std::move(stats), o.sort_order);
}

// Outliers count as well as whiskers, so the axis reaches the farthest point drawn.
void BoxValueRange::add(const BoxStats& s) {
  if (s.count == 0) return;  // nothing drawn, no part in the axis
  auto take = [&](double v) {
    if (v < lo) lo = v;  // a NaN never replaces a number
    if (v > hi) hi = v;
  };
  take(s.whisker_low);
  take(s.whisker_high);
  for (double v : s.outliers) take(v);
}

// If either end is not finite, the range falls back to 0..1, so the axis still has usable ends.
std::pair<double, double> BoxValueRange::result() const {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0.0, 1.0};
  return {lo, hi};
}

// One range over all categories puts their boxes on the same scale.
std::pair<double, double> boxplot_value_range(std::span<const BoxStats> stats) {
  BoxValueRange range;
  for (const BoxStats& s : stats) range.add(s);
  return range.result();
}

// The proposed axis adds 6% of the width at each end, with the width taken as at least 1 so that
// equal values still get a span: 10..20 becomes 9.4..20.6, and 5..5 becomes 4.94..5.06.
BoxAxis box_value_axis(std::pair<double, double> range, TickLabelWriter label, double label_room,
                       double extent_px) {
  const auto [lo, hi] = range;
  const double width = hi - lo;  // infinite for ends near -1.8e308 and +1.8e308
  // When hi - lo overflows, each end is scaled before subtracting: -1.5e308 and 1.5e308 give an
  // extension of 1.8e307.
  const double ext = std::isfinite(width) ? std::max(std::fabs(width), 1.0) * 0.06 : hi * 0.06 - lo * 0.06;
  BoxAxis b;
  b.low = lo - ext;
  b.high = hi + ext;
  ValueAxisRequest q;
  q.data.include(lo);
  q.data.include(hi);
  q.data = with_air(q.data, 0.06);
  q.proposal = {b.low, b.high - b.low, 5, label};
  q.target_count = 7;  // 1-2-5 steps that leave little of the axis empty
  q.label_room = label_room;
  q.extent_px = extent_px;
  q.suffix_from_1e4 = true;
  b.axis = value_axis(q);
  // `low` and `high` must match the ticks, so when the proposal is not kept they take the limits
  // of the axis chosen instead.
  if (!b.axis.kept) {
    b.low = b.axis.min;
    b.high = b.axis.max;
  }
  return b;
}

// The order of the steps matters: the axis decides the left margin, that margin the plot width and
// slot, the slot how the labels fit, and the labels the bottom margin and plot height. The canvas
// is opened after these are known.
BoxFrame box_frame_begin(const BoxplotOptions& o, LabelList labels, std::pair<double, double> range,
                         int32_t right_margin) {
  BoxFrame f;
  ChartCanvas& c = f.canvas;
  const size_t slots = labels.size();
  const BoxAxis axis = box_value_axis(range, push_y_tick_label, kBoxPlotLeft - 4);
  f.design_axis = axis.axis.kept;
  // General tick texts wider than the design's margin widen it.
  const int32_t left = f.design_axis ? kBoxPlotLeft
                                     : std::max(kBoxPlotLeft, sat_sum(int64_t{axis_margin_for(axis.axis, 4)} +
                                                                      (o.y_label.empty() ? 0 : 20)));
  c.width = o.width;
  c.height = o.height;
  c.plot_left = left;
  c.plot_top = kBoxPlotTop;
  c.plot_width = sat_sum(int64_t{o.width} - left - right_margin);
  f.slot = slots == 0 ? 0.0 : static_cast<double>(c.plot_width) / static_cast<double>(slots);
  // Category labels 16 px under the plot, the x title at the foot.
  int32_t bottom_margin = 54;
  if (slots > 0) {
    LabelFitRequest lq;
    lq.placement = LabelPlacement::Below;
    lq.pitch = f.slot;
    lq.font_size = 10;
    lq.byte_cut = 14;
    const double title_room = o.x_label.empty() ? 4 : 20;
    // Labels may take up to 45% of the page height, less gap and title, but no less than the
    // default margin offers. A height of 500 with an x title gives 225 - 12 - 20 = 193, against a
    // floor of 54 - 12 - 20 = 22.
    lq.room = std::max(0.45 * o.height - 12 - title_room, bottom_margin - 12 - title_room);
    // Room is measured from the centre of the first slot to the left page edge, and below from the
    // last centre to the right edge, because end labels may reach beyond the plot.
    lq.left_room = left + 0.5 * f.slot;
    lq.right_room = o.width - (left + (static_cast<double>(slots) - 0.5) * f.slot);
    f.labels = fit_labels(labels, lq);
    if (!f.labels.kept)
      bottom_margin = std::max(bottom_margin, sat_i32(std::ceil(12 + f.labels.used_room + title_room)));
  }
  c.plot_height = sat_sum(int64_t{o.height} - kBoxPlotTop - bottom_margin);
  canvas_begin(c, o.title, capped_reserve(slots, 600, 18096));
  svg_open(c.out, c.width, c.height);
  svg_write_title(c.out, o.title, sat_sum(int64_t{left} + c.plot_width / 2), 26, c.width);
  f.axis_min = axis.low;
  f.axis_max = axis.high;
  svg_write_y_ticks(c, axis.axis, o.gridlines);
  svg_write_axes(c.out, left, kBoxPlotTop, c.plot_width, c.plot_height);
  f.span = f.axis_max - f.axis_min;
  return f;
}

// Computed from the index, not by adding up rounded slots, so rounding errors do not build up.
// With a slot of 80, category 2 is centred 200 px right of the plot's left edge.
int32_t box_slot_centre(const BoxFrame& f, size_t i) {
  const double s = f.slot;
  return sat_sum(int64_t{f.canvas.plot_left} + sat_i32(static_cast<double>(i) * s + 0.5 * s));
}

// SVG y grows downwards, so the height is subtracted from the bottom. With the plot from 40 to 440
// and an axis of 0..10, the value 2.5 lands at 440 - 100 = 340. Values outside the axis are not
// clamped to the plot.
int32_t box_value_y(const ChartCanvas& c, double axis_min, double axis_max, double v) {
  const int64_t bottom = int64_t{c.plot_top} + c.plot_height;
  const double span = axis_max - axis_min;
  // In halves where the span overflows (values near +-1.8e308).
  const double f = std::isfinite(span) ? (v - axis_min) / span : scaled_fraction(v, axis_min, axis_max);
  return sat_sum(bottom - sat_i32(f * c.plot_height));
}

int32_t box_frame_y(const BoxFrame& f, double v) { return box_value_y(f.canvas, f.axis_min, f.axis_max, v); }

// Only the opening tag is written; the caller must close the group.
void box_group_open(ChartCanvas& c, size_t series) {
  c.out.append("<g data-series=\"");
  push_u64(c.out, series);
  c.out.append("\">");
}

void boxplot_write_category_label(BoxFrame& f, size_t i, int32_t x, std::string_view label) {
  // The fit may leave some labels out; those write nothing.
  if (!f.labels.draws(i)) return;
  ChartCanvas& c = f.canvas;
  MarkWriter w(c.out);
  const LabelAnchor at{static_cast<double>(x), static_cast<double>(sat_sum(int64_t{c.plot_top} + c.plot_height + 16))};
  // Classed as an x tick.
  char style[sizeof(TextLook) + 24];
  // The 24 spare bytes of the buffer take the 14-byte class attribute.
  char* p = put_text(style, f.label_look);
  p = put_lit(p, " class=\"zq-xt\"");
  write_fitted_label(w, f.labels, i, label, at, "middle", {style, static_cast<size_t>(p - style)});
}

void box_put_value(MarkWriter& w, double v, bool /*design_axis*/) {
  // The card prints the value form on every axis: 0.20, not
  // 0.19810649713006284; 2.2e-4, not 0.00.
  if (fixed2_reads(v)) w.fixed2(v);
  else push_value_text(w.out(), v);
}

// Begins by closing the previous attribute's quote and leaves its own value open, so calls can be
// chained. The caller must have an attribute value open beforehand and close the last one. The key
// is written unescaped.
void box_put_kv(MarkWriter& w, std::string_view key, double v, bool design_axis) {
  w.lit("\" data-kv-");
  put_raw_text(w, key);
  w.lit("=\"");
  box_put_value(w, v, design_axis);
}

void box_put_quartiles(MarkWriter& w, const BoxStats& s, bool design_axis) {
  box_put_kv(w, "Median", s.median, design_axis);
  box_put_kv(w, "Q1", s.q1, design_axis);
  box_put_kv(w, "Q3", s.q3, design_axis);
}

// The legend needs two or more names and a right margin of at least 31 px, and starts 12 px into
// that margin. The axis titles are written either way.
void boxplot_write_legend_and_axis_titles(ChartCanvas& c, std::span<const std::string> names,
                                          std::span<const uint32_t> palette, std::string_view x_label,
                                          std::string_view y_label, int32_t right_margin) {
  if (names.size() >= 2 && right_margin >= 31) {
    const std::vector<std::string_view> views(names.begin(), names.end());
    svg_write_legend_column(c.out, views, palette, sat_sum(int64_t{c.width} - right_margin + 12), c.plot_top, 22, 14,
                            c.width, c.height);
  }
  svg_write_x_label(c.out, x_label, sat_sum(int64_t{c.plot_left} + c.plot_width / 2), sat_sum(int64_t{c.height} - 4));
  svg_write_y_label(c.out, y_label, 14, c.plot_top, c.plot_height);
}

// The number of categories sets the right margin, so grouping must come before the frame. An empty
// label or value list gives no page, which callers turn into empty text.
std::optional<UprightPage> box_upright_begin(const BoxplotOptions& o) {
  if (o.labels.empty() || o.values.empty()) return std::nullopt;
  UprightPage p;
  p.cats = boxplot_categories_of(o);
  const size_t n = p.cats.labels.size();
  p.margin = box_right_margin(n);
  p.frame = box_frame_begin(o, LabelList{p.cats.labels, {}}, boxplot_value_range(p.cats.stats), p.margin);
  return p;
}

// Uses the margin stored at the start, so the legend falls in the space the frame left for it.
std::string box_upright_finish(UprightPage& p, const BoxplotOptions& o, std::span<const uint32_t> colours,
                               std::string_view hover_json) {
  boxplot_write_legend_and_axis_titles(p.frame.canvas, p.cats.labels, colours, o.x_label, o.y_label, p.margin);
  return canvas_finish(p.frame.canvas, hover_json);
}

// The scan stops at the first element out of place, and `perm` is filled only in that case. For
// {0, 2, 1} this happens at i = 1.
std::string box_hover_json(std::span<const html::HoverItem> items, std::span<const size_t> source) {
  DrawOrder order;  // identity unless some element moved
  for (size_t i = 0; i < source.size() && order.identity; ++i) order.identity = source[i] == i;
  if (!order.identity) order.perm.assign(source.begin(), source.end());
  return hover_json_in_order(items, order, source.size());
}

// Expands a category order into an order of single cards, `per` to a category: with per 4, {1, 0}
// becomes 4, 5, 6, 7, 0, 1, 2, 3.
std::string box_hover_json_blocks(std::span<const html::HoverItem> items, std::span<const size_t> category_source,
                                  size_t per) {
  if (items.empty()) return "[]";
  std::vector<size_t> source;
  source.reserve(category_source.size() * per);
  for (size_t c : category_source)
    for (size_t k = 0; k < per; ++k) source.push_back(c * per + k);
  return box_hover_json(items, source);
}

// Returns (x, density) for grid indices first to end - 1, each density a sum of Gaussian kernels
// over the sample. `first` counts from the start of the whole grid: lo 10, step 0.5 and indices 4
// to 6 give x = 12 and 12.5. Threads are used from 65536 kernel terms, so 200 points over 328
// samples run in parallel and over 327 do not.
std::vector<std::pair<double, double>> boxplot_kde_grid(double lo, double step, std::span<const double> sample,
                                                        double bandwidth, double n, size_t first, size_t end) {
  std::vector<std::pair<double, double>> out(end > first ? end - first : 0);
  const double norm = bandwidth * n * 2.5066282746310002;
  double smallest = 0.0, largest = 0.0;  // of the finite samples
  for (double v : sample)
    if (std::isfinite(v)) smallest = std::min(smallest, v), largest = std::max(largest, v);
  auto point = [&](size_t j) {
    const double i = static_cast<double>(first + j);
    double x = i * step + lo;
    if (!std::isfinite(x)) {  // in halves near +-1.8e308, held at the largest double
      // The product may overflow although x itself fits: with lo = -1.7e308 and i * step = 2e308,
      // the halves give (1e308 - 0.85e308) * 2 = 3e307.
      x = (i * (0.5 * step) + 0.5 * lo) * 2.0;
      if (std::isinf(x)) x = std::copysign(std::numeric_limits<double>::max(), x);
    }
    double sum = 0.0;
    // Every finite sample lies between `smallest` and `largest`, so if neither difference
    // overflows, no finite sample's does; two checks replace one per sample.
    if (std::isfinite(x - smallest) && std::isfinite(x - largest)) {
      for (double v : sample) {
        const double u = (x - v) / bandwidth;
        sum += std::exp(-0.5 * (u * u));
      }
    } else {  // some x - v overflows (samples near -1.8e308 and +1.8e308): in shares
      for (double v : sample) {
        const double u = x / bandwidth - v / bandwidth;
        sum += std::exp(-0.5 * (u * u));
      }
    }
    // A norm past the largest double (bandwidths near 1e308) divides in steps.
    out[j] = {x, std::isfinite(norm) ? sum / norm : ((sum / n) / 2.5066282746310002) / bandwidth};
  };
  // Each point sums its own terms in sample order, so splitting the points
  // over threads gives the same bytes.
  if (sample.size() * out.size() >= (size_t{1} << 16)) ml::linalg::for_each_index(out.size(), point);
  else
    for (size_t j = 0; j < out.size(); ++j) point(j);
  return out;
}

// The chunks are views into `values`, which must outlive them, and there is one per index even
// where no data is left. Seven values with length 3 and indices 0 to 4 give sizes 3, 3, 1 and 0. A
// length of 0 gives empty chunks.
std::vector<std::span<const double>> boxplot_series_chunks(std::span<const double> values, size_t length,
                                                           size_t first, size_t end) {
  std::vector<std::span<const double>> out;
  if (end > first) out.reserve(end - first);
  for (size_t g = first; g < end; ++g) {
    // g * length past the end (or overflowing) gives an empty chunk.
    if (length != 0 && g > (values.size() - 1) / length) {
      out.emplace_back();
      continue;
    }
    const size_t begin = g * length;
    // Also covers an empty list, for which size() - 1 wraps in the test above and lets the index
    // through.
    if (begin >= values.size()) {
      out.emplace_back();
      continue;
    }
    out.push_back(values.subspan(begin, std::min(length, values.size() - begin)));
  }
  return out;
}

// Numbered from the overall index, not from the start of the result: first 2 and end 4 give G3 and
// G4.
std::vector<std::string> default_group_names(size_t first, size_t end) {
  std::vector<std::string> out;
  for (size_t i = first; i < end; ++i) {
    std::string name = "G";
    name += std::to_string(i + 1);
    out.push_back(std::move(name));
  }
  return out;
}

}  // namespace zq::plot
