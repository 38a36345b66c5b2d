// What every box style shares: the categories with their statistics in
// display order, the value axis, the page frame, the category labels, the
// legend and axis titles, and the hover cards in drawing order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/hover.hpp"
#include "plot/statistical/boxplot/box_options.hpp"
#include "plot/statistical/boxplot/stats.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"
#include "plot/statistical/common/svg_writers.hpp"
#include "plot/statistical/common/value_axis.hpp"

namespace zq::plot {

// Distinct labels in order of first appearance, one value group each;
// labels and values are paired up to the shorter list.
struct LabelGroups {
  std::vector<std::string> labels;
  std::vector<std::vector<double>> groups;
};
LabelGroups boxplot_group_by_label(std::span<const std::string> labels, std::span<const double> values);

// One summary per group, in group order (groups are summarised on the pool;
// each result depends on its own group only).
std::vector<BoxStats> boxplot_stats_per_group(std::span<const std::vector<double>> groups);

// The categories in display order. `source[i]` is the first-appearance index
// of the category drawn at i.
struct BoxCategories {
  std::vector<std::string> labels;
  std::vector<std::vector<double>> samples;  // input order, non-finite values kept
  std::vector<BoxStats> stats;
  std::vector<size_t> source;
};
BoxCategories boxplot_order_categories(std::vector<std::string> labels, std::vector<std::vector<double>> groups,
                                       std::vector<BoxStats> stats, std::string_view sort_order);
// Grouping, statistics and ordering of the options' labels and values.
BoxCategories boxplot_categories_of(const BoxplotOptions& options);

// Smallest and largest whisker end or outlier over the summaries that hold a
// finite value; [0, 1] when none does.
struct BoxValueRange {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void add(const BoxStats& stats);
  std::pair<double, double> result() const;
};
std::pair<double, double> boxplot_value_range(std::span<const BoxStats> stats);

// The upright page frame: plot area at (62, 44), the value axis extended by
// 6 % (at least 0.06) each side with five tick intervals while those ticks
// tell the truth (else the shared general axis, the left margin widened for
// its texts), slots of equal width with the category labels under them
// (fitted when they would overlap).
struct BoxFrame {
  ChartCanvas canvas;
  double axis_min = 0.0;
  double axis_max = 1.0;
  double span = 1.0;
  double slot = 0.0;
  bool design_axis = true;  // the design's ticks: hover values in two decimals
  LabelFit labels;
  // The category labels' look, made with the page: the axis title's font
  // in its dark ink.
  TextLook label_look{style_record().axis_title.font, style_record().axis_title.ink.dark};
};
inline constexpr int32_t kBoxPlotLeft = 62;
inline constexpr int32_t kBoxPlotTop = 44;
// Right margin of the styles that list their categories in the legend.
inline int32_t box_right_margin(size_t n) { return n >= 2 ? 130 : 20; }
// The value axis of a box page over [lo, hi]: the design's (lo and hi
// extended by 6 %, at least 0.06) while it tells the truth, else the
// general axis over the range with 6 % of air. `label_room`: the widest
// tick text the layout holds, `extent_px` > 0 for texts side by side.
struct BoxAxis {
  ValueAxis axis;
  double low = 0.0;   // the ends marks are placed by
  double high = 1.0;
};
BoxAxis box_value_axis(std::pair<double, double> range, TickLabelWriter label, double label_room,
                       double extent_px = 0.0);
// Takes the page id and writes the head, the SVG root, the title, the ticks
// and the axes for one slot per label.
BoxFrame box_frame_begin(const BoxplotOptions& options, LabelList labels, std::pair<double, double> range,
                         int32_t right_margin);
// Centre of slot i: plot left + t(i * s + 0.5 * s).
int32_t box_slot_centre(const BoxFrame& frame, size_t i);
int32_t box_frame_y(const BoxFrame& frame, double v);
// y of a value on an upright axis: bottom - t((v - axis_min) / (axis_max - axis_min) * plot height).
int32_t box_value_y(const ChartCanvas& canvas, double axis_min, double axis_max, double v);

// "<g data-series="{series}">" around the marks of one category or series.
void box_group_open(ChartCanvas& canvas, size_t series);
inline void box_group_close(ChartCanvas& canvas) { canvas.out.append("</g>"); }

// The label under slot i: cut to 14 bytes while the labels fit, else as
// the frame's fit draws it (thinned, slanted or shortened).
void boxplot_write_category_label(BoxFrame& frame, size_t i, int32_t x, std::string_view label);
// A data value in a card: on the design's axis two decimals where they read
// the value, else its three significant digits (push_value_text); on the
// general axis the value itself (data-v form).
void box_put_value(MarkWriter& w, double v, bool design_axis);
// `" data-kv-{key}="` and the value as box_put_value writes it (the
// attribute left open).
void box_put_kv(MarkWriter& w, std::string_view key, double v, bool design_axis);
// The Median, Q1 and Q3 pairs of a box.
void box_put_quartiles(MarkWriter& w, const BoxStats& s, bool design_axis);
// One legend entry per name (two or more names and a right margin of at
// least 31), kept inside the picture, then the x and y axis titles.
void boxplot_write_legend_and_axis_titles(ChartCanvas& canvas, std::span<const std::string> names,
                                          std::span<const uint32_t> palette, std::string_view x_label,
                                          std::string_view y_label, int32_t right_margin);

// A page of the upright styles that draw one slot per category (all but the
// horizontal and grouped styles): categories, frame and legend margin.
struct UprightPage {
  BoxCategories cats;
  BoxFrame frame;
  int32_t margin = 0;
};
// Empty when the labels or the values are empty (nothing is written then).
std::optional<UprightPage> box_upright_begin(const BoxplotOptions& options);

// One category's slot, as the style's marks receive it.
struct UprightSlot {
  size_t index;
  int32_t cx;
  uint32_t colour;
  const std::string& label;
  std::span<const double> sample;  // input order, non-finite values kept
  const BoxStats& stats;
};
// For each category: "<g data-series=i>", the style's marks when the
// category holds a finite value, its label, "</g>". `colours` (empty: the
// palette) colour the slots.
template <class Marks>
void box_for_each_slot(UprightPage& page, std::span<const uint32_t> colours, Marks&& marks);

// The legend (in `colours`) and the axis titles, then "</svg>" and the page tail.
std::string box_upright_finish(UprightPage& page, const BoxplotOptions& options, std::span<const uint32_t> colours,
                               std::string_view hover_json);

// The caller's cards in drawing order: card i belongs to the element drawn at
// i, whose card in input order was `source[i]`.
std::string box_hover_json(std::span<const html::HoverItem> items, std::span<const size_t> source);
// The same when element k of drawn category i takes index i * per + k.
std::string box_hover_json_blocks(std::span<const html::HoverItem> items, std::span<const size_t> category_source,
                                  size_t per);

// (x, density) at x = i * step + lo for i in [first, end): the Gaussian kernel
// over every sample value, divided by bandwidth * n * sqrt(2 pi).
std::vector<std::pair<double, double>> boxplot_kde_grid(double lo, double step, std::span<const double> sample,
                                                        double bandwidth, double n, size_t first, size_t end);

// Chunk g in [first, end) covers [g * length, min((g + 1) * length, size)).
std::vector<std::span<const double>> boxplot_series_chunks(std::span<const double> values, size_t length,
                                                           size_t first, size_t end);
// "G{i+1}" for i in [first, end).
std::vector<std::string> default_group_names(size_t first, size_t end);

template <class Marks>
void box_for_each_slot(UprightPage& page, std::span<const uint32_t> colours, Marks&& marks) {
  ChartCanvas& c = page.frame.canvas;
  for (size_t i = 0; i < page.cats.labels.size(); ++i) {
    const UprightSlot slot{i, box_slot_centre(page.frame, i), palette_colour(colours, i), page.cats.labels[i],
                           page.cats.samples[i], page.cats.stats[i]};
    box_group_open(c, i);
    if (slot.stats.count > 0) marks(slot);  // no marks at 0 for a category without values
    boxplot_write_category_label(page.frame, i, slot.cx, slot.label);
    box_group_close(c);
  }
}

}  // namespace zq::plot
