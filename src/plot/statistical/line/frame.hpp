// What every line-family renderer repeats: the value range rule and the
// value axis over it, the mapping of points to pixels, the frame (page head,
// SVG root, title, ticks, axes, axis titles) and the row of category labels
// under the x axis.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/common/glow_filter.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/series.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/line/line_options.hpp"

namespace zq::plot {

struct ValueRange {
  double lo = 0.0;
  double hi = 1.0;
  double span = 1.0;
};

// The family's range rule: the range always holds 0 and 1; non-finite
// values take no part and the span is at least 1e-12. The finite values
// alone are kept beside it for the value axis.
class ValueRangeFold {
 public:
  void add(double v) { data_.include(v); }
  void add(std::span<const double> values) {
    const DataRange r = finite_range(values);
    if (r.empty()) return;
    data_.include(r.lo);
    data_.include(r.hi);
  }
  ValueRange range() const {
    const double lo = std::min(data_.lo, 0.0), hi = std::max(data_.hi, 1.0);
    return {lo, hi, std::max(hi - lo, 1e-12)};
  }
  const DataRange& data() const { return data_; }

 private:
  DataRange data_;
};

// The value axis of a line-family chart: its six intervals over the range
// rule while they tell the truth (no value below 0, ticks readable and
// apart, the data filling the axis), else the general axis over the data
// with 0 included, so that a negative value lies below a marked zero line.
// `label` writes the family's tick texts, `label_room` is the width they
// have left of the plot.
ValueAxis line_value_axis(const ValueRangeFold& fold, TickLabelWriter label, double label_room);

// Point i at left + T(i * step); value v at top + T(ph * (1 - (v - lo) / span)).
struct LineGeometry {
  int32_t left = 56;
  int32_t top = 42;
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  double step = 0.0;
  ValueRange range;

  LineGeometry(int32_t pw, int32_t ph, size_t n, ValueRange r, int32_t plot_left = 56)
      : left(plot_left),
        plot_width(pw),
        plot_height(ph),
        step(static_cast<double>(pw) / static_cast<double>(n - 1)),
        range(r) {}

  int32_t x(size_t i) const { return sat_sum(int64_t{left} + sat_i32(static_cast<double>(i) * step)); }
  int32_t y(double v) const {
    const double d = v - range.lo;
    // In halves where the span or the difference overflow (ends near +-1.8e308).
    const double f = std::isfinite(range.span) || !std::isfinite(v) ? d / range.span : scaled_fraction(v, range.lo, range.hi);
    return sat_sum(int64_t{top} + sat_i32(plot_height * (1.0 - f)));
  }
  int32_t bottom() const { return sat_sum(int64_t{top} + plot_height); }
};

// One line of a line-family chart: a name and its values, 0.0 past the end.
struct LineSeries {
  std::string_view name;
  std::span<const double> values;
  double at(size_t i) const { return i < values.size() ? values[i] : 0.0; }
};

// The lines a style draws: the `series` records with `x_labels` (multi-series
// mode), else the one unnamed line of `values` over `labels`.
struct LineSeriesSet {
  bool multi = false;
  size_t n = 0;
  std::span<const std::string> labels;
  std::vector<LineSeries> lines;

