// Grouped style: every series cut into one run of consecutive values per
// category, one box per series side by side in each category slot.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/statistical/boxplot/box.hpp"
#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/palette.hpp"

namespace zq::plot {

namespace {

// One drawn box: the chunk `category` of series `series`. Only chunks that
// hold a finite value become boxes, so memory and page grow with the values
// given, not with categories x series.
struct GroupedBox {
  size_t category;
  size_t series;
  BoxStats stats;
};

// The boxes of one series, category by category. A series of `len` values
// cut into `categories` chunks of ceil(len / categories) has its values in
// the first ceil(len / chunk) chunks; the rest are empty.
void add_series_boxes(std::vector<GroupedBox>& out, size_t series, std::span<const double> values,
                      size_t categories) {
  if (values.empty()) return;
  const size_t chunk = (values.size() - 1) / categories + 1;  // ceil without overflow
  const size_t used = (values.size() - 1) / chunk + 1;
  const auto chunks = boxplot_series_chunks(values, chunk, 0, used);
  for (size_t c = 0; c < chunks.size(); ++c) {
    BoxStats st = boxplot_stats(chunks[c]);
    if (st.count > 0) out.push_back({c, series, std::move(st)});
  }
}

std::string_view series_name(const BoxplotOptions& o, size_t j) {
  return j < o.series_names.size() ? std::string_view(o.series_names[j]) : std::string_view();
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

  std::vector<GroupedBox> boxes;
  for (size_t j = 0; j < m; ++j) add_series_boxes(boxes, j, o.series[j], f);
  // Category by category, series by series within one (keys are plain indices).
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const GroupedBox& a, const GroupedBox& b) { return a.category < b.category; });
  BoxValueRange range;
  for (const GroupedBox& b : boxes) range.add(b.stats);

  BoxFrame frame = box_frame_begin(o, LabelList{labels, {}}, range.result(), 140);
  ChartCanvas& c = frame.canvas;
  const double s = frame.slot;
  const double gw = 0.78 * s;
  const double sw = gw / static_cast<double>(m);
  const int32_t hb = sat_i32(0.36 * sw);
  const int32_t go = -(sat_i32(gw) / 2);
  size_t next = 0;
  for (size_t cat = 0; cat < f; ++cat) {
    const int32_t cx = box_slot_centre(frame, cat);
    for (; next < boxes.size() && boxes[next].category == cat; ++next) {
      const GroupedBox& b = boxes[next];
      const int32_t bx = sat_sum(int64_t{cx} + go + sat_i32((static_cast<double>(b.series) + 0.5) * sw));
      const uint32_t colour = palette_colour(o.palette, b.series);
      box_group_open(c, b.series);
      // The box of category c and series j takes the card index c * m + j.
      boxplot_write_shapes(c, bx, hb, b.stats, colour, o.fill_opacity, o.box_stroke_width, o.notch,
                           series_name(o, b.series), uint64_t{cat} * m + b.series, frame.axis_min, frame.axis_max,
                           frame.design_axis);
      boxplot_write_outliers(c, bx, b.stats, colour, 2.5, frame.axis_min, frame.axis_max);
      box_group_close(c);
    }
    boxplot_write_category_label(frame, cat, cx, labels[cat]);
  }
  std::vector<std::string_view> names(m);
  for (size_t j = 0; j < m; ++j) names[j] = series_name(o, j);
  svg_write_legend_column(c.out, names, o.palette, sat_sum(int64_t{o.width} - 128), kBoxPlotTop, 22, 16, c.width,
                          c.height);
  svg_write_x_label(c.out, o.x_label, sat_sum(int64_t{c.plot_left} + c.plot_width / 2),
                    sat_sum(int64_t{o.height} - 4));
  svg_write_y_label(c.out, o.y_label, 14, kBoxPlotTop, c.plot_height);
  return canvas_finish(c, box_hover_json(o.hover_items, {}));  // categories are never reordered
}

}  // namespace zq::plot
