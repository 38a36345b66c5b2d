// Horizontal style: boxes along a horizontal value axis, one slot per
// category from the top down, labels at the left.
#include <algorithm>
#include <cmath>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/boxplot/shapes.hpp"
#include "plot/statistical/common/label_fit.hpp"
#include "plot/statistical/common/legend_layout.hpp"
#include "plot/statistical/common/page_style.hpp"
#include "plot/statistical/common/palette.hpp"

namespace zq::plot {

namespace {

constexpr int32_t kLeft = 110;

}  // namespace

std::string boxplot_render_horizontal(const BoxplotOptions& o) {
  if (o.labels.empty() || o.values.empty()) return {};
  const BoxCategories cats = boxplot_categories_of(o);
  const size_t k = cats.labels.size();
  const int32_t right_margin = k >= 2 ? 130 : 20;
  ChartCanvas c;
  c.width = o.width;
  c.height = o.height;
  c.plot_top = kBoxPlotTop;
  c.plot_height = sat_sum(int64_t{o.height} - 98);
  const double slot = static_cast<double>(c.plot_height) / static_cast<double>(k);

  // Labels end 8 px left of the plot, cut to 18 bytes while they fit;
  // longer ones may take up to a third of the picture.
  LabelFitRequest lq;
  lq.placement = LabelPlacement::Left;
  lq.pitch = slot;
  lq.font_size = 10;
  lq.byte_cut = 18;
  lq.room = kLeft - 8;
  LabelFit fit = fit_labels(LabelList{cats.labels, {}}, lq);
  int32_t left = kLeft;
  if (!fit.kept) {
    lq.room = std::max(static_cast<double>(kLeft - 8), o.width / 3.0 - 8);
    fit = fit_labels(LabelList{cats.labels, {}}, lq);
    left = std::max(left, sat_sum(int64_t{sat_i32(std::ceil(fit.used_room))} + 10));
  }
  c.plot_left = left;
  c.plot_width = sat_sum(int64_t{o.width} - left - right_margin);
  // Texts centred under the ends: half of the first left of the plot, half
  // of the last in the right margin.
  const BoxAxis value = box_value_axis(boxplot_value_range(cats.stats), push_x_tick_label,
                                       2.0 * std::min(left, right_margin), c.plot_width);
  // The boxes are the upright styles' turned: values run rightwards from the plot's left edge.
  const BoxScale scale{kLying, value.low, value.high, left, c.plot_width};

  canvas_begin(c, o.title, capped_reserve(k, 600, 18096));
  svg_open(c.out, c.width, c.height);
  svg_write_title(c.out, o.title, sat_sum(int64_t{left} + c.plot_width / 2), 26, c.width);
  svg_write_x_ticks(c, value.axis, o.gridlines);
  svg_write_axes(c.out, left, kBoxPlotTop, c.plot_width, c.plot_height);

  const int32_t d = sat_i32(0.28 * slot);
  const int32_t label_x = sat_sum(int64_t{left} - 8);
  const TextRole& label_role = style_record().axis_title;
  const TextLook label_look(label_role.font, label_role.ink.dark);
  for (size_t i = 0; i < k; ++i) {
    const int32_t cy = sat_sum(int64_t{kBoxPlotTop} + sat_i32(static_cast<double>(i) * slot + slot * 0.5));
    box_group_open(c, i);
    const BoxStats& stats = cats.stats[i];
    const uint32_t colour = palette_colour(o.palette, i);
    if (stats.count > 0) {
      boxplot_write_box(c, scale, cy, d, stats, colour, o.fill_opacity, o.box_stroke_width, false, cats.labels[i], i,
                        value.axis.kept, BoxCard::Quartiles);
      boxplot_write_outliers(c, scale, cy, stats, colour, "3");
    }
    if (fit.draws(i)) {
      MarkWriter w(c.out);
      write_fitted_label(w, fit, i, cats.labels[i],
                         {static_cast<double>(label_x), static_cast<double>(sat_sum(int64_t{cy} + 4))}, "end",
                         label_look);
    }
    box_group_close(c);
  }
  if (k >= 2) {
    const std::vector<std::string_view> names(cats.labels.begin(), cats.labels.end());
    // The column ends above the x ticks' row.
    svg_write_legend_column(c.out, names, o.palette, sat_sum(int64_t{o.width} - 118), kBoxPlotTop, 22, 14, c.width,
                            sat_sum(int64_t{kBoxPlotTop} + c.plot_height + 4));
  }
  svg_write_x_label(c.out, o.x_label, sat_sum(int64_t{left} + c.plot_width / 2), sat_sum(int64_t{o.height} - 4));
  svg_write_y_label(c.out, o.y_label, 14, kBoxPlotTop, c.plot_height);
  return canvas_finish(c, box_hover_json(o.hover_items, cats.source));
}

}  // namespace zq::plot