  ValueRangeFold range() const;
  std::vector<std::string_view> names() const;
};
LineSeriesSet line_series_set(const LineOptions& o);
// Single-series mode whatever `series` holds (the styles that draw one line).
LineSeriesSet single_series_set(const LineOptions& o);
std::vector<LineSeries> line_series_of(std::span<const SeriesRecord> records);

// Multi-series mode cycles the palette (the default one when empty); the
// single line takes `color_hex`, or #6366f1 when none was given.
uint32_t line_series_colour(const LineOptions& o, bool multi, size_t k);
inline uint32_t colour_or_default(uint32_t colour) { return colour == 0 ? 0x6366F1u : colour; }

struct LineFrame {
  std::string_view title;
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 56;  // wider than 56 only for general tick texts that need it
  int32_t top = 42;   // lower by a Chart margin
  int32_t inset = 0;  // px a Chart margin took from every side of the plot
  int32_t plot_width = 0;
  int32_t plot_height = 0;
  ValueAxis axis;
  bool gridlines = false;
  bool light_grid = false;  // the lighter gridlines of the multi-line and area charts
  std::string_view x_label;
  std::string_view y_label;
  size_t reserve = 0;
  std::span<const GlowFilter> filters;  // <defs> written right after the title
  // The value axis' layout facts: areas piled in series order, a legend.
  bool stacked = false;
  bool legend = false;
};
inline constexpr int32_t kLineLeft = 56;
inline constexpr int32_t kLineTop = 42;

// The frame of a line style: plot width = width - right_margin, plot height
// = height - 94, the record's title, axis titles and gridlines flag, the
// value axis over the fold.
LineFrame line_frame_of(const LineOptions& o, int32_t right_margin, const ValueRangeFold& fold, size_t reserve);

// The frame of the multi-line and area charts: a 216-pixel strip for the
// legend at the right and the lighter gridlines; the plot drawn `margin` px
// inside its area on every side (a Chart margin).
LineFrame series_chart_frame(std::string_view title, int32_t width, int32_t height, const ValueRangeFold& fold,
                             bool gridlines, std::string_view x_label, std::string_view y_label, int32_t margin = 0);

// Where a frame maps values and points: its plot area and its axis.
LineGeometry line_geometry(const LineFrame& f, size_t n);

// Page id, reserve, page head, SVG root with its plot area, title, filters,
// the y ticks, axes, the zero line of a general axis, axis titles. Sets the
// canvas's size and plot area.
void line_frame_begin(ChartCanvas& c, const LineFrame& f);

struct CategoryLabelStyle {
  int32_t font_size = 9;
  size_t cut_bytes = 10;
  bool with_class = true;  // class="zq-xt"
  bool thinned = true;     // every ceil(n/12)-th label; false: every label
};
// The labels of points 0, s, 2s, ... below n, at top + ph + 14, each centred
// on its point unless it would pass an edge of the picture `width` wide.
// Labels that the byte cut leaves alike, or that would overlap, are fitted
// (label_fit.hpp) within the room below the axis down to `room_bottom`.
void write_category_labels(MarkWriter& w, std::span<const std::string> labels, size_t n, const LineGeometry& g,
                           int32_t width, const CategoryLabelStyle& style, int32_t room_bottom);
// The same for labels already chosen: label j at x = xs[j], `pitch` px
// after the one before it, baseline y (the thinning is the caller's).
void write_point_label_row(MarkWriter& w, LabelList labels, std::span<const int32_t> xs, double pitch, int32_t y,
                           int32_t width, const CategoryLabelStyle& style, int32_t room_bottom);

// What a line style's mark tells its card and the re-layout: its series,
// its own card index and title (none without a name), and the values of
// its points (data-pts; none where the style does not draw them one a point).
struct LineMark {
  size_t series = 0;
  size_t idx = 0;
  std::string_view name;
  std::span<const double> values;
};
// "<{tag} data-series data-idx data-lbl data-pts " with what `m` has, left
// open for the style's own attributes.
MarkWriter& open_line_mark(MarkWriter& w, std::string_view tag, const LineMark& m);
// "<circle data-series data-idx data-y data-lbl cx cy ": point i of series
// `series` (named "name — label", or the label alone), left open.
MarkWriter& open_point_mark(MarkWriter& w, size_t series, size_t idx, double value, std::string_view name,
                            std::string_view label, int32_t cx, int32_t cy);

// A text reservation of per_point bytes for each of `points` points plus
// `fixed`, saturating and capped.
inline size_t line_reserve(size_t points, size_t per_point, size_t fixed) {
  return capped_reserve(points, per_point, fixed);
}

// Every ceil(n / per)-th index, at least every one.
inline size_t thinning_step(size_t n, size_t per) { return std::max<size_t>(1, (n + per - 1) / per); }

// A line style's page from its frame to its tail. The constructor takes the
// page id and writes the frame; the style writes its marks into `canvas.out`
// and hands over with finish(). Construct only with at least two points.
class LineStylePage {
 public:
  LineStylePage(const LineOptions& o, const LineSeriesSet& set, const ValueRangeFold& fold, int32_t multi_margin,
                size_t bytes_per_point, std::span<const GlowFilter> filters = {}, bool stacked = false);

  // Mark k's facts: its own card index after every point's, counted as the
  // style writes its marks.
  LineMark mark(size_t k, std::span<const double> values);
  // The category label of point i (empty past the labels).
  std::string_view label(size_t i) const { return i < set.labels.size() ? std::string_view(set.labels[i]) : ""; }

  // The category labels, the legend in multi-series mode, "</svg>" and the
  // page tail without cards.
  std::string finish(MarkWriter& w, std::span<const uint32_t> legend_palette, CategoryLabelStyle labels = {});

  const LineOptions& options;
  const LineSeriesSet& set;
  LineFrame frame;
  ChartCanvas canvas;
  LineGeometry geometry;
  std::string width_text;  // `stroke_width` with two decimals
  size_t next_idx = 0;     // the next line-level card index
};


// "x,y" with a blank before every point but the first (room: 50 bytes).
inline char* put_point(char* p, bool first, int32_t x, int32_t y) {
  if (!first) *p++ = ' ';
  p = put_int(p, x);
  *p++ = ',';
  return put_int(p, y);
}
// " L x y", the path step of the filled and neon styles (room: 60 bytes).
inline char* put_path_point(char* p, int32_t x, int32_t y) {
  p = put_lit(p, " L ");
  p = put_int(p, x);
  *p++ = ' ';
  return put_int(p, y);
}
// A point list "x,y x,y ..." of point(i) for i < n.
template <class Point>
void write_point_list(MarkWriter& w, size_t n, Point point) {
  for (size_t i = 0; i < n; ++i) {
    const auto [x, y] = point(i);
    w.end(put_point(w.begin(50), i == 0, x, y));
  }
}

}  // namespace zq::plot
