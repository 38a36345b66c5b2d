// Strip style: jittered dots over a dashed median line, no box.
#include <cmath>

#include "plot/statistical/boxplot/common.hpp"
#include "plot/statistical/boxplot/renderers.hpp"
#include "plot/statistical/common/jitter.hpp"
#include "plot/statistical/common/palette.hpp"

namespace zq::plot {

namespace {

// Dot k of all dots in drawing order came from the category drawn at i; its
// card in input order is the dot's place among the dots of the unsorted
// categories.
std::vector<size_t> dot_sources(const BoxCategories& cats) {
  const size_t n = cats.stats.size();
  std::vector<size_t> first(n);  // first dot index of each source category
  std::vector<size_t> count_of_source(n);
  for (size_t i = 0; i < n; ++i) count_of_source[cats.source[i]] = cats.stats[i].count;
  size_t total = 0;
  for (size_t k = 0; k < n; ++k) {
    first[k] = total;
    total += count_of_source[k];
  }
  std::vector<size_t> out;
  out.reserve(total);
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < cats.stats[i].count; ++k) out.push_back(first[cats.source[i]] + k);
  return out;
}

}  // namespace

std::string boxplot_render_strip(const BoxplotOptions& o) {
  if (o.labels.empty() || o.values.empty()) return {};
  const BoxCategories cats = boxplot_categories_of(o);
  const size_t n = cats.labels.size();
  const int32_t margin = box_right_margin(n);
  BoxFrame f = box_frame_begin(o, n, boxplot_value_range(cats.stats), margin);
  ChartCanvas& c = f.canvas;
  const int32_t h = sat_i32(0.34 * f.slot);
  uint64_t state = 0xDEADBEEFCAFEBABEULL;
  uint64_t dot = 0;  // every dot has its own card index, in drawing order
  for (size_t i = 0; i < n; ++i) {
    const int32_t cx = box_slot_centre(f, i);
    const uint32_t colour = palette_colour(o.palette, i);
    const BoxStats& s = cats.stats[i];
    const std::string label = xml_escaped(cats.labels[i]);
    box_group_open(c, i);
    if (s.count > 0) {
      MarkWriter w(c.out);
      const int32_t ym = box_frame_y(f, s.median);
      w.lit("<line x1=\"").i32(sat_sum(int64_t{cx} - h)).lit("\" y1=\"").i32(ym);
      w.lit("\" x2=\"").i32(sat_sum(int64_t{cx} + h)).lit("\" y2=\"").i32(ym).lit("\" stroke=\"#").hex6(colour);
      w.lit("\" stroke-opacity=\"0.65\" stroke-width=\"1.6\" stroke-dasharray=\"4,3\"/>");
      for (double v : cats.samples[i]) {
        if (!std::isfinite(v)) continue;  // no dot, and the generator stays put
        const double u = jitter_unit(state);
        const int32_t dx = sat_i32((((u - 0.5) * (h * 1.6)) * o.jitter) * 1.5);
        w.lit("<circle data-idx=\"");
        w.end(put_u64(w.begin(24), dot++));
        w.lit("\" data-lbl=\"");
        put_raw_text(w, label);
        w.lit("\" data-y=\"").fixed2(v);
        w.lit("\" cx=\"").i32(sat_sum(int64_t{cx} + dx)).lit("\" cy=\"").i32(box_frame_y(f, v));
        w.lit("\" r=\"3\" fill=\"#").hex6(colour);
        w.lit("\" fill-opacity=\"0.6\" stroke=\"#fff\" stroke-width=\"0.6\"/>");
      }
    }
    boxplot_write_category_label(c, cx, cats.labels[i]);
    box_group_close(c);
  }
  boxplot_write_legend_and_axis_titles(c, cats.labels, o.palette, o.x_label, o.y_label, margin);
  const std::string hover = o.hover_items.empty() ? std::string("[]") : box_hover_json(o.hover_items, dot_sources(cats));
  return canvas_finish(c, hover);
}

}  // namespace zq::plot
