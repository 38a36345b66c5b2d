// What every parallel-coordinates style shares: per-axis ranges and the
// fixed plot box, where a value lands, the header, the axes, one row as a
// polyline or as markers, the legends and the page.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/mark_chunks.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_text.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/text_contrast.hpp"
#include "plot/statistical/common/value_axis.hpp"
#include "plot/statistical/parallel/options.hpp"

namespace zq::plot {

struct ParallelRanges {
  std::vector<double> mins;  // +inf for an axis no drawn row reaches
  std::vector<double> maxs;  // -inf likewise; widened to min + 1 when flat
  // Each axis' scale: the design's range from the least to the greatest
  // value, labelled with one decimal at its ends, while those texts read
  // truly and apart (below 1e4); else a general axis over the values, whose
  // ends are then mins and maxs and whose ticks are the marks on the axis.
  // Empty while every axis keeps the design's range.
  std::vector<ValueAxis> scales;
  // The axis names: the design's while they stand apart, else fitted
  // (shortened, thinned or slanted below the axes, the plot shortened for
  // slanted ones).
  LabelFit names;
  size_t axis_count = 0;     // n >= 2
  size_t row_count = 0;      // m = min(rows, names) >= 1
  uint64_t point_count = 0;  // sum over drawn rows of min(row length, n)
  int32_t left = 50;
  int32_t right = 150;
  int32_t top = 44;
  int32_t bottom = 44;
  int32_t plot_width = 0;
  int32_t plot_height = 0;

