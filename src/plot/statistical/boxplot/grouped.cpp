// Grouped style: every series cut into one run of consecutive values per
// category, one box per series side by side in each category slot.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/boxplot/box.hpp"
#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/common/palette.hpp"

namespace zq::plot {

namespace {

// The boxes of one series: only the chunks holding a finite value, with the
// category each belongs to, so a short series costs no records.
struct SeriesBoxes {
  std::vector<size_t> categories;
  std::vector<BoxStats> stats;
};

SeriesBoxes series_boxes(std::span<const double> values, size_t categories) {
  SeriesBoxes out;
  if (values.empty()) return out;
  const size_t chunk = (values.size() - 1) / categories + 1;  // ceil without overflow
  const auto chunks = boxplot_series_chunks(values, chunk, 0, categories);
  for (size_t c = 0; c < chunks.size(); ++c) {
    BoxStats s = boxplot_stats(chunks[c]);
    if (s.count == 0) continue;
    out.categories.push_back(c);
    out.stats.push_back(std::move(s));
  }
  return out;
}

}  // namespace

std::string boxplot_render_grouped(const BoxplotOptions& o) {
  const size_t m = o.series.size();
  const std::vector<std::string> numbered =
      o.group_labels.empty() ? default_group_names(0, m) : std::vector<std::string>();
  const std::span<const std::string> labels =
      o.group_labels.empty() ? std::span<const std::string>(numbered) : o.group_labels;
  const size_t f = labels.size();
  if (f == 0 || m == 0) return boxplot_render_box(o, o.notch, o.show_points, false);

  std::vector<SeriesBoxes> boxes(m);
  std::pair<double, double> range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  bool any = false;
  for (size_t j = 0; j < m; ++j) {
    boxes[j] = series_boxes(o.series[j], f);
    if (boxes[j].stats.empty()) continue;
    const auto [lo, hi] = boxplot_value_range(boxes[j].stats);
    range = {std::min(range.first, lo), std::max(range.second, hi)};
    any = true;
  }
  if (!any) range = {0.0, 1.0};

  BoxFrame frame = box_frame_begin(o, f, range, 140);
  ChartCanvas& c = frame.canvas;
  const double s = frame.slot;
  const double gw = 0.78 * s;
  const double sw = gw / static_cast<double>(m);
  const int32_t hb = sat_i32(0.36 * sw);
  const int32_t go = -(sat_i32(gw) / 2);
  std::vector<size_t> next(m, 0);  // each series' next record, in category order
  for (size_t cat = 0; cat < f; ++cat) {
    const int32_t cx = box_slot_centre(frame, cat);
    const int64_t left = int64_t{cx} + go;
    for (size_t j = 0; j < m; ++j) {
      SeriesBoxes& b = boxes[j];
      if (next[j] >= b.categories.size() || b.categories[next[j]] != cat) continue;
      const BoxStats& st = b.stats[next[j]++];
      const int32_t bx = sat_sum(left + sat_i32((static_cast<double>(j) + 0.5) * sw));
      const uint32_t colour = palette_colour(o.palette, j);
      const std::string_view name = j < o.series_names.size() ? std::string_view(o.series_names[j]) : "";
      // The box of category c and series j takes the card index c * m + j.
      const uint64_t index = uint64_t{cat} * m + j;
      box_group_open(c, j);
      boxplot_write_shapes(c, bx, hb, st, colour, o.fill_opacity, o.box_stroke_width, o.notch, name, index,
                           frame.axis_min, frame.span);
      boxplot_write_outliers(c, bx, st, colour, 2.5, frame.axis_min, frame.span);
      box_group_close(c);
    }
    boxplot_write_category_label(c, cx, labels[cat]);
  }
  for (size_t j = 0; j < m; ++j)
    svg_write_legend_item(c.out, sat_sum(static_cast<int64_t>(j)),
                          j < o.series_names.size() ? std::string_view(o.series_names[j]) : "",
                          palette_colour(o.palette, j), sat_sum(int64_t{o.width} - 128),
                          sat_sum(int64_t{kBoxPlotTop} + 22 * static_cast<int64_t>(j)), 16);
  svg_write_x_label(c.out, o.x_label, sat_sum(int64_t{kBoxPlotLeft} + c.plot_width / 2),
                    sat_sum(int64_t{o.height} - 4));
  svg_write_y_label(c.out, o.y_label, 14, kBoxPlotTop, c.plot_height);
  return canvas_finish(c, box_hover_json(o.hover_items, {}));  // categories are never reordered
}

}  // namespace zq::plot