  bool kept_scale(size_t j) const { return scales.empty() || scales[j].kept; }
  int32_t axis_bottom() const { return sat_sum(int64_t{top} + plot_height); }
  // Baselines below the axes: the names and the minimum texts.
  int32_t name_y() const { return sat_sum(int64_t{axis_bottom()} + (names.rotated ? 24 : 18)); }
  int32_t min_label_y() const { return sat_sum(int64_t{axis_bottom()} + (names.rotated ? 11 : 32)); }
  // The integer x of axis j's line.
  int32_t axis_x(size_t j) const;
  // Where value v of axis j lands.
  double point_x(size_t j) const;
  double point_y(size_t j, double v) const;
  // (v - min) / (max - min) on axis j, in halves where that overflows.
  double share(size_t j, double v) const;
  // How many of a row's values are drawn.
  size_t drawn(std::span<const double> row) const { return row.size() < axis_count ? row.size() : axis_count; }
};

// Whether value_axis surely keeps the design's one-decimal ends lo and hi
// of an axis whose texts have `room` px: a cheap bound in place of writing,
// reading back and measuring them.
bool parallel_design_ends_hold(double lo, double hi, double room);

// None for fewer than two axes or no drawn row.
std::optional<ParallelRanges> parallel_axis_ranges(const ParallelOptions& o);

struct ParallelPoint {
  double x;
  double y;
};
// One point per axis first .. end-1 (end at most the row's drawn count).
std::vector<ParallelPoint> parallel_row_points(const ParallelRanges& r, std::span<const double> row, size_t first,
                                               size_t end);

// `<{element} data-idx="i" data-series="s" data-lbl="label"`, the opening of
// every mark a row's card and legend entry reach.
void parallel_open_row_mark(std::string& out, std::string_view element, int32_t index, int32_t series,
                            std::string_view label);
// The same through a mark buffer.
void parallel_open_row_mark(MarkWriter& w, std::string_view element, int32_t index, int32_t series,
                            std::string_view label);
// ` fill="none" stroke="#c" stroke-width="w" stroke-opacity="o"` in two decimals.
void parallel_put_stroke(std::string& out, uint32_t colour, double width, double opacity);
// Axis j's line from the top to the bottom of the plot, then `tail` (its
// stroke attributes through "/>").
void parallel_write_axis_line(std::string& out, const ParallelRanges& r, size_t j, std::string_view tail);
// The tail of an axis line in the frame's axis stroke: `" stroke=".." stroke-width=".."/>`,
// made once a page.
std::string parallel_axis_tail();
// The segment of a row between axes a and a + 1, with the horizontal pull
// of its curve's control points: ((xa + xb) / 2 - xa) * factor.
struct ParallelSegment {
  double xa, ya, xb, yb, pull;
};
inline ParallelSegment parallel_segment(const ParallelRanges& r, std::span<const double> row, size_t a,
                                        double factor) {
  const double xa = r.point_x(a), xb = r.point_x(a + 1);
  return {xa, r.point_y(a, row[a]), xb, r.point_y(a + 1, row[a + 1]), ((xa + xb) * 0.5 - xa) * factor};
}

// `lead`, then "x y" in two decimals (path data).
void parallel_push_pair(std::string& out, const char* lead, double x, double y);
// The same at `p` (room for the lead and 2 x 24 + 1 bytes); the end is
// returned.
inline char* parallel_put_pair(char* p, std::string_view lead, double x, double y) {
  std::memcpy(p, lead.data(), lead.size());
  p = put_fixed2(p + lead.size(), x);
  *p++ = ' ';
  return put_fixed2(p, y);
}

// The page begun (next page id, page head), its room reserved from the
// points drawn (64 bits, capped), the SVG opened with the title: the page is
// written in its one buffer from the start, never copied behind a head.
ChartCanvas parallel_write_header(const ParallelOptions& o, const ParallelRanges& r, size_t bytes_per_point = 200);
// The page begun and reserved as above, without the SVG.
ChartCanvas parallel_begin_page(const ParallelOptions& o, const ParallelRanges& r, size_t bytes_per_point = 200);
// Axis lines, names, range labels and ticks.
void parallel_write_axes(std::string& out, const ParallelOptions& o, const ParallelRanges& r);
// An axis's name below it, its minimum under the name and its maximum
// above, in the given colours.
void parallel_write_axis_labels(std::string& out, const ParallelRanges& r, size_t j, std::string_view name,
                                std::string_view name_fill, std::string_view range_fill);
// The name alone.
void parallel_write_axis_name(std::string& out, const ParallelRanges& r, size_t j, std::string_view name,
                              std::string_view fill);
// The text of an end of axis j's range (its maximum when `top`): `kept`'s
// form on the design's scale, the general axis' one else.
void parallel_push_range_end(std::string& out, const ParallelRanges& r, size_t j, bool top,
                             void (*kept)(std::string&, double));
// "x,y x,y ..." of a row's drawn values.
void parallel_write_point_list(std::string& out, const ParallelRanges& r, std::span<const double> row);
// One polyline of a row; `series` is what its legend entry toggles.
void parallel_write_polylines(std::string& out, const ParallelRanges& r, std::span<const double> row, uint32_t colour,
                              double stroke_width, double stroke_opacity, int32_t index, std::string_view label,
                              int32_t series);
// One circle per drawn value, each carrying the row's index.
void parallel_write_markers(std::string& out, const ParallelRanges& r, std::span<const double> row, uint32_t colour,
                            double radius, double fill_opacity, int32_t index, int32_t series);
// A row's drawn points formatted once, for the several polylines and the
// markers of a row that repeat them: the bytes are those of the writers
// above.
struct ParallelRowText {
  struct Pair {
    uint32_t x, x_len, y, y_len;  // where the two numbers sit in `points`
  };
  std::string points;  // "x,y x,y ...", a polyline's points
  std::vector<Pair> pairs;
  void build(const ParallelRanges& r, std::span<const double> row);
};
void parallel_write_polylines(MarkWriter& w, const ParallelRowText& text, uint32_t colour, double stroke_width,
                              double stroke_opacity, int32_t index, std::string_view label, int32_t series);
void parallel_write_markers(MarkWriter& w, const ParallelRowText& text, uint32_t colour, double radius,
                            double fill_opacity, int32_t index, int32_t series);
inline void parallel_write_polylines(std::string& out, const ParallelRanges& r, std::span<const double> row,
                                     uint32_t colour, double stroke_width, double stroke_opacity, int32_t index,
                                     std::string_view label) {
  parallel_write_polylines(out, r, row, colour, stroke_width, stroke_opacity, index, label, index);
}
inline void parallel_write_markers(std::string& out, const ParallelRanges& r, std::span<const double> row,
                                   uint32_t colour, double radius, double fill_opacity, int32_t index) {
  parallel_write_markers(out, r, row, colour, radius, fill_opacity, index, index);
}

// Rows 0 .. row_count - 1 of the page through `row(part, i)`, in order. A
// row's elements depend on the row alone, so many rows are written in
// chunks over the pool and become the page's bulk (page.out then holds what
// follows them); `marks_per_row` and `bytes_per_row` size the chunks.
template <class Row>
void parallel_write_rows(ChartCanvas& page, const ParallelRanges& r, size_t marks_per_row, size_t bytes_per_row,
                         Row&& row) {
  canvas_write_row_ranges(page, r.row_count, marks_per_row, bytes_per_row,
                          [&row](std::string& part, size_t begin, size_t end) {
                            for (size_t i = begin; i < end; ++i) row(part, i);
                          });
}

// How many of `entries` legend items, stacked 20 px apart from the plot's
// top, keep their 12 px box inside the picture; the rest are left out.
size_t parallel_legend_fit(const ParallelOptions& o, const ParallelRanges& r, size_t entries);

// The clickable legend: one item per series name that fits, 20 px apart;
// many items are written over the pool like rows.
void parallel_write_series_legend(ChartCanvas& page, const ParallelOptions& o, const ParallelRanges& r);

// A legend of swatches with names and no script role, as the arc, ribbon
// and deluxe styles draw it.
// The grey of the plain frames' axis names, in the form that reads on the
// page being written (their range ends' lighter grey reads on every page).
InkText parallel_name_ink();

// A swatch legend's text fill "#475569" is the name grey of the page.
struct SwatchLegendStyle {
  std::string_view rect_tail;  // after the y value, through the fill's '#'
  std::string_view rect_end;   // after the colour, to "/>"
  int32_t text_dy;             // the name's y below the swatch's
  std::string_view text_fill;
};
void parallel_write_swatch_legend(ChartCanvas& page, const ParallelOptions& o, const ParallelRanges& r,
                                  const SwatchLegendStyle& style);

// Row (or entry) i's colour.
inline uint32_t parallel_colour(const ParallelOptions& o, size_t i) { return palette_colour(o.palette, i); }
inline int32_t parallel_index(size_t i) { return sat_sum(static_cast<int64_t>(i)); }

// Closes the SVG and ends the page with the options' hover cards; the page
// keeps its bulk of rows apart.
html::PageText parallel_finish_page(ChartCanvas& page, const ParallelOptions& o);

}  // namespace zq::plot
